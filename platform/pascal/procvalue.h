#pragma once
// Procedural values that hold native code. A procedural value (a routine
// type, or the code half of a method pointer) is one 64-bit word:
//
//   0        nil
//   n > 0    script routine n - 1 of the executor's program
//   n < 0    native callable -n - 1 of the executor's table of native procs
//
// so a call of a script routine through a procedural variable costs what it
// did, and values copy and compare as plain integers. A native callable
// (an event handler that C++ code installed, read by a script from an event
// property) is interned in the executor by its identity: reading the same
// handler twice gives the same value, so it compares equal, and assigning the
// value to another event hands the same native handler on.

#include "platform/pascal/native.h"
#include "platform/pascal/types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace pascal {

// What a native callable reads and returns, one character per argument in
// declaration order, then ':' and the result for a function:
//
//   i        plain bits by value (integers, Booleans, doubles, objects)
//   s  w     an 8-bit / UTF-16 string by value
//   1 2 4 8  a var parameter of plain data of that many bytes
//   S  W     a var 8-bit / UTF-16 string
//
// A script calls the callable through a procedural type only when the
// type's parameters have the same shape (shapeOf), so a forged call cannot
// hand it a string where it reads an integer.
struct Function;
std::string shapeOf(const Signature& sig);
// The shape of a script routine's argument slots and result.
std::string shapeOf(const Function& fn);

// A native callable that a procedural value can hold. The call sees its
// arguments in declaration order (var parameters as addresses) like a native
// routine and sets its result through the NativeCall.
struct NativeProc {
    NativeFn fn = nullptr;
    void* data = nullptr;        // NativeCall::data
    std::shared_ptr<void> owner; // keeps what data points to alive (a C++ callable)
    // Identity: two procs with the same non-null code and the same ident are
    // the same handler (one value per executor).
    const void* code = nullptr;
    const void* ident = nullptr;
    int argc = 0;                     // arguments the script passes
    bool returns = false;             // a function: sets a result
    RegKind result = RegKind::Scalar; // how that result is returned
    const void* tag = nullptr;        // what owner holds, for C++ code that unwraps it
    std::string shape;                // what it reads (above); argc, returns and result agree
    // Sets the shape and, from it, argc, returns and result.
    void setShape(std::string s);
};

// A native proc over a C++ callable f(NativeCall&) of the given shape,
// owned by the proc.
template <class F> std::shared_ptr<NativeProc> makeNativeProc(F f, std::string shape) {
    auto p = std::make_shared<NativeProc>();
    auto held = std::make_shared<F>(std::move(f));
    p->data = held.get();
    p->owner = std::move(held);
    p->fn = [](NativeCall& c) { (*static_cast<F*>(c.data))(c); };
    p->setShape(std::move(shape));
    return p;
}

// True for the value of a native callable.
inline bool isNativeProcValue(int64_t v) {
    return v < 0;
}

} // namespace pascal

namespace pascal {

// Marks native code that runs an event loop (a modal dialog, a nested wait)
// while a script waits in a native call. A script exception inside a callback
// fired from such a loop must not unwind through the loop: it goes to the
// executor's callback error handler (Executor::callbackMayPropagate).
class EventPump {
public:
    EventPump() { ++depthRef(); }
    ~EventPump() { --depthRef(); }
    EventPump(const EventPump&) = delete;
    EventPump& operator=(const EventPump&) = delete;
    // Event loops of this thread that are running now.
    static int depth() { return depthRef(); }

private:
    static int& depthRef() {
        thread_local int d = 0;
        return d;
    }
};

} // namespace pascal
