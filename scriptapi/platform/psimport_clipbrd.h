/*
 * Script plug-in for the clipboard unit: compiling a script declares the unit, and running one
 * binds the unit's classes and then its routines, each step done by one of the three static
 * functions.
 */
#pragma once
// TPSImport_Clipbrd (place 10): the clipboard with UTF-16 text.

#include "platform/pascal/psplugin.h"

namespace scriptapi {

class TPSImport_Clipbrd final : public pascal::TPSPlugin {
public:
    const char* name() const override { return "TPSImport_Clipbrd"; }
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
