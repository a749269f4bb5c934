#pragma once
// TPSImport_IniFiles (place 16): TIniFile, which runs as the in-memory ini
// file: the file is read when the object is made and the script's writes
// last as long as the object.

#include "scriptapi/platform/psplugin.h"

namespace scriptapi {

class TPSImport_IniFiles final : public TPSPlugin {
public:
    const char* name() const override { return "TPSImport_IniFiles"; }
    void CompileImport(ScriptCompiler& compiler) override { DeclareScriptUnit(compiler); }
    void ExecImport(pascal::Executor& exec) override { BindScriptUnit(exec); }

    static void DeclareScriptUnit(ScriptCompiler& compiler);
    static void BindScriptUnit(pascal::Executor& exec);
};

} // namespace scriptapi
