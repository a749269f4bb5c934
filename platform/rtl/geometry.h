#pragma once
// Points and rectangles of the platform (TPoint, TRect, TSize, TSmallPoint)
// and the system's rectangle routines, with the system's rules: a rectangle
// holds the points with Left <= X < Right and Top <= Y < Bottom, and is
// empty when Right <= Left or Bottom <= Top.

#include <cstdint>

namespace rtl {

struct TPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSmallPoint {
    std::int16_t x = 0;
    std::int16_t y = 0;
    friend bool operator==(const TSmallPoint&, const TSmallPoint&) = default;
};

struct TSize {
    std::int32_t cx = 0;
    std::int32_t cy = 0;
    friend bool operator==(const TSize&, const TSize&) = default;
};

struct TRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;
    friend bool operator==(const TRect&, const TRect&) = default;
};

inline TPoint Point(std::int32_t x, std::int32_t y) noexcept {
    return {x, y};
}
// The low 16 bits of x and y.
inline TSmallPoint SmallPoint(std::int32_t x, std::int32_t y) noexcept {
    return {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
}
inline TRect Rect(std::int32_t left, std::int32_t top, std::int32_t right,
                  std::int32_t bottom) noexcept {
    return {left, top, right, bottom};
}
// (left, top, left + width, top + height), wrapping as 32-bit arithmetic does.
TRect Bounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) noexcept;

bool EqualRect(const TRect& a, const TRect& b) noexcept;
bool PtInRect(const TRect& r, const TPoint& p) noexcept;
bool IsRectEmpty(const TRect& r) noexcept;
// The intersection; an empty one is all zero and answers false.
bool IntersectRect(TRect& result, const TRect& a, const TRect& b) noexcept;
// The smallest rectangle holding a and, unless b is empty, b: an empty a
// still counts (a zero a and (5, 5, 10, 10) give (0, 0, 10, 10)). An empty
// result is all zero and answers false.
bool UnionRect(TRect& result, const TRect& a, const TRect& b) noexcept;
// Moves r by dx, dy; always true.
bool OffsetRect(TRect& r, std::int32_t dx, std::int32_t dy) noexcept;
// (Left + (Right - Left) div 2, Top + (Bottom - Top) div 2).
TPoint CenterPoint(const TRect& r) noexcept;
bool PointsEqual(const TPoint& a, const TPoint& b) noexcept;
// True for the point (-1, -1), which the platform uses for "no point".
bool InvalidPoint(const TPoint& p) noexcept;

} // namespace rtl
