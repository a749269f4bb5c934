#pragma once
// TPSImport_Controls (place 11): the control hierarchy (TControl,
// TWinControl, graphic and custom controls), drag objects, control actions,
// size constraints, margins and padding, the hint window, drag image lists,
// the mouse, the list-control bases, with modal results, cursors, the mouse,
// key and drag event types and the control routines.

#include "platform/pascal/psplugin.h"

namespace scriptapi {

class TPSImport_Controls final : public pascal::TPSPlugin {
public:
    const char* name() const override { return "TPSImport_Controls"; }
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
