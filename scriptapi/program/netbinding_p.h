#pragma once
// What the network plug-ins (TPSImport_BlckSock, TPSImport_FTPSend,
// TPSImport_HTTPSend) share: argument helpers over 8-bit texts that cross
// as bytes, the property-helper macros of their fields, getters and
// setters, and the bridge between the sockets' hooks and script events.

#include "platform/net/blocksocket.h"
#include "scriptapi/platform/bindingtables.h"
#include "scriptapi/platform/nativeargs.h"
#include "scriptapi/platform/scriptmethod.h"

#include "platform/pascal/value.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <type_traits>
#include <utility>

namespace scriptapi::netbinding {

using pascal::NativeCall;

// Texts are the script's bytes: NUL and bytes from 0x80 arrive unchanged.
inline std::string str(const NativeCall& c, int k) {
    return std::string(c.strArg(k));
}
inline int i32(const NativeCall& c, int k) {
    return static_cast<int>(c.intArg(k));
}
// A text result of n bytes built straight into the script's string block by
// fill(char*): a large result (Base64 of a big file) is written once, not
// built and then copied.
template <class Fill> void returnBuilt(NativeCall& c, size_t n, Fill fill) {
    if (n == 0) {
        c.returnStr({});
        return;
    }
    void* block = pascal::astrNewUninit(n);
    if (!block || block == pascal::kOutOfMemory) throw std::bad_alloc();
    fill(static_cast<char*>(block));
    pascal::rcRelease(c.result->p);
    c.result->p = block;
}

// An object the client keeps (a socket, a list, a stream, a record): the
// script may use it while the client lives, never free it.
inline void returnOwned(NativeCall& c, rtl::TObject* o) {
    if (o) o->setProgramOwned(true);
    returnObject(c, o);
}

// A script event kept in a socket's hook: the hook calls it, and reading the
// hook back finds it (a hook the program set itself reads as nil).
// Enumerations (the hook's reason) reach the script as their ordinal.
template <class T> decltype(auto) scriptValue(T&& v) {
    if constexpr (std::is_enum_v<std::remove_cvref_t<T>>)
        return static_cast<int>(v);
    else
        return std::forward<T>(v);
}
template <class Event> struct HookHolder {
    Event event;
    template <class... B> void operator()(B&&... b) const {
        event(scriptValue(std::forward<B>(b))...);
    }
};

template <class Event, class Hook> void storeHook(Hook& hook, const NativeCall& c, int k) {
    Event e = eventArg<Event>(c, k);
    if (e)
        hook = HookHolder<Event>{std::move(e)};
    else
        hook = nullptr;
}
template <class Event, class Hook> void returnHook(NativeCall& c, const Hook& hook) {
    if (const auto* h = hook.template target<HookHolder<Event>>())
        returnEvent(c, h->event);
    else
        c.returnInt(0);
}

} // namespace scriptapi::netbinding

// Property helpers <Class>_<Name>_Read/_Write over a public field of Type.
#define KS_NET_FIELD_INT(Class, Type, Name)                                                        \
    void Class##_##Name##_Read(NativeCall& c) {                                                    \
        c.returnInt(static_cast<std::int64_t>(self<Type>(c).Name));                                \
    }                                                                                              \
    void Class##_##Name##_Write(NativeCall& c) {                                                   \
        auto& o = self<Type>(c);                                                                   \
        o.Name = static_cast<decltype(o.Name)>(c.intArg(1));                                       \
    }
#define KS_NET_FIELD_BOOL(Class, Type, Name)                                                       \
    void Class##_##Name##_Read(NativeCall& c) {                                                    \
        c.returnBool(self<Type>(c).Name);                                                          \
    }                                                                                              \
    void Class##_##Name##_Write(NativeCall& c) {                                                   \
        self<Type>(c).Name = c.boolArg(1);                                                         \
    }
#define KS_NET_FIELD_STR(Class, Type, Name)                                                        \
    void Class##_##Name##_Read(NativeCall& c) {                                                    \
        returnAnsi(c, self<Type>(c).Name);                                                         \
    }                                                                                              \
    void Class##_##Name##_Write(NativeCall& c) {                                                   \
        self<Type>(c).Name = netbinding::str(c, 1);                                                \
    }
// Read-only helpers over a getter.
#define KS_NET_GET_INT(Class, Type, Name)                                                          \
    void Class##_##Name##_Read(NativeCall& c) {                                                    \
        c.returnInt(static_cast<std::int64_t>(self<Type>(c).Name()));                              \
    }
#define KS_NET_GET_BOOL(Class, Type, Name)                                                         \
    void Class##_##Name##_Read(NativeCall& c) {                                                    \
        c.returnBool(self<Type>(c).Name());                                                        \
    }
#define KS_NET_GET_STR(Class, Type, Name)                                                          \
    void Class##_##Name##_Read(NativeCall& c) {                                                    \
        returnAnsi(c, self<Type>(c).Name());                                                       \
    }
#define KS_NET_GET_OWNED(Class, Type, Name)                                                        \
    void Class##_##Name##_Read(NativeCall& c) {                                                    \
        netbinding::returnOwned(c, self<Type>(c).Name());                                          \
    }

#define KS_NET_RW(Class, Name, TypeText)                                                           \
    property(#Name, TypeText, 0, Class##_##Name##_Read, Class##_##Name##_Write)
#define KS_NET_RO(Class, Name, TypeText)                                                           \
    property(#Name, TypeText, 1, Class##_##Name##_Read, nullptr)
