// Format and the integer conversions.

#include "platform/rtl/format.h"

#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/floattext_p.h"

#include <cmath>
#include <limits>

namespace rtl {

// --- FormatArg ------------------------------------------------------------------

FormatArg FormatArg::ansi(std::string_view cp1251) {
    // Keeps the raw code-page bytes as given; %s turns them into UTF-16 with fromAnsi only when
    // the argument is formatted.
    FormatArg a(Type::AnsiString);
    a.as_ = std::string(cp1251);
    return a;
}

// The address is stored as the int64 bit pattern in i_; %p reads it back as uint64, so high
// addresses print unchanged.
FormatArg FormatArg::pointer(uintptr_t address) {
    FormatArg a(Type::Pointer);
    a.i_ = static_cast<int64_t>(address);
    return a;
}

FormatArg FormatArg::object(uintptr_t handle) {
    FormatArg a(Type::Object);
    a.i_ = static_cast<int64_t>(handle);
    return a;
}

FormatArg FormatArg::varEmpty() {
    return FormatArg(Type::Variant);
}

FormatArg FormatArg::varNull() {
    FormatArg a(Type::Variant);
    a.varType_ = VarType::Null;
    return a;
}

FormatArg FormatArg::varInt(int64_t v) {
    FormatArg a(Type::Variant);
    // The variant subtype follows the value's range: 5 becomes Integer and 3000000000 becomes
    // Int64, and that name appears in any conversion error.
    a.varType_ = v >= INT32_MIN && v <= INT32_MAX ? VarType::Integer : VarType::Int64;
    a.i_ = v;
    return a;
}

FormatArg FormatArg::varDouble(double v) {
    FormatArg a(Type::Variant);
    a.varType_ = VarType::Double;
    a.d_ = v;
    return a;
}

// Stores the raw scaled value; variantToInt divides it by 10000.0, so a raw 15000 is read as 1.5.
FormatArg FormatArg::varCurrency(Currency v) {
    FormatArg a(Type::Variant);
    a.varType_ = VarType::Currency;
    a.i_ = v.value;
    return a;
}

FormatArg FormatArg::varString(QStringView v) {
    FormatArg a(Type::Variant);
    a.varType_ = VarType::String;
    a.ws_ = v.toString();
    return a;
}

// Stored as 1 or 0; the integer and float conversions read true as -1, and %s prints "True" or
// "False".
FormatArg FormatArg::varBool(bool v) {
    FormatArg a(Type::Variant);
    a.varType_ = VarType::Boolean;
    a.i_ = v;
    return a;
}

// --- Integers -------------------------------------------------------------------

namespace {

// Bytes of a std::string_view are widened through unsigned char, so bytes from 0x80 up give values
// above 127 and never match an ASCII digit, sign or prefix.
template <class View> char16_t unitAt(View s, size_t i) {
    if constexpr (std::is_same_v<View, QStringView>)
        return s[static_cast<qsizetype>(i)].unicode();
    else
        return static_cast<unsigned char>(s[i]);
}

// Returns -1 for anything that is not a hex digit, which parseInteger treats as a syntax error.
int hexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// The platform's integer syntax for a type of `bits` bits.
template <class View> bool parseInteger(View s, int bits, int64_t& value) {
    const size_t n = static_cast<size_t>(s.size());
    size_t i = 0;
    // Only leading spaces are skipped; a trailing space or any tab fails the digit loop.
    while (i < n && unitAt(s, i) == u' ')
        ++i;
    bool negative = false;
    // At most one sign, before any hex prefix, so "-$10" parses as -16.
    if (i < n && (unitAt(s, i) == u'+' || unitAt(s, i) == u'-')) negative = unitAt(s, i++) == u'-';
    bool hex = false;
    // "$" or "0x"/"0X" selects hexadecimal; "0x" needs a character after the 0, so a lone "0"
    // stays decimal zero.
    if (i < n && unitAt(s, i) == u'$') {
        hex = true;
        ++i;
    } else if (i + 1 < n && unitAt(s, i) == u'0' &&
               (unitAt(s, i + 1) == u'x' || unitAt(s, i + 1) == u'X')) {
        hex = true;
        i += 2;
    }
    // Nothing left after the sign or prefix fails, so "", "-", "$" and "0x" are rejected.
    if (i >= n) return false;
    uint64_t magnitude = 0;
    if (hex) {
        const uint64_t limit = bits == 32 ? 0xFFFFFFFFull : ~0ull;
        for (; i < n; ++i) {
            const int d = hexValue(unitAt(s, i));
            if (d < 0) return false;
            // Checked before shifting: once magnitude exceeds limit >> 4 another digit would pass
            // the limit, so for 32 bits a ninth significant digit after "FFFFFFFF" fails, while
            // leading zeros cost nothing.
            if (magnitude > (limit >> 4)) return false;
            magnitude = magnitude << 4 | static_cast<unsigned>(d);
        }
        // Hexadecimal digits give the bit pattern of the type.
        const int64_t pattern = bits == 32 ? static_cast<int32_t>(static_cast<uint32_t>(magnitude))
                                           : static_cast<int64_t>(magnitude);
        // Negation is done in uint64 to wrap like two's complement: for 32 bits "$FFFFFFFF" gives
        // -1 and "-$FFFFFFFF" gives 1.
        value = negative ? static_cast<int64_t>(0ull - static_cast<uint64_t>(pattern)) : pattern;
        // Brings a negated 32-bit pattern back into int range: "-$80000000" negates to 2147483648
        // in 64 bits and wraps to -2147483648.
        if (bits == 32) value = static_cast<int32_t>(static_cast<uint32_t>(value));
        return true;
    }
    // The negative limit is one larger so the most negative value of each width, such as
    // "-2147483648", is accepted.
    const uint64_t limit = bits == 32
                               ? (negative ? 2147483648ull : 2147483647ull)
                               : (negative ? 9223372036854775808ull : 9223372036854775807ull);
    for (; i < n; ++i) {
        const char16_t c = unitAt(s, i);
        if (c < u'0' || c > u'9') return false;
        const unsigned d = c - u'0';
        // Equivalent to magnitude * 10 + d <= limit without overflow: for 32-bit positive with
        // magnitude 214748364, d = 7 gives 214748364 and passes, d = 8 gives 214748363 and fails.
        if (magnitude > (limit - d) / 10) return false;
        magnitude = magnitude * 10 + d;
    }
    // Negating in uint64 lets a magnitude of 9223372036854775808 become INT64_MIN without signed
    // overflow.
    value = negative ? static_cast<int64_t>(0ull - magnitude) : static_cast<int64_t>(magnitude);
    return true;
}

[[noreturn]] void invalidInteger(const QString& s) {
    throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(s));
}

// Uppercase hex, zero-padded on the left to at least digits characters; a longer result is never
// shortened.
QString hexDigits(uint64_t v, int digits) {
    QString s = QString::number(v, 16).toUpper();
    return digits > s.size() ? s.rightJustified(digits, u'0') : s;
}

} // namespace

QString IntToStr(int64_t value) {
    return QString::number(static_cast<qint64>(value));
}

// The int overload works on 32 bits, so -1 gives "FFFFFFFF"; the long and long long overloads use
// 64 bits and give sixteen F's.
QString IntToHex(int value, int digits) {
    return hexDigits(static_cast<uint32_t>(value), digits);
}
QString IntToHex(long value, int digits) {
    return hexDigits(static_cast<uint64_t>(value), digits);
}
QString IntToHex(long long value, int digits) {
    return hexDigits(static_cast<uint64_t>(value), digits);
}

// value is written only on success; parseInteger at 32 bits has already kept the result in int
// range.
bool TryStrToInt(QStringView s, int& value) noexcept {
    int64_t v;
    if (!parseInteger(s, 32, v)) return false;
    value = static_cast<int>(v);
    return true;
}

// parseInteger assigns value only on its success paths, so value is left untouched on failure.
bool TryStrToInt64(QStringView s, int64_t& value) noexcept {
    return parseInteger(s, 64, value);
}

int StrToInt(QStringView s) {
    int v;
    if (!TryStrToInt(s, v)) invalidInteger(s.toString());
    return v;
}

int StrToIntDef(QStringView s, int def) noexcept {
    int v;
    return TryStrToInt(s, v) ? v : def;
}

int64_t StrToInt64(QStringView s) {
    int64_t v;
    if (!TryStrToInt64(s, v)) invalidInteger(s.toString());
    return v;
}

int64_t StrToInt64Def(QStringView s, int64_t def) noexcept {
    int64_t v;
    return TryStrToInt64(s, v) ? v : def;
}

bool TryStrToInt(std::string_view s, int& value) noexcept {
    int64_t v;
    if (!parseInteger(s, 32, v)) return false;
    value = static_cast<int>(v);
    return true;
}

bool TryStrToInt64(std::string_view s, int64_t& value) noexcept {
    return parseInteger(s, 64, value);
}

int StrToInt(std::string_view s) {
    int v;
    // The byte string is decoded with fromAnsi so the exception message is UTF-16 text.
    if (!TryStrToInt(s, v)) invalidInteger(fromAnsi(s));
    return v;
}

int StrToIntDef(std::string_view s, int def) noexcept {
    int v;
    return TryStrToInt(s, v) ? v : def;
}

int64_t StrToInt64(std::string_view s) {
    int64_t v;
    if (!TryStrToInt64(s, v)) invalidInteger(fromAnsi(s));
    return v;
}

int64_t StrToInt64Def(std::string_view s, int64_t def) noexcept {
    int64_t v;
    return TryStrToInt64(s, v) ? v : def;
}

// --- Format -----------------------------------------------------------------------

namespace {

using VarType = FormatArg::VarType;

// Gives the subtype name used in EVariantError messages; "Unknown" covers a value outside the
// listed cases.
const char* varTypeName(VarType t) {
    switch (t) {
    case VarType::Empty:
        return "Empty";
    case VarType::Null:
        return "Null";
    case VarType::Integer:
        return "Integer";
    case VarType::Int64:
        return "Int64";
    case VarType::Double:
        return "Double";
    case VarType::Currency:
        return "Currency";
    case VarType::String:
        return "String";
    case VarType::Boolean:
        return "Boolean";
    }
    return "Unknown";
}

[[noreturn]] void variantCastError(VarType from, const char* to) {
    throw EVariantError(QStringLiteral("Could not convert variant of type (%1) into type (%2)")
                            .arg(QLatin1String(varTypeName(from)), QLatin1String(to)));
}

// Width, precision and padding larger than this are taken for a broken
// format rather than allocated.
constexpr int kMaxField = 1 << 24;

// Makes one pass over the format, copying plain characters to out_ and expanding each "%" spec;
// argIndex_ is the shared cursor into args_ that both "*" and the value conversions advance, and
// an "n:" index can reset it. fmt_ and fs_ are references, so the Formatter must not outlive the
// caller's format and settings.
class Formatter {
public:
    Formatter(QStringView fmt, std::span<const FormatArg> args, const TFormatSettings& fs)
        : fmt_(fmt), args_(args), fs_(fs) {}

    // A "%" at the very end reaches spec with i == n, where the missing type character makes it
    // invalid.
    QString run() {
        const qsizetype n = fmt_.size();
        out_.reserve(n + 16);
        qsizetype i = 0;
        while (i < n) {
            const QChar c = fmt_[i];
            if (c != u'%') {
                out_ += c;
                ++i;
                continue;
            }
            ++i;
            if (i < n && fmt_[i] == u'%') {
                out_ += u'%';
                ++i;
                continue;
            }
            i = spec(i);
        }
        return out_;
    }

private:
    [[noreturn]] void invalid() const {
        throw EConvertError(
            QStringLiteral("Format '%1' invalid or incompatible with argument").arg(shownFormat()));
    }
    [[noreturn]] void missing() const {
        throw EConvertError(QStringLiteral("No argument for format '%1'").arg(shownFormat()));
    }
    // The messages quote the format's first 31 characters.
    QString shownFormat() const {
        // Cuts one unit earlier when the 31st unit is a high surrogate, so a surrogate pair is
        // never split in the message.
        qsizetype len = std::min<qsizetype>(fmt_.size(), 31);
        if (len < fmt_.size() && fmt_[len - 1].isHighSurrogate()) --len;
        return fmt_.left(len).toString();
    }

    // Running past the end raises the missing-argument error; after an "n:" index a large n fails
    // here on first use.
    const FormatArg& next() {
        if (argIndex_ >= args_.size()) missing();
        return args_[argIndex_++];
    }

    // Digits, or "*" for the next argument (which must be an Integer).
    bool number(qsizetype& i, int& value) {
        const qsizetype n = fmt_.size();
        // "*" takes the next argument, which must be Type::Integer exactly (Int64 and Variant are
        // rejected); it may be negative.
        if (i < n && fmt_[i] == u'*') {
            const FormatArg& a = next();
            if (a.type() != FormatArg::Type::Integer) invalid();
            value = static_cast<int>(a.intValue());
            ++i;
            return true;
        }
        if (i >= n || fmt_[i] < u'0' || fmt_[i] > u'9') return false;
        int64_t v = 0;
        while (i < n && fmt_[i] >= u'0' && fmt_[i] <= u'9') {
            v = v * 10 + (fmt_[i].unicode() - u'0');
            // The running value is capped while digits are read, so "%99999999d" fails as soon as
            // it passes kMaxField and cannot overflow.
            if (v > kMaxField) invalid();
            ++i;
        }
        value = static_cast<int>(v);
        return true;
    }

    // Parses [index ":"] ["-"] [width] ["." precision] type and returns the position after the
    // type; "*" arguments are consumed in that order, before the value argument, e.g. "%*.*f" uses
    // three arguments.
    qsizetype spec(qsizetype i) {
        const qsizetype n = fmt_.size();
        int first = 0;
        bool haveFirst = number(i, first);
        // A number followed by ":" is an argument index: later specs continue from it, so "%1:s
        // %s" formats args 1 and 2.
        if (haveFirst && i < n && fmt_[i] == u':') {
            if (first < 0) invalid();
            argIndex_ = static_cast<size_t>(first);
            haveFirst = false;
            ++i;
        }
        bool left = false;
        // "-" is only recognised when no number came before it; in "%5-d" the "-" is taken as the
        // type and rejected.
        if (!haveFirst && i < n && fmt_[i] == u'-') {
            left = true;
            ++i;
        }
        int width = 0;
        const bool haveWidth = haveFirst ? (width = first, true) : number(i, width);
        if (haveWidth && width < 0) {
            // A negative width from "*" justifies to the left.
            if (width < -kMaxField) invalid();
            left = true;
            width = -width;
        }
        if (width > kMaxField) invalid();
        int precision = -1;
        if (i < n && fmt_[i] == u'.') {
            ++i;
            // "." with no digits means precision 0, and a negative "*" precision means no
            // precision (-1).
            if (!number(i, precision)) precision = 0;
            if (precision < 0) precision = -1;
        }
        if (i >= n) invalid();
        char16_t type = fmt_[i].unicode();
        // Upper-case types are folded to lower case by adding 32, so "%D" behaves as "%d".
        if (type >= u'A' && type <= u'Z') type = static_cast<char16_t>(type + 32);
        ++i;
        QString text = convert(type, precision);
        // Pads with spaces only and never truncates: 42 with "%5d" gives "   42", with "%-5d" "42
        // ".
        if (width > text.size()) {
            const QString pad(width - text.size(), u' ');
            text = left ? text + pad : pad + text;
        }
        out_ += text;
        return i;
    }

    QString convert(char16_t type, int precision) {
        switch (type) {
        case u'd':
        case u'u':
        case u'x':
            return integerText(type, next(), precision);
        case u'e':
        case u'f':
        case u'g':
        case u'n':
        case u'm':
            return floatText(type, next(), precision);
        case u'p': {
            const FormatArg& a = next();
            if (a.type() != FormatArg::Type::Pointer && a.type() != FormatArg::Type::Object)
                invalid();
            // At least 8 hex digits; a value above 32 bits prints up to 16.
            return hexDigits(static_cast<uint64_t>(a.intValue()), 8);
        }
        case u's': {
            QString s = stringOf(next());
            // Precision limits %s to that many UTF-16 units, stepping back one so a surrogate pair
            // is never split: "%.1s" on a single pair gives "".
            if (precision >= 0 && precision < s.size()) {
                qsizetype len = precision;
                if (len > 0 && s[len - 1].isHighSurrogate() && s[len].isLowSurrogate()) --len;
                s.truncate(len);
            }
            return s;
        }
        case u'c':
            return charOf(next());
        default:
            invalid();
        }
    }

    // Integer value of an argument for d, u and x; bits is 32 or 64.
    int64_t integerOf(const FormatArg& a, int& bits) {
        // bits decides how %u and %x read negative values: an Integer -1 prints as "FFFFFFFF", an
        // Int64 -1 as sixteen F's.
        switch (a.type()) {
        case FormatArg::Type::Integer:
            bits = 32;
            return a.intValue();
        case FormatArg::Type::Int64:
            bits = 64;
            return a.intValue();
        case FormatArg::Type::Variant: {
            const int64_t v = variantToInt(a);
            // Variants take their width from the value, so a Variant -1 is also printed with 32
            // bits.
            bits = v >= INT32_MIN && v <= INT32_MAX ? 32 : 64;
            return v;
        }
        default:
            invalid();
        }
    }

    int64_t variantToInt(const FormatArg& a) {
        switch (a.varType()) {
        case VarType::Empty:
            return 0;
        case VarType::Integer:
        case VarType::Int64:
            return a.intValue();
        case VarType::Boolean:
            return a.intValue() ? -1 : 0;
        case VarType::Double:
        case VarType::Currency: {
            const double d =
                a.varType() == VarType::Double ? a.doubleValue() : a.intValue() / 10000.0;
            // The negated comparison also rejects NaN; 9.2e18 stays below INT64_MAX, and nearbyint
            // rounds in the current rounding mode, by default half to even, so 2.5 becomes 2.
            if (!(std::fabs(d) < 9.2e18)) variantCastError(a.varType(), "Int64");
            return static_cast<int64_t>(std::nearbyint(d));
        }
        case VarType::String: {
            int64_t v;
            // Strings are tried as integer syntax first (so "$FF" gives 255), then as a float
            // using fs_'s separators and rounded the same way.
            if (TryStrToInt64(a.wideString(), v)) return v;
            double d;
            if (TryStrToFloat(a.wideString(), d, fs_) && std::fabs(d) < 9.2e18)
                return static_cast<int64_t>(std::nearbyint(d));
            variantCastError(VarType::String, "Integer");
        }
        case VarType::Null:
            break;
        }
        // Null, and any subtype not returned above, cannot become an integer.
        variantCastError(a.varType(), "Integer");
    }

    QString integerText(char16_t type, const FormatArg& a, int precision) {
        int bits = 32;
        const int64_t v = integerOf(a, bits);
        QString digits;
        bool negative = false;
        // %d takes the magnitude through unsigned negation so INT64_MIN prints correctly.
        if (type == u'd') {
            negative = v < 0;
            digits = QString::number(negative ? 0ull - static_cast<uint64_t>(v)
                                              : static_cast<uint64_t>(v));
        } else {
            const uint64_t u = bits == 32 ? static_cast<uint32_t>(v) : static_cast<uint64_t>(v);
            digits = type == u'u' ? QString::number(u) : QString::number(u, 16).toUpper();
        }
        // Precision is a minimum digit count, padded with zeros after the sign: -7 with "%.4d"
        // gives "-0007".
        if (precision > digits.size()) digits = digits.rightJustified(precision, u'0');
        return negative ? QStringLiteral("-") + digits : digits;
    }

    // Plain Integer and Int64 arguments are not accepted by the float types; variant integers pass
    // through double, which is exact only up to 2^53.
    detail::Decimal decimalOf(const FormatArg& a) {
        switch (a.type()) {
        case FormatArg::Type::Extended:
            return detail::exactDecimal(a.doubleValue());
        case FormatArg::Type::Currency:
            return detail::exactDecimal(Currency::fromRaw(a.intValue()));
        case FormatArg::Type::Variant:
            switch (a.varType()) {
            case VarType::Empty:
                // An empty variant formats as zero: a default Decimal has no digits.
                return {};
            case VarType::Integer:
            case VarType::Int64:
                return detail::exactDecimal(static_cast<double>(a.intValue()));
            case VarType::Boolean:
                return detail::exactDecimal(a.intValue() ? -1.0 : 0.0);
            case VarType::Double:
                return detail::exactDecimal(a.doubleValue());
            case VarType::Currency:
                return detail::exactDecimal(Currency::fromRaw(a.intValue()));
            case VarType::String: {
                double d;
                if (!TryStrToFloat(a.wideString(), d, fs_))
                    variantCastError(VarType::String, "Double");
                return detail::exactDecimal(d);
            }
            case VarType::Null:
                break;
            }
            variantCastError(a.varType(), "Double");
        default:
            invalid();
        }
    }

    // e and g default to 15 significant digits with 3 exponent digits; f and n use 18 significant
    // digits and 2 decimals by default, so "%.3f" calls ffFixed with 18 and 3; m takes its default
    // decimals from fs_.CurrencyDecimals.
    QString floatText(char16_t type, const FormatArg& a, int precision) {
        const detail::Decimal d = decimalOf(a);
        switch (type) {
        case u'e':
            return detail::floatToText(d, TFloatFormat::ffExponent, precision < 0 ? 15 : precision,
                                       3, fs_);
        case u'g':
            return detail::floatToText(d, TFloatFormat::ffGeneral, precision < 0 ? 15 : precision,
                                       3, fs_);
        case u'f':
            return detail::floatToText(d, TFloatFormat::ffFixed, 18, precision < 0 ? 2 : precision,
                                       fs_);
        case u'n':
            return detail::floatToText(d, TFloatFormat::ffNumber, 18, precision < 0 ? 2 : precision,
                                       fs_);
        // Only "m" can reach here, since convert routes just e, f, g, n and m to floatText.
        default:
            return detail::floatToText(d, TFloatFormat::ffCurrency, 18,
                                       precision < 0 ? fs_.CurrencyDecimals : precision, fs_);
        }
    }

    // Char and WideChar become one character through charOf; other non-variant types such as
    // Integer fail with %s, and a Null variant raises EVariantError.
    QString stringOf(const FormatArg& a) {
        switch (a.type()) {
        case FormatArg::Type::AnsiString:
            return fromAnsi(a.ansiString());
        case FormatArg::Type::WideString:
            return a.wideString();
        case FormatArg::Type::Char:
        case FormatArg::Type::WideChar:
            return charOf(a);
        case FormatArg::Type::Variant:
            switch (a.varType()) {
            case VarType::Empty:
                return {};
            case VarType::Integer:
            case VarType::Int64:
                return IntToStr(a.intValue());
            case VarType::Double:
                return FloatToStr(a.doubleValue(), fs_);
            case VarType::Currency:
                return CurrToStr(Currency::fromRaw(a.intValue()), fs_);
            case VarType::String:
                return a.wideString();
            case VarType::Boolean:
                return a.intValue() ? QStringLiteral("True") : QStringLiteral("False");
            case VarType::Null:
                break;
            }
            variantCastError(a.varType(), "String");
        default:
            invalid();
        }
    }

    // Char maps its byte through the code page, WideChar is a single UTF-16 unit, and integer
    // codes are Unicode code points, so 0x1F600 becomes a two-unit surrogate pair.
    QString charOf(const FormatArg& a) {
        int64_t code;
        switch (a.type()) {
        case FormatArg::Type::Char:
            return QString(QChar(ansiToWideChar(static_cast<unsigned char>(a.intValue()))));
        case FormatArg::Type::WideChar:
            return QString(QChar(static_cast<char16_t>(a.intValue())));
        case FormatArg::Type::Integer:
        case FormatArg::Type::Int64:
            code = a.intValue();
            break;
        case FormatArg::Type::Variant:
            if (a.varType() != VarType::Integer && a.varType() != VarType::Int64) invalid();
            code = a.intValue();
            break;
        default:
            invalid();
        }
        if (code < 0 || code > 0x10FFFF) invalid();
        const char32_t cp = static_cast<char32_t>(code);
        return QString::fromUcs4(&cp, 1);
    }

    // A view only: the caller's format text must stay alive while run executes.
    QStringView fmt_;
    std::span<const FormatArg> args_;
    const TFormatSettings& fs_;
    // Index of the next argument to consume; "*" and each value conversion advance it, and an "n:"
    // index sets it.
    size_t argIndex_ = 0;
    QString out_;
};

} // namespace

// A new Formatter per call, so argument position and output never carry over between calls.
QString Format(QStringView fmt, std::span<const FormatArg> args, const TFormatSettings& fs) {
    return Formatter(fmt, args, fs).run();
}

QString Format(QStringView fmt, std::initializer_list<FormatArg> args, const TFormatSettings& fs) {
    // The span points into the initializer list, which lives until the end of the full expression
    // that contains the call.
    return Format(fmt, std::span<const FormatArg>(args.begin(), args.size()), fs);
}

std::string Format(std::string_view fmt, std::span<const FormatArg> args,
                   const TFormatSettings& fs) {
    // The byte format is decoded, formatted as UTF-16 and encoded back with toAnsi; the temporary
    // from fromAnsi lives until the end of this statement.
    return toAnsi(Format(QStringView(fromAnsi(fmt)), args, fs));
}

std::string Format(std::string_view fmt, std::initializer_list<FormatArg> args,
                   const TFormatSettings& fs) {
    return Format(fmt, std::span<const FormatArg>(args.begin(), args.size()), fs);
}

} // namespace rtl
