/*
 * Carries out the checked Currency operations on raw int64 counts. Sums, differences and integer
 * conversion use the compiler's overflow builtins. Products, quotients and decimal literals are
 * worked out in 128-bit integers, rounded once by divRound, and narrowed back by fits, which is
 * what turns an out-of-range result into a false return.
 */
#include "platform/pascal/currency.h"

#include "platform/rtl/format.h"

#include <cmath>
#include <string>

namespace pascal {

namespace {

using i128 = __int128;

bool fits(i128 v, int64_t& r) {
    if (v > i128(INT64_MAX) || v < i128(INT64_MIN)) return false;
    r = int64_t(v);
    return true;
}

// n / d rounded to the nearest integer, ties to even.
i128 divRound(i128 n, i128 d) {
    // Example: n=25, d=10 gives q=2, rem=5, twice=10 equal to ad and q even, so 2 stays; n=35
    // gives q=3, which is odd, so it becomes 4; n=-35 truncates to -3 and, with neg set, moves to
    // -4.
    i128 q = n / d, rem = n % d;
    if (rem == 0) return q;
    i128 twice = rem < 0 ? -rem * 2 : rem * 2;
    i128 ad = d < 0 ? -d : d;
    bool neg = (n < 0) != (d < 0);
    if (twice > ad || (twice == ad && (q & 1) != 0)) q += neg ? -1 : 1;
    return q;
}

} // namespace

bool currAdd(int64_t a, int64_t b, int64_t& r) {
    return !__builtin_add_overflow(a, b, &r);
}

bool currSub(int64_t a, int64_t b, int64_t& r) {
    return !__builtin_sub_overflow(a, b, &r);
}

bool currMul(int64_t a, int64_t b, int64_t& r) {
    // The raw product carries the scale twice, so it is divided by it once: 1.5 (15000) times 2.5
    // (25000) is 375000000, and that divided by 10000 gives 37500, i.e. 3.75.
    return fits(divRound(i128(a) * i128(b), kCurrencyScale), r);
}

bool currDiv(int64_t a, int64_t b, int64_t& r) {
    // The numerator is scaled first so the quotient keeps four decimals: 1 (10000) / 3 (30000)
    // gives 100000000 / 30000 = 3333.33, which rounds to 3333.
    return fits(divRound(i128(a) * kCurrencyScale, i128(b)), r);
}

bool currFromInt(int64_t v, int64_t& r) {
    return !__builtin_mul_overflow(v, kCurrencyScale, &r);
}

bool currFromDouble(double d, int64_t& r) {
    rtl::Currency c;
    if (!rtl::Currency::tryFromDouble(d, c)) return false;
    r = c.value;
    return true;
}

bool currFromLiteral(std::string_view text, int64_t& r) {
    // digits [. digits] [e|E [+|-] digits]
    i128 mant = 0;
    int scale = 0; // mant * 10^-scale
    size_t i = 0;
    bool digits = false, negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) negative = text[i++] == '-';
    auto push = [&](char c) {
        // Stopping above 2^100 keeps mant*10+9 well inside i128, so over-long digit strings fail
        // instead of overflowing.
        if (mant > (i128(1) << 100)) return false;
        mant = mant * 10 + (c - '0');
        return true;
    };
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, digits = true)
        if (!push(text[i])) return false;
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, digits = true) {
            if (!push(text[i])) return false;
            ++scale;
        }
    }
    if (!digits) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool neg = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) neg = text[i++] == '-';
        int e = 0;
        if (i >= text.size()) return false;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
            if ((e = e * 10 + (text[i] - '0')) > 400) return false;
        scale += neg ? e : -e;
    }
    if (i != text.size()) return false;
    if (negative) mant = -mant;
    // value * 10^4 = mant * 10^(4 - scale)
    int shift = 4 - scale;
    if (mant == 0) {
        r = 0;
        return true;
    }
    if (shift >= 0) {
        for (int k = 0; k < shift; ++k) {
            mant *= 10;
            if (mant > i128(INT64_MAX) || mant < i128(INT64_MIN)) return false;
        }
        return fits(mant, r);
    }
    // mant is below about 1.3e31, so dividing by more than 10^36 always rounds to zero; the cap
    // also keeps d within i128.
    if (-shift > 36) {
        r = 0;
        return true;
    }
    i128 d = 1;
    for (int k = 0; k < -shift; ++k)
        d *= 10;
    return fits(divRound(mant, d), r);
}

} // namespace pascal
