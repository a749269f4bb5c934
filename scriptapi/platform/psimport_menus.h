#pragma once
// TPSImport_Menus (place 9): menu items, main and pop-up menus, the menu building and
// shortcut routines.

#include "platform/pascal/psplugin.h"

namespace scriptapi {

class TPSImport_Menus final : public pascal::TPSPlugin {
public:
    const char* name() const override { return "TPSImport_Menus"; }
    void CompileImport(pascal::Compiler& compiler) override { DeclareScriptUnit(compiler); }
    void ExecImport(pascal::Executor& exec) override {
        BindScriptUnit(exec);
        BindScriptRoutines(exec);
    }

    static void DeclareScriptUnit(pascal::Compiler& compiler);
    static void BindScriptUnit(pascal::Executor& exec);
    static void BindScriptRoutines(pascal::Executor& exec);
};

} // namespace scriptapi
