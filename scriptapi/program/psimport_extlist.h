#pragma once
// TPSImport_ExtList (place 29): the extension cache for scripts (codelib/extlist.h): TExtList and
// the routine ExtList, the process-wide cache.

#include "platform/pascal/psplugin.h"

namespace scriptapi {

class TPSImport_ExtList final : public pascal::TPSPlugin {
public:
    const char* name() const override { return "TPSImport_ExtList"; }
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
