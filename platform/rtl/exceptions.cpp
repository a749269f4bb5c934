/*
 * Answers questions about the exception class hierarchy by name, so that a script handler can be
 * matched against an exception's class name. kClasses mirrors the classes declared in
 * exceptions.h. parentOf scans the table case-insensitively, and inheritsFrom climbs it one link
 * at a time.
 */
#include "platform/rtl/exceptions.h"

#include <cstring>
#include <strings.h>

namespace rtl {

namespace {
// One table row: a class name and its parent's name, which is empty for the root Exception.
struct Link {
    const char* name;
    const char* parent;
};

constexpr Link kClasses[] = {
    {"Exception", ""},
    {"EAbort", "Exception"},
    {"EHeapException", "Exception"},
    {"EOutOfMemory", "EHeapException"},
    {"EInvalidPointer", "EHeapException"},
    {"EExternal", "Exception"},
    {"EIntError", "EExternal"},
    {"EDivByZero", "EIntError"},
    {"ERangeError", "EIntError"},
    {"EIntOverflow", "EIntError"},
    {"EMathError", "EExternal"},
    {"EInvalidOp", "EMathError"},
    {"EZeroDivide", "EMathError"},
    {"EOverflow", "EMathError"},
    {"EUnderflow", "EMathError"},
    {"EAccessViolation", "EExternal"},
    {"EStackOverflow", "EExternal"},
    {"EInvalidCast", "Exception"},
    {"EConvertError", "Exception"},
    {"EVariantError", "Exception"},
    {"EPropReadOnly", "Exception"},
    {"EPropWriteOnly", "Exception"},
    {"EAssertionFailed", "Exception"},
    {"EAbstractError", "Exception"},
    {"EIntfCastError", "Exception"},
    {"EOSError", "Exception"},
    {"EInOutError", "Exception"},
    {"EStreamError", "Exception"},
    {"EFCreateError", "EStreamError"},
    {"EFOpenError", "EStreamError"},
    {"EFilerError", "EStreamError"},
    {"EReadError", "EFilerError"},
    {"EWriteError", "EFilerError"},
    {"EClassNotFound", "EFilerError"},
    {"EMethodNotFound", "EFilerError"},
    {"EInvalidImage", "EFilerError"},
    {"EResNotFound", "Exception"},
    {"EListError", "Exception"},
    {"EStringListError", "Exception"},
    {"EBitsError", "Exception"},
    {"EComponentError", "Exception"},
    {"EParserError", "Exception"},
    {"EOutOfResources", "Exception"},
    {"EInvalidOperation", "Exception"},
    {"EThread", "Exception"},
    {"EIniFileException", "Exception"},
};
} // namespace

// A linear scan in which the first match wins, so a name listed twice takes its first parent.
const char* Exception::parentOf(const char* className) noexcept {
    for (const Link& l : kClasses)
        if (strcasecmp(l.name, className) == 0) return l.parent;
    return nullptr;
}

bool Exception::inheritsFrom(const char* className, const char* ancestor) noexcept {
    // The chain is at most a handful of links; the bound stops a cycle if the
    // table were ever edited wrongly.
    for (int depth = 0; className && *className && depth < 16; ++depth) {
        // The ancestor test runs before the lookup, so a name missing from the table still matches
        // itself, and Exception ends the walk through its empty parent; EReadError reaches
        // EStreamError through EFilerError in two steps.
        if (strcasecmp(className, ancestor) == 0) return true;
        className = parentOf(className);
    }
    return false;
}

} // namespace rtl
