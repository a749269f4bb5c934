#pragma once
// How the visual layer's event parameters cross to script procedures: the
// objects of its classes (canvases, menu items, actions) as handles,
// rectangles and small sets by address (as the engine passes aggregates),
// enumerations and bytes as plain bits. Adds to the cells of scriptmethod.h.

#include "scriptapi/platform/scriptmethod.h"

#include "platform/rtl/basicaction.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/graphic.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/types.h"

#include <cstring>

namespace scriptapi::eventdetail {

// An object of a class of the visual layer, as its handle.
template <class T> struct ObjectCell {
    static constexpr pascal::RegKind kind = pascal::RegKind::Scalar;
    static constexpr char valueCode = 'i', varCode = '4';
    std::uint32_t v = 0;
    void set(T* o) { v = o ? o->handle() : 0; }
    T* get() const { return dynamic_cast<T*>(rtl::TObject::fromHandle(v)); }
    pascal::Slot slot() const { return pascal::Slot{.u = v}; }
    static T* read(pascal::Slot s) {
        return dynamic_cast<T*>(rtl::TObject::fromHandle(static_cast<std::uint32_t>(s.u)));
    }
    static T* readVar(void* p) {
        return dynamic_cast<T*>(rtl::TObject::fromHandle(*static_cast<std::uint32_t*>(p)));
    }
    static void writeVar(void* p, T* o) { *static_cast<std::uint32_t*>(p) = o ? o->handle() : 0; }
    static void ret(pascal::NativeCall& c, T* o) { c.returnObj(o ? o->handle() : 0); }
    static T* take(pascal::Slot s) { return read(s); }
};
template <> struct Cell<vcl::TCanvas*> : ObjectCell<vcl::TCanvas> {};
template <> struct Cell<vcl::TMenuItem*> : ObjectCell<vcl::TMenuItem> {};
template <> struct Cell<rtl::TBasicAction*> : ObjectCell<rtl::TBasicAction> {};

// An enumeration or byte as plain bits.
template <class E> struct OrdinalCell {
    static constexpr pascal::RegKind kind = pascal::RegKind::Scalar;
    static constexpr char valueCode = 'i', varCode = '1';
    std::uint8_t v = 0;
    void set(E e) { v = static_cast<std::uint8_t>(e); }
    E get() const { return static_cast<E>(v); }
    pascal::Slot slot() const { return pascal::Slot{.i = v}; }
    static E read(pascal::Slot s) { return static_cast<E>(s.i); }
    static E readVar(void* p) { return static_cast<E>(*static_cast<std::uint8_t*>(p)); }
    static void writeVar(void* p, E e) {
        *static_cast<std::uint8_t*>(p) = static_cast<std::uint8_t>(e);
    }
    static void ret(pascal::NativeCall& c, E e) { c.returnInt(static_cast<std::int64_t>(e)); }
    static E take(pascal::Slot s) { return read(s); }
};
template <> struct Cell<std::uint8_t> : OrdinalCell<std::uint8_t> {};
template <> struct Cell<vcl::TProgressStage> : OrdinalCell<vcl::TProgressStage> {};

// A record or set held in the cell and passed by its address.
template <class T> struct AggregateCell {
    static constexpr pascal::RegKind kind = pascal::RegKind::Agg;
    static constexpr char valueCode = '?', varCode = '?';
    T v{};
    void set(const T& x) { v = x; }
    T get() const { return v; }
    pascal::Slot slot() const { return pascal::Slot{.p = const_cast<T*>(&v)}; }
    static T read(pascal::Slot s) { return readVar(s.p); }
    static T readVar(void* p) {
        T x{};
        if (p) std::memcpy(&x, p, sizeof x);
        return x;
    }
    static void writeVar(void* p, const T& x) {
        if (p) std::memcpy(p, &x, sizeof x);
    }
};
template <> struct Cell<vcl::TRect> : AggregateCell<vcl::TRect> {};
template <> struct Cell<vcl::TOwnerDrawState> : AggregateCell<vcl::TOwnerDrawState> {};

} // namespace scriptapi::eventdetail
