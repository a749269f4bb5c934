#pragma once
// Format and the number conversions, with the platform's rules and messages.
// These are the only implementations: the script engine's Format, IntToStr,
// StrToInt ... and every plug-in that formats numbers call them.
//
// UTF-16 (QString) is the working type; the 8-bit overloads take and give
// cp1251 text for script `string` values. Every routine that depends on the
// locale takes a TFormatSettings, by default the process's default set.
//
// Errors raise EConvertError with the platform's messages:
//   "Format '%s' invalid or incompatible with argument"
//   "No argument for format '%s'"
//   "'%s' is not a valid integer value"
//   "'%s' is not a valid floating point value"

#include "platform/rtl/formatsettings.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace rtl {

// A fixed-point amount with four decimals, stored as an integer count of
// 1/10000 units (the platform's Currency).
struct Currency {
    int64_t value = 0;

    static constexpr Currency fromRaw(int64_t raw) { return Currency{raw}; }
    // Rounds to the nearest 1/10000, ties to even; false outside the range.
    static bool tryFromDouble(double d, Currency& result) noexcept;
    // As tryFromDouble; raises EConvertError outside the range.
    static Currency fromDouble(double d);
    double toDouble() const noexcept { return static_cast<double>(value) / 10000.0; }
    bool operator==(const Currency&) const = default;
};

// One argument of Format: what the platform's `array of const` can carry.
class FormatArg {
public:
    enum class Type {
        Integer,
        Int64,
        Extended,
        Currency,
        AnsiString,
        WideString,
        Char,
        WideChar,
        Pointer,
        Boolean,
        Object,
        Variant
    };
    // The value a Variant argument holds.
    enum class VarType { Empty, Null, Integer, Int64, Double, Currency, String, Boolean };

    FormatArg(int v) : type_(Type::Integer), i_(v) {}
    FormatArg(unsigned v) : type_(Type::Int64), i_(v) {}
    FormatArg(long v) : type_(Type::Int64), i_(v) {}
    FormatArg(long long v) : type_(Type::Int64), i_(v) {}
    // Unsigned 64-bit values above the Int64 range keep their bit pattern.
    FormatArg(unsigned long v) : type_(Type::Int64), i_(static_cast<int64_t>(v)) {}
    FormatArg(unsigned long long v) : type_(Type::Int64), i_(static_cast<int64_t>(v)) {}
    FormatArg(double v) : type_(Type::Extended), d_(v) {}
    FormatArg(Currency v) : type_(Type::Currency), i_(v.value) {}
    FormatArg(const QString& v) : type_(Type::WideString), ws_(v) {}
    FormatArg(QStringView v) : type_(Type::WideString), ws_(v.toString()) {}
    FormatArg(const char16_t* v) : type_(Type::WideString), ws_(QString::fromUtf16(v)) {}
    FormatArg(char16_t v) : type_(Type::WideChar), i_(v) {}
    FormatArg(QChar v) : type_(Type::WideChar), i_(v.unicode()) {}
    FormatArg(char v) : type_(Type::Char), i_(static_cast<unsigned char>(v)) {}
    FormatArg(bool v) : type_(Type::Boolean), i_(v) {}
    // 8-bit text is cp1251 bytes; say which kind of string a literal is.
    FormatArg(const char*) = delete;

    static FormatArg ansi(std::string_view cp1251);
    static FormatArg pointer(uintptr_t address);
    // An object reference (its handle or address), shown by %p.
    static FormatArg object(uintptr_t handle);
    static FormatArg varEmpty();
    static FormatArg varNull();
    static FormatArg varInt(int64_t v);
    static FormatArg varDouble(double v);
    static FormatArg varCurrency(Currency v);
    static FormatArg varString(QStringView v);
    static FormatArg varBool(bool v);

    Type type() const { return type_; }
    VarType varType() const { return varType_; }
    int64_t intValue() const { return i_; }
    double doubleValue() const { return d_; }
    const QString& wideString() const { return ws_; }
    const std::string& ansiString() const { return as_; }

private:
    FormatArg(Type t) : type_(t) {}
    Type type_;
    VarType varType_ = VarType::Empty;
    int64_t i_ = 0;
    double d_ = 0;
    QString ws_;
    std::string as_;
};

// Format(fmt, args): the platform's format specifiers
//   "%" [index ":"] ["-"] [width] ["." precision] type
// with index, width and precision given as digits or "*" (taken from the next
// Integer argument), types d u x e f g n m p s (any case) and c (a character
// from a Char, WideChar or Integer argument), and "%%" for "%".
QString Format(QStringView fmt, std::span<const FormatArg> args,
               const TFormatSettings& fs = defaultFormatSettings());
QString Format(QStringView fmt, std::initializer_list<FormatArg> args,
               const TFormatSettings& fs = defaultFormatSettings());
// 8-bit (cp1251) format text and result.
std::string Format(std::string_view fmt, std::span<const FormatArg> args,
                   const TFormatSettings& fs = defaultFormatSettings());
std::string Format(std::string_view fmt, std::initializer_list<FormatArg> args,
                   const TFormatSettings& fs = defaultFormatSettings());

// --- Integers ---------------------------------------------------------------------

QString IntToStr(int64_t value);
// Upper-case hexadecimal with at least digits digits. A negative Integer is
// written as its 32-bit pattern, a negative Int64 as its 64-bit pattern.
QString IntToHex(int value, int digits);
QString IntToHex(long value, int digits);
QString IntToHex(long long value, int digits);

// The platform's integer syntax: leading blanks, an optional sign, decimal
// digits or "$"/"0x" and hexadecimal digits, nothing after them. A decimal
// value outside the type's range is an error; hexadecimal digits give the
// bit pattern (so "$FFFFFFFF" is -1 as Integer) and more of them than the
// type holds are an error.
bool TryStrToInt(QStringView s, int& value) noexcept;
bool TryStrToInt64(QStringView s, int64_t& value) noexcept;
int StrToInt(QStringView s);
int StrToIntDef(QStringView s, int def) noexcept;
int64_t StrToInt64(QStringView s);
int64_t StrToInt64Def(QStringView s, int64_t def) noexcept;
bool TryStrToInt(std::string_view s, int& value) noexcept;
bool TryStrToInt64(std::string_view s, int64_t& value) noexcept;
int StrToInt(std::string_view s);
int StrToIntDef(std::string_view s, int def) noexcept;
int64_t StrToInt64(std::string_view s);
int64_t StrToInt64Def(std::string_view s, int64_t def) noexcept;

// --- Floating point and Currency -------------------------------------------------

enum class TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// ffGeneral with 15 significant digits: "1.5", "1E20", "1E-5".
QString FloatToStr(double value, const TFormatSettings& fs = defaultFormatSettings());
// precision: significant digits (1..18); digits: exponent digits for
// ffGeneral/ffExponent (0..4), decimals for the other formats (0..18).
// NaN and infinities give "NAN", "INF", "-INF".
QString FloatToStrF(double value, TFloatFormat format, int precision, int digits,
                    const TFormatSettings& fs = defaultFormatSettings());
// The platform's picture formats: "0" and "#" digit places, "." and ","
// (decimal point, thousands grouping), "E+"/"E-" exponents, quoted
// literals, up to three sections "positive;negative;zero".
QString FormatFloat(QStringView format, double value,
                    const TFormatSettings& fs = defaultFormatSettings());
std::string FormatFloat(std::string_view format, double value,
                        const TFormatSettings& fs = defaultFormatSettings());
QString CurrToStr(Currency value, const TFormatSettings& fs = defaultFormatSettings());
QString CurrToStrF(Currency value, TFloatFormat format, int digits,
                   const TFormatSettings& fs = defaultFormatSettings());
QString FormatCurr(QStringView format, Currency value,
                   const TFormatSettings& fs = defaultFormatSettings());

// The platform's number syntax: leading and trailing blanks, an optional
// sign, digits with the settings' decimal separator (no grouping), an
// optional exponent "E"/"e" with an optional sign. Too large a value is an
// error; too small a one is zero.
bool TryStrToFloat(QStringView s, double& value,
                   const TFormatSettings& fs = defaultFormatSettings()) noexcept;
double StrToFloat(QStringView s, const TFormatSettings& fs = defaultFormatSettings());
double StrToFloatDef(QStringView s, double def,
                     const TFormatSettings& fs = defaultFormatSettings()) noexcept;
bool TryStrToFloat(std::string_view s, double& value,
                   const TFormatSettings& fs = defaultFormatSettings()) noexcept;
double StrToFloat(std::string_view s, const TFormatSettings& fs = defaultFormatSettings());
double StrToFloatDef(std::string_view s, double def,
                     const TFormatSettings& fs = defaultFormatSettings()) noexcept;
// Currency from the same syntax, rounded to four decimals.
bool TryStrToCurr(QStringView s, Currency& value,
                  const TFormatSettings& fs = defaultFormatSettings()) noexcept;
Currency StrToCurr(QStringView s, const TFormatSettings& fs = defaultFormatSettings());

} // namespace rtl
