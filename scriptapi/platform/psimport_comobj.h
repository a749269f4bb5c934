#pragma once
// TPSImport_ComObj (place 18): the engine's COM routines. COM does not exist
// on this system: the routines are declared, so scripts that mention them
// compile, and every call raises EOleSysError "COM is not available on this
// system", which a script can catch.

#include "platform/pascal/psplugin.h"

namespace scriptapi {

class TPSImport_ComObj final : public pascal::TPSPlugin {
public:
    const char* name() const override { return "TPSImport_ComObj"; }
    void CompileImport(pascal::Compiler& compiler) override { DeclareScriptUnit(compiler); }
    void ExecImport(pascal::Executor& exec) override { BindScriptRoutines(exec); }

    static void DeclareScriptUnit(pascal::Compiler& compiler);
    static void BindScriptRoutines(pascal::Executor& exec);
};

} // namespace scriptapi
