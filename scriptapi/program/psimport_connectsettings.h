#pragma once
// TPSImport_ConnectSettings (place 20): the program's proxy settings for scripts
// (codelib/connectsettings.h): TConnectSettings and the routine ConnectSettings, loaded on first
// use and saved, the password sealed, at the program's end.

#include "platform/pascal/psplugin.h"

namespace scriptapi {

class TPSImport_ConnectSettings final : public pascal::TPSPlugin {
public:
    const char* name() const override { return "TPSImport_ConnectSettings"; }
    void CompileImport(pascal::Compiler& compiler) override { DeclareScriptUnit(compiler); }
    void ExecImport(pascal::Executor& exec) override {
        BindScriptUnit(exec);
        BindScriptRoutines(exec);
    }

    static void DeclareScriptUnit(pascal::Compiler& compiler);
    static void BindScriptUnit(pascal::Executor& exec);
    static void BindScriptRoutines(pascal::Executor& exec);
};

} // namespace scriptapi
