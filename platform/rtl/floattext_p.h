#pragma once
// Private to format.cpp and floattext.cpp: numbers as decimal digit strings,
// the common ground of FloatToStrF, FormatFloat and Format's float types.

#include "platform/rtl/format.h"

#include <string>

namespace rtl::detail {

// value = (negative ? -1 : 1) * 0.d1d2d3... * 10^exponent; no trailing
// zeros in digits; zero has no digits, exponent 0 and is not negative.
struct Decimal {
    bool negative = false;
    bool nan = false;
    bool infinite = false;
    int exponent = 0;
    std::string digits;
    bool isZero() const { return !nan && !infinite && digits.empty(); }
};

inline constexpr int kAllDecimals = 9999;
// More significant digits than any source has: "no precision limit".
inline constexpr int kAllDigits = 9999;

// The value with 17 significant digits (enough to tell any two doubles apart).
Decimal exactDecimal(double value);
// The value exactly (up to 19 digits).
Decimal exactDecimal(Currency value);
// Rounded half away from zero to precision significant digits and at most
// decimals digits after the decimal point.
Decimal roundDecimal(Decimal d, int precision, int decimals);

QString floatToText(const Decimal& exact, TFloatFormat format, int precision, int digits,
                    const TFormatSettings& fs);
QString formatPicture(QStringView picture, const Decimal& exact, int maxPrecision,
                      const TFormatSettings& fs);

} // namespace rtl::detail
