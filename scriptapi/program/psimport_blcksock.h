#pragma once
// TPSImport_BlckSock (place 51): the socket layer for scripts: the constants, hook and option
// types, TSynaOption, TCustomSSL, TBlockSocket, TSocksBlockSocket, TTCPBlockSocket,
// TDgramBlockSocket, TUDPBlockSocket, TIPHeader and TSynaClient (platform/net). SendBufferTo,
// RecvBufferFrom and CreateWithSSL take types no plug-in declares, so scripts cannot name them.

#include "platform/pascal/psplugin.h"

namespace scriptapi {

class TPSImport_BlckSock final : public pascal::TPSPlugin {
public:
    const char* name() const override { return "TPSImport_BlckSock"; }
    void CompileImport(pascal::Compiler& compiler) override { DeclareScriptUnit(compiler); }
    void ExecImport(pascal::Executor& exec) override { BindScriptUnit(exec); }

    static void DeclareScriptUnit(pascal::Compiler& compiler);
    static void BindScriptUnit(pascal::Executor& exec);
};

} // namespace scriptapi
