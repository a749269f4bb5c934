#pragma once
// TPSImport_Classes (place 5): persistent objects, collections, the 8-bit
// and UTF-16 string lists, the buffered string builders, the streams, the
// text parser, components and basic actions, with their types and
// constants and the point and rectangle routines that scripts use.

#include "platform/pascal/psplugin.h"

namespace scriptapi {

class TPSImport_Classes final : public pascal::TPSPlugin {
public:
    const char* name() const override { return "TPSImport_Classes"; }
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
