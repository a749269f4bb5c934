#pragma once
// Argument helpers shared by the visual plug-ins: integers and enumerations
// from argument slots, objects that must not be nil, the sub-objects the
// program keeps (a canvas's font, a bitmap's canvas), which a script may use
// but not free, and open or dynamic arrays of points and objects.

#include "scriptapi/platform/nativeargs.h"

#include "platform/vcl/graphic.h"
#include "platform/vcl/types.h"

#include <vector>

namespace scriptapi::visual {

// The progress event of graphics and images as scripts declare it: its
// message is 8-bit text. The control's own event takes UTF-16; both forms
// keep the same identity, so a handler reads back as the procedure that
// was assigned.
using AnsiProgressEvent =
    rtl::TEvent<void(rtl::TObject* sender, vcl::TProgressStage stage, std::uint8_t percentDone,
                     bool redrawNow, const vcl::TRect& r, const std::string& msg)>;
vcl::TProgressEvent fromAnsiProgress(AnsiProgressEvent e);
AnsiProgressEvent toAnsiProgress(vcl::TProgressEvent e);

inline std::int32_t i32(const pascal::NativeCall& c, int k) {
    return static_cast<std::int32_t>(c.intArg(k));
}
template <class E> E en(const pascal::NativeCall& c, int k) {
    return static_cast<E>(c.intArg(k));
}
template <class T> T& required(const pascal::NativeCall& c, int k) {
    T* t = objectArg<T>(c, k);
    if (!t) raiseNilObject();
    return *t;
}
// A sub-object the program owns, answered to a script.
inline void returnOwned(pascal::NativeCall& c, rtl::TObject* o) {
    if (o) o->setProgramOwned(true);
    returnObject(c, o);
}
inline vcl::TRect rectArg(const pascal::NativeCall& c, int k) {
    return recordArg<vcl::TRect>(c, k);
}
// The elements of an array of TPoint.
std::vector<vcl::TPoint> pointsArg(const pascal::NativeCall& c, int k);
// The elements of an array of a class type, checked (nil elements skipped).
template <class T> std::vector<T*> objectsArg(const pascal::NativeCall& c, int k) {
    const void* arr = c.args[k].p;
    const std::int32_t n = pascal::rcLength(arr);
    std::vector<T*> out;
    for (std::int32_t i = 0; i < n; ++i) {
        const std::uint32_t h = static_cast<const std::uint32_t*>(arr)[i];
        rtl::TObject* o = objectOf(h);
        if (!o) continue;
        T* t = dynamic_cast<T*>(o);
        if (!t) raiseWrongClass();
        out.push_back(t);
    }
    return out;
}
inline std::vector<std::int32_t> intsArg(const pascal::NativeCall& c, int k) {
    const void* arr = c.args[k].p;
    const std::int32_t n = pascal::rcLength(arr);
    std::vector<std::int32_t> out(static_cast<size_t>(n));
    if (n > 0) std::memcpy(out.data(), arr, static_cast<size_t>(n) * sizeof(std::int32_t));
    return out;
}

} // namespace scriptapi::visual
