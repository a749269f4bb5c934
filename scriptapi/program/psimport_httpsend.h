#pragma once
// TPSImport_HTTPSend (place 53): the program's HTTP client for scripts: cHttpProtocol,
// TTransferEncoding, THTTPSend and the one-call requests (codelib/httpsend.h).

#include "platform/pascal/psplugin.h"

namespace scriptapi {

class TPSImport_HTTPSend final : public pascal::TPSPlugin {
public:
    const char* name() const override { return "TPSImport_HTTPSend"; }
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
