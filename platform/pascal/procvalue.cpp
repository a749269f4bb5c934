/*
 * Builds shape strings for signatures and script routines, derives a native proc's call facts from
 * its shape, and maps procedural values to native callables held by an executor. procValue stores
 * a NativeProc in procs_ and returns a negative value. nativeProc and nativeProcShared turn that
 * value back into the proc. callProc and callNativeProc run a value, check its argument count, and
 * hand the result over according to the proc's result kind.
 */
#include "platform/pascal/procvalue.h"
#include "platform/pascal/executor.h"
#include "platform/pascal/program.h"

#include <cstdio>

namespace pascal {

namespace {

// The import a native proc is called under: no signature (its arguments are
// what the procedural type says).
const Import kProcImport{};

} // namespace

namespace {

// One argument's letter of a shape (a result's as by value).
char shapeLetter(const Type* t, bool byRef) {
    // A missing type gives '?'; procFits refuses any native whose wanted shape holds one.
    if (!t) return '?';
    const bool narrow = t->kind == TK::AStr || t->kind == TK::PChar;
    if (!byRef) {
        // By value, every scalar is 'i' whatever its size, so Byte and Int64 look alike here.
        if (t->regKind() == RegKind::Scalar) return 'i';
        return narrow ? 's' : t->kind == TK::WStr ? 'w' : '?';
    }
    // By reference, only scalars of 1, 2, 4 or 8 bytes get a digit (a var Integer of 4 bytes gives
    // '4'); anything else falls through to 'S', 'W' or '?'.
    if (t->regKind() == RegKind::Scalar &&
        (t->size == 1 || t->size == 2 || t->size == 4 || t->size == 8))
        return char('0' + t->size);
    return narrow ? 'S' : t->kind == TK::WStr ? 'W' : '?';
}

} // namespace

std::string shapeOf(const Signature& sig) {
    std::string s;
    for (const Param& q : sig.params)
        s += shapeLetter(q.type, q.byRef());
    // A result is always read as by value, so a string function of one integer gives "i:s".
    if (sig.result) s += std::string(":") + shapeLetter(sig.result, false);
    return s;
}

std::string shapeOf(const Function& fn) {
    // Aggregates by value arrive by address: '?' either way.
    std::string s;
    // Addr covers both var parameters and aggregates passed by value; an aggregate's type is not
    // scalar or string, so it yields '?'.
    for (const Function::ArgSlot& a : fn.argSlots)
        s += shapeLetter(a.type, a.kind == Function::ArgKind::Addr);
    if (fn.resultType) s += std::string(":") + shapeLetter(fn.resultType, false);
    return s;
}

void NativeProc::setShape(std::string s) {
    shape = std::move(s);
    const size_t colon = shape.find(':');
    // For "iS:s" the colon is at 2, so argc is 2; for "ii" there is no colon, so argc is the whole
    // length, 2.
    argc = int(colon == std::string::npos ? shape.size() : colon);
    returns = colon != std::string::npos;
    // With no letter after the colon (or no colon), the result defaults to 'i', that is Scalar.
    const char r = returns && colon + 1 < shape.size() ? shape[colon + 1] : 'i';
    // A shape can only give Ref ('s' or 'w') or Scalar.
    result = r == 's' || r == 'w' ? RegKind::Ref : RegKind::Scalar;
}

int64_t Executor::procValue(std::shared_ptr<const NativeProc> p) {
    if (!p) return 0;
    // Procs with no code are never looked up or recorded, so each one gets a fresh value.
    const bool identified = p->code != nullptr;
    if (identified) {
        auto it = procByIdentity_.find({p->code, p->ident});
        if (it != procByIdentity_.end()) return it->second;
    }
    procs_.push_back(std::move(p));
    // The first proc gets -1, the second -2: slot k maps to -(k + 1).
    const int64_t v = -int64_t(procs_.size());
    if (identified)
        procByIdentity_.emplace(std::pair{procs_.back()->code, procs_.back()->ident}, v);
    return v;
}

const NativeProc* Executor::nativeProc(int64_t value) const {
    if (value >= 0) return nullptr;
    // Negating value + 1 rather than value keeps the most negative int64 from overflowing: -1
    // gives slot 0, -3 gives slot 2.
    const uint64_t idx = uint64_t(-(value + 1));
    return idx < procs_.size() ? procs_[size_t(idx)].get() : nullptr;
}

std::shared_ptr<const NativeProc> Executor::nativeProcShared(int64_t value) const {
    if (value >= 0) return nullptr;
    const uint64_t idx = uint64_t(-(value + 1));
    return idx < procs_.size() ? procs_[size_t(idx)] : nullptr;
}

bool Executor::callProc(int64_t value, const std::vector<Slot>& args, Slot* result) {
    // Value n > 0 runs script routine n - 1; zero falls through and reports a nil call.
    if (value > 0) return call(int(value - 1), args, result);
    std::shared_ptr<const NativeProc> np = nativeProcShared(value);
    if (!np || np->argc != int(args.size())) {
        error_ = RuntimeError{};
        error_.className = "EAccessViolation";
        error_.message = value ? "Access violation: bad procedural value"
                               : "Access violation: nil procedure called";
        error_.kind = erNullPointerException;
        return false;
    }
    Slot res;
    res.u = 0;
    // An aggregate result is written in place through the caller's pointer.
    if (np->returns && np->result == RegKind::Agg && result) res.p = result->p;
    NativeCall nc;
    nc.exec = this;
    nc.args = const_cast<Slot*>(args.data());
    nc.argc = int(args.size());
    nc.result = &res;
    nc.data = np->data;
    np->fn(nc);
    if (nc.failed) {
        error_ = RuntimeError{};
        error_.className = nc.errClass;
        error_.message = nc.errMessage;
        error_.kind = nc.errKind;
        // A counted result the native already set would otherwise leak on failure.
        if (np->returns && np->result == RegKind::Ref) rcRelease(res.p);
        return false;
    }
    if (np->returns && np->result != RegKind::Agg) {
        if (result)
            *result = res;
        else if (np->result == RegKind::Ref)
            rcRelease(res.p);
    }
    return true;
}

bool Executor::callNativeProc(int64_t value, Slot* args, int argc, Slot* dst) {
    std::shared_ptr<const NativeProc> np = nativeProcShared(value);
    if (!np || np->argc != argc) {
        nativeErrClass_ = "EAccessViolation";
        nativeErrMsg_ = "Access violation: bad procedural value";
        nativeErrKind_ = erNullPointerException;
        return false;
    }
    Slot res;
    res.u = 0;
    if (np->returns && np->result == RegKind::Agg) res.p = dst->p;
    Bound b{NativeRoutine{np->fn, np->data}, &kProcImport, 0, {}};
    const bool ok = callNative(b, args, argc, &res);
    if (np->returns) {
        // A scalar result is copied only when the call succeeded.
        if (np->result == RegKind::Scalar) {
            if (ok) *dst = res;
        } else if (np->result == RegKind::Ref) {
            // The new reference is stored before the old one is released, even after a failed
            // call.
            void* old = dst->p;
            dst->p = res.p;
            rcRelease(old);
        }
    }
    return ok;
}

void Executor::reportCallbackError(const RuntimeError& e) {
    // An installed callback handler takes the error; otherwise it is printed to stderr.
    if (callbackError_) {
        callbackError_(e);
        return;
    }
    std::fprintf(stderr, "%s\n", e.format().c_str());
}

} // namespace pascal
