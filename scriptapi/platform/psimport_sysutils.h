#pragma once
// TPSImport_SysUtils (place 4): number, date and time conversions and
// formatting (with Ex twins that take a TFormatSettings record), the UTF-16
// string functions scripts use most, disk, version and error routines, and
// the file-mode, attribute and time constants. No classes.

#include "platform/pascal/psplugin.h"

namespace scriptapi {

class TPSImport_SysUtils final : public pascal::TPSPlugin {
public:
    const char* name() const override { return "TPSImport_SysUtils"; }
    void CompileImport(pascal::Compiler& compiler) override { DeclareScriptUnit(compiler); }
    void ExecImport(pascal::Executor& exec) override { BindScriptRoutines(exec); }

    static void DeclareScriptUnit(pascal::Compiler& compiler);
    static void BindScriptRoutines(pascal::Executor& exec);
};

} // namespace scriptapi
