#pragma once
// TPSImport_BasicDialog (place 36): TBasicDialog, the base of the wizard
// pages and the program's dialogs, with its constructor Create(Embedded)
// and the properties DialogTitle, ShowButtons and ShowTitle. The constructor
// is virtual: a derived dialog class that registers its own factory for
// "TBasicDialog.Create" gets its own construction.

#include "platform/pascal/psplugin.h"

namespace scriptapi {

class TPSImport_BasicDialog final : public pascal::TPSPlugin {
public:
    const char* name() const override { return "TPSImport_BasicDialog"; }
    void CompileImport(pascal::Compiler& compiler) override;
    void ExecImport(pascal::Executor& exec) override;
};

} // namespace scriptapi
