/*
 * Implements the platform's rectangle and point helpers over TRect and TPoint. Rectangles are
 * half-open: Left and Top lie inside, Right and Bottom do not. Sums that size or move a rectangle
 * wrap in 32 bits like the platform's integers.
 */
#include "platform/rtl/geometry.h"

#include <algorithm>

namespace rtl {

namespace {
// 32-bit wrapping sum, as the platform's integer arithmetic.
std::int32_t wrapAdd(std::int32_t a, std::int32_t b) noexcept {
    // Unsigned addition wraps modulo 2^32 with defined behaviour; wrapAdd(INT32_MAX, 1) gives
    // INT32_MIN.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
std::int32_t wrapSub(std::int32_t a, std::int32_t b) noexcept {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
} // namespace

TRect Bounds(std::int32_t left, std::int32_t top, std::int32_t width,
             std::int32_t height) noexcept {
    // A negative width or height is kept, giving an inverted rectangle that IsRectEmpty treats as
    // empty.
    return {left, top, wrapAdd(left, width), wrapAdd(top, height)};
}

bool EqualRect(const TRect& a, const TRect& b) noexcept {
    return a == b;
}

bool PtInRect(const TRect& r, const TPoint& p) noexcept {
    // The right and bottom edges are excluded: (10, 5) is not in Bounds(0, 0, 10, 10).
    return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}

bool IsRectEmpty(const TRect& r) noexcept {
    return r.Right <= r.Left || r.Bottom <= r.Top;
}

bool IntersectRect(TRect& result, const TRect& a, const TRect& b) noexcept {
    TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
            std::min(a.Bottom, b.Bottom)};
    // Rectangles that only touch, or do not overlap, give the zero rectangle and false.
    if (IsRectEmpty(r)) {
        result = TRect{};
        return false;
    }
    result = r;
    return true;
}

bool UnionRect(TRect& result, const TRect& a, const TRect& b) noexcept {
    // a always counts, even when empty (its corner stretches the result);
    // only an empty b is left out.
    TRect r = a;
    if (!IsRectEmpty(b)) {
        r.Left = std::min(r.Left, b.Left);
        r.Top = std::min(r.Top, b.Top);
        r.Right = std::max(r.Right, b.Right);
        r.Bottom = std::max(r.Bottom, b.Bottom);
    }
    if (IsRectEmpty(r)) {
        result = TRect{};
        return false;
    }
    result = r;
    return true;
}

bool OffsetRect(TRect& r, std::int32_t dx, std::int32_t dy) noexcept {
    r.Left = wrapAdd(r.Left, dx);
    r.Right = wrapAdd(r.Right, dx);
    r.Top = wrapAdd(r.Top, dy);
    r.Bottom = wrapAdd(r.Bottom, dy);
    return true;
}

TPoint CenterPoint(const TRect& r) noexcept {
    // Pascal's div truncates towards zero, as C++'s / does.
    return {wrapAdd(r.Left, wrapSub(r.Right, r.Left) / 2),
            wrapAdd(r.Top, wrapSub(r.Bottom, r.Top) / 2)};
}

bool PointsEqual(const TPoint& a, const TPoint& b) noexcept {
    return a == b;
}

bool InvalidPoint(const TPoint& p) noexcept {
    return p.X == -1 && p.Y == -1;
}

} // namespace rtl
