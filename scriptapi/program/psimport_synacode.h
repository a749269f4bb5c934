#pragma once
// TPSImport_SynaCode (place 48): the 30 coding, checksum and digest routines
// (platform/net/synacode.h, synahash.h), the set type TSpecials and the seven alphabet constants,
// each routine bound under its declared name.

#include "platform/pascal/psplugin.h"

namespace scriptapi {

class TPSImport_SynaCode final : public pascal::TPSPlugin {
public:
    const char* name() const override { return "TPSImport_SynaCode"; }
    void CompileImport(pascal::Compiler& compiler) override { DeclareScriptUnit(compiler); }
    void ExecImport(pascal::Executor& exec) override { BindScriptRoutines(exec); }

    static void DeclareScriptUnit(pascal::Compiler& compiler);
    static void BindScriptRoutines(pascal::Executor& exec);
};

} // namespace scriptapi
