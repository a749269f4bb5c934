// The executor's dispatch loop and its frames, calls and exception
// unwinding. Its API (bindings, load, run, call) is in executor.cpp, the
// runtime helpers (RTCALL) in vmhelpers.cpp.
#include "platform/pascal/executor.h"

#include "platform/pascal/currency.h"
#include "platform/pascal/runtime.h"
#include "platform/pascal/stdlib.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/textcase.h"

#include <cmath>
#include <cstring>
#include <new>

namespace pascal {

namespace {

// Reads a T from p through memcpy, so frame, global and array data is read at any alignment and
// without relying on the pointer's type.
template <typename T> T rd(const void* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
// The store counterpart of rd: writes exactly sizeof(T) bytes at p, at any alignment.
template <typename T> void wr(void* p, T v) {
    std::memcpy(p, &v, sizeof v);
}

} // namespace

// Maps a program counter of frame f to its debug position through fn->pos. A pc outside that
// table, such as -1 or one past the end, gives row and column 0 in the routine's module.
DebugPos Executor::posAt(const Frame& f, int pc) const {
    if (pc >= 0 && size_t(pc) < f.fn->pos.size()) return f.fn->pos[size_t(pc)];
    return DebugPos{uint16_t(f.fn->module), 0, 0};
}

// Copies an exception into error_, the record kept after a failed run. The module index becomes a
// module name only when a program is loaded and the index is in range; otherwise the name is an
// empty string.
void Executor::setError(const Exc& e) {
    error_.className = e.className;
    error_.message = e.message;
    error_.kind = e.kind;
    error_.row = e.pos.row;
    error_.col = e.pos.col;
    error_.module = prog_ && e.pos.module < prog_->modules.size() ? prog_->modules[e.pos.module]
                                                                  : std::string();
}

// Makes a frame for a call that cannot take CALL's fast path. It checks the stack limits, zeroes
// registers and frame data, and puts the aggregate result address in R[0] and the arguments in
// R[1..argc]. It then finds the static link and applies the routine's entry tables. On failure the
// exception is left in thrown_ and the result is false; the caller then unwinds thrown_.
bool Executor::pushFrame(int funcIndex, Slot* args, int argc, Slot* resultSlot, int dest,
                         int resume, bool boundary) {
    const Function& fn = prog_->funcs[size_t(funcIndex)];
    // Frame count and register stack are both bounded. A failure reports the position of the
    // calling frame, if there is one, since the new frame does not exist yet.
    if (frames_.size() >= kMaxFrames || regTop_ + size_t(fn.numRegs) > kMaxRegs) {
        thrown_ = Exc{"EStackOverflow", "Stack overflow", 0, erOutOfStackRange, {}, 0, 0, 0, false};
        if (!frames_.empty()) thrown_.pos = posAt(frames_.back(), frames_.back().pc);
        return false;
    }
    // Frame data starts on a 16-byte boundary. With dataTop_ at 37, the new data begins at 48, and
    // 48 plus frameSize must fit within kMaxFrameData.
    size_t dataTop = (dataTop_ + 15) & ~size_t(15);
    if (dataTop + size_t(fn.frameSize) > kMaxFrameData) {
        thrown_ = Exc{"EStackOverflow", "Stack overflow", 0, erOutOfStackRange, {}, 0, 0, 0, false};
        if (!frames_.empty()) thrown_.pos = posAt(frames_.back(), frames_.back().pc);
        return false;
    }
    // The new registers lie directly above the caller's on the one shared register array. All of
    // them are zeroed, so counted registers start as nil and finalization releases nothing stale.
    Slot* R = regs_ + regTop_;
    std::memset(R, 0, sizeof(Slot) * size_t(fn.numRegs));
    // For an aggregate result, R[0] carries the caller's address of the result memory.
    if (resultSlot) R[0] = *resultSlot;
    for (int k = 0; k < argc; ++k)
        R[1 + k] = args[k];
    char* data = data_ + dataTop;
    // Frame data is zeroed too, so managed slots in it start empty before frameManaged finalizes
    // them.
    if (fn.frameSize) std::memset(data, 0, size_t(fn.frameSize));
    int link = -1;
    // Static link: from the top frame, follow links past every frame whose level is not below the
    // callee's; the first lower one is the enclosing frame. For example, a level-3 routine called
    // from a level-3 sibling gets the sibling's link, a level-2 frame.
    if (fn.level >= 2 && !frames_.empty()) {
        int c = int(frames_.size()) - 1;
        while (c >= 0 && frames_[size_t(c)].fn->level >= fn.level)
            c = frames_[size_t(c)].staticLink;
        link = c;
        // A nested routine runs inside its parent only (a forged program
        // could call it from elsewhere and reach another routine's frame).
        if (link < 0 || fn.parent < 0 ||
            frames_[size_t(link)].fn != &prog_->funcs[size_t(fn.parent)]) {
            thrown_ = Exc{"EAccessViolation",
                          "Access violation: no enclosing frame",
                          0,
                          erNullPointerException,
                          {},
                          0,
                          0,
                          0,
                          false};
            if (!frames_.empty()) thrown_.pos = posAt(frames_.back(), frames_.back().pc);
            return false;
        }
    }
    // The frame stores dataTop_ from before alignment, so finalizeFrame restores exactly the
    // previous top. Code, register and data pointers are cached here for the dispatch loop.
    frames_.push_back(
        Frame{&fn, fn.code.data(), R, data, uint32_t(dataTop_), link, 0, dest, resume, boundary});
    regTop_ += size_t(fn.numRegs);
    dataTop_ = dataTop + size_t(fn.frameSize);
    // Registers that name frame-resident variables receive their addresses only now, after the
    // data was zeroed.
    for (const auto& fr : fn.frameRegs)
        R[fr.first].p = data + fr.second;
    // Counted arguments listed here take a reference of their own, which the release of refRegs at
    // finalization balances.
    for (int r : fn.addRefArgs)
        rcAddRef(R[r].p);
    // By-value aggregate arguments are copied into the frame, and the register is redirected to
    // the copy, so the callee's writes never reach the caller's value.
    for (const auto& ca : fn.copyArgs) {
        copyValue(data + ca.offset, R[ca.reg].p, ca.type);
        R[ca.reg].p = data + ca.offset;
    }
    // Spilled arguments move from register form to memory form in the frame, and the register then
    // holds their address. References take a reference, Single narrows to float, and Currency is
    // scaled by 10000 and rounded (1.23456 becomes 12346). Other values keep their low size bytes.
    for (const auto& sa : fn.spillArgs) {
        char* m = data + sa.offset;
        const Type* t = sa.type;
        if (t->regKind() == RegKind::Ref) {
            rcAddRef(R[sa.reg].p);
            wr<void*>(m, R[sa.reg].p);
        } else if (t->kind == TK::Float && t->fk == FK::Single) {
            wr<float>(m, float(R[sa.reg].d));
        } else if (t->kind == TK::Float && t->fk == FK::Currency) {
            wr<int64_t>(m, int64_t(std::llround(R[sa.reg].d * 10000.0)));
        } else {
            switch (t->size) {
            case 1:
                wr<uint8_t>(m, uint8_t(R[sa.reg].u));
                break;
            case 2:
                wr<uint16_t>(m, uint16_t(R[sa.reg].u));
                break;
            case 4:
                wr<uint32_t>(m, uint32_t(R[sa.reg].u));
                break;
            default:
                wr<uint64_t>(m, R[sa.reg].u);
                break;
            }
        }
        R[sa.reg].p = m;
    }
    return true;
}

// Releases a frame's counted registers and managed frame data, ends the exception records of this
// frame and any above it, and rolls the register and data tops back. It does not pop frames_; each
// caller does that right after.
void Executor::finalizeFrame(Frame& f) {
    const Function* fn = f.fn;
    // Each register is set to nil before its release, so it never holds a reference that has
    // already been released.
    for (int r : fn->refRegs) {
        void* p = f.regs[r].p;
        f.regs[r].p = nullptr;
        rcRelease(p);
    }
    for (const ManagedSlot& m : fn->frameManaged)
        finalizeValue(f.data + m.offset, m.type);
    // The frame's index in frames_. Exception records made for this frame or for deeper ones are
    // dropped, along with their objects.
    size_t idx = size_t(&f - frames_.data());
    while (!excs_.empty() && excs_.back().frame >= idx) {
        if (excs_.back().object && objects_) objects_->releaseException(excs_.back().object);
        excs_.pop_back();
    }
    // The register top returns to this frame's first register, which is where its caller's
    // registers end.
    regTop_ = size_t(f.regs - regs_);
    dataTop_ = f.dataTop;
}

// Returns the newest exception a handler is handling. Pending records, which wait for a finally
// block to end, are skipped; nullptr means there is none.
const Executor::Exc* Executor::currentException() const {
    for (size_t i = excs_.size(); i-- > 0;)
        if (!excs_[i].pending) return &excs_[i];
    return nullptr;
}

// Builds an exception with no object and no position from a class name, message and kind, then
// raises it; raise supplies the position.
bool Executor::raiseError(const char* cls, std::string msg, int kind) {
    Exc e;
    e.className = cls;
    e.message = std::move(msg);
    e.kind = kind;
    return raise(std::move(e));
}

// A row of 0 means no position yet, so the top frame's saved pc supplies it. The result is
// unwind's: true when a handler was found and the top frame now resumes there.
bool Executor::raise(Exc e) {
    if (!frames_.empty() && e.pos.row == 0) e.pos = posAt(frames_.back(), frames_.back().pc);
    return unwind(std::move(e));
}

// From the top frame down, looks for the first handler whose range holds the frame's saved pc. If
// one is found, it records the exception for that frame and moves the frame's pc to the handler's
// target. Otherwise the frame is finalized and popped. The walk stops with false at a boundary
// frame or when no frame is left, leaving the exception in thrown_ and error_.
bool Executor::unwind(Exc e) {
    while (!frames_.empty()) {
        size_t idx = frames_.size() - 1;
        Frame& f = frames_[idx];
        int pc = f.pc;
        const Handler* found = nullptr;
        // While aborting, no handler is looked for, not even a finally, so every frame down to the
        // boundary is finalized and popped.
        if (!aborting_)
            for (const Handler& h : f.fn->handlers)
                if (pc >= h.start && pc < h.end) {
                    found = &h;
                    break;
                }
        // Handler bodies the exception leaves end their own exceptions.
        while (!excs_.empty() && excs_.back().frame == idx) {
            const Exc& top = excs_.back();
            bool inBody = pc >= top.hStart && pc < top.hEnd;
            bool targetInside = found && found->start >= top.hStart && found->start < top.hEnd;
            // Records stop being dropped at the first one whose handler body does not hold the pc.
            // They also stop at one whose body holds the handler just found, a try nested inside
            // that handler body, which stays current.
            if (!inBody || targetInside) break;
            // The object is kept when it is the one now being raised, as when a handler raises the
            // object it caught.
            if (top.object && objects_ && top.object != e.object)
                objects_->releaseException(top.object);
            excs_.pop_back();
        }
        if (found) {
            // The record copies the exception along with the handler's body range. For a finally
            // it is pending, and the handler's register gets -1, so ENDFIN raises it again when
            // the block ends.
            Exc h = e;
            h.frame = idx;
            h.hStart = found->target;
            h.hEnd = found->bodyEnd;
            h.pending = found->isFinally;
            if (found->isFinally) f.regs[found->reg].i = -1;
            excs_.push_back(std::move(h));
            f.pc = found->target;
            return true;
        }
        // The boundary flag is read before finalizeFrame and pop_back make f unusable.
        bool boundary = f.boundary;
        finalizeFrame(f);
        frames_.pop_back();
        // A boundary frame ends unwinding even with frames left below it; those frames belong to
        // an outer execute.
        if (boundary) {
            thrown_ = e;
            setError(e);
            return false;
        }
    }
    thrown_ = e;
    setError(e);
    return false;
}

// Null when the index is out of range; otherwise the entry of classes_, which may itself be null.
const NativeClass* Executor::classForIndex(int classIndex) {
    if (classIndex < 0 || size_t(classIndex) >= classes_.size()) return nullptr;
    return classes_[size_t(classIndex)];
}

// An exception with an object is matched by native class inheritance when both classes are known.
// Otherwise it is matched by class name, either equal under rtl::sameName or inheriting in
// rtl::Exception's hierarchy. An index outside classNames never matches.
bool Executor::classMatches(const Exc& e, int classIndex) {
    if (classIndex < 0 || size_t(classIndex) >= prog_->classNames.size()) return false;
    const std::string& target = prog_->classNames[size_t(classIndex)];
    if (e.object && objects_) {
        const NativeClass* oc = objects_->classOf(e.object);
        const NativeClass* tc = classForIndex(classIndex);
        if (oc && tc) return oc->inheritsFrom(tc);
    }
    if (rtl::sameName(std::string_view(e.className), std::string_view(target))) return true;
    return rtl::Exception::inheritsFrom(e.className.c_str(), target.c_str());
}

// Runs a native routine. Any C++ exception it lets out becomes a raise on the call. On failure,
// the class, message and kind are moved into the nativeErr* fields for the dispatch loop to throw,
// and the result is false.
bool Executor::callNative(const Bound& b, Slot* args, int argc, Slot* dst) {
    NativeCall nc;
    nc.exec = this;
    nc.args = args;
    // The native routine sees argc less the binding's hidden count, while args still starts at the
    // first slot.
    nc.argc = argc - b.hidden;
    nc.result = dst;
    NativeRoutine r = b.r;
    if (!b.factories.empty()) { // a constructor: the class being created may make its own object
        // args[0] holds a class reference biased by one: value 3 selects factories[2]. A value of
        // 0, an index out of range or an entry without fn keeps the bound routine.
        int64_t ref = args[0].i - 1;
        if (ref >= 0 && size_t(ref) < b.factories.size() && b.factories[size_t(ref)].fn)
            r = b.factories[size_t(ref)];
    }
    nc.data = r.data;
    nc.sig = b.imp->sig;
    const int pumpMark = pumpMark_; // callbacks of this call may raise into it
    pumpMark_ = EventPump::depth();
    try {
        r.fn(nc);
    } catch (const rtl::Exception& ex) {
        nc.raise(ex.className(), rtl::toAnsi(ex.message()));
    } catch (const std::bad_alloc&) {
        nc.raise("EOutOfMemory", "Out of memory");
    } catch (const std::exception& ex) {
        nc.raise("Exception", ex.what());
    } catch (...) {
        nc.raise("Exception", "Native code raised an unknown exception");
    }
    // Restored whatever the outcome, since every exception the routine can throw is caught above.
    pumpMark_ = pumpMark;
    if (nc.failed) {
        nativeErrClass_ = std::move(nc.errClass);
        nativeErrMsg_ = std::move(nc.errMessage);
        nativeErrKind_ = nc.errKind;
        return false;
    }
    return true;
}

// Helpers of the dispatch loop that need objects with destructors: kept out
// of the loop, whose computed gotos must not leave such scopes.
void* Executor::s2w(void* s) {
    return astrToWide(s); // an unchanged string keeps its UTF-16 form
}

// Converts a wide string to an ANSI string through wstrToAstr; callers treat kOutOfMemory as a
// failed allocation.
void* Executor::w2s(void* w) {
    return wstrToAstr(w);
}

// Raises the script exception object h. The class name and message come from the object store when
// there is one; otherwise the class is "Exception" with an empty message.
bool Executor::raiseObject(uint32_t h) {
    Exc e;
    e.object = h;
    e.kind = erException;
    if (objects_) {
        const NativeClass* c = objects_->classOf(h);
        e.className = c ? c->name : "Exception";
        e.message = objects_->exceptionMessage(h);
    } else {
        e.className = "Exception";
    }
    return raise(std::move(e));
}

// Takes the newest handled, non-pending record of the top frame out of excs_ and unwinds it again.
// The result is 1 when a handler takes it, 0 when unwinding stopped, and -1 when the top frame
// handles no exception.
int Executor::reraiseHandled() {
    for (size_t i = excs_.size(); i-- > 0;)
        if (!excs_[i].pending && excs_[i].frame == frames_.size() - 1) {
            Exc e = excs_[i];
            excs_.erase(excs_.begin() + long(i));
            e.pending = false;
            return unwind(std::move(e)) ? 1 : 0;
        }
    return -1;
}

// Re-raises the exception a finally block was entered for, but only when it is the newest record
// and belongs to the top frame. Result codes are the same as reraiseHandled's.
int Executor::raisePending() {
    size_t idx = frames_.size() - 1;
    if (excs_.empty() || excs_.back().frame != idx || !excs_.back().pending) return -1;
    Exc e = std::move(excs_.back());
    excs_.pop_back();
    e.pending = false;
    return unwind(std::move(e)) ? 1 : 0;
}

// Stores the instruction offset into the top frame, so raise, unwind and debug positions see the
// current instruction.
#define KS_SAVEPC() (frames_.back().pc = int(ip - code))
// Reloads code, registers and ip from the top frame after frames were pushed, popped or unwound. A
// Frame reference held across a push_back may no longer be valid once frames_ grows.
#define KS_RELOAD()                                                                                \
    do {                                                                                           \
        Frame& F_ = frames_.back();                                                                \
        code = F_.code;                                                                            \
        R = F_.regs;                                                                               \
        ip = code + F_.pc;                                                                         \
    } while (0)
// Raises at the current instruction and continues at the handler found. execute returns false when
// no handler is found, or when unwinding leaves no frame above those below entry, the frame count
// this execute call began above.
#define KS_THROW(cls, msg, kind)                                                                   \
    do {                                                                                           \
        KS_SAVEPC();                                                                               \
        if (!raiseError(cls, msg, kind)) return false;                                             \
        if (frames_.size() <= entry) return false;                                                 \
        KS_RELOAD();                                                                               \
        KS_NEXT();                                                                                 \
    } while (0)
// Currency helpers report every failure as an invalid floating point operation.
#define KS_THROW_CURR() KS_THROW("EInvalidOp", "Invalid floating point operation", erMathError)
// Polls the host's abort and stop flags. On a request it sets aborting_, so unwind runs no
// handler, and then raises EAbort.
#define KS_ABORTCHECK()                                                                            \
    do {                                                                                           \
        if (__builtin_expect(abort_.load(std::memory_order_relaxed) ||                             \
                                 stopAll_.load(std::memory_order_relaxed),                         \
                             0)) {                                                                 \
            aborting_ = true;                                                                      \
            KS_THROW("EAbort", "Script aborted", erCustomError);                                   \
        }                                                                                          \
    } while (0)
// Every taken jump goes through here: a jump that does not go forward may
// close a loop, so it looks at the host's stop request (a loop of any form,
// in any handler, ends at its next turn).
#define KS_JUMP(offset)                                                                            \
    do {                                                                                           \
        const int32_t off_ = (offset);                                                             \
        ip += off_;                                                                                \
        if (off_ <= 0) KS_ABORTCHECK();                                                            \
        KS_NEXT();                                                                                 \
    } while (0)

// The threaded dispatch loop: each instruction ends by jumping straight to the label of the next
// opcode. It runs until the RET of a boundary frame returns true, or until an exception leaves the
// frames this call owns and it returns false. The label table is built from the same KS_OPCODES
// list as the opcode numbers, so index and label agree.
bool Executor::execute(size_t entry) {
    static void* const labels[] = {
#define KS_OP_LABEL(name, fmt, a, b, c, ext, props, doc) &&L_##name,
        KS_OPCODES(KS_OP_LABEL)
#undef KS_OP_LABEL
    };
// The opcode value is used directly as an index into labels.
#define KS_NEXT() goto* labels[size_t(ip->op)]
    const Instr* code;
    const Instr* ip;
    Slot* R;
    KS_RELOAD();
    // The type table and function array are cached as locals for COPY, CLEAR and CALL.
    const std::vector<Type*>& types = prog_->types->all();
    const Function* const funcs = prog_->funcs.data();
    KS_NEXT();

L_NOP:
    ++ip;
    KS_NEXT();
// MOV copies the whole slot, with no reference counting; MOVR is the counted form.
L_MOV:
    R[ip->a] = R[ip->b];
    ++ip;
    KS_NEXT();
// rcAssign stores the new reference in the register and does the count changes for both the old
// and new values.
L_MOVR:
    rcAssign(&R[ip->a].p, R[ip->b].p);
    ++ip;
    KS_NEXT();
L_LOADI:
    R[ip->a].i = ip->bx();
    ++ip;
    KS_NEXT();
// Loads the raw 64 bits of a constant, whatever type they encode.
L_LOADK:
    R[ip->a].u = prog_->consts[size_t(uint32_t(ip->bx()))];
    ++ip;
    KS_NEXT();
// The old reference is released only after the register already holds the constant.
L_LOADSTR : {
    void* old = R[ip->a].p;
    R[ip->a].p = strConsts_[size_t(uint32_t(ip->bx()))];
    rcRelease(old);
    ++ip;
    KS_NEXT();
}
L_LOADWSTR : {
    void* old = R[ip->a].p;
    R[ip->a].p = wstrConsts_[size_t(uint32_t(ip->bx()))];
    rcRelease(old);
    ++ip;
    KS_NEXT();
}
// Gives an address into the constant table, so memory instructions can read constant data.
L_ADDR_K:
    R[ip->a].p = const_cast<uint64_t*>(&prog_->consts[size_t(uint32_t(ip->bx()))]);
    ++ip;
    KS_NEXT();
// Sets a counted register to nil and releases the reference it held.
L_CLEARR : {
    void* old = R[ip->a].p;
    R[ip->a].p = nullptr;
    rcRelease(old);
    ++ip;
    KS_NEXT();
}
// 32-bit arithmetic is done on unsigned values so overflow wraps: 2147483647 + 1 gives
// -2147483648. The result is sign-extended into .i.
L_ADD_I:
    R[ip->a].i = int32_t(uint32_t(R[ip->b].u) + uint32_t(R[ip->c].u));
    ++ip;
    KS_NEXT();
L_SUB_I:
    R[ip->a].i = int32_t(uint32_t(R[ip->b].u) - uint32_t(R[ip->c].u));
    ++ip;
    KS_NEXT();
L_MUL_I:
    R[ip->a].i = int32_t(uint32_t(R[ip->b].u) * uint32_t(R[ip->c].u));
    ++ip;
    KS_NEXT();
// A zero divisor raises EDivByZero. A divisor of -1 is done as a wrapping negation, so -2147483648
// div -1 gives -2147483648 instead of a quotient outside 32 bits.
L_DIV_I : {
    int64_t d = R[ip->c].i;
    if (d == 0) KS_THROW("EDivByZero", "Division by zero", erDivideByZero);
    R[ip->a].i = d == -1 ? int32_t(0u - uint32_t(R[ip->b].u)) : int32_t(R[ip->b].i / d);
    ++ip;
    KS_NEXT();
}
// Any value mod -1 is 0, produced without evaluating %.
L_MOD_I : {
    int64_t d = R[ip->c].i;
    if (d == 0) KS_THROW("EDivByZero", "Division by zero", erDivideByZero);
    R[ip->a].i = d == -1 ? 0 : int32_t(R[ip->b].i % d);
    ++ip;
    KS_NEXT();
}
// Adds the signed small constant sc, wrapping at 32 bits like ADD_I.
L_ADDK_I:
    R[ip->a].i = int32_t(uint32_t(R[ip->b].u) + uint32_t(int32_t(ip->sc())));
    ++ip;
    KS_NEXT();
L_NEG_I:
    R[ip->a].i = int32_t(0u - uint32_t(R[ip->b].u));
    ++ip;
    KS_NEXT();
// Bitwise operations act on all 64 bits. When both operands are sign-extended 32-bit values, as
// ADD_I leaves them, the result stays sign-extended.
L_AND_I:
    R[ip->a].u = R[ip->b].u & R[ip->c].u;
    ++ip;
    KS_NEXT();
L_OR_I:
    R[ip->a].u = R[ip->b].u | R[ip->c].u;
    ++ip;
    KS_NEXT();
L_XOR_I:
    R[ip->a].u = R[ip->b].u ^ R[ip->c].u;
    ++ip;
    KS_NEXT();
// Inverts the low 32 bits, then sign-extends the result.
L_NOT_I:
    R[ip->a].i = int32_t(~uint32_t(R[ip->b].u));
    ++ip;
    KS_NEXT();
// The shift count is masked to 5 bits: a count of 33 shifts by 1.
L_SHL_I:
    R[ip->a].i = int32_t(uint32_t(R[ip->b].u) << (R[ip->c].u & 31));
    ++ip;
    KS_NEXT();
// A logical shift of the low 32 bits, zero-extended: -1 shr 28 gives 15.
L_SHR_I:
    R[ip->a].i = int64_t(uint32_t(R[ip->b].u) >> (R[ip->c].u & 31));
    ++ip;
    KS_NEXT();
// 64-bit arithmetic wraps through unsigned arithmetic.
L_ADD_L:
    R[ip->a].u = R[ip->b].u + R[ip->c].u;
    ++ip;
    KS_NEXT();
L_SUB_L:
    R[ip->a].u = R[ip->b].u - R[ip->c].u;
    ++ip;
    KS_NEXT();
L_MUL_L:
    R[ip->a].u = R[ip->b].u * R[ip->c].u;
    ++ip;
    KS_NEXT();
// As in DIV_I, a divisor of -1 becomes a wrapping negation, so the lowest 64-bit value divided by
// -1 gives itself.
L_DIV_L : {
    int64_t d = R[ip->c].i;
    if (d == 0) KS_THROW("EDivByZero", "Division by zero", erDivideByZero);
    R[ip->a].i = d == -1 ? int64_t(0 - R[ip->b].u) : R[ip->b].i / d;
    ++ip;
    KS_NEXT();
}
L_MOD_L : {
    int64_t d = R[ip->c].i;
    if (d == 0) KS_THROW("EDivByZero", "Division by zero", erDivideByZero);
    R[ip->a].i = d == -1 ? 0 : R[ip->b].i % d;
    ++ip;
    KS_NEXT();
}
L_NEG_L:
    R[ip->a].u = 0 - R[ip->b].u;
    ++ip;
    KS_NEXT();
L_NOT_L:
    R[ip->a].u = ~R[ip->b].u;
    ++ip;
    KS_NEXT();
// The count is masked to 6 bits: a count of 65 shifts by 1.
L_SHL_L:
    R[ip->a].u = R[ip->b].u << (R[ip->c].u & 63);
    ++ip;
    KS_NEXT();
L_SHR_L:
    R[ip->a].u = R[ip->b].u >> (R[ip->c].u & 63);
    ++ip;
    KS_NEXT();
// Wraps the value into the range of the ordinal kind given by c, through wrapTo.
L_NARROW:
    R[ip->a].i = wrapTo(R[ip->b].i, Ord(ip->c));
    ++ip;
    KS_NEXT();
// Boolean not: 0 becomes 1, and any non-zero value becomes 0.
L_NOT_B:
    R[ip->a].i = R[ip->b].i == 0;
    ++ip;
    KS_NEXT();
L_ADD_F:
    R[ip->a].d = R[ip->b].d + R[ip->c].d;
    ++ip;
    KS_NEXT();
L_SUB_F:
    R[ip->a].d = R[ip->b].d - R[ip->c].d;
    ++ip;
    KS_NEXT();
L_MUL_F:
    R[ip->a].d = R[ip->b].d * R[ip->c].d;
    ++ip;
    KS_NEXT();
// A divisor equal to zero, including -0.0, raises EZeroDivide instead of producing an infinity or
// NaN.
L_DIV_F:
    if (R[ip->c].d == 0) KS_THROW("EZeroDivide", "Floating point division by zero", erDivideByZero);
    R[ip->a].d = R[ip->b].d / R[ip->c].d;
    ++ip;
    KS_NEXT();
L_NEG_F:
    R[ip->a].d = -R[ip->b].d;
    ++ip;
    KS_NEXT();
L_I2F:
    R[ip->a].d = double(R[ip->b].i);
    ++ip;
    KS_NEXT();
// Rounds to single precision but keeps the value in a double register.
L_TOSINGLE:
    R[ip->a].d = double(float(R[ip->b].d));
    ++ip;
    KS_NEXT();
// Values outside the open range of plus or minus 2^63, and NaN (whose comparisons are all false),
// raise EInvalidOp before the conversion.
L_TRUNC_F : {
    double v = R[ip->b].d;
    if (!(v > -9.2233720368547758e18 && v < 9.2233720368547758e18))
        KS_THROW("EInvalidOp", "Invalid floating point operation", erMathError);
    R[ip->a].i = int64_t(v);
    ++ip;
    KS_NEXT();
}
L_ROUND_F : {
    double v = R[ip->b].d;
    if (!(v > -9.2233720368547758e18 && v < 9.2233720368547758e18))
        KS_THROW("EInvalidOp", "Invalid floating point operation", erMathError);
    // Delphi rounds halves to even (banker's rounding).
    R[ip->a].i = int64_t(std::nearbyint(v));
    ++ip;
    KS_NEXT();
}
// Comparisons store 1 for true and 0 for false.
L_EQ_I:
    R[ip->a].i = R[ip->b].i == R[ip->c].i;
    ++ip;
    KS_NEXT();
L_NE_I:
    R[ip->a].i = R[ip->b].i != R[ip->c].i;
    ++ip;
    KS_NEXT();
L_LT_I:
    R[ip->a].i = R[ip->b].i < R[ip->c].i;
    ++ip;
    KS_NEXT();
L_LE_I:
    R[ip->a].i = R[ip->b].i <= R[ip->c].i;
    ++ip;
    KS_NEXT();
// Unsigned 64-bit comparisons.
L_LT_U:
    R[ip->a].i = R[ip->b].u < R[ip->c].u;
    ++ip;
    KS_NEXT();
L_LE_U:
    R[ip->a].i = R[ip->b].u <= R[ip->c].u;
    ++ip;
    KS_NEXT();
// Every comparison involving a NaN is false, so NE_F gives 1.
L_EQ_F:
    R[ip->a].i = R[ip->b].d == R[ip->c].d;
    ++ip;
    KS_NEXT();
L_NE_F:
    R[ip->a].i = R[ip->b].d != R[ip->c].d;
    ++ip;
    KS_NEXT();
L_LT_F:
    R[ip->a].i = R[ip->b].d < R[ip->c].d;
    ++ip;
    KS_NEXT();
L_LE_F:
    R[ip->a].i = R[ip->b].d <= R[ip->c].d;
    ++ip;
    KS_NEXT();
L_CMP_S:
    R[ip->a].i = astrCompare(R[ip->b].p, R[ip->c].p);
    ++ip;
    KS_NEXT();
L_CMP_W:
    R[ip->a].i = wstrCompare(R[ip->b].p, R[ip->c].p);
    ++ip;
    KS_NEXT();
// The same reference, including two nil values, is equal without reading any data. Otherwise the
// lengths must match and then the bytes.
L_EQ_S : {
    void* x = R[ip->b].p;
    void* y = R[ip->c].p;
    R[ip->a].i = x == y || (rcLength(x) == rcLength(y) &&
                            std::memcmp(astrData(x), astrData(y), size_t(rcLength(x))) == 0);
    ++ip;
    KS_NEXT();
}
// The wide form compares lengths in UTF-16 units, each 2 bytes.
L_EQ_W : {
    void* x = R[ip->b].p;
    void* y = R[ip->c].p;
    R[ip->a].i = x == y || (rcLength(x) == rcLength(y) &&
                            std::memcmp(wstrData(x), wstrData(y), size_t(rcLength(x)) * 2) == 0);
    ++ip;
    KS_NEXT();
}
// Jump offsets are relative to the jumping instruction itself: JMP with bx -3 goes back three
// words.
L_JMP:
    KS_JUMP(ip->bx());
L_JT:
    if (R[ip->a].i != 0) KS_JUMP(ip->bx());
    ++ip;
    KS_NEXT();
L_JF:
    if (R[ip->a].i == 0) KS_JUMP(ip->bx());
    ++ip;
    KS_NEXT();
// Compare-and-jump takes two words. The offset sits in the second word's bx but is still counted
// from the first word.
L_JEQ_I:
    if (R[ip->a].i == R[ip->b].i) KS_JUMP(ip[1].bx());
    ip += 2;
    KS_NEXT();
L_JNE_I:
    if (R[ip->a].i != R[ip->b].i) KS_JUMP(ip[1].bx());
    ip += 2;
    KS_NEXT();
L_JLT_I:
    if (R[ip->a].i < R[ip->b].i) KS_JUMP(ip[1].bx());
    ip += 2;
    KS_NEXT();
L_JLE_I:
    if (R[ip->a].i <= R[ip->b].i) KS_JUMP(ip[1].bx());
    ip += 2;
    KS_NEXT();
L_JLT_F:
    if (R[ip->a].d < R[ip->b].d) KS_JUMP(ip[1].bx());
    ip += 2;
    KS_NEXT();
L_JLE_F:
    if (R[ip->a].d <= R[ip->b].d) KS_JUMP(ip[1].bx());
    ip += 2;
    KS_NEXT();
// While the counter is below the limit, increments it and jumps back to the body. At the limit it
// falls past both words: a=5, b=5 does not jump.
L_FORUP:
    if (R[ip->a].i < R[ip->b].i) {
        ++R[ip->a].i;
        KS_JUMP(ip[1].bx());
    }
    ip += 2;
    KS_NEXT();
L_FORDOWN:
    if (R[ip->a].i > R[ip->b].i) {
        --R[ip->a].i;
        KS_JUMP(ip[1].bx());
    }
    ip += 2;
    KS_NEXT();
// Word 1 holds the lowest case value, words 2 to n+1 the case offsets, and word n+2 the default.
// With low 10, n 3 and value 12, idx is 2 and the jump takes ip[4]'s offset. Value 13 or 9 takes
// ip[5].
L_JTAB : {
    int64_t idx = R[ip->a].i - int64_t(ip[1].bx());
    int n = ip->b;
    KS_JUMP(idx >= 0 && idx < n ? ip[2 + idx].bx() : ip[2 + n].bx());
}
// Loads read at the base register plus the signed small offset sc. Narrow values are sign- or
// zero-extended into .i.
L_LD_I8:
    R[ip->a].i = rd<int8_t>(static_cast<char*>(R[ip->b].p) + ip->sc());
    ++ip;
    KS_NEXT();
L_LD_U8:
    R[ip->a].i = rd<uint8_t>(static_cast<char*>(R[ip->b].p) + ip->sc());
    ++ip;
    KS_NEXT();
L_LD_I16:
    R[ip->a].i = rd<int16_t>(static_cast<char*>(R[ip->b].p) + ip->sc());
    ++ip;
    KS_NEXT();
L_LD_U16:
    R[ip->a].i = rd<uint16_t>(static_cast<char*>(R[ip->b].p) + ip->sc());
    ++ip;
    KS_NEXT();
L_LD_I32:
    R[ip->a].i = rd<int32_t>(static_cast<char*>(R[ip->b].p) + ip->sc());
    ++ip;
    KS_NEXT();
L_LD_U32:
    R[ip->a].i = rd<uint32_t>(static_cast<char*>(R[ip->b].p) + ip->sc());
    ++ip;
    KS_NEXT();
L_LD_64:
    R[ip->a].u = rd<uint64_t>(static_cast<char*>(R[ip->b].p) + ip->sc());
    ++ip;
    KS_NEXT();
L_LD_F32:
    R[ip->a].d = rd<float>(static_cast<char*>(R[ip->b].p) + ip->sc());
    ++ip;
    KS_NEXT();
// Currency memory holds an int64 scaled by 10000, and this load gives a double: 12345 loads as
// 1.2345.
L_LD_CUR:
    R[ip->a].d = double(rd<int64_t>(static_cast<char*>(R[ip->b].p) + ip->sc())) / 10000.0;
    ++ip;
    KS_NEXT();
// The register's old reference is released and the loaded one counted, through rcAssign.
L_LD_R:
    rcAssign(&R[ip->a].p, rd<void*>(static_cast<char*>(R[ip->b].p) + ip->sc()));
    ++ip;
    KS_NEXT();
// Stores write the low bytes of the register.
L_ST_8:
    wr<uint8_t>(static_cast<char*>(R[ip->a].p) + ip->sc(), uint8_t(R[ip->b].u));
    ++ip;
    KS_NEXT();
L_ST_16:
    wr<uint16_t>(static_cast<char*>(R[ip->a].p) + ip->sc(), uint16_t(R[ip->b].u));
    ++ip;
    KS_NEXT();
L_ST_32:
    wr<uint32_t>(static_cast<char*>(R[ip->a].p) + ip->sc(), uint32_t(R[ip->b].u));
    ++ip;
    KS_NEXT();
L_ST_64:
    wr<uint64_t>(static_cast<char*>(R[ip->a].p) + ip->sc(), R[ip->b].u);
    ++ip;
    KS_NEXT();
L_ST_F32:
    wr<float>(static_cast<char*>(R[ip->a].p) + ip->sc(), float(R[ip->b].d));
    ++ip;
    KS_NEXT();
// A scaled value outside the int64 range raises EOverflow. Otherwise llround rounds to nearest,
// with halves away from zero.
L_ST_CUR : {
    double v = R[ip->b].d * 10000.0;
    if (!(v > -9.2233720368547758e18 && v < 9.2233720368547758e18))
        KS_THROW("EOverflow", "Floating point overflow", erMathError);
    wr<int64_t>(static_cast<char*>(R[ip->a].p) + ip->sc(), int64_t(std::llround(v)));
    ++ip;
    KS_NEXT();
}
// Assigns a counted reference into memory, with the count changes rcAssign makes.
L_ST_R:
    rcAssign(reinterpret_cast<void**>(static_cast<char*>(R[ip->a].p) + ip->sc()), R[ip->b].p);
    ++ip;
    KS_NEXT();
// Moves a reference from memory into the register with no count change: the slot becomes nil, and
// the register's previous reference is released.
L_TAKE_R : {
    void** slot = reinterpret_cast<void**>(static_cast<char*>(R[ip->b].p) + ip->sc());
    void* old = R[ip->a].p;
    R[ip->a].p = *slot;
    *slot = nullptr;
    rcRelease(old);
    ++ip;
    KS_NEXT();
}
// The reverse move, from register to memory: the register becomes nil, and the slot's previous
// reference is released.
L_PUT_R : {
    void** slot = reinterpret_cast<void**>(static_cast<char*>(R[ip->a].p) + ip->sc());
    void* old = *slot;
    *slot = R[ip->b].p;
    R[ip->b].p = nullptr;
    rcRelease(old);
    ++ip;
    KS_NEXT();
}
// Address of global data at the unsigned offset bx.
L_ADDR_G:
    R[ip->a].p = globals_.data() + uint32_t(ip->bx());
    ++ip;
    KS_NEXT();
// Address of register b's own slot, for a value held in a register.
L_ADDR_R:
    R[ip->a].p = &R[ip->b];
    ++ip;
    KS_NEXT();
L_LD_UP : {
    // Every frame's static link runs the routine's parent (checked when the
    // frame is made), so the verifier knows what register C holds there.
    int f = int(frames_.size()) - 1;
    // Follows b static links up from the top frame; running out of links leaves f below 0.
    for (int k = 0; k < ip->b && f >= 0; ++k)
        f = frames_[size_t(f)].staticLink;
    // The register index is also checked against the enclosing routine's register count.
    if (f < 0 || ip->c >= frames_[size_t(f)].fn->numRegs)
        KS_THROW("EAccessViolation", "Access violation: no enclosing frame",
                 erNullPointerException);
    R[ip->a] = frames_[size_t(f)].regs[ip->c];
    ++ip;
    KS_NEXT();
}
// Address into the current frame's data at the unsigned offset bx.
L_ADDR_FR:
    R[ip->a].p = frames_.back().data + uint32_t(ip->bx());
    ++ip;
    KS_NEXT();
// Adds a signed offset to the pointer in register a, in place.
L_ADDK_P:
    R[ip->a].p = static_cast<char*>(R[ip->a].p) + ip->bx();
    ++ip;
    KS_NEXT();
// Static array element address: word 1 holds the low bound, word 2 the count and word 3 the
// element size. With low 1 and count 10, index 0 wraps to a huge unsigned value and fails i >= n,
// so one compare checks both ends. Index 3 gives base + 2*size.
L_IDX : {
    uint64_t i = R[ip->c].u - uint64_t(int64_t(ip[1].bx())); // any 64-bit index
    uint64_t n = uint32_t(ip[2].bx());
    if (i >= n) KS_THROW("ERangeError", "Range check error", erOutOfRange);
    R[ip->a].p = static_cast<char*>(R[ip->b].p) + i * int64_t(ip[3].bx());
    ip += 4;
    KS_NEXT();
}
// Zero-based dynamic array index, checked against rcLength; word 1 holds the element size.
L_DYNIDX : {
    void* arr = R[ip->b].p;
    int64_t i = R[ip->c].i;
    if (i < 0 || i >= rcLength(arr)) KS_THROW("ERangeError", "Range check error", erOutOfRange);
    R[ip->a].p = static_cast<char*>(arr) + i * int64_t(ip[1].bx());
    ip += 2;
    KS_NEXT();
}
// Fused 4-byte element access on dynamic arrays, with the same index check.
L_DYNLD_I32 : {
    void* arr = R[ip->b].p;
    int64_t i = R[ip->c].i;
    if (i < 0 || i >= rcLength(arr)) KS_THROW("ERangeError", "Range check error", erOutOfRange);
    R[ip->a].i = rd<int32_t>(static_cast<char*>(arr) + i * 4);
    ++ip;
    KS_NEXT();
}
L_DYNST_I32 : {
    void* arr = R[ip->a].p;
    int64_t i = R[ip->b].i;
    if (i < 0 || i >= rcLength(arr)) KS_THROW("ERangeError", "Range check error", erOutOfRange);
    wr<int32_t>(static_cast<char*>(arr) + i * 4, int32_t(R[ip->c].i));
    ++ip;
    KS_NEXT();
}
// The V forms take the address of a variable holding the array and read the array reference from
// it first.
L_DYNLDV_I32 : {
    void* arr = *static_cast<void**>(R[ip->b].p);
    int64_t i = R[ip->c].i;
    if (i < 0 || i >= rcLength(arr)) KS_THROW("ERangeError", "Range check error", erOutOfRange);
    R[ip->a].i = rd<int32_t>(static_cast<char*>(arr) + i * 4);
    ++ip;
    KS_NEXT();
}
L_DYNSTV_I32 : {
    void* arr = *static_cast<void**>(R[ip->a].p);
    int64_t i = R[ip->b].i;
    if (i < 0 || i >= rcLength(arr)) KS_THROW("ERangeError", "Range check error", erOutOfRange);
    wr<int32_t>(static_cast<char*>(arr) + i * 4, int32_t(R[ip->c].i));
    ++ip;
    KS_NEXT();
}
// The same fused access for 8-byte doubles.
L_DYNLD_F64 : {
    void* arr = R[ip->b].p;
    int64_t i = R[ip->c].i;
    if (i < 0 || i >= rcLength(arr)) KS_THROW("ERangeError", "Range check error", erOutOfRange);
    R[ip->a].d = rd<double>(static_cast<char*>(arr) + i * 8);
    ++ip;
    KS_NEXT();
}
L_DYNST_F64 : {
    void* arr = R[ip->a].p;
    int64_t i = R[ip->b].i;
    if (i < 0 || i >= rcLength(arr)) KS_THROW("ERangeError", "Range check error", erOutOfRange);
    wr<double>(static_cast<char*>(arr) + i * 8, R[ip->c].d);
    ++ip;
    KS_NEXT();
}
L_UNIQUE:
    if (!astrUnique(static_cast<void**>(R[ip->a].p)))
        KS_THROW("EOutOfMemory", "Out of memory", erOutOfMemory);
    ++ip;
    KS_NEXT();
// An all-zero register raises an access violation.
L_NILCHK:
    if (R[ip->a].u == 0)
        KS_THROW("EAccessViolation", "Access violation: nil reference", erNullPointerException);
    ++ip;
    KS_NEXT();
// COPY and CLEAR name their type by an index into the program's type table.
L_COPY:
    copyValue(R[ip->a].p, R[ip->b].p, types[ip->c]);
    ++ip;
    KS_NEXT();
L_CLEAR:
    finalizeValue(R[ip->a].p, types[ip->b]);
    ++ip;
    KS_NEXT();
L_LEN_R:
    R[ip->a].i = rcLength(R[ip->b].p);
    ++ip;
    KS_NEXT();
// One body serves both concatenations. When the destination is the left operand, the helper may
// append in place. moved means the result took over the destination's reference, so the old value
// is not released again.
L_CAT_S:
L_CAT_W : {
    bool wide = ip->op == Op::CAT_W;
    void* l = R[ip->b].p;
    void* r = R[ip->c].p;
    bool moved = false;
    bool inPlace = ip->a == ip->b;
    void* res = wide ? wstrConcat(l, r, inPlace, &moved) : astrConcat(l, r, inPlace, &moved);
    if (res == kOutOfMemory) KS_THROW("EOutOfMemory", "Out of memory", erOutOfMemory);
    if (moved) {
        R[ip->a].p = res;
    } else {
        void* old = R[ip->a].p;
        R[ip->a].p = res;
        rcRelease(old);
    }
    ++ip;
    KS_NEXT();
}
// Indexes are 1-based and checked against the length. Bytes are read unsigned, from 0 to 255.
L_SCHAR : {
    void* s = R[ip->b].p;
    int64_t i = R[ip->c].i;
    if (i < 1 || i > rcLength(s)) KS_THROW("ERangeError", "Range check error", erOutOfRange);
    R[ip->a].i = uint8_t(static_cast<char*>(s)[i - 1]);
    ++ip;
    KS_NEXT();
}
L_WCHAR : {
    void* s = R[ip->b].p;
    int64_t i = R[ip->c].i;
    if (i < 1 || i > rcLength(s)) KS_THROW("ERangeError", "Range check error", erOutOfRange);
    R[ip->a].i = static_cast<char16_t*>(s)[i - 1];
    ++ip;
    KS_NEXT();
}
// R[a] holds the address of the string variable. The index is checked before the string is made
// unique, and the character is then stored at i - 1.
L_SSETCH:
L_WSETCH : {
    void** slot = static_cast<void**>(R[ip->a].p);
    int64_t i = R[ip->b].i;
    if (i < 1 || i > rcLength(*slot)) KS_THROW("ERangeError", "Range check error", erOutOfRange);
    bool wide = ip->op == Op::WSETCH;
    if (!(wide ? wstrUnique(slot) : astrUnique(slot)))
        KS_THROW("EOutOfMemory", "Out of memory", erOutOfMemory);
    if (wide)
        static_cast<char16_t*>(*slot)[i - 1] = char16_t(R[ip->c].u);
    else
        static_cast<char*>(*slot)[i - 1] = char(R[ip->c].u);
    ++ip;
    KS_NEXT();
}
// Builds a one-character string. The register's previous reference is released after the new one
// is stored.
L_CH2S : {
    char c = char(R[ip->b].u);
    void* s = astrNew(&c, 1);
    if (s == kOutOfMemory) KS_THROW("EOutOfMemory", "Out of memory", erOutOfMemory);
    void* old = R[ip->a].p;
    R[ip->a].p = s;
    rcRelease(old);
    ++ip;
    KS_NEXT();
}
L_WCH2W : {
    char16_t c = char16_t(R[ip->b].u);
    void* s = wstrNew(&c, 1);
    if (s == kOutOfMemory) KS_THROW("EOutOfMemory", "Out of memory", erOutOfMemory);
    void* old = R[ip->a].p;
    R[ip->a].p = s;
    rcRelease(old);
    ++ip;
    KS_NEXT();
}
L_S2W : {
    void* w = s2w(R[ip->b].p);
    if (w == kOutOfMemory) KS_THROW("EOutOfMemory", "Out of memory", erOutOfMemory);
    void* old = R[ip->a].p;
    R[ip->a].p = w;
    rcRelease(old);
    ++ip;
    KS_NEXT();
}
L_W2S : {
    void* a = w2s(R[ip->b].p);
    if (a == kOutOfMemory) KS_THROW("EOutOfMemory", "Out of memory", erOutOfMemory);
    void* old = R[ip->a].p;
    R[ip->a].p = a;
    rcRelease(old);
    ++ip;
    KS_NEXT();
}
L_CH2WCH:
    R[ip->a].i = rtl::ansiToWideChar(uint8_t(R[ip->b].u));
    ++ip;
    KS_NEXT();
L_WCH2CH:
    R[ip->a].i = uint8_t(rtl::wideToAnsiChar(char16_t(R[ip->b].u)));
    ++ip;
    KS_NEXT();
// Sets are 32-byte bitmaps of 256 members: value 10 is bit 2 of byte 1. Values outside 0..255 are
// ignored.
L_SET_INCL : {
    int64_t v = R[ip->b].i;
    if (v >= 0 && v < 256) static_cast<uint8_t*>(R[ip->a].p)[v >> 3] |= uint8_t(1u << (v & 7));
    ++ip;
    KS_NEXT();
}
L_SET_EXCL : {
    int64_t v = R[ip->b].i;
    if (v >= 0 && v < 256) static_cast<uint8_t*>(R[ip->a].p)[v >> 3] &= uint8_t(~(1u << (v & 7)));
    ++ip;
    KS_NEXT();
}
// The bounds are clamped: 250..300 sets 250 to 255, and a low bound above the high one adds
// nothing.
L_SET_RANGE : {
    int64_t lo = std::max<int64_t>(R[ip->b].i, 0), hi = std::min<int64_t>(R[ip->c].i, 255);
    auto* s = static_cast<uint8_t*>(R[ip->a].p);
    for (int64_t v = lo; v <= hi; ++v)
        s[v >> 3] |= uint8_t(1u << (v & 7));
    ++ip;
    KS_NEXT();
}
// A value outside 0..255 is never a member.
L_SET_IN : {
    int64_t v = R[ip->b].i;
    R[ip->a].i = v >= 0 && v < 256 && ((static_cast<uint8_t*>(R[ip->c].p)[v >> 3] >> (v & 7)) & 1);
    ++ip;
    KS_NEXT();
}
// op 0 is union, op 1 is x minus y, and any other value is intersection. The result is built in a
// temporary, so the destination may be one of the operands.
L_SET_OP : {
    uint8_t t[32];
    auto* x = static_cast<uint8_t*>(R[ip->b].p);
    auto* y = static_cast<uint8_t*>(R[ip->c].p);
    int op = ip[1].bx();
    for (int i = 0; i < 32; ++i)
        t[i] = op == 0 ? (x[i] | y[i]) : op == 1 ? (x[i] & ~y[i]) : (x[i] & y[i]);
    std::memcpy(R[ip->a].p, t, 32);
    ip += 2;
    KS_NEXT();
}
// op 0 tests equality, op 1 inequality, op 2 x subset of y, and any other value x superset of y.
L_SET_CMP : {
    auto* x = static_cast<uint8_t*>(R[ip->b].p);
    auto* y = static_cast<uint8_t*>(R[ip->c].p);
    int op = ip[1].bx();
    bool same = true, sub = true, sup = true;
    for (int i = 0; i < 32; ++i) {
        same = same && x[i] == y[i];
        sub = sub && (x[i] & ~y[i]) == 0;
        sup = sup && (y[i] & ~x[i]) == 0;
    }
    R[ip->a].i = op == 0 ? same : op == 1 ? !same : op == 2 ? sub : sup;
    ip += 2;
    KS_NEXT();
}
// Argument register numbers are packed four to an extension word after the instruction. The
// instruction thus spans 1 + (n+3)/4 words: 5 arguments take 3 words.
L_RTCALL : {
    int n = ip->c;
    Slot args[32];
    for (int k = 0; k < n && k < 32; ++k)
        args[k] = R[argReg(ip + 1, k)];
    KS_SAVEPC();
    if (!rtcall(ip->b, &R[ip->a], args, n)) KS_THROW(rtErrClass_.c_str(), rtErrMsg_, rtErrKind_);
    ip += 1 + (n + 3) / 4;
    KS_NEXT();
}
// When the callee's simpleEntry is set and the stack has room, the frame is pushed inline, without
// pushFrame's static link and entry tables. Otherwise pushFrame is used. Either way the frame
// records dest (register a) and resume, the word after the call and its argument words.
L_CALL : {
    const Instr* in = ip;
    int n = in->c;
    KS_SAVEPC();
    const Function& fn = funcs[in->b];
    if (fn.simpleEntry && frames_.size() < kMaxFrames && regTop_ + size_t(fn.numRegs) <= kMaxRegs) {
        // Fast path: registers and arguments only.
        Slot* NR = regs_ + regTop_;
        // Up to four arguments come straight from the one extension word, whose op, a, b and c
        // fields hold argument registers 1 to 4.
        if (n <= 4) {
            const Instr& w = in[1];
            switch (n) {
            case 4:
                NR[4] = R[w.c];
                [[fallthrough]];
            case 3:
                NR[3] = R[w.b];
                [[fallthrough]];
            case 2:
                NR[2] = R[w.a];
                [[fallthrough]];
            case 1:
                NR[1] = R[uint16_t(w.op)];
                [[fallthrough]];
            default:
                break;
            }
        } else {
            for (int k = 0; k < n; ++k)
                NR[1 + k] = R[argReg(in + 1, k)];
        }
        // R[0] receives the caller's result memory address only for an aggregate result, and 0
        // otherwise.
        NR[0].u = fn.resultKind == RegKind::Agg ? R[in->a].u : 0;
        // Variables start zeroed; temporaries are written before they are read
        // (a function without counted registers has nothing else to clear).
        int upto = fn.simpleExit ? fn.numVarRegs : fn.numRegs;
        for (int k = 1 + n; k < upto; ++k)
            NR[k].u = 0;
        // The fast frame has no static link, and it takes no frame data: dataTop_ is not moved.
        frames_.push_back(Frame{&fn, fn.code.data(), NR, data_ + dataTop_, uint32_t(dataTop_), -1,
                                0, in->a, int(in - code) + 1 + (n + 3) / 4, false});
        regTop_ += size_t(fn.numRegs);
        code = fn.code.data();
        R = NR;
        ip = code;
        // Abort is polled at each routine entry, so recursion without loops also sees a stop
        // request.
        KS_ABORTCHECK();
        KS_NEXT();
    }
    // Slow path. If pushFrame fails, the overflow or link error is unwound from the caller's
    // frame.
    Slot args[256];
    for (int k = 0; k < n; ++k)
        args[k] = R[argReg(in + 1, k)];
    Slot agg;
    agg.p = fn.resultKind == RegKind::Agg ? R[in->a].p : nullptr;
    if (!pushFrame(in->b, args, n, fn.resultKind == RegKind::Agg ? &agg : nullptr, in->a,
                   int(in - code) + 1 + extWords(*in), false)) {
        if (!unwind(thrown_)) return false;
        if (frames_.size() <= entry) return false;
        KS_RELOAD();
        KS_NEXT();
    }
    KS_RELOAD();
    KS_ABORTCHECK();
    KS_NEXT();
}
// The procedural value is 0 for nil, a function index plus one, or a native value. Word 1 holds
// the signature procFits checks against, and the argument registers start at word 2.
L_CALLP : {
    const Instr* in = ip;
    int n = in->c;
    KS_SAVEPC();
    if (R[in->b].i != 0 && !procFits(R[in->b].i, uint32_t(in[1].bx())))
        KS_THROW("EAccessViolation", "Access violation: bad procedural value",
                 erNullPointerException);
    if (isNativeProcValue(R[in->b].i)) { // native code held by the value
        Slot args[256];
        for (int k = 0; k < n; ++k)
            args[k] = R[argReg(in + 2, k)];
        bool ok = callNativeProc(R[in->b].i, args, n, &R[in->a]);
        KS_RELOAD();
        // After the reload, ip is set back to the call, so a raised error reports this
        // instruction.
        ip = in;
        if (!ok) KS_THROW(nativeErrClass_.c_str(), nativeErrMsg_, nativeErrKind_);
        ip += 2 + (n + 3) / 4;
        KS_NEXT();
    }
    int64_t fi = R[in->b].i - 1;
    if (fi < 0 || size_t(fi) >= prog_->funcs.size())
        KS_THROW("EAccessViolation", "Access violation: nil procedure called",
                 erNullPointerException);
    const Function& fn = prog_->funcs[size_t(fi)];
    // The argument count must match the routine's, and the routine must have code.
    if (fn.numArgs != n || fn.code.empty())
        KS_THROW("EAccessViolation", "Access violation: bad procedural value",
                 erNullPointerException);
    Slot args[256];
    for (int k = 0; k < n; ++k)
        args[k] = R[argReg(in + 2, k)];
    Slot agg;
    agg.p = fn.resultKind == RegKind::Agg ? R[in->a].p : nullptr;
    if (!pushFrame(int(fi), args, n, fn.resultKind == RegKind::Agg ? &agg : nullptr, in->a,
                   int(in - code) + 1 + extWords(*in), false)) {
        if (!unwind(thrown_)) return false;
        if (frames_.size() <= entry) return false;
        KS_RELOAD();
        KS_NEXT();
    }
    KS_RELOAD();
    KS_ABORTCHECK();
    KS_NEXT();
}
// Calls a bound import. The result type decides how res is used: aggregates are written into
// caller memory through res.p, and scalars are copied only on success. References replace the
// register whatever the outcome. A constructor's new object is returned in res.
L_CALLN : {
    const Instr* in = ip;
    int n = in->c;
    KS_SAVEPC();
    KS_ABORTCHECK();
    const Bound& b = imports_[in->b];
    Slot args[256];
    for (int k = 0; k < n; ++k)
        args[k] = R[argReg(in + 1, k)];
    const Type* rt = nullptr;
    if (b.imp->sig) rt = b.imp->sig->result;
    if (b.imp->kind == ImportKind::PropRead) rt = b.imp->resultType;
    if (b.imp->kind == ImportKind::Constructor) rt = nullptr;
    Slot res;
    res.u = 0;
    RegKind rk = rt ? rt->regKind() : RegKind::Scalar;
    if (rk == RegKind::Agg) res.p = R[in->a].p;
    bool ok = callNative(b, args, n, &res);
    // Native code may have run script code re-entrantly: our frame is
    // unchanged but reload the dispatch state for clarity.
    KS_RELOAD();
    ip = in;
    if (b.imp->kind == ImportKind::Constructor) {
        if (ok) R[in->a] = res;
    } else if (rt) {
        if (rk == RegKind::Scalar) {
            if (ok) R[in->a] = res;
        } else if (rk == RegKind::Ref) {
            void* old = R[in->a].p;
            R[in->a].p = res.p;
            rcRelease(old);
        }
    }
    if (!ok) KS_THROW(nativeErrClass_.c_str(), nativeErrMsg_, nativeErrKind_);
    ip += 1 + (n + 3) / 4;
    KS_NEXT();
}
// Calls through a native interface table: args[0] is the interface, and the import's slot picks
// the table entry. The interface's self becomes the routine's data.
L_CALLI : {
    const Instr* in = ip;
    int n = in->c;
    KS_SAVEPC();
    KS_ABORTCHECK();
    const Import* imp = imports_[in->b].imp;
    Slot args[256];
    for (int k = 0; k < n; ++k)
        args[k] = R[argReg(in + 1, k)];
    auto* ni = static_cast<NativeInterface*>(args[0].p);
    if (!ni)
        KS_THROW("EAccessViolation", "Access violation: nil interface", erNullPointerException);
    if (imp->slot < 0 || imp->slot >= ni->tableSize || !ni->table[imp->slot].fn)
        KS_THROW("EIntfCastError", "Interface not supported", erInterfaceNotSupported);
    Bound b{NativeRoutine{ni->table[imp->slot].fn, ni->self}, imp, 0, {}};
    const Type* rt = imp->sig ? imp->sig->result : nullptr;
    Slot res;
    res.u = 0;
    RegKind rk = rt ? rt->regKind() : RegKind::Scalar;
    if (rk == RegKind::Agg) res.p = R[in->a].p;
    bool ok = callNative(b, args, n, &res);
    KS_RELOAD();
    ip = in;
    if (rt) {
        if (rk == RegKind::Scalar) {
            if (ok) R[in->a] = res;
        } else if (rk == RegKind::Ref) {
            void* old = R[in->a].p;
            R[in->a].p = res.p;
            rcRelease(old);
        }
    }
    if (!ok) KS_THROW(nativeErrClass_.c_str(), nativeErrMsg_, nativeErrKind_);
    ip += 1 + (n + 3) / 4;
    KS_NEXT();
}
// Delivers the result by retMode: 1 copies R[0] into the caller's dest register, and any other
// non-zero value moves R[0]'s reference there, releasing the previous one. A boundary frame writes
// into outSlots_.back().
L_RET : {
    Frame& F = frames_.back();
    const Function* fn = F.fn;
    const bool boundary = F.boundary;
    // Frames lie one after another: a caller's is the one just below (a
    // frame entered from native code returns to no frame).
    Frame* const caller = boundary ? nullptr : &F - 1;
    if (fn->retMode) {
        Slot* out = boundary ? outSlots_.back() : &caller->regs[F.dest];
        if (fn->retMode == 1) {
            *out = R[0];
        } else {
            void* old = boundary ? nullptr : out->p; // a boundary's slot starts empty
            out->p = R[0].p;
            R[0].p = nullptr;
            rcRelease(old);
        }
    }
    const int resume = F.resume;
    // A simpleExit frame with no exception record of its own skips finalizeFrame and only rolls
    // back the tops.
    if (fn->simpleExit && (excs_.empty() || excs_.back().frame < frames_.size() - 1)) {
        regTop_ = size_t(F.regs - regs_);
        dataTop_ = F.dataTop;
    } else {
        finalizeFrame(F);
    }
    frames_.pop_back();
    // Returning from a boundary frame ends this execute call with success.
    if (boundary) return true;
    code = caller->code;
    R = caller->regs;
    ip = code + resume; // past the call
    KS_NEXT();
}
// R[a] holds an exception object handle; 0 raises an access violation instead.
L_RAISE : {
    uint32_t h = uint32_t(R[ip->a].u);
    if (h == 0)
        KS_THROW("EAccessViolation", "Access violation: nil exception object",
                 erNullPointerException);
    KS_SAVEPC();
    if (!raiseObject(h)) return false;
    if (frames_.size() <= entry) return false;
    KS_RELOAD();
    KS_NEXT();
}
// The message comes from the program's strings, and the kind from a.
L_RAISEK:
    KS_THROW("Exception", prog_->strings[size_t(uint32_t(ip->bx()))], ip->a);
// A negative r means the top frame handles no exception; 0 means unwinding stopped.
L_RERAISE : {
    KS_SAVEPC();
    int r = reraiseHandled();
    if (r < 0) KS_THROW("Exception", "Re-raise outside of an exception handler", erException);
    if (r == 0) return false;
    if (frames_.size() <= entry) return false;
    KS_RELOAD();
    KS_NEXT();
}
// Returns the current exception's object. On the first request, one is made from the class name
// and message and stored in the record, so later requests get the same handle. The result is 0
// when no exception is current.
L_EXCOBJ : {
    const Exc* e = currentException();
    uint32_t h = 0;
    if (e) {
        if (!e->object && objects_) {
            for (size_t i = excs_.size(); i-- > 0;)
                if (!excs_[i].pending) {
                    excs_[i].object = objects_->makeException(excs_[i].className, excs_[i].message);
                    h = excs_[i].object;
                    break;
                }
        } else {
            h = e->object;
        }
    }
    R[ip->a].u = h;
    ++ip;
    KS_NEXT();
}
// At the normal end of a handler body, ends the frame's handled exception and releases its object.
// It does nothing when the newest record is pending or belongs to another frame.
L_ENDEXC : {
    size_t idx = frames_.size() - 1;
    if (!excs_.empty() && excs_.back().frame == idx && !excs_.back().pending) {
        if (excs_.back().object && objects_) objects_->releaseException(excs_.back().object);
        excs_.pop_back();
    }
    ++ip;
    KS_NEXT();
}
// Register a records how the finally block was entered. 0 falls through, and -1 raises the pending
// exception again (when none is pending, it falls through). Any other value is a code offset to
// jump to: target 40 from ip 25 jumps by 15.
L_ENDFIN : {
    int64_t v = R[ip->a].i;
    if (v == 0) {
        ++ip;
        KS_NEXT();
    }
    if (v == -1) {
        KS_SAVEPC();
        int r = raisePending();
        if (r == 0) return false;
        if (r > 0) {
            if (frames_.size() <= entry) return false;
            KS_RELOAD();
            KS_NEXT();
        }
        ++ip;
        KS_NEXT();
    }
    // Compiled code read from a file is verified; this bound keeps a forged
    // pending target inside the routine all the same.
    if (v < 0 || v >= int64_t(frames_.back().fn->code.size()))
        KS_THROW("EAccessViolation", "Access violation: bad finally target", erInternalError);
    KS_JUMP(int32_t(v - (ip - code)));
}
// Stores 1 when the current exception matches class index bx, else 0.
L_EXCMATCH : {
    const Exc* e = currentException();
    R[ip->a].i = e && classMatches(*e, ip->bx());
    ++ip;
    KS_NEXT();
}
// These work on the scaled 64-bit form in .i; each helper returns false on overflow.
L_ADD_C:
    if (!currAdd(R[ip->b].i, R[ip->c].i, R[ip->a].i)) KS_THROW_CURR();
    ++ip;
    KS_NEXT();
L_SUB_C:
    if (!currSub(R[ip->b].i, R[ip->c].i, R[ip->a].i)) KS_THROW_CURR();
    ++ip;
    KS_NEXT();
L_MUL_C:
    if (!currMul(R[ip->b].i, R[ip->c].i, R[ip->a].i)) KS_THROW_CURR();
    ++ip;
    KS_NEXT();
// A zero divisor is checked first, so it raises EZeroDivide instead of the helper's EInvalidOp.
L_DIV_C:
    if (R[ip->c].i == 0) KS_THROW("EZeroDivide", "Floating point division by zero", erDivideByZero);
    if (!currDiv(R[ip->b].i, R[ip->c].i, R[ip->a].i)) KS_THROW_CURR();
    ++ip;
    KS_NEXT();
L_I2C:
    if (!currFromInt(R[ip->b].i, R[ip->a].i)) KS_THROW_CURR();
    ++ip;
    KS_NEXT();
L_F2C:
    if (!currFromDouble(R[ip->b].d, R[ip->a].i)) KS_THROW_CURR();
    ++ip;
    KS_NEXT();
L_C2F:
    R[ip->a].d = currToDouble(R[ip->b].i);
    ++ip;
    KS_NEXT();
// Only addresses inside global data become pointers. Bit 63 is set, bits 32 to 62 hold the type
// index from word 1, and the low word holds the offset plus one. Type 5 at offset 16 gives
// 0x8000000500000011.
L_PTR_MAKE : {
    char* at = static_cast<char*>(R[ip->b].p);
    char* g0 = globals_.data();
    if (at < g0 || at >= g0 + globals_.size())
        KS_THROW("EAccessViolation", "Access violation: invalid pointer", erNullPointerException);
    uint64_t tid = uint32_t(ip[1].bx()) & 0x7FFFFFFFu;
    R[ip->a].u = ((0x80000000u | tid) << 32) | (uint64_t(at - g0) + 1);
    ip += 2;
    KS_NEXT();
}
L_PTR_DEREF : {
    // Only pointers the engine made are followed: to global data, with the
    // pointee type they were made with.
    uint64_t pv = R[ip->b].u;
    if (pv == 0)
        KS_THROW("EAccessViolation", "Access violation: nil pointer", erNullPointerException);
    const auto& all = prog_->types->all();
    // The checks reject a pointer without bit 63, type indexes out of range, a zero low word, and
    // a pointee that extends past the global data.
    uint64_t have = (pv >> 32) & 0x7FFFFFFFu, want = uint32_t(ip[1].bx());
    uint64_t off = (pv & 0xFFFFFFFFu) - 1;
    if (!(pv >> 63) || have >= all.size() || want >= all.size() || uint32_t(pv) == 0 ||
        off + uint64_t(all[want]->size) > globals_.size())
        KS_THROW("EAccessViolation", "Access violation: invalid pointer", erNullPointerException);
    // The pointee type is in the pointer's bits, which a forged program can
    // make: the data there must really be laid out as the type followed.
    if ((have != want && !sameType(all[have], all[want])) || !pointeeFits(off, uint32_t(want)))
        KS_THROW("EInvalidCast", "Invalid pointer typecast", erTypeMismatch);
    R[ip->a].p = globals_.data() + off;
    ip += 2;
    KS_NEXT();
}
#undef KS_NEXT
}

} // namespace pascal
