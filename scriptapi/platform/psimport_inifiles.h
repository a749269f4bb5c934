#pragma once
// TPSImport_IniFiles (place 16): TIniFile, which runs as the in-memory ini
// file: the file is read when the object is made and the script's writes
// last as long as the object.

#include "platform/pascal/psplugin.h"

namespace scriptapi {

class TPSImport_IniFiles final : public pascal::TPSPlugin {
public:
    const char* name() const override { return "TPSImport_IniFiles"; }
    void CompileImport(pascal::Compiler& compiler) override { DeclareScriptUnit(compiler); }
    void ExecImport(pascal::Executor& exec) override { BindScriptUnit(exec); }

    static void DeclareScriptUnit(pascal::Compiler& compiler);
    static void BindScriptUnit(pascal::Executor& exec);
};

} // namespace scriptapi
