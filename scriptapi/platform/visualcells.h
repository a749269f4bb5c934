#pragma once
// How the visual layer's event parameters cross to script procedures: the
// objects of its classes (canvases, menu items, actions) as handles,
// rectangles and small sets by address (as the engine passes aggregates),
// enumerations and bytes as plain bits. Adds to the cells of scriptmethod.h.

#include "scriptapi/platform/scriptmethod.h"

#include "platform/rtl/basicaction.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/widestringlist.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/customaction.h"
#include "platform/vcl/customform.h"
#include "platform/vcl/dragobject.h"
#include "platform/vcl/events.h"
#include "platform/vcl/graphic.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/scrollbar.h"
#include "platform/vcl/types.h"
#include "platform/vcl/wincontrol.h"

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
template <> struct Cell<vcl::TDragObject*> : ObjectCell<vcl::TDragObject> {};
template <> struct Cell<vcl::TWinControl*> : ObjectCell<vcl::TWinControl> {};
template <> struct Cell<rtl::TWideStringList*> : ObjectCell<rtl::TWideStringList> {};

// Word and LongWord values (key codes, window handles).
template <class T, char VarCode> struct UnsignedCell {
    static constexpr pascal::RegKind kind = pascal::RegKind::Scalar;
    static constexpr char valueCode = 'i', varCode = VarCode;
    T v = 0;
    void set(T x) { v = x; }
    T get() const { return v; }
    pascal::Slot slot() const { return pascal::Slot{.u = v}; }
    static T read(pascal::Slot s) { return static_cast<T>(s.u); }
    static T readVar(void* p) {
        T x;
        std::memcpy(&x, p, sizeof x);
        return x;
    }
    static void writeVar(void* p, T x) { std::memcpy(p, &x, sizeof x); }
    static void ret(pascal::NativeCall& c, T x) { c.returnInt(x); }
    static T take(pascal::Slot s) { return read(s); }
};
template <> struct Cell<std::uint16_t> : UnsignedCell<std::uint16_t, '2'> {};
template <> struct Cell<std::uint32_t> : UnsignedCell<std::uint32_t, '4'> {};

// A key character as scripts see it: the 8-bit Char of the script's code
// page. A character cp1251 lacks arrives as "?"; when the handler leaves
// the character as it came, the control gets the original one, otherwise
// the handler's (#0 eats the key).
template <> struct Cell<QChar> {
    static constexpr pascal::RegKind kind = pascal::RegKind::Scalar;
    static constexpr char valueCode = 'i', varCode = '1';
    std::uint8_t v = 0;
    std::uint8_t sent = 0;
    QChar original;
    static std::uint8_t byteOf(QChar ch) {
        return static_cast<std::uint8_t>(rtl::wideToAnsiChar(ch.unicode()));
    }
    static QChar charOf(std::uint8_t b) { return QChar(rtl::ansiToWideChar(b)); }
    void set(QChar ch) {
        original = ch;
        v = sent = byteOf(ch);
    }
    QChar get() const { return v == sent ? original : charOf(v); }
    pascal::Slot slot() const { return pascal::Slot{.i = v}; }
    static QChar read(pascal::Slot s) { return charOf(static_cast<std::uint8_t>(s.i)); }
    static QChar readVar(void* p) { return charOf(*static_cast<std::uint8_t*>(p)); }
    static void writeVar(void* p, QChar ch) { *static_cast<std::uint8_t*>(p) = byteOf(ch); }
    static void ret(pascal::NativeCall& c, QChar ch) { c.returnInt(byteOf(ch)); }
    static QChar take(pascal::Slot s) { return read(s); }
};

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
template <> struct Cell<vcl::TMouseButton> : OrdinalCell<vcl::TMouseButton> {};
template <> struct Cell<vcl::TDragState> : OrdinalCell<vcl::TDragState> {};
template <> struct Cell<vcl::TMouseActivate> : OrdinalCell<vcl::TMouseActivate> {};
template <> struct Cell<vcl::TCloseAction> : OrdinalCell<vcl::TCloseAction> {};
template <> struct Cell<vcl::TScrollCode> : OrdinalCell<vcl::TScrollCode> {};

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

// A set as scripts hold it: 32 bytes, bit n for ordinal n (the runtime
// library's sets are its first four bytes). A handler reads and, for a var
// parameter, writes the whole 32 bytes, so the cell holds all of them.
struct ScriptSet {
    alignas(8) std::uint8_t bytes[32] = {};
    void put(std::uint32_t bits) {
        std::memset(bytes, 0, sizeof bytes);
        std::memcpy(bytes, &bits, sizeof bits);
    }
    std::uint32_t bits() const {
        std::uint32_t b;
        std::memcpy(&b, bytes, sizeof b);
        return b;
    }
};
static_assert(sizeof(ScriptSet) == 32);

template <class S> struct SetCell {
    static constexpr pascal::RegKind kind = pascal::RegKind::Agg;
    static constexpr char valueCode = '?', varCode = '?';
    ScriptSet v;
    void set(S s) { v.put(s.bits()); }
    S get() const { return S::fromBits(v.bits()); }
    pascal::Slot slot() const { return pascal::Slot{.p = const_cast<ScriptSet*>(&v)}; }
    static S readVar(void* p) {
        if (!p) return {};
        return S::fromBits(static_cast<const ScriptSet*>(p)->bits());
    }
    static S read(pascal::Slot s) { return readVar(s.p); }
    static void writeVar(void* p, S s) {
        if (p) static_cast<ScriptSet*>(p)->put(s.bits());
    }
};
template <> struct Cell<vcl::TOwnerDrawState> : SetCell<vcl::TOwnerDrawState> {};
template <> struct Cell<vcl::TShiftState> : SetCell<vcl::TShiftState> {};
template <> struct Cell<vcl::TPoint> : AggregateCell<vcl::TPoint> {};

} // namespace scriptapi::eventdetail

namespace scriptapi::visual {

// The hint event as scripts declare it: 8-bit text. The action's own event
// takes UTF-16; both keep the same identity, so a handler reads back as
// the procedure that was assigned.
using AnsiHintEvent = rtl::TEvent<void(std::string& hintStr, bool& canShow)>;

inline vcl::THintEvent fromAnsiHint(AnsiHintEvent e) {
    if (!e) return {};
    const void* code = e.code();
    const void* data = e.data();
    return vcl::THintEvent(
        [e = std::move(e)](QString& hint, bool& canShow) {
            std::string s = rtl::toAnsi(hint);
            e(s, canShow);
            hint = rtl::fromAnsi(s);
        },
        code, data);
}
inline AnsiHintEvent toAnsiHint(vcl::THintEvent e) {
    if (!e) return {};
    const void* code = e.code();
    const void* data = e.data();
    return AnsiHintEvent(
        [e = std::move(e)](std::string& hint, bool& canShow) {
            QString s = rtl::fromAnsi(hint);
            e(s, canShow);
            hint = rtl::toAnsi(s);
        },
        code, data);
}

} // namespace scriptapi::visual
