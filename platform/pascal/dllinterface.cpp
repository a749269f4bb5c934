/*
 * Wraps a COM-style object that a library returns as an engine interface value. A
 * ForeignInterface, one per interface class, holds a prepared call shape per callable slot and a
 * table of NativeRoutines, each pointing to the callSlot instance for its slot. wrap
 * heap-allocates an Object that holds the library pointer and references to the type, the state
 * and the library, and hands release and query to the engine. Each method call goes through
 * callSlot to call, and then to the library's entry point. release calls the library's Release and
 * deletes the Object; query asks QueryInterface for a known ancestor and wraps what it returns.
 */
#include "platform/pascal/dllinterface.h"

#include "platform/pascal/classinfo.h"
#include "platform/pascal/dllstate.h"

#include <array>
#include <cstdint>
#include <utility>

namespace pascal {

// Allocated by wrap for each interface value and deleted only by release; its references keep the
// type, the state and the library alive while the value exists.
struct ForeignInterface::Object {
    void* object; // the library's: a pointer to its table of entry points
    std::shared_ptr<const ForeignInterface> type;
    std::shared_ptr<DllState> state; // keeps the wrapper types
    std::shared_ptr<DllLibrary> lib; // the code the table points into
};

namespace {

using EntryTable = void* const*;

// The object's first word points at its table of entry points; slot 2, for example, is Release in
// IUnknown's layout.
void* entry(void* object, int slot) {
    return (*static_cast<EntryTable*>(object))[slot];
}

// IUnknown's two entry points this layer calls itself.
using QueryInterfaceFn = int32_t (*)(void* self, const void* iid, void** out);
using ReleaseFn = uint32_t (*)(void* self);

// Returns -1 for anything that is not a hex digit.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Hex digits compare without regard to case.
bool sameGuid(std::string_view a, std::string_view b) {
    // An empty GUID never matches, so an interface without one cannot be asked for. Hex digits
    // compare by value ('a' equals 'A'); any other character must match exactly.
    if (a.empty() || a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const int da = hexDigit(a[i]), db = hexDigit(b[i]);
        if (da != db || (da < 0 && a[i] != b[i])) return false;
    }
    return true;
}

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" as the 16 bytes of a GUID in
// memory (the first three groups little-endian); false for another text.
bool guidBytes(std::string_view text, std::array<uint8_t, 16>& out) {
    // 38 characters: two braces, 32 hex digits and four dashes.
    if (text.size() != 38 || text.front() != '{' || text.back() != '}') return false;
    std::array<uint8_t, 16> big{}; // the digits in the order written
    size_t b = 0;
    for (size_t i = 1; i + 1 < text.size();) {
        // The dashes sit at 9, 14, 19 and 24: after 8, then 4, 4 and 4 digits, counting the brace
        // at 0.
        if (i == 9 || i == 14 || i == 19 || i == 24) {
            if (text[i] != '-') return false;
            ++i;
            continue;
        }
        const int hi = hexDigit(text[i]), lo = hexDigit(text[i + 1]);
        // The bound on b guards the array when the pairs of digits run past 16 bytes.
        if (hi < 0 || lo < 0 || b >= big.size()) return false;
        big[b++] = uint8_t(hi * 16 + lo);
        i += 2;
    }
    if (b != big.size()) return false;
    out = big;
    // Reverses the first 4-byte group and each of the next two 2-byte groups. For example,
    // "{01020304-0506-0708-...}" begins 04 03 02 01 06 05 08 07 in memory.
    std::swap(out[0], out[3]);
    std::swap(out[1], out[2]);
    std::swap(out[4], out[5]);
    std::swap(out[6], out[7]);
    return true;
}

} // namespace

// One instance per slot, so the routine's function alone names the slot and n.data names the
// object.
template <int N> void ForeignInterface::callSlot(NativeCall& n) {
    auto* o = static_cast<Object*>(n.data);
    o->type->call(N, *o, n);
}

ForeignInterface::ForeignInterface(const ClassInfo* cls) : cls_(cls) {
    // Slots in order down the parents: IUnknown's (unnamed) first.
    std::vector<const ClassInfo*> chain;
    // Inserting at the front builds the chain root first.
    for (const ClassInfo* p = cls; p; p = p->parent)
        chain.insert(chain.begin(), p);
    size_t count = 0;
    for (const ClassInfo* p : chain)
        for (const MethodInfo& m : p->methods)
            if (m.slot >= 0 && size_t(m.slot) + 1 > count) count = size_t(m.slot) + 1;
    if (count > size_t(kMaxSlots)) count = kMaxSlots;
    slots_ = std::vector<Slot>(count);
    // Entries for slots without a name or a signature stay default-constructed.
    table_.assign(count, NativeRoutine{});
    // Built once per process: an array holding the kMaxSlots instances of callSlot.
    static const auto callers = [] {
        std::array<NativeFn, kMaxSlots> a{};
        [&]<int... N>(std::integer_sequence<int, N...>) {
            ((a[N] = &ForeignInterface::callSlot<N>), ...);
        }
        (std::make_integer_sequence<int, kMaxSlots>());
        return a;
    }();
    for (const ClassInfo* p : chain)
        for (const MethodInfo& m : p->methods) {
            // Slots without a name or a signature, negative slots and slots at or past the cap are
            // skipped. A descendant comes later in the chain, so its method replaces a parent's in
            // the same slot.
            if (m.slot < 0 || size_t(m.slot) >= count || m.name.empty() || !m.sig) continue;
            Slot& s = slots_[size_t(m.slot)];
            s.name = m.name;
            // Prepared with self, so the library object goes as the first C argument.
            s.shape.prepare(*m.sig, true);
            table_[size_t(m.slot)].fn = callers[size_t(m.slot)];
        }
}

void ForeignInterface::call(int slot, Object& o, NativeCall& n) const {
    const Slot& s = slots_[size_t(slot)];
    if (!s.shape.passable()) {
        n.raise("Exception", "Cannot pass " + s.shape.problem() + " of " + cls_->name + "." +
                                 s.name + " to a library");
        return;
    }
    // The script's arguments are read from position 1 of n.args onward; the library object takes
    // the self position instead.
    s.shape.call(entry(o.object, slot), o.object, n, 1, *o.state, o.lib);
}

void ForeignInterface::release(void* self) {
    auto* o = static_cast<Object*>(self);
    // Gives back the one reference the value held, and only then frees the Object, which may drop
    // the last reference to the library.
    reinterpret_cast<ReleaseFn>(entry(o->object, 2))(o->object);
    delete o; // the library may close now
}

void* ForeignInterface::query(void* self, std::string_view guid) {
    auto* o = static_cast<Object*>(self);
    // Only interfaces whose slots this layer knows: this one and its parents.
    const ClassInfo* target = nullptr;
    // Searches only from this interface up through its parents; any other GUID gives nullptr
    // without asking the library.
    for (const ClassInfo* p = o->type->cls_; p && !target; p = p->parent)
        if (sameGuid(p->guid, guid)) target = p;
    std::array<uint8_t, 16> iid;
    if (!target || !guidBytes(guid, iid)) return nullptr;
    void* out = nullptr;
    // QueryInterface sits in slot 0. A nonzero result or a null pointer means the interface is not
    // supported, and the new reference it returns is taken over by wrap.
    const int32_t hr =
        reinterpret_cast<QueryInterfaceFn>(entry(o->object, 0))(o->object, iid.data(), &out);
    if (hr != 0 || !out) return nullptr;
    return wrap(o->state->interfaceOf(target), out, o->state, o->lib);
}

void* ForeignInterface::wrap(std::shared_ptr<const ForeignInterface> type, void* object,
                             std::shared_ptr<DllState> state, std::shared_ptr<DllLibrary> lib) {
    NativeInterface ni;
    ni.table = type->table_.data();
    ni.tableSize = int(type->table_.size());
    // If newInterfaceValue fails, release gives the object back to the library, so the object
    // passed in is consumed either way.
    auto* o = new Object{object, std::move(type), std::move(state), std::move(lib)};
    ni.self = o;
    ni.destroy = &ForeignInterface::release;
    ni.query = &ForeignInterface::query;
    void* value = newInterfaceValue(ni);
    if (!value) release(o);
    return value;
}

void* ForeignInterface::objectOf(const void* interfaceValue) {
    const auto* ni = static_cast<const NativeInterface*>(interfaceValue);
    // Values made here are recognised by their destroy function.
    if (!ni || ni->destroy != &ForeignInterface::release) return nullptr;
    return static_cast<const Object*>(ni->self)->object;
}

} // namespace pascal
