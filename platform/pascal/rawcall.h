#pragma once
// The raw view of a native call: every argument beside its parameter's
// description (name, declared type, mode), the address of each argument
// passed by reference, and for an untyped var parameter the type of the
// variable the script passed. Handlers that must see what the script
// handed over (a routine with an untyped var parameter, calls into external
// libraries) read their arguments this way and set the result through it.

#include "platform/pascal/native.h"
#include "platform/pascal/types.h"

#include <cstddef>
#include <vector>

namespace pascal {

struct RawArg {
    const Param* param = nullptr; // the declaration
    // The value's type: the declared one; for an untyped parameter the type
    // of the variable passed (nullptr when the code does not say).
    const Type* type = nullptr;
    bool byRef = false;      // var, out and untyped parameters
    void* address = nullptr; // by reference: the variable's address
    Slot* value = nullptr;   // by value: the argument as NativeCall::args holds it
};

class RawCall {
public:
    // Reads the call's arguments against its signature.
    explicit RawCall(NativeCall& call);

    NativeCall& call() const { return call_; }
    size_t size() const { return args_.size(); }
    const RawArg& operator[](size_t k) const { return args_[k]; }
    // Methods and constructors: the object or class reference (argument 0).
    Slot* self() const { return offset_ > 0 ? &call_.args[0] : nullptr; }
    // The result's type (nullptr for a procedure) and its slot, as for natives.
    const Type* resultType() const;
    Slot* result() const { return call_.result; }

    // Makes the call fail with the engine's run-time error for a call that
    // could not be made ("Could not call proc", erCouldNotCallProc).
    void fail();

private:
    NativeCall& call_;
    std::vector<RawArg> args_;
    int offset_ = 0;
};

} // namespace pascal
