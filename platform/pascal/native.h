#pragma once
// The native side of the engine: routines, constructors, methods and property
// helpers that run as C++ and are bound to script names at run time. This is
// the seed of the import plug-in API: a routine is a function pointer plus a
// user-data pointer; a run-time class is a NativeClass descriptor; objects are
// 32-bit handles that an ObjectModel maps to live objects and their classes.

#include "platform/pascal/value.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace pascal {

class Executor;
struct Signature;

// One call of a native routine. Arguments are in declaration order; methods
// get the object handle as argument 0 and constructors the class being
// created (a ClassRef value: the binding index + 1) as argument 0. A var/out
// argument holds the address of the variable.
struct NativeCall {
    Executor* exec = nullptr;
    Slot* args = nullptr;
    int argc = 0;
    Slot* result = nullptr; // counted results start as nil; records point to the destination
    void* data = nullptr;   // user data given at registration
    const Signature* sig = nullptr;

    int64_t intArg(int k) const { return args[k].i; }
    double floatArg(int k) const { return args[k].d; }
    bool boolArg(int k) const { return args[k].i != 0; }
    uint32_t objArg(int k) const { return uint32_t(args[k].u); }
    std::string_view strArg(int k) const { return astrView(args[k].p); }
    std::u16string_view wstrArg(int k) const { return wstrView(args[k].p); }
    void* varArg(int k) const { return args[k].p; }

    void returnInt(int64_t v) { result->i = v; }
    void returnFloat(double v) { result->d = v; }
    void returnBool(bool v) { result->i = v ? 1 : 0; }
    void returnObj(uint32_t h) { result->u = h; }
    void returnStr(std::string_view s);
    void returnWStr(std::u16string_view s);

    // Stores into var/out parameters.
    static void storeStr(void* var, std::string_view s);
    static void storeWStr(void* var, std::u16string_view s);

    // Fails the call with a script exception of the given class and message,
    // raised once the routine returns (natives never throw through the VM;
    // a C++ exception thrown by a native is caught at the call and turned into
    // the same kind of script exception).
    void raise(std::string className, std::string message);
    // The same with an engine error kind (TIFException) for ExceptionType.
    void raise(int kind, std::string className, std::string message);
    bool failed = false;
    int errKind = 20; // erException
    std::string errClass, errMessage;
};

using NativeFn = void (*)(NativeCall&);

struct NativeRoutine {
    NativeFn fn = nullptr;
    void* data = nullptr;
};

// A native object that scripts hold through an interface type: its routines
// in slot order (slot 0 is IUnknown's first; slots a script cannot call may
// be empty) and its data. The value is counted like a string; destroy runs
// when the last script reference goes.
struct NativeInterface {
    const NativeRoutine* table = nullptr; // (not "slots": Qt defines that word)
    int tableSize = 0;
    void* self = nullptr;
    void (*destroy)(void* self) = nullptr;
    // Answers `X as IOther` and Supports: a new interface value (one reference
    // for the caller, e.g. from newInterfaceValue) of the object for the
    // interface with that GUID (as declared, e.g. "{...}"), or nullptr when the
    // object does not support it. Without a hook every such query fails.
    void* (*query)(void* self, std::string_view guid) = nullptr;
};

// A new interface value holding one reference (store it as a result or in a
// variable; the engine releases it).
void* newInterfaceValue(const NativeInterface& ni);

// A run-time class: the C++ class that serves a script class. Describes
// only what the engine needs to check casts: the name and the parent.
struct NativeClass {
    const char* name;
    const NativeClass* parent;
    bool inheritsFrom(const NativeClass* c) const {
        for (const NativeClass* p = this; p; p = p->parent)
            if (p == c) return true;
        return false;
    }
};

// Maps object handles to their run-time classes. The host installs one per
// executor (the process-wide handle table of the runtime library); a stale or
// forged handle answers nullptr.
class ObjectModel {
public:
    virtual ~ObjectModel() = default;
    virtual const NativeClass* classOf(uint32_t handle) = 0;
    // Message of an exception object (raise E / on E: ... do E.Message).
    virtual std::string exceptionMessage(uint32_t handle) {
        (void)handle;
        return {};
    }
    // An exception object for an error that native code or the engine raised
    // by class name (EConvertError, EDivByZero...), so `on E: T do` can bind
    // E; 0 when the model has no class of that name.
    virtual uint32_t makeException(const std::string& className, const std::string& message) {
        (void)className;
        (void)message;
        return 0;
    }
    // Called when an exception object is no longer referenced by the engine.
    virtual void releaseException(uint32_t handle) { (void)handle; }
};

} // namespace pascal
