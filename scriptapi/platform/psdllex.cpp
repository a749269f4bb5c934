#include "scriptapi/platform/psdllex.h"

#include "platform/pascal/dllcall.h"

namespace scriptapi {

namespace {

// Their run-time names are the ones the "dll" kind binds.
const char* const kRoutines[] = {
    "Procedure UnloadDll( const Name : String)",
    "Function DllGetLastError : Cardinal",
};

} // namespace

void TPSDllEx::CompileUses(pascal::Compiler& compiler) {
    compiler.setExternalHandler(pascal::dllExternalHandler);
}

void TPSDllEx::CompileImport(pascal::Compiler& compiler) {
    for (const char* text : kRoutines)
        compiler.declareRoutine(text);
}

void TPSDllEx::ExecUses(pascal::Executor& exec) {
    pascal::registerDllImportKind(exec, programFolder_);
}

} // namespace scriptapi
