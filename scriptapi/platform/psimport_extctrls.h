#pragma once
// TPSImport_ExtCtrls (place 14): shapes, paint boxes, images, bevels,
// panels, radio groups, splitters and timers, the pieces of wizard pages.
// Seven classes run as the Unicode control set's (a script's TPanel is a
// "TTntPanel"); the timer is the framework's own.

#include "platform/pascal/psplugin.h"

namespace scriptapi {

class TPSImport_ExtCtrls final : public pascal::TPSPlugin {
public:
    const char* name() const override { return "TPSImport_ExtCtrls"; }
    void CompileImport(pascal::Compiler& compiler) override { DeclareScriptUnit(compiler); }
    void ExecImport(pascal::Executor& exec) override { BindScriptUnit(exec); }

    // Registers the plain shape class for streaming (again at every
    // compilation, which changes nothing), then declares the unit.
    static void DeclareScriptUnit(pascal::Compiler& compiler);
    static void BindScriptUnit(pascal::Executor& exec);
};

} // namespace scriptapi
