// Register-kind verifier. Each register has a kind per program point:
//
//   Nil       zero (the state of every register at entry): a valid empty
//             counted reference and a valid scalar, never an address
//   Scalar    plain bits: integers, doubles, handles, Booleans
//   RefS/RefW an 8-bit / UTF-16 string; RefA a dynamic array (aux: its type)
//   RefAny    a counted reference of unknown kind
//   RefMix    counted references of different kinds on different paths:
//             only released or measured
//   AddrG/AddrF/AddrK  an address into the global data, this frame's data or
//             the constant pool at a known byte offset (aux)
//   AddrAny   an address the verifier cannot place (a register slot, an
//             element, an enclosing frame, a pointer's target)
//   AddrT     an address into a place of a known type (aux: the type id, or
//             the size of plain data with kPlainPlace set, in the low 32
//             bits; the byte offset in the high 32): var and aggregate
//             parameters, an aggregate result, elements, pointer targets
//   Word      64 plain bits loaded from data: a scalar or an address (the
//             code generator keeps the addresses of `with` records there)
//   Top       a value from outside the routine (arguments, call results)
//   Bad       paths disagree: the register is unusable until written
//
// Kinds are joined at jump targets and at handlers (every state inside a
// guarded range flows to its handler). The type behind an address is known
// from where it was made: ADDR_G/ADDR_FR/ADDR_K and frameRegs give the
// region and offset, ADDK_P moves it; the layout of frame and global data
// comes from frameManaged/globalManaged (managed slots with their types).
// Registers whose address is taken (ADDR_R) can change behind the
// verifier's back, so they are Top throughout.
#include "platform/pascal/verifier.h"

#include "platform/pascal/runtime.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <vector>

namespace pascal {

namespace {

enum class K : uint8_t {
    Unset,
    Nil,
    Scalar,
    RefS,
    RefW,
    RefA,
    RefAny,
    AddrG,
    AddrF,
    AddrK,
    AddrAny,
    Word,
    Top,
    Bad,
    RefMix,
    AddrT
};

const char* kindName(K k) {
    static const char* names[] = {"unset",
                                  "nil",
                                  "a scalar",
                                  "an 8-bit string",
                                  "a UTF-16 string",
                                  "a dynamic array",
                                  "a reference",
                                  "a global address",
                                  "a frame address",
                                  "a constant address",
                                  "an address",
                                  "plain data",
                                  "an outside value",
                                  "conflicting values",
                                  "references of different kinds",
                                  "an address of a typed place"};
    return names[size_t(k)];
}

struct Val {
    K k = K::Unset;
    int64_t aux = 0;
    bool operator==(const Val& o) const { return k == o.k && aux == o.aux; }
};

bool isRef(K k) {
    return k == K::RefS || k == K::RefW || k == K::RefA || k == K::RefAny || k == K::RefMix;
}
bool isAddr(K k) {
    return k == K::AddrG || k == K::AddrF || k == K::AddrK || k == K::AddrAny || k == K::AddrT;
}

Val join(Val a, Val b) {
    if (a.k == K::Unset) return b;
    if (b.k == K::Unset || a == b) return a;
    if (a.k == K::Bad || b.k == K::Bad) return {K::Bad, 0};
    if (a.k == K::Top || b.k == K::Top) return {K::Top, 0};
    // A scalar's aux is a known constant (LOADI); paths that differ lose it.
    if (a.k == K::Scalar && b.k == K::Scalar) return {K::Scalar, 0};
    if ((a.k == K::Nil && b.k == K::Scalar) || (b.k == K::Nil && a.k == K::Scalar))
        return {K::Scalar, 0};
    if (a.k == K::Nil && isRef(b.k)) return b;
    if (b.k == K::Nil && isRef(a.k)) return a;
    if (isRef(a.k) && isRef(b.k)) {
        if (a.k == K::RefAny || b.k == K::RefAny) return {K::RefAny, 0};
        return {K::RefMix, 0}; // only releasable: paths hold different kinds
    }
    if (isAddr(a.k) && isAddr(b.k)) return {K::AddrAny, 0};
    auto word = [](K k) { return k == K::Word || k == K::Scalar || k == K::Nil || isAddr(k); };
    if ((a.k == K::Word || b.k == K::Word) && word(a.k) && word(b.k)) return {K::Word, 0};
    return {K::Bad, 0};
}

// A managed part of frame or global data: a counted reference (8 bytes, its
// type) or opaque managed bytes (variants, large arrays).
struct Slice {
    int64_t start, end;
    const Type* ref; // nullptr: opaque
    bool operator==(const Slice& o) const {
        return start == o.start && end == o.end && (ref == nullptr) == (o.ref == nullptr) &&
               (!ref || kindOf(ref) == kindOf(o.ref));
    }
    // A var open array is the caller's dynamic array slot.
    static TK kindOf(const Type* t) { return t->kind == TK::OpenArray ? TK::DynArray : t->kind; }
};

void layout(const Type* t, int64_t base, std::vector<Slice>& out, int depth = 0) {
    if (!t || !t->managed) return;
    if (depth > 64) {
        out.push_back({base, base + t->size, nullptr});
        return;
    }
    switch (t->kind) {
    case TK::AStr:
    case TK::WStr:
    case TK::PChar:
    case TK::DynArray:
    case TK::Interface:
    case TK::OpenArray:
    case TK::ArrayOfConst:
        out.push_back({base, base + 8, t});
        return;
    case TK::Record:
        for (const Field& f : t->fields)
            layout(f.type, base + f.offset, out, depth + 1);
        return;
    case TK::Array:
        // Element by element while small; a large array is one opaque part
        // (its elements are reached through IDX, not by constant offsets).
        if (t->base && t->count() > 0 && t->count() <= 64) {
            for (int64_t i = 0; i < t->count(); ++i)
                layout(t->base, base + i * t->base->size, out, depth + 1);
            return;
        }
        out.push_back({base, base + t->size, nullptr});
        return;
    default:
        out.push_back({base, base + t->size, nullptr});
        return;
    }
}

struct Region {
    int64_t size = 0;
    std::vector<Slice> managed; // sorted by start
};

Region makeRegion(int64_t size, const std::vector<ManagedSlot>& slots) {
    Region r;
    r.size = size;
    for (const ManagedSlot& m : slots)
        layout(m.type, m.offset, r.managed);
    std::sort(r.managed.begin(), r.managed.end(),
              [](const Slice& a, const Slice& b) { return a.start < b.start; });
    return r;
}

struct Failure {
    std::string what;
};

class RoutineCheck {
public:
    RoutineCheck(const Program& p, int fi) : p_(p), f_(p.funcs[size_t(fi)]), fi_(fi) {}

    void run() {
        const size_t n = f_.code.size();
        if (!n) return;
        globals_ = makeRegion(p_.globalsSize, p_.globalManaged);
        frame_ = makeRegion(f_.frameSize, f_.frameManaged);
        nregs_ = size_t(f_.numRegs);
        pinned_.assign(nregs_, false);
        counted_.assign(nregs_, false);
        for (int r : f_.refRegs)
            counted_[size_t(r)] = true;
        std::vector<bool> start(n, false);
        for (size_t pc = 0; pc < n; pc += 1 + size_t(extWords(f_.code[pc]))) {
            start[pc] = true;
            const Instr& in = f_.code[pc];
            if (in.op == Op::ADDR_R) pinned_[in.b] = true;
            if (in.op == Op::ENDFIN) {
                // The targets a finally block resumes at: the constant
                // positions loaded into its register.
                for (size_t q = 0; q < n; q += 1 + size_t(extWords(f_.code[q])))
                    if (f_.code[q].op == Op::LOADI && f_.code[q].a == in.a && f_.code[q].bx() > 0)
                        finTargets_[pc].push_back(size_t(f_.code[q].bx()));
            }
        }
        // Entry: zeroed registers, arguments and the result slot from the
        // caller, frame registers pointing into the frame data.
        // Every call site is checked against the argument slots, so the
        // routine may start from them; R[0] is the caller's place for an
        // aggregate result, zero otherwise.
        std::vector<Val> entry(nregs_, Val{K::Nil, 0});
        if (f_.resultKind == RegKind::Agg && f_.resultType) entry[0] = typed(f_.resultType);
        for (size_t k = 0; k < f_.argSlots.size() && k + 1 < nregs_; ++k)
            entry[k + 1] = argEntry(f_.argSlots[k]);
        for (const auto& fr : f_.frameRegs)
            entry[size_t(fr.first)] = {K::AddrF, fr.second};
        for (const auto& ca : f_.copyArgs)
            entry[size_t(ca.reg)] = {K::AddrF, ca.offset};
        for (const auto& sa : f_.spillArgs)
            entry[size_t(sa.reg)] = {K::AddrF, sa.offset};
        for (size_t r = 0; r < nregs_; ++r)
            if (pinned_[r]) entry[r] = {K::Top, 0};
        leader_.assign(n, false);
        for (size_t pc = 0; pc < n; pc += 1 + size_t(extWords(f_.code[pc]))) {
            const Instr& in = f_.code[pc];
            const OpInfo& info = opInfo(in.op);
            if (in.op == Op::JMP || in.op == Op::JT || in.op == Op::JF)
                leader_[size_t(int64_t(pc) + in.bx())] = true;
            else if (in.op == Op::JTAB)
                for (unsigned k = 0; k <= in.b; ++k)
                    leader_[size_t(int64_t(pc) + f_.code[pc + 2 + k].bx())] = true;
            else if ((info.props & OpJumps) && (info.props & OpExt1))
                leader_[size_t(int64_t(pc) + f_.code[pc + 1].bx())] = true;
        }
        for (const Handler& h : f_.handlers)
            leader_[size_t(h.target)] = true;
        for (const auto& ft : finTargets_)
            for (size_t t : ft.second)
                leader_[t] = true;
        flow(0, entry);
        while (!work_.empty()) {
            size_t pc = work_.back();
            work_.pop_back();
            queued_.erase(pc);
            std::vector<Val> s = states_[pc];
            block(pc, s);
        }
    }

private:
    [[noreturn]] void fail(const std::string& what) const {
        throw Failure{"routine " + std::to_string(fi_) + " (" + f_.name + "), instruction " +
                      std::to_string(pc_) + " (" + opInfo(f_.code[pc_].op).name + "): " + what};
    }

    void flow(size_t target, const std::vector<Val>& s) {
        auto it = states_.find(target);
        if (it == states_.end()) {
            states_.emplace(target, s);
        } else {
            bool changed = false;
            for (size_t r = 0; r < nregs_; ++r) {
                Val j = join(it->second[r], s[r]);
                if (!(j == it->second[r])) {
                    it->second[r] = j;
                    changed = true;
                }
            }
            if (!changed) return;
        }
        if (queued_.insert(target).second) work_.push_back(target);
    }

    void toHandlers(size_t pc, const std::vector<Val>& s) {
        for (const Handler& h : f_.handlers)
            if (int(pc) >= h.start && int(pc) < h.end) flow(size_t(h.target), s);
    }

    // Runs straight-line code from pc until control leaves it.
    void block(size_t pc, std::vector<Val>& s) {
        const size_t n = f_.code.size();
        for (;;) {
            pc_ = pc;
            toHandlers(pc, s);
            const Instr& in = f_.code[pc];
            size_t next = pc + 1 + size_t(extWords(in));
            bool falls = step(in, s);
            toHandlers(pc, s);
            if (!falls || next >= n) return;
            if (leader_[next]) { // a join point: continue from there
                flow(next, s);
                return;
            }
            pc = next;
        }
    }

    const Val& get(const std::vector<Val>& s, unsigned r) const { return s[r]; }

    void set(std::vector<Val>& s, unsigned r, Val v) {
        if (pinned_[r]) return; // stays Top
        if (counted_[r] && !(v.k == K::Nil || isRef(v.k) || v.k == K::Top))
            fail("writes a non-reference into counted register " + std::to_string(r));
        s[r] = v;
    }

    void needRef(const std::vector<Val>& s, unsigned r, K want = K::RefAny) const {
        Val v = s[r];
        if (v.k == K::Nil || v.k == K::Top || v.k == K::RefAny) return;
        if (isRef(v.k) && (want == K::RefAny || v.k == want)) return;
        if (v.k == K::RefMix && want == K::RefAny) return;
        fail("register " + std::to_string(r) + " does not hold " +
             (want == K::RefS   ? "an 8-bit string"
              : want == K::RefW ? "a UTF-16 string"
              : want == K::RefA ? "a dynamic array"
                                : "a counted reference"));
    }
    // The register holds a dynamic array whose elements are elemSize bytes
    // (0: any), plain when plain is set.
    void needArray(const std::vector<Val>& s, unsigned r, int64_t elemSize, bool plain) const {
        needRef(s, r, K::RefA);
        Val v = s[r];
        if (v.k != K::RefA) return;
        const Type* t = p_.types->all()[size_t(v.aux)].get();
        if (!t->base || (elemSize && t->base->size != elemSize) || (plain && t->base->managed))
            fail("the element of the array in register " + std::to_string(r) +
                 " is not what the instruction reads");
    }
    void releasesOld(const std::vector<Val>& s, unsigned r) const {
        if (pinned_[r]) return;
        Val v = s[r];
        if (!(v.k == K::Nil || v.k == K::Top || isRef(v.k)))
            fail("releases register " + std::to_string(r) + ", which holds no counted reference (" +
                 kindName(v.k) + ")");
    }

    const Region* regionOf(const Val& v) const {
        if (v.k == K::AddrT) {
            uint32_t id = uint32_t(v.aux);
            auto it = places_.find(id);
            if (it != places_.end()) return &it->second;
            Region r;
            if (id & kPlainPlace) {
                // Element places are made by element(); this is plain data.
                r.size = id & ~kPlainPlace;
            } else {
                const Type* t = p_.types->all()[id].get();
                r.size = t->size;
                layout(t, 0, r.managed);
                std::sort(r.managed.begin(), r.managed.end(),
                          [](const Slice& a, const Slice& b) { return a.start < b.start; });
            }
            return &places_.emplace(id, std::move(r)).first->second;
        }
        return v.k == K::AddrG ? &globals_ : v.k == K::AddrF ? &frame_ : nullptr;
    }
    // The byte offset of a placed address within its region.
    static int64_t offsetOf(const Val& v) { return v.k == K::AddrT ? (v.aux >> 32) : v.aux; }
    static Val typed(const Type* t) {
        // Open arrays are descriptors, untyped places have no type.
        if (!t || t->kind == TK::ArrayOfConst) return {K::AddrAny, 0};
        return {K::AddrT, int64_t(uint32_t(t->id))};
    }
    static constexpr uint32_t kPlainPlace = 0x80000000u;
    static constexpr uint32_t kElementPlace = 0x40000000u; // with kPlainPlace: made by element()

    // The place of an element of count elements of size bytes at v: when
    // every element of the range is laid out alike, a place of the first
    // one's layout; else unknown.
    Val element(const Val& v, int64_t count, int64_t size) const {
        const Region* reg = regionOf(v);
        if (!reg || count <= 0 || size <= 0 || size >= kElementPlace) return {K::AddrAny, 0};
        int64_t lo = offsetOf(v), hi = lo + count * size;
        Region el;
        el.size = size;
        size_t inside = 0;
        for (const Slice& m : reg->managed) {
            if (m.end <= lo || m.start >= hi) continue;
            if (m.start < lo || m.end > hi) return {K::AddrAny, 0};
            ++inside;
            if (m.start - lo >= size) continue;
            if (m.end - lo > size) return {K::AddrAny, 0};
            el.managed.push_back({m.start - lo, m.end - lo, m.ref});
        }
        if (el.managed.empty()) return {K::AddrT, int64_t(kPlainPlace | uint32_t(size))};
        if (inside != el.managed.size() * size_t(count)) return {K::AddrAny, 0};
        for (const Slice& m : reg->managed) {
            if (m.end <= lo || m.start >= hi) continue;
            int64_t k = (m.start - lo) / size;
            Slice rel{m.start - lo - k * size, m.end - lo - k * size, m.ref};
            if (std::find(el.managed.begin(), el.managed.end(), rel) == el.managed.end())
                return {K::AddrAny, 0};
        }
        for (const auto& [key, r] : places_)
            if ((key & kElementPlace) && (key & kPlainPlace) && r.size == el.size &&
                r.managed == el.managed)
                return {K::AddrT, int64_t(key)};
        uint32_t id = kPlainPlace | kElementPlace | uint32_t(places_.size());
        places_.emplace(id, std::move(el));
        return {K::AddrT, int64_t(id)};
    }

    enum class Access { Load, Store, Ref, Slot };
    // A memory access of width bytes at R[r] + off. Ref: a counted
    // reference of refKind (TK::Void: any); Slot: the same but through the
    // address register itself (offset 0).
    const Type* memory(const std::vector<Val>& s, unsigned r, int64_t off, int64_t width,
                       Access acc) const {
        Val v = s[r];
        if (v.k == K::Top || v.k == K::AddrAny || v.k == K::Word) return nullptr;
        if (!isAddr(v.k)) fail("register " + std::to_string(r) + " holds no address");
        if (v.k == K::AddrK) {
            int64_t left = (int64_t(p_.consts.size()) - v.aux) * 8;
            if (acc != Access::Load) fail("writes into the constant pool");
            if (off < 0 || off + width > left) fail("reads past the constant pool");
            return nullptr;
        }
        const Region& reg = *regionOf(v);
        int64_t lo = offsetOf(v) + off, hi = lo + width;
        if (lo < 0 || hi > reg.size)
            fail(std::string("accesses bytes ") + std::to_string(lo) + ".." + std::to_string(hi) +
                 " outside the " +
                 (v.k == K::AddrG   ? "global"
                  : v.k == K::AddrF ? "frame"
                                    : "place's") +
                 " data (" + std::to_string(reg.size) + " bytes)");
        for (const Slice& m : reg.managed) {
            if (acc == Access::Load) {
                // A plain load of a whole counted slot borrows the reference.
                if (m.start == lo && m.ref && width == 8) return m.ref;
                if (m.start >= hi) break;
                continue;
            }
            if (m.start >= hi) break;
            if (m.end <= lo) continue;
            if ((acc == Access::Ref || acc == Access::Slot) && m.ref && m.start == lo && width == 8)
                return m.ref;
            fail(acc == Access::Store ? "stores plain bits over a managed value"
                                      : "no counted reference at that offset");
        }
        if (acc == Access::Ref || acc == Access::Slot) fail("no counted reference at that offset");
        return nullptr;
    }
    // A value of type t at R[r]: whole within its region and, when its
    // region is known, laid over managed slots exactly like t's own.
    void aggregate(const std::vector<Val>& s, unsigned r, const Type* t, bool write) const {
        Val v = s[r];
        if (v.k == K::Top || v.k == K::AddrAny || v.k == K::Word) return;
        if (!isAddr(v.k)) fail("register " + std::to_string(r) + " holds no address");
        if (v.k == K::AddrK) {
            if (t->managed) fail("a managed value in the constant pool");
            memory(s, r, 0, t->size, write ? Access::Store : Access::Load);
            return;
        }
        const Region& reg = *regionOf(v);
        int64_t lo = offsetOf(v), hi = lo + t->size;
        if (lo < 0 || hi > reg.size) fail("a value of type " + t->name + " outside its data");
        std::vector<Slice> want, have;
        layout(t, lo, want);
        for (const Slice& m : reg.managed)
            if (m.start < hi && m.end > lo) have.push_back(m);
        std::sort(want.begin(), want.end(),
                  [](const Slice& a, const Slice& b) { return a.start < b.start; });
        if (want != have) fail("the managed parts of type " + t->name + " do not match its data");
    }

    Val argEntry(const Function::ArgSlot& a) const {
        switch (a.kind) {
        case Function::ArgKind::Plain:
            return {K::Scalar, 0};
        case Function::ArgKind::Ref:
            return refOf(a.type);
        default:
            return typed(a.type);
        }
    }

    // An argument register at a call of a script routine against the slot
    // the callee starts from.
    void argument(const std::vector<Val>& s, unsigned r, const Function::ArgSlot& a, int k) const {
        Val v = s[r];
        switch (a.kind) {
        case Function::ArgKind::Plain:
            return; // plain bits: anything is harmless
        case Function::ArgKind::Ref: {
            Val want = refOf(a.type);
            if (v.k == K::Top) return;
            needRef(s, r, want.k == K::RefMix ? K::RefAny : want.k);
            if (want.k == K::RefA && v.k == K::RefA && v.aux != want.aux &&
                !sameArray(v.aux, want.aux))
                fail("argument " + std::to_string(k + 1) + " is a dynamic array of another type");
            return;
        }
        default:
            if (!(v.k == K::Word || isAddr(v.k) || v.k == K::Top))
                fail("argument " + std::to_string(k + 1) + " is no address (" + kindName(v.k) +
                     ")");
            // An array of const arrives as a list the caller builds, not as
            // data of the parameter's type.
            if (a.type && a.type->kind != TK::ArrayOfConst) aggregate(s, r, a.type, false);
            return;
        }
    }

    Val refOf(const Type* t) const {
        if (!t) return {K::RefAny, 0};
        switch (t->kind) {
        case TK::AStr:
        case TK::PChar:
            return {K::RefS, 0};
        case TK::WStr:
            return {K::RefW, 0};
        case TK::DynArray:
            return {K::RefA, t->id};
        default:
            return {K::RefAny, 0};
        }
    }

    static int width(Op op) {
        switch (op) {
        case Op::LD_I8:
        case Op::LD_U8:
        case Op::ST_8:
            return 1;
        case Op::LD_I16:
        case Op::LD_U16:
        case Op::ST_16:
            return 2;
        case Op::LD_I32:
        case Op::LD_U32:
        case Op::LD_F32:
        case Op::ST_32:
        case Op::ST_F32:
            return 4;
        default:
            return 8;
        }
    }

    // The effect of one instruction; false when control does not fall
    // through to the next one.
    bool step(const Instr& in, std::vector<Val>& s) {
        const Instr* ext = &in + 1;
        switch (in.op) {
        case Op::MOV:
            set(s, in.a, s[in.b]);
            return true;
        case Op::MOVR:
            needRef(s, in.b);
            releasesOld(s, in.a);
            set(s, in.a, s[in.b].k == K::Top ? Val{K::RefAny, 0} : s[in.b]);
            return true;
        case Op::LOADSTR:
        case Op::CH2S:
            releasesOld(s, in.a);
            set(s, in.a, {K::RefS, 0});
            return true;
        case Op::LOADWSTR:
        case Op::WCH2W:
            releasesOld(s, in.a);
            set(s, in.a, {K::RefW, 0});
            return true;
        case Op::CLEARR:
            releasesOld(s, in.a);
            set(s, in.a, {K::Nil, 0});
            return true;
        case Op::S2W:
            needRef(s, in.b, K::RefS);
            releasesOld(s, in.a);
            set(s, in.a, {K::RefW, 0});
            return true;
        case Op::W2S:
            needRef(s, in.b, K::RefW);
            releasesOld(s, in.a);
            set(s, in.a, {K::RefS, 0});
            return true;
        case Op::CAT_S:
        case Op::CAT_W: {
            K want = in.op == Op::CAT_S ? K::RefS : K::RefW;
            needRef(s, in.b, want);
            needRef(s, in.c, want);
            releasesOld(s, in.a);
            set(s, in.a, {want, 0});
            return true;
        }
        case Op::CMP_S:
        case Op::EQ_S:
        case Op::CMP_W:
        case Op::EQ_W: {
            K want = in.op == Op::CMP_S || in.op == Op::EQ_S ? K::RefS : K::RefW;
            needRef(s, in.b, want);
            needRef(s, in.c, want);
            set(s, in.a, {K::Scalar, 0});
            return true;
        }
        case Op::SCHAR:
            needRef(s, in.b, K::RefS);
            set(s, in.a, {K::Scalar, 0});
            return true;
        case Op::WCHAR:
            needRef(s, in.b, K::RefW);
            set(s, in.a, {K::Scalar, 0});
            return true;
        case Op::LEN_R:
            needRef(s, in.b);
            set(s, in.a, {K::Scalar, 0});
            return true;
        case Op::LD_I8:
        case Op::LD_U8:
        case Op::LD_I16:
        case Op::LD_U16:
        case Op::LD_I32:
        case Op::LD_U32:
        case Op::LD_F32:
        case Op::LD_CUR:
            memory(s, in.b, in.sc(), width(in.op), Access::Load);
            set(s, in.a, {K::Scalar, 0});
            return true;
        case Op::LD_64: {
            // Global and frame data hold no raw addresses; other memory
            // (registers of enclosing frames, parameters) may.
            // A whole counted slot is borrowed (read without a count);
            // plain data may hold an address.
            const Type* t = memory(s, in.b, in.sc(), 8, Access::Load);
            bool placed = s[in.b].k == K::AddrG || s[in.b].k == K::AddrF || s[in.b].k == K::AddrK;
            set(s, in.a, t ? refOf(t) : Val{placed ? K::Word : K::Top, 0});
            return true;
        }
        case Op::ST_8:
        case Op::ST_16:
        case Op::ST_32:
        case Op::ST_64:
        case Op::ST_F32:
        case Op::ST_CUR:
            memory(s, in.a, in.sc(), width(in.op), Access::Store);
            return true;
        case Op::LD_R:
        case Op::TAKE_R: {
            const Type* t = memory(s, in.b, in.sc(), 8, Access::Ref);
            releasesOld(s, in.a);
            set(s, in.a, refOf(t));
            return true;
        }
        case Op::ST_R:
        case Op::PUT_R: {
            const Type* t = memory(s, in.a, in.sc(), 8, Access::Ref);
            Val want = refOf(t);
            needRef(s, in.b, want.k);
            if (want.k == K::RefA && s[in.b].k == K::RefA && s[in.b].aux != want.aux &&
                !sameArray(s[in.b].aux, want.aux))
                fail("stores a dynamic array of another type");
            if (in.op == Op::PUT_R) set(s, in.b, {K::Nil, 0});
            return true;
        }
        case Op::ADDR_G:
            set(s, in.a, {K::AddrG, int64_t(uint32_t(in.bx()))});
            return true;
        case Op::ADDR_FR:
            set(s, in.a, {K::AddrF, int64_t(uint32_t(in.bx()))});
            return true;
        case Op::ADDR_K:
            set(s, in.a, {K::AddrK, int64_t(uint32_t(in.bx()))});
            return true;
        case Op::ADDR_R:
        case Op::ADDR_UP:
            set(s, in.a, {K::AddrAny, 0});
            return true;
        case Op::PTR_DEREF: {
            // The VM follows a pointer only to data of the type named here.
            uint32_t want = uint32_t(ext[0].bx());
            set(s, in.a,
                want < p_.types->all().size() ? typed(p_.types->all()[want].get())
                                              : Val{K::AddrAny, 0});
            return true;
        }
        case Op::ADDK_P: {
            Val v = s[in.a];
            if (v.k == K::Top || v.k == K::AddrAny || v.k == K::Word) return true;
            if (!isAddr(v.k)) fail("register " + std::to_string(in.a) + " holds no address");
            v.aux += v.k == K::AddrT ? int64_t(uint64_t(int64_t(in.bx())) << 32) : in.bx();
            set(s, in.a, v);
            return true;
        }
        case Op::IDX: {
            int64_t count = int64_t(uint32_t(ext[1].bx())), size = ext[2].bx();
            if (size < 0) fail("negative element size");
            // Every element the range check lets through lies in the data.
            if (count > 0) memory(s, in.b, 0, count * size, Access::Load);
            set(s, in.a, element(s[in.b], count, size));
            return true;
        }
        case Op::DYNIDX:
            needArray(s, in.b, ext[0].bx(), false);
            set(s, in.a,
                s[in.b].k == K::RefA ? typed(p_.types->all()[size_t(s[in.b].aux)]->base)
                                     : Val{K::AddrAny, 0});
            return true;
        case Op::DYNLD_I32:
            needArray(s, in.b, 4, true);
            set(s, in.a, {K::Scalar, 0});
            return true;
        case Op::DYNST_I32:
            needArray(s, in.a, 4, true);
            return true;
        case Op::DYNLD_F64:
            needArray(s, in.b, 8, true);
            set(s, in.a, {K::Scalar, 0});
            return true;
        case Op::DYNST_F64:
            needArray(s, in.a, 8, true);
            return true;
        case Op::DYNLDV_I32:
        case Op::DYNSTV_I32: {
            unsigned r = in.op == Op::DYNLDV_I32 ? in.b : in.a;
            const Type* t = memory(s, r, 0, 8, Access::Slot);
            if (t &&
                (t->kind != TK::DynArray || !t->base || t->base->size != 4 || t->base->managed))
                fail("the slot is not an array of 32-bit values");
            if (in.op == Op::DYNLDV_I32) set(s, in.a, {K::Scalar, 0});
            return true;
        }
        case Op::UNIQUE:
        case Op::SSETCH:
        case Op::WSETCH: {
            const Type* t = memory(s, in.a, 0, 8, Access::Slot);
            bool wide = in.op == Op::WSETCH;
            if (t && (wide ? t->kind != TK::WStr : (t->kind != TK::AStr && t->kind != TK::PChar)))
                fail("the slot is not a string of that width");
            return true;
        }
        case Op::NILCHK:
            return true;
        case Op::LOADI:
            set(s, in.a, {K::Scalar, (int64_t(in.bx()) << 1) | 1});
            return true;
        case Op::COPY: {
            const Type* t = p_.types->all()[in.c].get();
            aggregate(s, in.a, t, true);
            aggregate(s, in.b, t, false);
            return true;
        }
        case Op::CLEAR:
            aggregate(s, in.a, p_.types->all()[in.b].get(), true);
            return true;
        case Op::SET_INCL:
        case Op::SET_EXCL:
        case Op::SET_RANGE:
            memory(s, in.a, 0, 32, Access::Store);
            return true;
        case Op::SET_IN:
            memory(s, in.c, 0, 32, Access::Load);
            set(s, in.a, {K::Scalar, 0});
            return true;
        case Op::SET_OP:
            memory(s, in.b, 0, 32, Access::Load);
            memory(s, in.c, 0, 32, Access::Load);
            memory(s, in.a, 0, 32, Access::Store);
            return true;
        case Op::SET_CMP:
            memory(s, in.b, 0, 32, Access::Load);
            memory(s, in.c, 0, 32, Access::Load);
            set(s, in.a, {K::Scalar, 0});
            return true;
        case Op::RTCALL:
        case Op::CALL:
        case Op::CALLN:
        case Op::CALLP:
        case Op::CALLI:
            calls(in, s);
            return true;
        case Op::JMP:
            flow(size_t(int64_t(pc_) + in.bx()), s);
            return false;
        case Op::JT:
        case Op::JF:
            flow(size_t(int64_t(pc_) + in.bx()), s);
            return true;
        case Op::JTAB:
            for (unsigned k = 0; k <= in.b; ++k)
                flow(size_t(int64_t(pc_) + ext[1 + k].bx()), s);
            return false;
        case Op::RET:
            if (f_.retMode == 2) releasesOld(s, 0); // the result is moved out
            return false;
        case Op::RAISE:
        case Op::RAISEK:
        case Op::RERAISE:
            return false;
        case Op::ENDFIN:
            for (size_t t : finTargets_[pc_])
                flow(t, s);
            return true;
        default:
            break;
        }
        const OpInfo& info = opInfo(in.op);
        if ((info.props & OpJumps) && (info.props & OpExt1)) {
            if (info.props & OpWritesA || in.op == Op::FORUP || in.op == Op::FORDOWN)
                set(s, in.a, {K::Scalar, 0});
            flow(size_t(int64_t(pc_) + ext[0].bx()), s);
            return true;
        }
        if (info.props & OpWritesA) set(s, in.a, {K::Scalar, 0});
        return true;
    }

    bool sameArray(int64_t a, int64_t b) const {
        const Type* x = p_.types->all()[size_t(a)].get();
        const Type* y = p_.types->all()[size_t(b)].get();
        return x->base && y->base && x->base->size == y->base->size &&
               x->base->managed == y->base->managed;
    }

    unsigned argReg(const Instr& in, int k) const {
        const Instr& w = (&in)[1 + k / 4];
        return k % 4 == 0 ? unsigned(uint16_t(w.op)) : k % 4 == 1 ? w.a : k % 4 == 2 ? w.b : w.c;
    }

    void calls(const Instr& in, std::vector<Val>& s) {
        if (in.op == Op::CALL) {
            // What the callee takes as counted references or copies in must be that.
            const Function& callee = p_.funcs[in.b];
            for (int r : callee.addRefArgs)
                needRef(s, argReg(in, r - 1));
            for (const auto& ca : callee.copyArgs) {
                Val v = s[argReg(in, ca.reg - 1)];
                if (!(v.k == K::Top || v.k == K::Word || isAddr(v.k)))
                    fail("argument " + std::to_string(ca.reg) + " is no address");
                aggregate(s, argReg(in, ca.reg - 1), ca.type, false);
            }
            for (size_t k = 0; k < callee.argSlots.size(); ++k)
                argument(s, argReg(in, int(k)), callee.argSlots[k], int(k));
            if (callee.retMode == 2) releasesOld(s, in.a);
            if (callee.resultType && callee.resultKind == RegKind::Agg) {
                Val v = s[in.a];
                if (!(v.k == K::Word || isAddr(v.k) || v.k == K::Top))
                    fail("the result place is no address");
                aggregate(s, in.a, callee.resultType, true);
                return;
            }
            if (callee.resultType)
                set(s, in.a,
                    callee.resultKind == RegKind::Ref ? refOf(callee.resultType)
                                                      : Val{K::Scalar, 0});
            return;
        }
        if (in.op == Op::CALLN || in.op == Op::CALLI) {
            native(in, s, p_.imports[in.b]);
            return;
        }
        if (in.op == Op::RTCALL) {
            helper(in, s);
            return;
        }
        set(s, in.a, {K::Top, 0});
    }

    // The type a register names as a known constant (LOADI), or a failure.
    const Type* typeArg(const std::vector<Val>& s, unsigned r) const {
        Val v = s[r];
        int64_t id = v.aux >> 1;
        if (v.k != K::Scalar || !(v.aux & 1) || id < 0 || size_t(id) >= p_.types->all().size())
            fail("register " + std::to_string(r) + " names no type");
        return p_.types->all()[size_t(id)].get();
    }
    // Elements of type el where the instruction expects them of type want.
    static bool sameElement(const Type* el, const Type* want) {
        return el && want &&
               (el == want || (!el->managed && !want->managed && el->size == want->size));
    }
    void address(const std::vector<Val>& s, unsigned r) const {
        Val v = s[r];
        if (!(v.k == K::Word || isAddr(v.k) || v.k == K::Top))
            fail("register " + std::to_string(r) + " holds no address (" + kindName(v.k) + ")");
    }
    const Type* variantType() const {
        for (const auto& t : p_.types->all())
            if (t->kind == TK::Variant) return t.get();
        fail("a variant helper in a program without variants");
    }
    // A runtime helper's arguments and result by its kinds in runtime.h.
    void helper(const Instr& in, std::vector<Val>& s) {
        const char* kinds = kRtHelpers[in.b].kinds;
        const Type* t = nullptr; // the helper's type argument
        for (int k = 0; k < in.c; ++k)
            if (kinds[k] == 't') t = typeArg(s, argReg(in, k));
        auto dynOf = [&](Val v) {
            if (v.k == K::RefA && t && !sameElement(p_.types->all()[size_t(v.aux)]->base, t))
                fail("the dynamic array's elements are not of the helper's type");
        };
        for (int k = 0; k < in.c; ++k) {
            unsigned r = argReg(in, k);
            switch (kinds[k]) {
            case 's':
                needRef(s, r, K::RefS);
                break;
            case 'w':
                needRef(s, r, K::RefW);
                break;
            case 'd':
                needRef(s, r, K::RefA);
                dynOf(s[r]);
                break;
            case 'r':
                needRef(s, r);
                break;
            case 'S':
            case 'W':
            case 'D': {
                address(s, r);
                const Type* slot = memory(s, r, 0, 8, Access::Slot);
                if (!slot) break;
                Val v = refOf(slot);
                if (v.k != (kinds[k] == 'S' ? K::RefS : kinds[k] == 'W' ? K::RefW : K::RefA))
                    fail("the slot at register " + std::to_string(r) +
                         " is not what the helper changes");
                dynOf(v);
                break;
            }
            case 'v':
                address(s, r);
                aggregate(s, r, variantType(), true);
                break;
            case 'a':
                address(s, r);
                if (t && in.b == RtArrToDyn) {
                    if (t->kind != TK::Array || !t->base)
                        fail("the helper's type is no static array");
                    aggregate(s, r, t, false);
                }
                break;
            case 'x':
                if (t && t->regKind() == RegKind::Ref) {
                    Val want = refOf(t);
                    needRef(s, r, want.k == K::RefA ? K::RefA : want.k);
                } else if (t && t->regKind() == RegKind::Agg) {
                    address(s, r);
                    aggregate(s, r, t, false);
                }
                break;
            default:
                break;
            }
        }
        if ((in.b == RtSetLenD || in.b == RtCopyD || in.b == RtDeleteD || in.b == RtDynNew) &&
            !t->size)
            fail("dynamic array elements of no size");
        char res = kinds[std::strlen(kinds) - 1];
        switch (res) {
        case '-':
            return;
        case 'i':
            set(s, in.a, {K::Scalar, 0});
            return;
        case 'a':
            set(s, in.a, {K::AddrAny, 0});
            return;
        case 'x':
            if (t->regKind() == RegKind::Agg) {
                address(s, in.a);
                aggregate(s, in.a, t, true);
                return;
            }
            if (t->regKind() == RegKind::Scalar) {
                set(s, in.a, {K::Scalar, 0});
                return;
            }
            releasesOld(s, in.a);
            set(s, in.a, refOf(t));
            return;
        default: {
            releasesOld(s, in.a);
            Val v = res == 's' ? Val{K::RefS, 0} : res == 'w' ? Val{K::RefW, 0} : Val{K::RefAny, 0};
            if (res == 'd') {
                // The new array's type is not named: any array type whose
                // elements are the helper's.
                v = {K::RefAny, 0};
                for (const auto& at : p_.types->all())
                    if (at->kind == TK::DynArray && at->base == t) {
                        v = {K::RefA, at->id};
                        break;
                    }
            }
            set(s, in.a, v);
            return;
        }
        }
    }

    // A native reads its arguments and writes its result by the import's
    // declaration: [object,] parameters [, one type slot per untyped one].
    void native(const Instr& in, std::vector<Val>& s, const Import& imp) {
        bool self = in.op == Op::CALLI || imp.kind == ImportKind::Method ||
                    imp.kind == ImportKind::Constructor;
        bool plain = imp.kind == ImportKind::Routine || imp.kind == ImportKind::External || self;
        if (in.op == Op::CALLI) needRef(s, argReg(in, 0));
        if (plain && imp.sig) {
            int k = self ? 1 : 0;
            for (const Param& q : imp.sig->params) {
                if (k >= in.c) break;
                RegKind rk = q.type ? q.type->regKind() : RegKind::Agg;
                Function::ArgSlot a{q.byRef() || rk == RegKind::Agg ? Function::ArgKind::Addr
                                    : rk == RegKind::Ref            ? Function::ArgKind::Ref
                                                                    : Function::ArgKind::Plain,
                                    q.type};
                argument(s, argReg(in, k), a, k);
                ++k;
            }
        }
        const Type* rt = imp.sig ? imp.sig->result : nullptr;
        if (imp.kind == ImportKind::PropRead) rt = imp.resultType;
        if (imp.kind == ImportKind::Constructor) {
            set(s, in.a, {K::Scalar, 0});
            return;
        }
        if (!rt) return;
        switch (rt->regKind()) {
        case RegKind::Scalar:
            set(s, in.a, {K::Scalar, 0});
            return;
        case RegKind::Ref:
            releasesOld(s, in.a);
            set(s, in.a, refOf(rt));
            return;
        default: {
            Val v = s[in.a];
            if (!(v.k == K::Word || isAddr(v.k) || v.k == K::Top))
                fail("the result place is no address");
            aggregate(s, in.a, rt, true);
            return;
        }
        }
    }

    const Program& p_;
    const Function& f_;
    int fi_;
    size_t pc_ = 0;
    size_t nregs_ = 0;
    Region globals_, frame_;
    mutable std::map<uint32_t, Region> places_; // regions of typed places
    std::vector<bool> pinned_, counted_, leader_;
    std::map<size_t, std::vector<size_t>> finTargets_;
    std::map<size_t, std::vector<Val>> states_;
    std::vector<size_t> work_;
    std::set<size_t> queued_;
};

} // namespace

std::string Verifier::checkRoutine(const Program& p, int fi) {
    try {
        RoutineCheck(p, fi).run();
    } catch (const Failure& e) {
        return e.what;
    }
    return {};
}

} // namespace pascal
