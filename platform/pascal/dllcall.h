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
// once per executor and name (found by FindDllFile) and closed when the
// executor is freed. Arguments and results of integer, Boolean, character,
// enumeration, pointer and floating types are passed by value; string and
// PChar as NUL-terminated cp1251, WideString as NUL-terminated UTF-16 (a
// returned pointer is copied, nil giving ''); a var parameter of a scalar
// type as the variable's address, written in place. A routine with any
// other parameter or result type fails its calls with a run-time error. errno, cleared before the
// call, is read right after it. Binds the routines "DLLGETLASTERROR" (that errno, 0 before any
// call) and "UNLOADDLL" (given a library name as written, case-sensitive: its routines forget their
// addresses and it is closed, so the next call loads it again).
void registerDllImportKind(Executor& exec);

} // namespace pascal
