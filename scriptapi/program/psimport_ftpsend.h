#pragma once
// TPSImport_FTPSend (place 52): the FTP client for scripts: its constants, TFTPStatus, TFTPListRec,
// TFTPList, TFTPSend and the one-call transfers (platform/net/ftpsend.h). TFTPList.List and
// TFTPSend.CustomLogon have types no plug-in declares, so scripts cannot name them.

#include "platform/pascal/psplugin.h"

namespace scriptapi {

class TPSImport_FTPSend final : public pascal::TPSPlugin {
public:
    const char* name() const override { return "TPSImport_FTPSend"; }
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
