#pragma once
// Calls into shared libraries: the compile-time handler of external
// declarations and the "dll" import kind that serves them at run time
// through dlopen and libffi.

#include "platform/pascal/types.h"

#include <string>

namespace pascal {

class Executor;

// The compiler's external handler (Compiler::setExternalHandler): turns an
// external text into a "dll" import text, or fails with the message.
bool dllExternalHandler(const std::string& name, const Signature& sig,
                        const std::string& externalText, std::string& importText,
                        std::string& error);

// Installs the "dll" import kind on an executor. Each routine of that kind
// is prepared when a program is loaded: without DELAYLOAD its library and
// symbol are looked up at once and a failure fails the load; with it, at
// the first call, and a failure then fails the call. A library is opened
// once per executor and name (found by FindDllFile from programFolder, UTF-8;
// empty: the executable's folder) and closed when the executor is freed and
// no object the library made is left. What crosses to C and how is
// dllmarshal.h's; a routine whose signature cannot cross loads, and each
// call of it fails with a run-time error naming what cannot. errno, cleared
// before each call, is read right after it. Binds the routines
// "DLLGETLASTERROR" (that errno, 0 before any call) and "UNLOADDLL" (given a
// library name as written, case-sensitive: its routines forget their
// addresses and it is closed, so the next call loads it again).
void registerDllImportKind(Executor& exec, const std::string& programFolder = {});

} // namespace pascal
