#pragma once
// TPSImport_MediaInfo (place 24): the enumerations TStreamKind, TInfoKind,
// TInfoOption, TFileOpenOption and TMediaInformer (media/mediainformer.h),
// one MediaInfo handle opened on a file.

#include "platform/pascal/psplugin.h"

namespace scriptapi {

class TPSImport_MediaInfo final : public pascal::TPSPlugin {
public:
    const char* name() const override { return "TPSImport_MediaInfo"; }
    void CompileImport(pascal::Compiler& compiler) override;
    void ExecImport(pascal::Executor& exec) override;
};

} // namespace scriptapi
