#pragma once
// TPSImport_DlgAddImage (place 39): TDlgAddImage (media/dlgaddimage.h), the
// picture choice, made by TBasicDialog's Create. Its component properties
// follow dlgcomponents_p.h; Preview is the dialog's own picture control.
// StdImages and its four handlers name tree types no plug-in declares, so
// the compiler drops them; CustomPath is declared without a binding.

#include "platform/pascal/psplugin.h"

namespace scriptapi {

class TPSImport_DlgAddImage final : public pascal::TPSPlugin {
public:
    const char* name() const override { return "TPSImport_DlgAddImage"; }
    void CompileImport(pascal::Compiler& compiler) override;
    void ExecImport(pascal::Executor& exec) override;
};

} // namespace scriptapi
