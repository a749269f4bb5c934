#pragma once
// TPSImport_MainForm (place 37): the constant WM_ACT_NEXT_EXECUTE and TMain,
// the wizard main window as scripts see it through the host variable
// MainForm: its component references (a script's assignment replaces only
// the script's reference, host/mainform.h), its handlers, SetButtonsState
// and LogVisible. ScriptLog is declared with a type no plug-in declares, so
// scripts do not see it; five declared handlers the window does not have
// are left unbound, and a script that uses one fails to load.

#include "platform/pascal/psplugin.h"

namespace scriptapi {

class TPSImport_MainForm final : public pascal::TPSPlugin {
public:
    const char* name() const override { return "TPSImport_MainForm"; }
    void CompileImport(pascal::Compiler& compiler) override;
    void ExecImport(pascal::Executor& exec) override;
};

} // namespace scriptapi
