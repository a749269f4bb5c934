/*
 * Converts between the engine's native-call arguments and results and the program's types: UTF-16
 * and 8-bit strings, object handles, 32-bit sets, currency and format argument arrays. Object
 * handles are checked against the global handle table. A newly made object handed back is freed if
 * giving it a handle throws.
 */
#include "scriptapi/platform/nativeargs.h"

#include "platform/pascal/value.h"
#include "platform/rtl/codepage.h"

#include <cmath>

namespace scriptapi {

QString wideArg(const pascal::NativeCall& c, int k) {
    const std::u16string_view s = c.wstrArg(k);
    // The view is copied into the QString, so the result outlives the call's argument.
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

std::string ansiArg(const pascal::NativeCall& c, int k) {
    return std::string(c.strArg(k));
}

// The bytes are converted through rtl::fromAnsi, whereas ansiArg keeps them unchanged.
QString ansiArgWide(const pascal::NativeCall& c, int k) {
    return rtl::fromAnsi(c.strArg(k));
}

void returnWide(pascal::NativeCall& c, const QString& s) {
    // QString's size counts UTF-16 code units, which is the length the u16string_view expects.
    c.returnWStr(std::u16string_view(reinterpret_cast<const char16_t*>(s.utf16()),
                                     static_cast<size_t>(s.size())));
}

void returnAnsi(pascal::NativeCall& c, std::string_view s) {
    c.returnStr(s);
}

void returnWideAsAnsi(pascal::NativeCall& c, const QString& s) {
    c.returnStr(rtl::toAnsi(s));
}

void storeWide(void* var, const QString& s) {
    pascal::NativeCall::storeWStr(var,
                                  std::u16string_view(reinterpret_cast<const char16_t*>(s.utf16()),
                                                      static_cast<size_t>(s.size())));
}

void storeAnsi(void* var, std::string_view s) {
    pascal::NativeCall::storeStr(var, s);
}

rtl::TObject* objectOf(std::uint32_t handle) {
    // Handle 0 is nil and returns nullptr without consulting the table. Only Ok yields an object;
    // Stale raises "freed" and every other status raises "invalid object reference".
    if (handle == 0) return nullptr;
    void* target = nullptr;
    switch (rtl::HandleTable::global().check(handle, rtl::HandleKind::Object, &target)) {
    case rtl::HandleStatus::Ok:
        return static_cast<rtl::TObject*>(target);
    case rtl::HandleStatus::Stale:
        throw rtl::EAccessViolation(QStringLiteral("Access violation: the object has been freed"));
    default:
        throw rtl::EAccessViolation(QStringLiteral("Access violation: invalid object reference"));
    }
}

void raiseNilObject() {
    throw rtl::EAccessViolation(QStringLiteral("Access violation: nil object reference"));
}

void raiseWrongClass() {
    throw rtl::EInvalidCast(QStringLiteral("Invalid class typecast"));
}

void returnObject(pascal::NativeCall& c, rtl::TObject* o) {
    c.returnObj(o ? o->requireHandle() : 0);
}

void returnNewObject(pascal::NativeCall& c, rtl::TObject* o) {
    // Nobody else holds the object: without a handle it would be lost.
    struct FreeUnlessHanded {
        rtl::TObject* o;
        ~FreeUnlessHanded() {
            if (o) o->Free();
        }
    } guard{o};
    returnObject(c, o);
    // The guard is cleared only after returnObject succeeds. If requireHandle or returnObj throws,
    // the guard frees the object during unwinding.
    guard.o = nullptr;
}

std::uint32_t setArg(const pascal::NativeCall& c, int k) {
    std::uint32_t bits;
    // The set arrives through a pointer, and exactly 4 bytes are copied, so it is handled as a
    // 32-bit mask.
    std::memcpy(&bits, c.args[k].p, sizeof bits);
    return bits;
}

void returnSet(pascal::NativeCall& c, std::uint32_t bits) {
    std::memcpy(c.result->p, &bits, sizeof bits);
}

rtl::Currency currencyArg(const pascal::NativeCall& c, int k) {
    // For example, 1.5 arrives as 15000.
    return rtl::Currency{c.intArg(k)}; // the engine passes the count of 1/10000
}

void returnCurrency(pascal::NativeCall& c, rtl::Currency v) {
    c.returnInt(v.value);
}

std::vector<rtl::FormatArg> formatArgs(const pascal::NativeCall& c, int k) {
    std::vector<rtl::FormatArg> args;
    void* arr = c.args[k].p;
    // The length comes from rcLength on the array's data pointer, whose elements are Variants laid
    // out one after another.
    const int32_t n = pascal::rcLength(arr);
    args.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        const pascal::Variant& v = static_cast<const pascal::Variant*>(arr)[i];
        switch (v.vt) {
        case pascal::varSmallint:
        case pascal::varInteger:
        case pascal::varShortInt:
        case pascal::varByte:
        case pascal::varWord:
            // Small integer variants become int, while LongWord and Int64 go through long long.
            args.emplace_back(static_cast<int>(v.i));
            break;
        case pascal::varLongWord:
        case pascal::varInt64:
            args.emplace_back(static_cast<long long>(v.i));
            break;
        case pascal::varSingle:
        case pascal::varDouble:
        case pascal::varDate:
            // Single, Double and Date all pass the double field, so a date goes through as its
            // number.
            args.emplace_back(v.d);
            break;
        case pascal::varCurrency:
            args.emplace_back(rtl::Currency{v.i}); // a Currency variant holds its count
            break;
        case pascal::varBoolean:
            args.emplace_back(v.i != 0);
            break;
        case pascal::varString: {
            const std::string_view s = pascal::astrView(v.p);
            // A one-character string becomes a character argument, so 'x' formats as a Char; empty
            // and longer strings stay strings.
            if (s.size() == 1)
                args.emplace_back(s[0]); // a Char argument
            else
                args.push_back(rtl::FormatArg::ansi(s));
            break;
        }
        case pascal::varOleStr: {
            const std::u16string_view s = pascal::wstrView(v.p);
            if (s.size() == 1)
                args.emplace_back(s[0]);
            else
                args.emplace_back(QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size())));
            break;
        }
        // Null becomes the varNull marker, and every unlisted variant type becomes varEmpty.
        case pascal::varNull:
            args.push_back(rtl::FormatArg::varNull());
            break;
        default:
            args.push_back(rtl::FormatArg::varEmpty());
            break;
        }
    }
    return args;
}

} // namespace scriptapi
