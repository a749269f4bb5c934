#pragma once
// TPSImport_DlgSelectGenre (place 41): TDlgSelectGenre (media/dlgselectgenre.h),
// the genre choice, made by TBasicDialog's Create. Its component properties
// follow dlgcomponents_p.h; GetSelectedGenres answers a new list the script
// frees. The check-list of standard genres has no script class: the
// compiler drops StdGenres.

#include "platform/pascal/psplugin.h"

namespace scriptapi {

class TPSImport_DlgSelectGenre final : public pascal::TPSPlugin {
public:
    const char* name() const override { return "TPSImport_DlgSelectGenre"; }
    void CompileImport(pascal::Compiler& compiler) override;
    void ExecImport(pascal::Executor& exec) override;
};

} // namespace scriptapi
