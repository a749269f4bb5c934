#pragma once
// TPSImport_Windows (place 3): the handle types, the owner-draw state,
// the file-time, find-data and system-time records, MAX_PATH and GetTickCount.

#include "platform/pascal/psplugin.h"

namespace scriptapi {

class TPSImport_Windows final : public pascal::TPSPlugin {
public:
    const char* name() const override { return "TPSImport_Windows"; }
    void CompileImport(pascal::Compiler& compiler) override { DeclareScriptUnit(compiler); }
    void ExecImport(pascal::Executor& exec) override { BindScriptRoutines(exec); }

    static void DeclareScriptUnit(pascal::Compiler& compiler);
    static void BindScriptRoutines(pascal::Executor& exec);
};

} // namespace scriptapi
