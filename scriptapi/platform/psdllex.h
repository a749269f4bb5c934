#pragma once
// TPSDllEx (place 17): routines of shared libraries for scripts. A routine
// declared `external 'name@library [convention [DELAYLOAD]]'` is turned into
// an import of the engine's "dll" kind when it is compiled (the compile-time
// uses hook installs the handler), and is served from the library when
// compiled code is loaded or, with DELAYLOAD, at its first call (the
// run-time uses hook installs the kind). The plug-in also declares the two
// routines the kind binds:
//   Procedure UnloadDll( const Name : String)   closes the library of that
//       name as the script wrote it (letter case counts); the next call of
//       one of its routines loads it again;
//   Function DllGetLastError : Cardinal          errno right after the most
//       recent call into a library, 0 before any.
// Libraries are looked for in the program folder, then below its
// modules/binary/, then along PATH (platform/pascal/dllfind.h).

#include "platform/pascal/psplugin.h"

#include <string>

namespace scriptapi {

class TPSDllEx final : public pascal::TPSPlugin {
public:
    // programFolder: where libraries are looked for first (UTF-8); empty:
    // the executable's folder.
    explicit TPSDllEx(std::string programFolder = {}) : programFolder_(std::move(programFolder)) {}
    const char* name() const override { return "TPSDllEx"; }
    void setProgramFolder(std::string folder) { programFolder_ = std::move(folder); }

    void CompileUses(pascal::Compiler& compiler) override;
    void ExecUses(pascal::Executor& exec) override;
    // Only declarations, so they are shared between compiles like the other
    // plug-ins' (the handler above is a setting of each compile).
    void CompileImport(pascal::Compiler& compiler) override;

private:
    std::string programFolder_;
};

} // namespace scriptapi
