#pragma once
// TPSImport_Types (place 2): the typed dynamic arrays, points and
// rectangles, the string and handle names every later plug-in uses, and the
// rectangle routines.

#include "scriptapi/platform/psplugin.h"

namespace scriptapi {

class TPSImport_Types final : public TPSPlugin {
public:
    const char* name() const override { return "TPSImport_Types"; }
    void CompileImport(ScriptCompiler& compiler) override { DeclareScriptUnit(compiler); }
    void ExecImport(pascal::Executor& exec) override { BindScriptRoutines(exec); }

    static void DeclareScriptUnit(ScriptCompiler& compiler);
    static void BindScriptRoutines(pascal::Executor& exec);
};

} // namespace scriptapi
