#pragma once
// TPSImport_System (place 1): the root class TObject, the basic type names
// (handles, date and time, UCS and UTF-8 strings), a few constants, and the
// UTF-16 string, random-number, mathematical and Unicode conversion routines.

#include "platform/pascal/psplugin.h"

namespace scriptapi {

class TPSImport_System final : public pascal::TPSPlugin {
public:
    const char* name() const override { return "TPSImport_System"; }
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
