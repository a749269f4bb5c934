#pragma once
// TPSImport_SynaIP (place 49): the seven address routines of the network layer
// (platform/net/synaip.h), each routine bound under its declared name.

#include "platform/pascal/psplugin.h"

namespace scriptapi {

class TPSImport_SynaIP final : public pascal::TPSPlugin {
public:
    const char* name() const override { return "TPSImport_SynaIP"; }
    void CompileImport(pascal::Compiler& compiler) override { DeclareScriptUnit(compiler); }
    void ExecImport(pascal::Executor& exec) override { BindScriptRoutines(exec); }

    static void DeclareScriptUnit(pascal::Compiler& compiler);
    static void BindScriptRoutines(pascal::Executor& exec);
};

} // namespace scriptapi
