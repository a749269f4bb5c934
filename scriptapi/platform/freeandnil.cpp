/*
 * Implements a script's FreeAndNil and Free. The handler checks through a raw call that its single
 * argument is a by-reference class variable, frees the object through freeScriptObject, and only
 * then writes nil into the variable.
 */
#include "scriptapi/platform/freeandnil.h"

#include "platform/pascal/rawcall.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/object.h"

#include <cstring>

namespace scriptapi {

void declareFreeAndNil(pascal::Compiler& compiler) {
    compiler.declareRoutineHeading("procedure FreeAndNil", {{"val", "", pascal::ParamMode::Var}});
}

void FreeAndNil(pascal::NativeCall& call) {
    pascal::RawCall raw(call);
    // Any other shape fails the call without touching memory: a wrong count, a value argument, a
    // missing address or type, or a non-class type.
    if (raw.size() != 1 || !raw[0].byRef || !raw[0].address || !raw[0].type ||
        raw[0].type->kind != pascal::TK::Class)
        return raw.fail();
    // The variable holds a 32-bit object handle; memcpy reads and writes it with no alignment
    // assumption.
    std::uint32_t h;
    std::memcpy(&h, raw[0].address, sizeof h);
    freeScriptObject(h); // raises before the variable changes when the object cannot be freed
    h = 0;
    std::memcpy(raw[0].address, &h, sizeof h);
}

void freeScriptObject(std::uint32_t handle) {
    // Ok and Null return quietly; every other status throws, so FreeAndNil's write of nil never
    // follows a failed free.
    switch (rtl::TObject::freeFromScript(handle)) {
    case rtl::HandleStatus::Ok:
    case rtl::HandleStatus::Null:
        return;
    case rtl::HandleStatus::Refused:
        throw rtl::EInvalidOperation(QStringLiteral("Cannot free an object the program owns"));
    case rtl::HandleStatus::Stale:
        throw rtl::EAccessViolation(QStringLiteral("Access violation: the object has been freed"));
    default:
        throw rtl::EAccessViolation(QStringLiteral("Access violation: invalid object reference"));
    }
}

} // namespace scriptapi
