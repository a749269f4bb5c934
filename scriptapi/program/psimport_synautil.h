#pragma once
// TPSImport_SynaUtil (place 47): the 57 string, date, dump and stream
// helpers of the network layer (platform/net/synautil.h), each bound under
// its declared name.

#include "platform/pascal/psplugin.h"

namespace scriptapi {

class TPSImport_SynaUtil final : public pascal::TPSPlugin {
public:
    const char* name() const override { return "TPSImport_SynaUtil"; }
    void CompileImport(pascal::Compiler& compiler) override { DeclareScriptUnit(compiler); }
    void ExecImport(pascal::Executor& exec) override { BindScriptRoutines(exec); }

    static void DeclareScriptUnit(pascal::Compiler& compiler);
    static void BindScriptRoutines(pascal::Executor& exec);
};

} // namespace scriptapi
