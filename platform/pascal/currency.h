#pragma once
// Currency arithmetic: a Currency is an int64 count of 1/10000. Products and
// quotients are computed exactly and rounded to four decimals, ties to even
// (as the platform's floating-point unit rounds); every operation reports an
// overflow instead of wrapping. Shared by the checker (constant folding) and
// the VM.

#include <cstdint>
#include <string_view>

namespace pascal {

inline constexpr int64_t kCurrencyScale = 10000;

bool currAdd(int64_t a, int64_t b, int64_t& r);
bool currSub(int64_t a, int64_t b, int64_t& r);
bool currMul(int64_t a, int64_t b, int64_t& r);
// b must not be 0 (the caller raises the division error).
bool currDiv(int64_t a, int64_t b, int64_t& r);
bool currFromInt(int64_t v, int64_t& r);
// Rounds to 1/10000, ties to even; false for NaN and values out of range.
bool currFromDouble(double d, int64_t& r);
inline double currToDouble(int64_t c) {
    return double(c) / double(kCurrencyScale); // as rtl::Currency::toDouble
}
// A decimal literal as written ("12.5", "1e3", "922337203685477.5807"),
// exact to four decimals (ties to even); false when it does not fit.
bool currFromLiteral(std::string_view text, int64_t& r);

} // namespace pascal
