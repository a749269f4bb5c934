#pragma once
// Argument and result helpers for the native side of the bindings: strings
// at their width (8-bit script text is cp1251, WideString is UTF-16), object
// references checked against the handle table (nil, a freed object, a forged
// number and an object of the wrong class each raise a script exception
// instead of reaching memory), values behind var and out parameters, records
// and sets in script memory, and `array of const` for Format.

#include "platform/pascal/native.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/object.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace scriptapi {

// --- strings -------------------------------------------------------------------

QString wideArg(const pascal::NativeCall& c, int k);
// A WideString argument in place, without a copy: valid during the call only
// (never store it). An 8-bit argument arrives as its kept UTF-16 form, so
// reading it costs no conversion of the whole string.
inline QStringView wideView(const pascal::NativeCall& c, int k) {
    const std::u16string_view s = c.wstrArg(k);
    return QStringView(s.data(), static_cast<qsizetype>(s.size()));
}
std::string ansiArg(const pascal::NativeCall& c, int k);
// An 8-bit argument converted to UTF-16.
QString ansiArgWide(const pascal::NativeCall& c, int k);
void returnWide(pascal::NativeCall& c, const QString& s);
void returnAnsi(pascal::NativeCall& c, std::string_view s);
// UTF-16 text returned as 8-bit script text ('?' for what cp1251 lacks).
void returnWideAsAnsi(pascal::NativeCall& c, const QString& s);
void storeWide(void* var, const QString& s);
void storeAnsi(void* var, std::string_view s);
// A Char or WideChar argument.
inline char charArg(const pascal::NativeCall& c, int k) {
    return static_cast<char>(c.intArg(k));
}
inline char16_t wideCharArg(const pascal::NativeCall& c, int k) {
    return static_cast<char16_t>(c.intArg(k));
}

// --- objects -------------------------------------------------------------------

// The object of a handle; nullptr for nil. Raises EAccessViolation for a
// freed object or a number that is no object handle.
rtl::TObject* objectOf(std::uint32_t handle);
[[noreturn]] void raiseNilObject();
[[noreturn]] void raiseWrongClass();

// An object argument that may be nil; raises EInvalidCast when it is not a T.
template <class T> T* objectArg(const pascal::NativeCall& c, int k) {
    rtl::TObject* o = objectOf(c.objArg(k));
    if (!o) return nullptr;
    T* t = dynamic_cast<T*>(o);
    if (!t) raiseWrongClass();
    return t;
}
// The object a method or property helper works on (argument 0); never nil.
template <class T> T& self(const pascal::NativeCall& c) {
    T* t = objectArg<T>(c, 0);
    if (!t) raiseNilObject();
    return *t;
}
// The object's handle as the result (nil for nullptr); a full handle table
// raises EOutOfResources rather than answering nil.
void returnObject(pascal::NativeCall& c, rtl::TObject* o);
// The same for an object just made for the script, which is freed when it
// cannot be handed over.
void returnNewObject(pascal::NativeCall& c, rtl::TObject* o);

// --- values in script memory -------------------------------------------------------

// Stores through a var or out parameter; T is the type's width in memory
// (Integer std::int32_t, Word std::uint16_t, Boolean std::uint8_t, Double double ...).
template <class T> void storeVar(const pascal::NativeCall& c, int k, T v) {
    std::memcpy(c.varArg(k), &v, sizeof v);
}
template <class T> T loadVar(const pascal::NativeCall& c, int k) {
    T v;
    std::memcpy(&v, c.varArg(k), sizeof v);
    return v;
}
// Records laid out as the C++ struct (fields of 32-bit and smaller integers).
template <class T> T recordArg(const pascal::NativeCall& c, int k) {
    T v;
    std::memcpy(&v, c.args[k].p, sizeof v);
    return v;
}
template <class T> void returnRecord(pascal::NativeCall& c, const T& v) {
    std::memcpy(c.result->p, &v, sizeof v);
}
// Sets of enumerations with up to 32 values: bit n is the ordinal n.
std::uint32_t setArg(const pascal::NativeCall& c, int k);
void returnSet(pascal::NativeCall& c, std::uint32_t bits);
// Currency is a count of 1/10000 units, in memory and in argument slots.
inline void storeCurrencyVar(const pascal::NativeCall& c, int k, rtl::Currency v) {
    storeVar<std::int64_t>(c, k, v.value);
}
rtl::Currency currencyArg(const pascal::NativeCall& c, int k);
void returnCurrency(pascal::NativeCall& c, rtl::Currency v);

// The elements of an `array of const` argument as Format arguments.
std::vector<rtl::FormatArg> formatArgs(const pascal::NativeCall& c, int k);

} // namespace scriptapi
