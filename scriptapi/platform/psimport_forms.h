#pragma once
// TPSImport_Forms (place 12): scrolling windows, scroll boxes, frames, forms,
// monitors, the screen and the application, the UTF-16 view of the
// application (TApplicationW) and the wheel-scrolling scroll box
// (TScrollBoxEx), with the parent-form and accelerator routines.

#include "platform/pascal/psplugin.h"

namespace scriptapi {

class TPSImport_Forms final : public pascal::TPSPlugin {
public:
    const char* name() const override { return "TPSImport_Forms"; }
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
