// Register-kind verifier. Each register has a kind per program point:
//
//   Nil       zero (the state of every register at entry): a valid empty
//             counted reference and a valid scalar, never an address
//   Scalar    plain bits: integers, doubles, handles, Booleans
//   RefS/RefW an 8-bit / UTF-16 string; RefA a dynamic array (aux: the id
//             of its element type)
//   RefAny    an interface
//   RefMix    counted references of different kinds on different paths, or
//             of a kind nothing but release reads: only released
//   AddrG/AddrF/AddrK  an address into the global data, this frame's data or
//             the constant pool at a known byte offset (aux)
//   AddrAny   an address the verifier cannot place (paths disagree, an
//             untyped var parameter): passed on, never accessed
//   AddrT     an address into a place of a known type (aux: the type id, the
//             size of plain data with kPlainPlace set, or an enclosing
//             routine's frame data with kFramePlace set, in the low 32 bits;
//             the byte offset in the high 32): var and aggregate parameters,
//             an aggregate result, elements, pointer targets, a register
//             whose address is taken, variables of enclosing routines
//   Bad       paths disagree: the register is unusable until written
//
// Kinds are joined at jump targets and at handlers (every state inside a
// guarded range flows to its handler). The type behind an address is known
// from where it was made: ADDR_G/ADDR_FR/ADDR_K and frameRegs give the
// region and offset, ADDK_P moves it; the layout of frame and global data
// comes from frameManaged/globalManaged (managed slots with their types).
// Registers whose address is taken (ADDR_R) can change behind the
// verifier's back: they keep one kind throughout (plain bits, or a counted
// reference of the type the routine names for the register: the result type
// for the result, `addressedRefs` for the others). Registers that hold a variable's
// address at entry (frame registers, var and aggregate arguments) are never
// written, so a nested routine knows what it reads from them (LD_UP).
#include "platform/pascal/verifier.h"

#include "platform/pascal/classinfo.h"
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
                                  "conflicting values",
                                  "references of different kinds",
                                  "an address of a typed place"};
    return names[size_t(k)];
}

// Where a value's memory is kept alive (Val::from).
constexpr int32_t kStable = -1; // by itself: owned, or data that stays
constexpr int32_t kMemory = -2; // by a counted slot in memory: a reference
                                // loaded without a count, or an address into
                                // the array or variant such a slot holds
struct Val {
    K k = K::Unset;
    int64_t aux = 0;
    // kStable, kMemory (dies when anything may change counted memory: a
    // call, a reference store), or a register r (an address into the array
    // r holds: dies when r changes).
    int32_t from = kStable;
    bool operator==(const Val& o) const { return k == o.k && aux == o.aux && from == o.from; }
};

bool isRef(K k) {
    return k == K::RefS || k == K::RefW || k == K::RefA || k == K::RefAny || k == K::RefMix;
}
bool isAddr(K k) {
    return k == K::AddrG || k == K::AddrF || k == K::AddrK || k == K::AddrAny || k == K::AddrT;
}

Val joinKinds(Val a, Val b);

Val join(Val a, Val b) {
    if (a.k == K::Unset) return b;
    if (b.k == K::Unset || a == b) return a;
    Val r = a.k == b.k && a.aux == b.aux ? a : joinKinds(a, b);
    if (a.from == b.from || r.k == K::Bad) {
        r.from = a.from;
    } else if (a.k == K::Nil && a.from == kStable) { // nothing to keep alive on that path
        r.from = b.from;
    } else if (b.k == K::Nil && b.from == kStable) {
        r.from = a.from;
    } else {
        return {K::Bad, 0}; // kept alive differently on different paths
    }
    return r;
}

Val joinKinds(Val a, Val b) {
    if (a.k == K::Bad || b.k == K::Bad) return {K::Bad, 0};
    // A scalar's aux is a known constant (LOADI); paths that differ lose it.
    if (a.k == K::Scalar && b.k == K::Scalar) return {K::Scalar, 0};
    if ((a.k == K::Nil && b.k == K::Scalar) || (b.k == K::Nil && a.k == K::Scalar))
        return {K::Scalar, 0};
    if (a.k == K::Nil && isRef(b.k)) return b;
    if (b.k == K::Nil && isRef(a.k)) return a;
    if (isRef(a.k) && isRef(b.k)) return {K::RefMix, 0}; // only releasable: paths disagree
    if (isAddr(a.k) && isAddr(b.k)) return {K::AddrAny, 0};
    return {K::Bad, 0};
}

bool sameLayoutAt(const Type* a, const Type* b, int depth);

// A var open array is the caller's dynamic array slot; a PChar an 8-bit string.
TK refKind(const Type* t) {
    return t->kind == TK::OpenArray ? TK::DynArray : t->kind == TK::PChar ? TK::AStr : t->kind;
}
// Counted references that hold the same: the same kind, arrays of elements
// laid out alike.
bool sameRef(const Type* a, const Type* b, int depth) {
    if (a == b) return true;
    if (refKind(a) != refKind(b)) return false;
    if (refKind(a) == TK::DynArray) return sameLayoutAt(a->base, b->base, depth + 1);
    return true;
}

// A managed part of frame or global data: a counted reference (8 bytes, its
// type) or opaque managed bytes of a type (variants, large arrays).
struct Slice {
    int64_t start, end;
    const Type* ref;    // nullptr: opaque
    const Type* opaque; // the type of opaque bytes
    bool same(const Slice& o, int depth) const {
        if (start != o.start || end != o.end || (ref == nullptr) != (o.ref == nullptr))
            return false;
        if (ref) return sameRef(ref, o.ref, depth);
        if (opaque == o.opaque) return true;
        if (!opaque || !o.opaque || opaque->kind != o.opaque->kind) return false;
        if (opaque->kind == TK::Variant) return true;
        return opaque->kind == TK::Array && opaque->count() == o.opaque->count() &&
               sameLayoutAt(opaque->base, o.opaque->base, depth + 1);
    }
    bool operator==(const Slice& o) const { return same(o, 0); }
};

void layout(const Type* t, int64_t base, std::vector<Slice>& out, int depth = 0) {
    if (!t || !t->managed) return;
    if (depth > 64) {
        out.push_back({base, base + t->size, nullptr, nullptr}); // never alike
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
        out.push_back({base, base + 8, t, nullptr});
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
        out.push_back({base, base + t->size, nullptr, t});
        return;
    default:
        out.push_back({base, base + t->size, nullptr, t});
        return;
    }
}

bool sameLayoutAt(const Type* a, const Type* b, int depth) {
    if (a == b) return true;
    if (!a || !b || a->size != b->size || a->managed != b->managed || depth > 32) return false;
    std::vector<Slice> x, y;
    layout(a, 0, x, depth);
    layout(b, 0, y, depth);
    if (x.size() != y.size()) return false;
    auto byStart = [](const Slice& l, const Slice& r) { return l.start < r.start; };
    std::sort(x.begin(), x.end(), byStart);
    std::sort(y.begin(), y.end(), byStart);
    for (size_t i = 0; i < x.size(); ++i)
        if (!x[i].same(y[i], depth)) return false;
    return true;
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

// The region holds a value of type t at off: its managed parts exactly
// where t has them (the caller checks the bounds).
bool holdsAt(const Region& r, int64_t off, const Type* t) {
    std::vector<Slice> want, have;
    layout(t, off, want);
    for (const Slice& m : r.managed)
        if (m.start < off + t->size && m.end > off) have.push_back(m);
    std::sort(want.begin(), want.end(),
              [](const Slice& a, const Slice& b) { return a.start < b.start; });
    return want == have;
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
        // The VM finalizes every managed slot: no two may share bytes, and
        // what it copies or spills into the frame must be laid out there.
        pc_ = 0;
        for (const Region* r : {&globals_, &frame_})
            for (size_t i = 1; i < r->managed.size(); ++i)
                if (r->managed[i].start < r->managed[i - 1].end)
                    fail(std::string("managed slots of the ") +
                         (r == &globals_ ? "global" : "frame") + " data overlap");
        for (const auto& ca : f_.copyArgs)
            inFrameAs(ca.offset, ca.type, "a copied argument");
        for (const auto& sa : f_.spillArgs)
            inFrameAs(sa.offset, sa.type, "a kept argument");
        nregs_ = size_t(f_.numRegs);
        pinned_.assign(nregs_, false);
        counted_.assign(nregs_, false);
        fixed_.assign(nregs_, false);
        for (int r : f_.refRegs)
            counted_[size_t(r)] = true;
        for (const auto& fr : f_.frameRegs)
            fixed_[size_t(fr.first)] = true;
        for (const auto& ca : f_.copyArgs)
            fixed_[size_t(ca.reg)] = true;
        for (const auto& sa : f_.spillArgs)
            fixed_[size_t(sa.reg)] = true;
        for (size_t k = 0; k < f_.argSlots.size() && k + 1 < nregs_; ++k)
            if (f_.argSlots[k].kind == Function::ArgKind::Addr) fixed_[k + 1] = true;
        if (f_.resultKind == RegKind::Agg) fixed_[0] = true;
        std::vector<bool> start(n, false);
        for (size_t pc = 0; pc < n; pc += 1 + size_t(extWords(f_.code[pc]))) {
            start[pc] = true;
            const Instr& in = f_.code[pc];
            if (in.op == Op::ADDR_R) {
                pc_ = pc;
                pinned_[in.b] = true;
                if (fixed_[in.b])
                    fail("takes the address of register " + std::to_string(in.b) +
                         ", which holds a variable's address");
                if (counted_[in.b] && !pinnedType(in.b))
                    fail("takes the address of counted register " + std::to_string(in.b));
            }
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
            if (pinned_[r]) {
                Val want = pinnedVal(unsigned(r));
                // What the caller passes must be what the register holds.
                if (counted_[r] &&
                    (want.k == K::RefMix || (entry[r].k != K::Nil && !sameKind(entry[r], want)))) {
                    pc_ = 0;
                    fail("counted register " + std::to_string(r) +
                         ", whose address is taken, names another type than it holds");
                }
                entry[r] = want;
            }
        leader_.assign(n, false);
        for (size_t pc = 0; pc < n; pc += 1 + size_t(extWords(f_.code[pc])))
            forEachJump(&f_.code[pc],
                        [&](int32_t off) { leader_[size_t(int64_t(pc) + off)] = true; });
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

    // The type a counted register whose address is taken holds throughout:
    // the result's for the result register, else the one the routine names
    // (nullptr: none).
    const Type* pinnedType(unsigned r) const {
        if (r == 0) return f_.resultKind == RegKind::Ref ? f_.resultType : nullptr;
        for (const auto& ar : f_.addressedRefs)
            if (ar.first == int(r)) return ar.second;
        return nullptr;
    }
    // What a register whose address is taken holds throughout: plain bits,
    // or a counted reference of its one type.
    Val pinnedVal(unsigned r) const {
        return counted_[r] ? refOf(pinnedType(r)) : Val{K::Scalar, 0};
    }

    void set(std::vector<Val>& s, unsigned r, Val v) {
        // What lived by the array r held dies with it.
        for (size_t q = 0; q < nregs_; ++q)
            if (s[q].from == int32_t(r) && q != r) s[q] = {K::Bad, 0};
        if (counted_[r] && isRef(v.k) && v.from != kStable)
            fail("keeps a reference it holds no count of in counted register " + std::to_string(r));
        if (fixed_[r])
            fail("writes register " + std::to_string(r) + ", which holds a variable's address");
        if (counted_[r] && !(v.k == K::Nil || isRef(v.k)))
            fail("writes a non-reference into counted register " + std::to_string(r));
        if (pinned_[r]) {
            // Code that reaches it through its address sees its one kind.
            Val want = pinnedVal(r);
            if (counted_[r] && v.k != K::Nil && !sameKind(v, want))
                fail("writes another kind of reference into register " + std::to_string(r) +
                     ", whose address is taken");
            return;
        }
        s[r] = v;
    }
    // Two counted references of one kind (arrays of elements laid out alike).
    bool sameKind(const Val& v, const Val& want) const {
        if (v.k != want.k) return false;
        return v.k != K::RefA || v.aux == want.aux || sameArray(v.aux, want.aux);
    }

    // A counted reference of any one kind (RefMix: paths disagree on it).
    void needCounted(const std::vector<Val>& s, unsigned r) const {
        Val v = s[r];
        if (v.k == K::Nil || (isRef(v.k) && v.k != K::RefMix)) return;
        fail("register " + std::to_string(r) + " does not hold a counted reference of one kind");
    }
    // A string or a dynamic array (what has a length).
    void needSized(const std::vector<Val>& s, unsigned r) const {
        K k = s[r].k;
        if (k == K::Nil || k == K::RefS || k == K::RefW || k == K::RefA) return;
        fail("register " + std::to_string(r) + " holds no string or array");
    }
    void needRef(const std::vector<Val>& s, unsigned r, K want) const {
        Val v = s[r];
        if (v.k == K::Nil || v.k == want) return;
        fail("register " + std::to_string(r) + " does not hold " +
             (want == K::RefS     ? "an 8-bit string"
              : want == K::RefW   ? "a UTF-16 string"
              : want == K::RefA   ? "a dynamic array"
              : want == K::RefAny ? "an interface"
                                  : "a counted reference"));
    }
    // The register holds a dynamic array whose elements are elemSize bytes
    // (0: any), plain when plain is set.
    void needArray(const std::vector<Val>& s, unsigned r, int64_t elemSize, bool plain) const {
        needRef(s, r, K::RefA);
        Val v = s[r];
        if (v.k != K::RefA) return;
        const Type* el = elementOf(v);
        if ((elemSize && el->size != elemSize) || (plain && el->managed))
            fail("the element of the array in register " + std::to_string(r) +
                 " is not what the instruction reads");
    }
    const Type* elementOf(const Val& v) const { return p_.types->all()[size_t(v.aux)]; }
    // Anything that may change counted memory (a call, a reference store)
    // may free what a reference loaded from it without a count points to.
    // (A register whose address is taken may be changed through it too.)
    void memoryChanges(std::vector<Val>& s) const {
        for (Val& v : s)
            if (v.from == kMemory || (v.from >= 0 && pinned_[size_t(v.from)])) v = {K::Bad, 0};
    }
    void releasesOld(const std::vector<Val>& s, unsigned r) const {
        if (pinned_[r]) return;
        Val v = s[r];
        if (isRef(v.k) && v.from != kStable)
            fail("releases register " + std::to_string(r) +
                 ", which holds no count of its reference");
        if (!(v.k == K::Nil || isRef(v.k)))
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
            } else if (id & kFramePlace) {
                const Function& up = p_.funcs[id & ~kFramePlace];
                r = makeRegion(up.frameSize, up.frameManaged);
            } else {
                const Type* t = p_.types->all()[id];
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
    static constexpr uint32_t kFramePlace = 0x20000000u;   // without kPlainPlace: routine's frame
    static constexpr uint32_t kElementPlace = 0x40000000u; // with kPlainPlace: made by element()

    // The place of an element of count elements of size bytes at v: when
    // every element of the range is laid out alike, a place of the first
    // one's layout; else unknown.
    Val element(const Val& v, int64_t count, int64_t size) const {
        const Region* reg = regionOf(v);
        if (!reg || count <= 0 || size <= 0 || size >= kElementPlace) return {K::AddrAny, 0};
        int64_t lo = offsetOf(v), hi = lo + count * size;
        // A large array is one opaque part: its elements are its element type.
        for (const Slice& m : reg->managed)
            if (m.start == lo && m.end == hi && !m.ref && m.opaque && m.opaque->kind == TK::Array &&
                m.opaque->base && m.opaque->count() == count && m.opaque->base->size == size)
                return typed(m.opaque->base);
        Region el;
        el.size = size;
        size_t inside = 0;
        for (const Slice& m : reg->managed) {
            if (m.end <= lo || m.start >= hi) continue;
            if (m.start < lo || m.end > hi) return {K::AddrAny, 0};
            ++inside;
            if (m.start - lo >= size) continue;
            if (m.end - lo > size) return {K::AddrAny, 0};
            el.managed.push_back({m.start - lo, m.end - lo, m.ref, m.opaque});
        }
        // Every element has the first one's managed parts, no more.
        if (inside != el.managed.size() * size_t(count)) return {K::AddrAny, 0};
        if (el.managed.empty()) return {K::AddrT, int64_t(kPlainPlace | uint32_t(size))};
        for (const Slice& m : reg->managed) {
            if (m.end <= lo || m.start >= hi) continue;
            int64_t k = (m.start - lo) / size;
            Slice rel{m.start - lo - k * size, m.end - lo - k * size, m.ref, m.opaque};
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

    // The frame data holds a value of type t at off, managed parts and all.
    void inFrameAs(int64_t off, const Type* t, const char* what) const {
        if (!holdsAt(frame_, off, t))
            fail(std::string(what) + " is not laid out in the frame data as its type");
    }

    // The register holds an address the verifier can place: into global,
    // frame or constant data at a known offset, or into a typed place.
    void placed(const std::vector<Val>& s, unsigned r) const {
        K k = s[r].k;
        if (k == K::AddrG || k == K::AddrF || k == K::AddrK || k == K::AddrT) return;
        fail("register " + std::to_string(r) + " holds no address of a known place (" +
             kindName(k) + ")");
    }

    enum class Access { Load, Store, Ref, Slot };
    // A memory access of width bytes at R[r] + off. Ref: a counted
    // reference of refKind (TK::Void: any); Slot: the same but through the
    // address register itself (offset 0).
    const Type* memory(const std::vector<Val>& s, unsigned r, int64_t off, int64_t width,
                       Access acc) const {
        Val v = s[r];
        placed(s, r);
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
        placed(s, r);
        if (v.k == K::AddrK) {
            if (t->managed) fail("a managed value in the constant pool");
            memory(s, r, 0, t->size, write ? Access::Store : Access::Load);
            return;
        }
        const Region& reg = *regionOf(v);
        int64_t lo = offsetOf(v), hi = lo + t->size;
        if (lo < 0 || hi > reg.size) fail("a value of type " + t->name + " outside its data");
        if (!holdsAt(reg, lo, t))
            fail("the managed parts of type " + t->name + " do not match its data");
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
            needRef(s, r, want.k);
            if (want.k == K::RefA && v.k == K::RefA && v.aux != want.aux &&
                !sameArray(v.aux, want.aux))
                fail("argument " + std::to_string(k + 1) + " is a dynamic array of another type");
            return;
        }
        default:
            if (!isAddr(v.k))
                fail("argument " + std::to_string(k + 1) + " is no address (" + kindName(v.k) +
                     ")");
            // An array of const arrives as a list the caller builds, not as
            // data of the parameter's type.
            if (a.type && a.type->kind != TK::ArrayOfConst) aggregate(s, r, a.type, false);
            return;
        }
    }

    Val refOf(const Type* t) const {
        if (!t) return {K::RefMix, 0};
        switch (t->kind) {
        case TK::AStr:
        case TK::PChar:
            return {K::RefS, 0};
        case TK::WStr:
            return {K::RefW, 0};
        case TK::DynArray:
        case TK::OpenArray:
            if (!t->base) return {K::RefMix, 0};
            return {K::RefA, t->base->id};
        case TK::Interface:
            return {K::RefAny, 0};
        case TK::ArrayOfConst: // a dynamic array of variants
            return {K::RefA, (t->base ? t->base : variantType())->id};
        default:
            return {K::RefMix, 0}; // nothing reads it but release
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
        case Op::MOV: {
            Val v = s[in.b];
            // A copy of an owned reference lives as long as the source holds it.
            if (isRef(v.k) && v.from == kStable) v.from = int32_t(in.b);
            set(s, in.a, v);
            return true;
        }
        case Op::MOVR: {
            needCounted(s, in.b);
            releasesOld(s, in.a);
            Val v = s[in.b];
            v.from = kStable; // counted anew
            set(s, in.a, v);
            return true;
        }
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
            needSized(s, in.b);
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
            // Data holds no addresses: plain bits, or a whole counted slot
            // borrowed (read without a count).
            const Type* t = memory(s, in.b, in.sc(), 8, Access::Load);
            Val v = t ? refOf(t) : Val{K::Scalar, 0};
            if (t) v.from = kMemory; // borrowed: no count taken
            set(s, in.a, v);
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
            if (in.op == Op::TAKE_R) memoryChanges(s);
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
            if (in.op == Op::PUT_R) {
                if (s[in.b].from != kStable)
                    fail("moves a reference it holds no count of into memory");
                set(s, in.b, {K::Nil, 0});
            }
            memoryChanges(s);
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
            // A place of the register's one kind (pinnedVal).
            set(s, in.a,
                counted_[in.b] ? typed(pinnedType(in.b))
                               : Val{K::AddrT, int64_t(kPlainPlace | 8u)});
            return true;
        case Op::LD_UP:
            set(s, in.a, enclosing(in.b, in.c));
            return true;
        case Op::PTR_DEREF: {
            // The VM follows a pointer only to data of the type named here.
            uint32_t want = uint32_t(ext[0].bx());
            set(s, in.a,
                want < p_.types->all().size() ? typed(p_.types->all()[want]) : Val{K::AddrAny, 0});
            return true;
        }
        case Op::ADDK_P: {
            Val v = s[in.a];
            placed(s, in.a);
            v.aux += v.k == K::AddrT ? int64_t(uint64_t(int64_t(in.bx())) << 32) : in.bx();
            set(s, in.a, v);
            return true;
        }
        case Op::IDX: {
            int64_t count = int64_t(uint32_t(ext[1].bx())), size = ext[2].bx();
            if (size < 0) fail("negative element size");
            // Every element the range check lets through lies in the data.
            if (count > 0) memory(s, in.b, 0, count * size, Access::Load);
            Val v = element(s[in.b], count, size);
            v.from = s[in.b].from;
            set(s, in.a, v);
            return true;
        }
        case Op::DYNIDX: {
            needArray(s, in.b, ext[0].bx(), false);
            Val v = s[in.b].k == K::RefA ? typed(elementOf(s[in.b])) : Val{K::AddrAny, 0};
            // The element lives as long as what keeps the array.
            v.from = s[in.b].from == kStable ? int32_t(in.b) : s[in.b].from;
            set(s, in.a, v);
            return true;
        }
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
            memoryChanges(s); // made unique: the old value may go
            return true;
        }
        case Op::NILCHK:
            return true;
        case Op::LOADI:
            set(s, in.a, {K::Scalar, (int64_t(in.bx()) << 1) | 1});
            return true;
        case Op::COPY: {
            const Type* t = p_.types->all()[in.c];
            aggregate(s, in.a, t, true);
            aggregate(s, in.b, t, false);
            if (t->managed) memoryChanges(s);
            return true;
        }
        case Op::CLEAR:
            aggregate(s, in.a, p_.types->all()[in.b], true);
            if (p_.types->all()[in.b]->managed) memoryChanges(s);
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
            if (in.op != Op::RTCALL) // script code may run: nothing borrowed may cross
                for (int k = 0; k < in.c; ++k)
                    if (isAddr(s[argReg(in, k)].k) && s[argReg(in, k)].from == kMemory)
                        fail("argument " + std::to_string(k + 1) +
                             " is an address into memory the call may free");
            calls(in, s);
            {
                Val res = s[in.a];
                memoryChanges(s);
                // A helper's address into the variant array it leaves alone.
                const char* k = in.op == Op::RTCALL ? kRtHelpers[in.b].kinds : "";
                if (*k && k[std::strlen(k) - 1] == 'v') s[in.a] = res;
            }
            return true;
        case Op::RET:
            if (f_.retMode == 2) releasesOld(s, 0); // the result is moved out
            return false;
        case Op::ENDFIN:
            for (size_t t : finTargets_[pc_])
                flow(t, s);
            return true;
        default:
            break;
        }
        // The rest read and write plain bits only; a jump goes on both ways.
        if (writesA(in.op)) set(s, in.a, {K::Scalar, 0});
        forEachJump(&in, [&](int32_t off) { flow(size_t(int64_t(pc_) + off), s); });
        return !(opInfo(in.op).props & OpEnds);
    }

    // Arrays (by their element type ids) whose elements are laid out alike.
    bool sameArray(int64_t a, int64_t b) const {
        return sameLayoutAt(p_.types->all()[size_t(a)], p_.types->all()[size_t(b)], 0);
    }

    static unsigned argReg(const Instr& in, int k) { return pascal::argReg(argWords(&in), k); }

    void calls(const Instr& in, std::vector<Val>& s) {
        if (in.op == Op::CALL) {
            // What the callee takes as counted references or copies in must be that.
            const Function& callee = p_.funcs[in.b];
            for (int r : callee.addRefArgs)
                needCounted(s, argReg(in, r - 1));
            for (const auto& ca : callee.copyArgs) {
                Val v = s[argReg(in, ca.reg - 1)];
                if (!isAddr(v.k)) fail("argument " + std::to_string(ca.reg) + " is no address");
                aggregate(s, argReg(in, ca.reg - 1), ca.type, false);
            }
            for (size_t k = 0; k < callee.argSlots.size(); ++k)
                argument(s, argReg(in, int(k)), callee.argSlots[k], int(k));
            if (callee.retMode == 2) releasesOld(s, in.a);
            if (callee.resultType && callee.resultKind == RegKind::Agg) {
                Val v = s[in.a];
                if (!isAddr(v.k)) fail("the result place is no address");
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
        procCall(in, s);
    }

    // A call through a procedural value: the VM calls only routines and
    // native code laid out as the type in the extension word says.
    void procCall(const Instr& in, std::vector<Val>& s) {
        const Type* pt = p_.types->all()[uint32_t((&in)[1].bx())];
        if (s[in.b].k != K::Scalar && s[in.b].k != K::Nil)
            fail("register " + std::to_string(in.b) + " holds no procedural value");
        int k = 0;
        for (const Param& q : pt->sig->params) {
            RegKind rk = q.type ? q.type->regKind() : RegKind::Agg;
            Function::ArgSlot a{q.byRef() || rk == RegKind::Agg ? Function::ArgKind::Addr
                                : rk == RegKind::Ref            ? Function::ArgKind::Ref
                                                                : Function::ArgKind::Plain,
                                q.type};
            argument(s, argReg(in, k), a, k);
            ++k;
        }
        result(in, s, pt->sig->result);
    }
    // The result of a call of type rt (nullptr: none) in R[A].
    void result(const Instr& in, std::vector<Val>& s, const Type* rt) {
        if (!rt) return;
        switch (rt->regKind()) {
        case RegKind::Scalar:
            set(s, in.a, {K::Scalar, 0});
            return;
        case RegKind::Ref:
            releasesOld(s, in.a);
            set(s, in.a, refOf(rt));
            return;
        default:
            if (!isAddr(s[in.a].k)) fail("the result place is no address");
            aggregate(s, in.a, rt, true);
            return;
        }
    }

    // What register c of the routine b levels out holds: a variable's
    // address (the structure checks proved the chain and the register).
    Val enclosing(unsigned b, unsigned c) const {
        int up = fi_;
        for (unsigned k = 0; k < b; ++k)
            up = p_.funcs[size_t(up)].parent;
        const Function& g = p_.funcs[size_t(up)];
        auto frame = [&](int off) {
            return Val{K::AddrT,
                       int64_t(uint64_t(uint32_t(off)) << 32 | (kFramePlace | uint32_t(up)))};
        };
        for (const auto& fr : g.frameRegs)
            if (fr.first == int(c)) return frame(fr.second);
        for (const auto& ca : g.copyArgs)
            if (ca.reg == int(c)) return frame(ca.offset);
        for (const auto& sa : g.spillArgs)
            if (sa.reg == int(c)) return frame(sa.offset);
        if (c >= 1 && c <= g.argSlots.size() && g.argSlots[c - 1].kind == Function::ArgKind::Addr)
            return typed(g.argSlots[c - 1].type);
        if (c == 0 && g.resultKind == RegKind::Agg && g.resultType) return typed(g.resultType);
        fail("reads register " + std::to_string(c) +
             " of an enclosing routine, which holds no variable's address");
    }

    // The type a register names as a known constant (LOADI), or a failure.
    const Type* typeArg(const std::vector<Val>& s, unsigned r) const {
        Val v = s[r];
        int64_t id = v.aux >> 1;
        if (v.k != K::Scalar || !(v.aux & 1) || id < 0 || size_t(id) >= p_.types->all().size())
            fail("register " + std::to_string(r) + " names no type");
        return p_.types->all()[size_t(id)];
    }
    // Elements of type el where the instruction expects them of type want.
    static bool sameElement(const Type* el, const Type* want) {
        return el && want && sameLayoutAt(el, want, 0);
    }
    void address(const std::vector<Val>& s, unsigned r) const {
        Val v = s[r];
        if (!isAddr(v.k))
            fail("register " + std::to_string(r) + " holds no address (" + kindName(v.k) + ")");
    }
    const Type* variantType() const {
        for (const auto& t : p_.types->all())
            if (t->kind == TK::Variant) return t;
        fail("a variant helper in a program without variants");
    }
    // A runtime helper's arguments and result by its kinds in runtime.h.
    void helper(const Instr& in, std::vector<Val>& s) {
        const char* kinds = kRtHelpers[in.b].kinds;
        const Type* t = nullptr; // the helper's type argument
        for (int k = 0; k < in.c; ++k)
            if (kinds[k] == 't') t = typeArg(s, argReg(in, k));
        // Helpers between static and dynamic arrays name the static array's type.
        bool staticT = in.b == RtArrToDyn || in.b == RtSliceToDyn || in.b == RtDynToArr;
        if (t && staticT && (t->kind != TK::Array || !t->base))
            fail("the helper's type is no static array");
        auto dynOf = [&](Val v) {
            if (v.k == K::RefA && t && !sameElement(elementOf(v), staticT ? t->base : t))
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
                needRef(s, r, K::RefAny);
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
                if (t && staticT) aggregate(s, r, t, in.b == RtDynToArr);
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
        case 'v': { // into the array a variant in memory holds
            Val v = typed(variantType());
            v.from = kMemory;
            set(s, in.a, v);
            return;
        }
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
            if (res == 'd') // an array of the helper's elements (of the static array's)
                v = {K::RefA, staticT ? t->base->id : t->id};
            set(s, in.a, v);
            return;
        }
        }
    }

    // The argument slot of a parameter of type t (nullptr: untyped).
    static Function::ArgSlot slotOf(const Type* t, bool byRef) {
        RegKind rk = t ? t->regKind() : RegKind::Agg;
        return {byRef || rk == RegKind::Agg ? Function::ArgKind::Addr
                : rk == RegKind::Ref        ? Function::ArgKind::Ref
                                            : Function::ArgKind::Plain,
                t};
    }
    // The property an import reads or writes, from the program's classes.
    const PropertyInfo* property(const Import& imp) const {
        for (const auto& t : p_.types->all())
            if (t->kind == TK::Class && t->cls && t->cls->key == imp.className)
                if (const PropertyInfo* pi = t->cls->findProperty(imp.member, nullptr)) return pi;
        fail("import " + imp.name + " names no property");
    }

    // A native reads its arguments and writes its result by the import's
    // declaration: [object,] parameters [, one type slot per untyped one].
    void native(const Instr& in, std::vector<Val>& s, const Import& imp) {
        bool self = in.op == Op::CALLI || imp.kind == ImportKind::Method ||
                    imp.kind == ImportKind::Constructor;
        bool plain = imp.kind == ImportKind::Routine || imp.kind == ImportKind::External || self;
        if (in.op == Op::CALLI) needRef(s, argReg(in, 0), K::RefAny);
        if (plain && imp.sig) {
            int k = self ? 1 : 0;
            std::vector<unsigned> untyped; // their address registers
            for (const Param& q : imp.sig->params) {
                if (k >= in.c) break;
                argument(s, argReg(in, k), slotOf(q.type, q.byRef()), k);
                if (!q.type) untyped.push_back(argReg(in, k));
                ++k;
            }
            // Each untyped var argument's type follows: a constant, -1 for
            // none; the variable is a place of that type.
            for (unsigned r : untyped) {
                if (k >= in.c) break;
                Val v = s[argReg(in, k)];
                if (v.k != K::Scalar || !(v.aux & 1))
                    fail("argument " + std::to_string(k + 1) + " names no type");
                if (v.aux >> 1 != -1) {
                    const Type* t = typeArg(s, argReg(in, k));
                    aggregate(s, r, t, true);
                }
                ++k;
            }
        }
        if (imp.kind == ImportKind::PropRead || imp.kind == ImportKind::PropWrite) {
            // The object, the value written, the indexes: as the property
            // says (its declaration was checked against the host's).
            const PropertyInfo* pi = property(imp);
            bool write = imp.kind == ImportKind::PropWrite;
            if (size_t(in.c) != 1 + (write ? 1 : 0) + pi->indexTypes.size())
                fail("argument count does not match property " + imp.name);
            int k = 1;
            if (write) {
                argument(s, argReg(in, k), slotOf(pi->type, false), k);
                ++k;
            }
            for (const Type* t : pi->indexTypes) {
                argument(s, argReg(in, k), slotOf(t, false), k);
                ++k;
            }
            if (!write && (!imp.resultType || !sameLayoutAt(imp.resultType, pi->type, 0)))
                fail("property " + imp.name + " is read as another type");
        }
        const Type* rt = imp.sig ? imp.sig->result : nullptr;
        if (imp.kind == ImportKind::PropRead) rt = imp.resultType;
        if (imp.kind == ImportKind::Constructor) {
            set(s, in.a, {K::Scalar, 0});
            return;
        }
        result(in, s, rt);
    }

    const Program& p_;
    const Function& f_;
    int fi_;
    size_t pc_ = 0;
    size_t nregs_ = 0;
    Region globals_, frame_;
    mutable std::map<uint32_t, Region> places_; // regions of typed places
    std::vector<bool> pinned_, counted_, fixed_, leader_;
    std::map<size_t, std::vector<size_t>> finTargets_;
    std::map<size_t, std::vector<Val>> states_;
    std::vector<size_t> work_;
    std::set<size_t> queued_;
};

} // namespace

bool sameLayout(const Type* a, const Type* b) {
    return sameLayoutAt(a, b, 0);
}

bool globalsHold(const Program& p, int64_t offset, const Type* t) {
    if (!t || offset < 0 || offset + t->size > p.globalsSize) return false;
    return holdsAt(makeRegion(p.globalsSize, p.globalManaged), offset, t);
}

std::string Verifier::checkRoutine(const Program& p, int fi) {
    try {
        RoutineCheck(p, fi).run();
    } catch (const Failure& e) {
        return e.what;
    }
    return {};
}

} // namespace pascal
