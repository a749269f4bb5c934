#pragma once
// TPSImport_StdCtrls (place 13): the standard controls (static text, scroll
// bar, radio button, check box, button, group box, label, list box, combo
// box, memo, edit) with their types and the drop vocabulary of the whole
// script API. Scripts name the familiar classes; the objects are the
// Unicode control set's, and the four text-entry classes are the program's
// drop-enabled ones (a script's TEdit is a TEditEx).

#include "platform/pascal/psplugin.h"

namespace scriptapi {

class TPSImport_StdCtrls final : public pascal::TPSPlugin {
public:
    const char* name() const override { return "TPSImport_StdCtrls"; }
    void CompileImport(pascal::Compiler& compiler) override { DeclareScriptUnit(compiler); }
    void ExecImport(pascal::Executor& exec) override { BindScriptUnit(exec); }

    static void DeclareScriptUnit(pascal::Compiler& compiler);
    static void BindScriptUnit(pascal::Executor& exec);
};

} // namespace scriptapi
