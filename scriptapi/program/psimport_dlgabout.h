#pragma once
// TPSImport_DlgAbout (place 38): TDlgAbout (host/dlgabout.h), the about
// dialog, made by TForm's constructors. Its component properties follow
// dlgcomponents_p.h; the handlers run the components' own events, as the
// user's pointer would. Title and Text are declared without a binding: the
// dialog has no such labels.

#include "platform/pascal/psplugin.h"

namespace scriptapi {

class TPSImport_DlgAbout final : public pascal::TPSPlugin {
public:
    const char* name() const override { return "TPSImport_DlgAbout"; }
    void CompileImport(pascal::Compiler& compiler) override;
    void ExecImport(pascal::Executor& exec) override;
};

} // namespace scriptapi
