/*
 * Implements calls from native code back into scripts. A ScriptMethod keeps a routine index and a
 * weak reference to its executor's life, so it does nothing once the executor is gone. A script
 * error raised during such a call becomes either a ScriptException or a report to the executor's
 * callback error handler.
 */
#include "scriptapi/platform/scriptmethod.h"

#include "scriptapi/platform/scriptobjects.h"

#include "platform/pascal/executor.h"
#include "platform/rtl/codepage.h"

namespace scriptapi {

const char* ScriptException::parentClassName() const noexcept {
    const char* p = rtl::Exception::parentOf(className_.c_str());
    // A class the runtime library does not know gets Exception as its parent.
    return p ? p : "Exception";
}

struct ScriptMethod::LifeRef {
    std::weak_ptr<pascal::Executor* const> life;
};

ScriptMethod ScriptMethod::fromArg(const pascal::NativeCall& call, int k) {
    ScriptMethod m;
    const std::int64_t v = call.intArg(k);
    // Procedural values hold routine index + 1, so nil (0) and native handlers (negative) give an
    // empty method. For v = 5, the routine index is 4.
    if (v <= 0 || !call.exec) return m;
    std::weak_ptr<pascal::Executor* const> life = call.exec->life();
    m.func_ = static_cast<int>(v - 1);
    // lifeId_ keeps the raw life pointer only as the handler's identity (data()); whether a call
    // can still run is decided by the weak reference.
    m.lifeId_ = life.lock().get();
    m.life_ = std::make_shared<LifeRef>(LifeRef{std::move(life)});
    return m;
}

bool ScriptMethod::call(const std::vector<pascal::Slot>& args, pascal::Slot* result,
                        const std::string& shape) const {
    if (empty() || !life_) return false;
    std::shared_ptr<pascal::Executor* const> life = life_->life.lock();
    if (!life) return false;
    pascal::Executor* exec = *life;
    // With a non-empty shape, the routine must fit it before anything runs; a mismatch takes the
    // same error path as a failed call.
    if ((shape.empty() || exec->routineFits(func_, shape)) && exec->call(func_, args, result))
        return true;
    const pascal::RuntimeError& e = exec->lastError();
    // The error becomes a ScriptException only when the executor allows it to propagate; otherwise
    // it is reported and the call returns false.
    if (exec->callbackMayPropagate())
        throw ScriptException(e.className.empty() ? "Exception" : e.className,
                              rtl::fromAnsi(e.message));
    exec->reportCallbackError(e);
    return false;
}

bool callNativeProc(const std::weak_ptr<pascal::Executor* const>& exec,
                    const pascal::NativeProc& proc, std::vector<pascal::Slot>& args,
                    pascal::Slot* result, const std::string& shape) {
    std::shared_ptr<pascal::Executor* const> e = exec.lock();
    // A wrong argument count returns false without calling the proc.
    if (!e || int(args.size()) != proc.argc) return false;
    if (proc.shape != shape) // a handler that reads other arguments than these
        throw ScriptException("EAccessViolation",
                              QStringLiteral("Access violation: bad procedural value"));
    pascal::Slot res{};
    pascal::NativeCall nc;
    nc.exec = *e;
    nc.args = args.data();
    nc.argc = int(args.size());
    nc.result = &res;
    nc.data = proc.data;
    proc.fn(nc);
    if (nc.failed) {
        // A reference result the failed proc may have produced is released before throwing, so it
        // does not leak.
        if (proc.returns && proc.result == pascal::RegKind::Ref) pascal::rcRelease(res.p);
        throw ScriptException(nc.errClass.empty() ? "Exception" : nc.errClass,
                              rtl::fromAnsi(nc.errMessage));
    }
    if (proc.returns) {
        // When the caller gives no place for a reference result, it is released here instead.
        if (result)
            *result = res;
        else if (proc.result == pascal::RegKind::Ref)
            pascal::rcRelease(res.p);
    }
    return true;
}

std::int64_t ScriptMethod::valueFor(const pascal::NativeCall& call, const void* code,
                                    const void* data) {
    // Only data equal to this call's own executor life matches, so an identity that came from
    // another executor reads back as 0.
    if (!call.exec || data != call.exec->life().lock().get()) return 0;
    return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(code));
}

} // namespace scriptapi
