#pragma once
// TPSImport_ActnList (place 8): actions and action lists, running as the Unicode control set's
// action classes.

#include "platform/pascal/psplugin.h"

namespace scriptapi {

class TPSImport_ActnList final : public pascal::TPSPlugin {
public:
    const char* name() const override { return "TPSImport_ActnList"; }
    void CompileImport(pascal::Compiler& compiler) override { DeclareScriptUnit(compiler); }
    void ExecImport(pascal::Executor& exec) override { BindScriptUnit(exec); }

    static void DeclareScriptUnit(pascal::Compiler& compiler);
    static void BindScriptUnit(pascal::Executor& exec);
};

} // namespace scriptapi
