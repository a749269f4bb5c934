#include "platform/pascal/rawcall.h"

#include "platform/pascal/executor.h"

namespace pascal {

namespace {

// A type of the loaded program by its index; nullptr for an index it lacks.
const Type* typeById(const Executor* exec, int64_t id) {
    const Program* prog = exec ? exec->program() : nullptr;
    if (!prog || !prog->types || id < 0) return nullptr;
    const auto& all = prog->types->all();
    return size_t(id) < all.size() ? all[size_t(id)] : nullptr;
}

} // namespace

RawCall::RawCall(NativeCall& call) : call_(call) {
    const Signature* sig = call.sig;
    if (!sig) return;
    const int np = int(sig->params.size());
    offset_ = call.argc - np;
    if (offset_ < 0) { // the code passed fewer arguments than declared: none is trusted
        offset_ = 0;
        return;
    }
    // The types of untyped arguments follow the arguments, in order.
    int hidden = call.argc;
    args_.reserve(size_t(np));
    for (int k = 0; k < np; ++k) {
        const Param& p = sig->params[size_t(k)];
        RawArg a;
        a.param = &p;
        a.type = p.type;
        a.byRef = p.byRef() || !p.type;
        Slot& s = call.args[offset_ + k];
        if (a.byRef)
            a.address = s.p;
        else
            a.value = &s;
        if (!p.type) a.type = typeById(call.exec, call.args[hidden++].i);
        args_.push_back(a);
    }
}

const Type* RawCall::resultType() const {
    return call_.sig ? call_.sig->result : nullptr;
}

void RawCall::fail() {
    call_.raise(erCouldNotCallProc, "Exception", "Could not call proc");
}

} // namespace pascal
