#pragma once
// TPSImport_SynaChar (place 50): the character sets TMimeChar and TMimeSetChar, the constant
// IdealCharsets and the 12 conversion routines (platform/net/synachar.h), each routine bound under
// its declared name.

#include "platform/pascal/psplugin.h"

namespace scriptapi {

class TPSImport_SynaChar final : public pascal::TPSPlugin {
public:
    const char* name() const override { return "TPSImport_SynaChar"; }
    void CompileImport(pascal::Compiler& compiler) override { DeclareScriptUnit(compiler); }
    void ExecImport(pascal::Executor& exec) override { BindScriptRoutines(exec); }

    static void DeclareScriptUnit(pascal::Compiler& compiler);
    static void BindScriptRoutines(pascal::Executor& exec);
};

} // namespace scriptapi
