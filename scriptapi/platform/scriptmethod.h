#pragma once
// ScriptMethod: a script procedure handed to native code (an event handler
// assigned to OnChange, the error handler of TParser.Create), callable from
// C++ for as long as its executor lives and inert afterwards. Its identity
// (code = the routine, data = the executor's life) lets a handler read back
// from an event slot compare equal to the one assigned.
//
// A script exception inside the handler comes back to the C++ caller as a
// ScriptException of the same class and message; when the caller is itself
// a script call, the engine passes it on to the script.

#include "platform/pascal/native.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/object.h"
#include "platform/rtl/parser.h"

#include <memory>
#include <string>
#include <vector>

namespace scriptapi {

// A script exception that crossed native code, with its class name.
class ScriptException : public rtl::Exception {
public:
    ScriptException(std::string className, QString message)
        : rtl::Exception(std::move(message)), className_(std::move(className)) {}
    const char* className() const noexcept override { return className_.c_str(); }
    const char* parentClassName() const noexcept override;

private:
    std::string className_;
};

class ScriptMethod {
public:
    ScriptMethod() = default;
    // The procedure value at argument k (a routine index + 1, 0 for nil) of a call.
    static ScriptMethod fromArg(const pascal::NativeCall& call, int k);

    bool empty() const { return func_ < 0; }
    const void* code() const {
        return reinterpret_cast<const void*>(static_cast<std::intptr_t>(func_ + 1));
    }
    const void* data() const { return lifeId_; }

    // Calls the procedure with the argument slots; false when the executor
    // is gone (nothing runs). Raises ScriptException for a script exception.
    bool call(const std::vector<pascal::Slot>& args) const;

    // The procedure value that a script reads back for an event of that
    // identity: the routine when it was handed out by the call's executor,
    // else nil (0).
    static std::int64_t valueFor(const pascal::NativeCall& call, const void* code,
                                 const void* data);

private:
    struct LifeRef;
    std::shared_ptr<LifeRef> life_;
    const void* lifeId_ = nullptr;
    int func_ = -1;
};

// Events of the runtime library that call a script procedure.
rtl::TNotifyEvent notifyEvent(const ScriptMethod& m);
rtl::TParserErrorEvent parserErrorEvent(const ScriptMethod& m);

// The event a script assigns (argument k) and the value it reads back.
rtl::TNotifyEvent notifyEventArg(const pascal::NativeCall& call, int k);
template <class Event> void returnEvent(pascal::NativeCall& call, const Event& e) {
    call.returnInt(e ? ScriptMethod::valueFor(call, e.code(), e.data()) : 0);
}

} // namespace scriptapi
