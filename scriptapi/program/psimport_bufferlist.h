#pragma once
// TPSImport_BufferList (place 19): the named data buffers scripts leave for
// later scripts (codelib/bufferlist.h): TBufferType, TBuffer, TBufferList
// and the routine Buffers, the process-wide list.

#include "platform/pascal/psplugin.h"

namespace scriptapi {

class TPSImport_BufferList final : public pascal::TPSPlugin {
public:
    const char* name() const override { return "TPSImport_BufferList"; }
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
