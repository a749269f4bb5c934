#pragma once
// TPSImport_AudioTrackList (place 26): TAudioTrackList
// (media/audiotracklist.h) with Create, Count, Add, Delete, Clear, Find,
// Exchange and the default property Track[Index]. A track a list holds
// belongs to the list: the script cannot free it or add it again, and once
// Delete or Clear has freed it the script's reference is stale.

#include "platform/pascal/psplugin.h"

namespace scriptapi {

class TPSImport_AudioTrackList final : public pascal::TPSPlugin {
public:
    const char* name() const override { return "TPSImport_AudioTrackList"; }
    void CompileImport(pascal::Compiler& compiler) override;
    void ExecImport(pascal::Executor& exec) override;
};

} // namespace scriptapi
