#pragma once
// TPSImport_AudioTrack (place 25): TAudioTrack (media/audiotrack.h), its 19
// fields as read-write properties and CopyTo, SmartCopyTo. Scripts make a
// track with TObject's constructor: empty texts and zero numbers.

#include "platform/pascal/psplugin.h"

namespace scriptapi {

class TPSImport_AudioTrack final : public pascal::TPSPlugin {
public:
    const char* name() const override { return "TPSImport_AudioTrack"; }
    void CompileImport(pascal::Compiler& compiler) override;
    void ExecImport(pascal::Executor& exec) override;
};

} // namespace scriptapi
