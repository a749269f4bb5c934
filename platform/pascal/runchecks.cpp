// Run-time checks of what compiled code claims and the verifier cannot see
// before it runs: that a procedural value fits the type it is called
// through, and that a pointer's target is laid out as the type it is
// followed as (both values are plain bits a forged program can make).
#include "platform/pascal/executor.h"
#include "platform/pascal/procvalue.h"
#include "platform/pascal/verifier.h"

namespace pascal {

// Each (value, type id) pair is checked once and the answer cached in procFit_. A type id out of
// range, or one that is not a procedural or method type, means no signature and so false.
bool Executor::procFits(int64_t v, uint32_t typeId) {
    const auto key = std::pair{v, typeId};
    if (auto it = procFit_.find(key); it != procFit_.end()) return it->second;
    bool fits = false;
    const auto& types = prog_->types->all();
    const Type* pt = typeId < types.size() ? types[typeId] : nullptr;
    const Signature* sig =
        pt && (pt->kind == TK::Proc || pt->kind == TK::Method) ? pt->sig : nullptr;
    if (sig && v < 0) {
        const NativeProc* np = nativeProc(v);
        const std::string want = shapeOf(*sig);
        // The match must be exact and '?'-free, so a type with an aggregate or odd-sized var
        // parameter never accepts a native.
        fits = np && np->shape == want && want.find('?') == std::string::npos;
    } else if (sig && uint64_t(v - 1) < prog_->funcs.size()) {
        const Function& fn = prog_->funcs[size_t(v - 1)];
        fits = fn.argSlots.size() == sig->params.size() &&
               (fn.resultType != nullptr) == (sig->result != nullptr);
        for (size_t k = 0; fits && k < sig->params.size(); ++k) {
            const Param& q = sig->params[k];
            const RegKind rk = q.type ? q.type->regKind() : RegKind::Agg;
            // Derives the slot kind the caller will fill: var or aggregate is Addr, counted is
            // Ref, other is Plain; non-Plain slots must also share layout unless both are untyped.
            const auto kind = q.byRef() || rk == RegKind::Agg ? Function::ArgKind::Addr
                              : rk == RegKind::Ref            ? Function::ArgKind::Ref
                                                              : Function::ArgKind::Plain;
            const Function::ArgSlot& a = fn.argSlots[k];
            fits = a.kind == kind && (kind == Function::ArgKind::Plain || (!a.type && !q.type) ||
                                      sameLayout(a.type, q.type));
        }
        if (fits && sig->result)
            fits = fn.resultKind == sig->result->regKind() &&
                   (fn.resultKind == RegKind::Scalar || sameLayout(fn.resultType, sig->result));
    }
    procFit_.emplace(key, fits);
    return fits;
}

bool Executor::pointeeFits(uint64_t offset, uint32_t typeId) {
    const auto key = std::pair{offset, typeId};
    if (auto it = pointeeFit_.find(key); it != pointeeFit_.end()) return it->second;
    const auto& types = prog_->types->all();
    // Whether the global data at this offset is laid out as the type; cached per pair.
    const bool fits = typeId < types.size() && globalsHold(*prog_, int64_t(offset), types[typeId]);
    pointeeFit_.emplace(key, fits);
    return fits;
}

bool Executor::routineFits(int fi, const std::string& shape) {
    // Not cached. On a mismatch it sets the error itself, so the caller can just return false.
    const bool fits = prog_ && fi >= 0 && size_t(fi) < prog_->funcs.size() &&
                      shapeOf(prog_->funcs[size_t(fi)]) == shape;
    if (!fits) {
        error_ = RuntimeError{};
        error_.className = "EAccessViolation";
        error_.message = "Access violation: bad procedural value";
        error_.kind = erNullPointerException;
    }
    return fits;
}

} // namespace pascal
