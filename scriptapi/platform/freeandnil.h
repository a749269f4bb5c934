#pragma once
// FreeAndNil for scripts: a routine with one untyped var parameter, so a
// variable of any type is accepted by the compiler; its handler reads the
// argument through the engine's raw call and frees only objects held by a
// variable of a class type. The plug-in of the program's general routines
// declares and binds it; freeScriptObject is also TObject.Free.

#include "platform/pascal/compiler.h"
#include "platform/pascal/native.h"

#include <cstdint>

namespace scriptapi {

// Declares "procedure FreeAndNil" with the untyped by-reference parameter "val".
void declareFreeAndNil(pascal::Compiler& compiler);
// The handler: frees the object the variable holds (nothing for nil) and sets
// the variable to nil; a variable of another type makes the call fail with
// the engine's run-time error, the variable unchanged.
void FreeAndNil(pascal::NativeCall& call);

// A script's Free of an object handle: nil does nothing; an object the
// program owns raises EInvalidOperation, a freed one or a forged number
// EAccessViolation, and only then is the object freed.
void freeScriptObject(std::uint32_t handle);

} // namespace scriptapi
