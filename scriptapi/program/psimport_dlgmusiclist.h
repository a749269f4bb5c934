#pragma once
// TPSImport_DlgMusicList (place 40): TDlgMusicList (media/dlgmusiclist.h),
// the music list, made by TBasicDialog's Create (the music list's own
// construction runs). Its component properties follow dlgcomponents_p.h;
// Files, SelectedFiles and GetTrackList answer new objects the script frees.

#include "platform/pascal/psplugin.h"

namespace scriptapi {

class TPSImport_DlgMusicList final : public pascal::TPSPlugin {
public:
    const char* name() const override { return "TPSImport_DlgMusicList"; }
    void CompileImport(pascal::Compiler& compiler) override;
    void ExecImport(pascal::Executor& exec) override;
};

} // namespace scriptapi
