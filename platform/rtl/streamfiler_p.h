#pragma once
// Private to the component reader and writer: the value tags of the
// platform's binary component format and the 80-bit extended float layout.

#include <cmath>
#include <cstdint>
#include <cstring>

namespace rtl::filer {

// The binary format starts with this signature ("TPF0").
inline constexpr char kSignature[4] = {'T', 'P', 'F', '0'};

enum ValueType : std::uint8_t {
    vaNull = 0, // end of a list
    vaList = 1,
    vaInt8 = 2,
    vaInt16 = 3,
    vaInt32 = 4,
    vaExtended = 5,
    vaString = 6, // byte length + 8-bit text
    vaIdent = 7,
    vaFalse = 8,
    vaTrue = 9,
    vaBinary = 10,
    vaSet = 11,
    vaLString = 12, // 32-bit length + 8-bit text
    vaNil = 13,
    vaCollection = 14,
    vaSingle = 15,
    vaCurrency = 16,
    vaDate = 17,
    vaWString = 18, // 32-bit count + UTF-16 LE
    vaInt64 = 19,
    vaUTF8String = 20,
};

// Component prefix flags: 0xF0 | flags, before the class name.
inline constexpr std::uint8_t ffInherited = 1, ffChildPos = 2, ffInline = 4;

// double <-> x87 80-bit extended (64-bit mantissa with explicit integer bit,
// 15-bit exponent biased by 16383, sign), little-endian.
inline void toExtended(double v, unsigned char out[10]) {
    std::uint64_t mantissa = 0;
    std::uint16_t se = std::signbit(v) ? 0x8000 : 0;
    if (std::isnan(v)) {
        se |= 0x7FFF;
        mantissa = 0xC000000000000000ull;
    } else if (std::isinf(v)) {
        se |= 0x7FFF;
        mantissa = 0x8000000000000000ull;
    } else if (v != 0) {
        int e = 0;
        const double m = std::frexp(std::fabs(v), &e); // v = m * 2^e, m in [0.5, 1)
        mantissa = static_cast<std::uint64_t>(std::ldexp(m, 64));
        se |= static_cast<std::uint16_t>(e - 1 + 16383);
    }
    std::memcpy(out, &mantissa, 8); // x86-64 is little-endian, as the format
    out[8] = static_cast<unsigned char>(se & 0xFF);
    out[9] = static_cast<unsigned char>(se >> 8);
}

inline double fromExtended(const unsigned char in[10]) {
    std::uint64_t mantissa = 0;
    std::memcpy(&mantissa, in, 8);
    const std::uint16_t se = static_cast<std::uint16_t>(in[8] | (in[9] << 8));
    const bool negative = se & 0x8000;
    const int exponent = se & 0x7FFF;
    double v;
    if (exponent == 0x7FFF)
        v = (mantissa << 1) ? std::nan("") : INFINITY;
    else if (mantissa == 0)
        v = 0;
    else
        v = std::ldexp(static_cast<double>(mantissa), exponent - 16383 - 63);
    return negative ? -v : v;
}

} // namespace rtl::filer
