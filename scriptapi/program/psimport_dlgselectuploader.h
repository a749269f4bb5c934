#pragma once
// TPSImport_DlgSelectUploader (place 42): TDlgSelectUploader
// (host/dlgselectuploader.h), the hosting choice over the program's upload
// plug-ins, made by TBasicDialog's Create. UploaderList is the dialog's own
// list (program-owned); Info names THTMLViewer, declared only by a later
// plug-in, so the compiler drops it while its binding stays registered.

#include "platform/pascal/psplugin.h"

namespace scriptapi {

class TPSImport_DlgSelectUploader final : public pascal::TPSPlugin {
public:
    const char* name() const override { return "TPSImport_DlgSelectUploader"; }
    void CompileImport(pascal::Compiler& compiler) override;
    void ExecImport(pascal::Executor& exec) override;
};

} // namespace scriptapi
