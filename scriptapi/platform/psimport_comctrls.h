#pragma once
// TPSImport_ComCtrls (place 15): the common controls for scripts that build
// their own pages and dialogs: page control and tab sheets, status bar and
// panels, tree view and nodes, track bar, progress bar, up-down, hot key,
// month calendar and date-time picker.

#include "platform/pascal/psplugin.h"

namespace scriptapi {

class TPSImport_ComCtrls final : public pascal::TPSPlugin {
public:
    const char* name() const override { return "TPSImport_ComCtrls"; }
    void CompileImport(pascal::Compiler& compiler) override { DeclareScriptUnit(compiler); }
    void ExecImport(pascal::Executor& exec) override { BindScriptUnit(exec); }

    static void DeclareScriptUnit(pascal::Compiler& compiler);
    static void BindScriptUnit(pascal::Executor& exec);
};

} // namespace scriptapi
