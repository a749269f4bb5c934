#pragma once
// Objects that a library hands to a script through an interface type. The
// object is a C pointer to a table of entry points in the interface's slot
// order (the three of IUnknown first: QueryInterface, AddRef, Release), the
// layout a COM-style object has. The script holds it as an engine interface
// value: each method it calls goes to the entry point of the method's slot
// (through libffi, the object as first argument), the value's last release
// calls Release once (the reference the library gave), and `as` and
// Supports ask QueryInterface for the interface itself or one it inherits.

#include "platform/pascal/dllmarshal.h"
#include "platform/pascal/native.h"

#include <memory>
#include <string>
#include <vector>

namespace pascal {

struct ClassInfo;
struct DllLibrary;
class DllState;

class ForeignInterface {
public:
    // Prepares a call shape for every slot that scripts can call.
    explicit ForeignInterface(const ClassInfo* cls);
    ForeignInterface(const ForeignInterface&) = delete;
    ForeignInterface& operator=(const ForeignInterface&) = delete;

    // A new interface value (one reference) of type for a library's
    // object, which it takes over; nullptr when memory runs out (the object
    // released).
    static void* wrap(std::shared_ptr<const ForeignInterface> type, void* object,
                      std::shared_ptr<DllState> state, std::shared_ptr<DllLibrary> lib);
    // The library object held by an interface value this layer made;
    // nullptr for nil and for interfaces of anything else.
    static void* objectOf(const void* interfaceValue);

    // Slots past this are not served (an interface that long is no C
    // table anyone writes by hand).
    static constexpr int kMaxSlots = 256;

private:
    struct Slot {
        std::string name; // empty: scripts cannot call it
        DllCallShape shape;
    };
    struct Object;
    template <int N> static void callSlot(NativeCall& n);
    void call(int slot, Object& o, NativeCall& n) const;
    static void release(void* self);
    static void* query(void* self, std::string_view guid);

    const ClassInfo* cls_;
    std::vector<Slot> slots_;
    std::vector<NativeRoutine> table_;
};

} // namespace pascal
