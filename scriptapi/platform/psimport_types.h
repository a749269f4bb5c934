#pragma once
// TPSImport_Types (place 2): the typed dynamic arrays, points and
// rectangles, the string and handle names every later plug-in uses, and the
// rectangle routines.

#include "platform/pascal/psplugin.h"

namespace scriptapi {

class TPSImport_Types final : public pascal::TPSPlugin {
public:
    const char* name() const override { return "TPSImport_Types"; }
    void CompileImport(pascal::Compiler& compiler) override { DeclareScriptUnit(compiler); }
    void ExecImport(pascal::Executor& exec) override { BindScriptRoutines(exec); }

    static void DeclareScriptUnit(pascal::Compiler& compiler);
    static void BindScriptRoutines(pascal::Executor& exec);
};

} // namespace scriptapi
