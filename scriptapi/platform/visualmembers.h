#pragma once
// Generic entry points of the visual plug-ins: a property helper or a method
// wrapper made from the member function it calls. `call<&TControl::Left>`
// is the read helper of Left (argument 0 is the object, the result its
// value), `call<&TControl::SetLeft>` the write helper (argument 1 the new
// value), `call<&TWinControl::ScrollBy>` the wrapper of a method with two
// Integer parameters. Values cross as the hand-written helpers pass them
// (integers, Booleans, enumerations and sets plain, records copied, objects
// as checked handles, events as procedural values); text crosses as UTF-16
// unless the mode is Ansi, which
// converts it to and from the script's 8-bit code page. A member bound as
// virtual (or abstract) in C++ reaches the object's own override.

#include "scriptapi/platform/nativeargs.h"
#include "scriptapi/platform/scriptmethod.h"
#include "scriptapi/platform/visualargs.h"

#include "platform/rtl/object.h"
#include "platform/rtl/persistent.h"
#include "platform/vcl/types.h"

#include <QString>
#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

namespace scriptapi::visual {

// Text modes of a member: UTF-16 (WideString) or 8-bit (string).
struct Wide {};
struct Ansi {};

template <class T, class Enable = void> struct Val;

template <class T>
struct Val<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static T arg(const pascal::NativeCall& c, int k) { return static_cast<T>(c.intArg(k)); }
    static void ret(pascal::NativeCall& c, T v) { c.returnInt(static_cast<std::int64_t>(v)); }
};
template <> struct Val<bool> {
    static bool arg(const pascal::NativeCall& c, int k) { return c.boolArg(k); }
    static void ret(pascal::NativeCall& c, bool v) { c.returnBool(v); }
};
template <class T> struct Val<T, std::enable_if_t<std::is_enum_v<T>>> {
    static T arg(const pascal::NativeCall& c, int k) { return static_cast<T>(c.intArg(k)); }
    static void ret(pascal::NativeCall& c, T v) { c.returnInt(static_cast<std::int64_t>(v)); }
};
template <> struct Val<double> {
    static double arg(const pascal::NativeCall& c, int k) { return c.floatArg(k); }
    static void ret(pascal::NativeCall& c, double v) { c.returnFloat(v); }
};
template <class E> struct Val<rtl::TSet<E>> {
    static rtl::TSet<E> arg(const pascal::NativeCall& c, int k) {
        return rtl::TSet<E>::fromBits(setArg(c, k));
    }
    static void ret(pascal::NativeCall& c, rtl::TSet<E> v) { returnSet(c, v.bits()); }
};
template <class T> struct RecordVal {
    static T arg(const pascal::NativeCall& c, int k) { return recordArg<T>(c, k); }
    static void ret(pascal::NativeCall& c, const T& v) { returnRecord(c, v); }
};
template <> struct Val<vcl::TPoint> : RecordVal<vcl::TPoint> {};
template <> struct Val<vcl::TRect> : RecordVal<vcl::TRect> {};
template <> struct Val<vcl::TSize> : RecordVal<vcl::TSize> {};
template <> struct Val<QString> {
    static QString arg(const pascal::NativeCall& c, int k) { return wideArg(c, k); }
    static void ret(pascal::NativeCall& c, const QString& v) { returnWide(c, v); }
};
struct AnsiText {
    static QString arg(const pascal::NativeCall& c, int k) { return ansiArgWide(c, k); }
    static void ret(pascal::NativeCall& c, const QString& v) { returnWideAsAnsi(c, v); }
};
template <class T>
struct Val<T*, std::enable_if_t<std::is_base_of_v<rtl::TObject, std::remove_const_t<T>>>> {
    using U = std::remove_const_t<T>;
    static U* arg(const pascal::NativeCall& c, int k) { return objectArg<U>(c, k); }
    static void ret(pascal::NativeCall& c, const T* v) {
        returnObject(c, const_cast<rtl::TObject*>(static_cast<const rtl::TObject*>(v)));
    }
};
template <class R, class... A> struct Val<rtl::TEvent<R(A...)>> {
    using E = rtl::TEvent<R(A...)>;
    static E arg(const pascal::NativeCall& c, int k) { return eventArg<E>(c, k); }
    static void ret(pascal::NativeCall& c, const E& v) { returnEvent(c, v); }
};

template <class T, class Mode>
using ValOf = std::conditional_t<std::is_same_v<Mode, Ansi> &&
                                     std::is_same_v<std::remove_cvref_t<T>, QString>,
                                 AnsiText, Val<std::remove_cvref_t<T>>>;

// The parts of a member function's type.
template <class M> struct Fn;
#define KS_VISUAL_FN(QUALS)                                                                        \
    template <class R, class C, class... A> struct Fn<R (C::*)(A...) QUALS> {                      \
        using Ret = R;                                                                             \
        using Class = C;                                                                           \
        using Args = std::tuple<A...>;                                                             \
        static constexpr std::size_t arity = sizeof...(A);                                         \
    };
KS_VISUAL_FN()
KS_VISUAL_FN(const)
KS_VISUAL_FN(noexcept)
KS_VISUAL_FN(const noexcept)
#undef KS_VISUAL_FN

template <auto M, class Mode, std::size_t... I>
void callWith(pascal::NativeCall& c, std::index_sequence<I...>) {
    using F = Fn<decltype(M)>;
    using Args = typename F::Args;
    auto& object = self<typename F::Class>(c);
    if constexpr (std::is_void_v<typename F::Ret>) {
        (object.*M)(ValOf<std::tuple_element_t<I, Args>, Mode>::arg(c, int(I) + 1)...);
    } else {
        decltype(auto) r =
            (object.*M)(ValOf<std::tuple_element_t<I, Args>, Mode>::arg(c, int(I) + 1)...);
        ValOf<typename F::Ret, Mode>::ret(c, r);
    }
}

// The entry point that calls M on argument 0 with the other arguments.
template <auto M, class Mode = Wide> void call(pascal::NativeCall& c) {
    callWith<M, Mode>(c, std::make_index_sequence<Fn<decltype(M)>::arity>{});
}

// The parts of a routine's type.
template <class F> struct FreeFn;
template <class R, class... A> struct FreeFn<R (*)(A...)> {
    using Ret = R;
    using Args = std::tuple<A...>;
    static constexpr std::size_t arity = sizeof...(A);
};
template <class R, class... A> struct FreeFn<R (*)(A...) noexcept> : FreeFn<R (*)(A...)> {};

template <auto F, class Mode, std::size_t... I>
void routineWith(pascal::NativeCall& c, std::index_sequence<I...>) {
    using T = FreeFn<decltype(F)>;
    using Args = typename T::Args;
    if constexpr (std::is_void_v<typename T::Ret>) {
        F(ValOf<std::tuple_element_t<I, Args>, Mode>::arg(c, int(I))...);
    } else {
        decltype(auto) r = F(ValOf<std::tuple_element_t<I, Args>, Mode>::arg(c, int(I))...);
        ValOf<typename T::Ret, Mode>::ret(c, r);
    }
}

// The entry point of a routine that calls F with the arguments.
template <auto F, class Mode = Wide> void routine(pascal::NativeCall& c) {
    routineWith<F, Mode>(c, std::make_index_sequence<FreeFn<decltype(F)>::arity>{});
}

// The read helper of a sub-object the program keeps (a control's font,
// constraints, scroll bars): a script may use it but not free it.
template <auto G> void owned(pascal::NativeCall& c) {
    using F = Fn<decltype(G)>;
    rtl::TObject* o = (self<typename F::Class>(c).*G)();
    returnOwned(c, o);
}

// The write helper of such a sub-object: the new value is assigned to the
// one the program keeps (the platform's setters copy).
template <auto G> void assignTo(pascal::NativeCall& c) {
    using F = Fn<decltype(G)>;
    auto* target = (self<typename F::Class>(c).*G)();
    auto* source = objectArg<rtl::TPersistent>(c, 1);
    if (target && source) target->Assign(source);
}

// Entry points of members that do nothing on this system.
inline void doNothing(pascal::NativeCall&) {}

} // namespace scriptapi::visual

// Table rows: a read-write, read-only property and a method over member
// functions.
#define KS_RW(Name, Type, Get, Set)                                                                \
    ::scriptapi::property(Name, Type, 0, &::scriptapi::visual::call<Get>,                          \
                          &::scriptapi::visual::call<Set>)
#define KS_RWA(Name, Type, Get, Set)                                                               \
    ::scriptapi::property(Name, Type, 0,                                                           \
                          &::scriptapi::visual::call<Get, ::scriptapi::visual::Ansi>,              \
                          &::scriptapi::visual::call<Set, ::scriptapi::visual::Ansi>)
#define KS_RO(Name, Type, Get)                                                                     \
    ::scriptapi::property(Name, Type, 1, &::scriptapi::visual::call<Get>, nullptr)
#define KS_ROA(Name, Type, Get)                                                                    \
    ::scriptapi::property(Name, Type, 1,                                                           \
                          &::scriptapi::visual::call<Get, ::scriptapi::visual::Ansi>, nullptr)
#define KS_SUB(Name, Type, Get)                                                                    \
    ::scriptapi::property(Name, Type, 0, &::scriptapi::visual::owned<Get>,                         \
                          &::scriptapi::visual::assignTo<Get>)
#define KS_SUBRO(Name, Type, Get)                                                                  \
    ::scriptapi::property(Name, Type, 1, &::scriptapi::visual::owned<Get>, nullptr)
#define KS_M(Text, Fn) ::scriptapi::method(Text, &::scriptapi::visual::call<Fn>)
#define KS_MA(Text, Fn)                                                                            \
    ::scriptapi::method(Text, &::scriptapi::visual::call<Fn, ::scriptapi::visual::Ansi>)
