#pragma once
// TPSImport_ClipboardMonitor (place 46): the class TClipboardMonitor
// (codelib/clipboardmonitor.h) with Enabled and OnChange; scripts make one
// with TComponent's Create.

#include "platform/pascal/psplugin.h"

namespace scriptapi {

class TPSImport_ClipboardMonitor final : public pascal::TPSPlugin {
public:
    const char* name() const override { return "TPSImport_ClipboardMonitor"; }
    void CompileImport(pascal::Compiler& compiler) override;
    void ExecImport(pascal::Executor& exec) override;
};

} // namespace scriptapi
