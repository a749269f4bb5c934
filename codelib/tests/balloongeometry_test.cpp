// The balloon's geometry as tables: stem sizes, the rectangle's numbers,
// positions chosen across work areas, ActivateHintRect's anchor, keeping
// inside the virtual screen, the region and the animations' reveal.

#include "codelib/balloongeometry.h"

#include <gtest/gtest.h>

using namespace codelib;
using vcl::TPoint;
using vcl::TRect;
using P = TBalloonPosition;

namespace {

// Layout rectangles are relative to the stem tip at (0, 0); this shifts one to screen coordinates
// for a given anchor.
TRect at(const BalloonLayout& l, TPoint anchor) {
    return TRect{l.rect.Left + anchor.X, l.rect.Top + anchor.Y, l.rect.Right + anchor.X,
                 l.rect.Bottom + anchor.Y};
}

// Compares the four edges as text, so a failure prints the whole rectangle.
std::string str(const TRect& r) {
    return std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) +
           "," + std::to_string(r.Bottom);
}

} // namespace

// Any header part (header text, an icon or a close button) gives the 16 x 16 stem at offset 15.
// Text alone, or nothing at all, keeps the 8 x 8 stem at offset 16.
TEST(BalloonGeometry, StemSizes) {
    struct {
        const char* what;
        BalloonContent c;
        StemSize stem;
    } const cases[] = {
        {"text only", {{100, 30}, {}, false, {}, false}, {8, 8, 16}},
        {"nothing at all", {{}, {}, false, {}, false}, {8, 8, 16}},
        {"a header", {{100, 30}, {40, 14}, false, {}, false}, {16, 16, 15}},
        {"an icon", {{100, 30}, {}, true, {16, 16}, false}, {16, 16, 15}},
        {"a close button", {{100, 30}, {}, false, {}, true}, {16, 16, 15}},
    };
    // Position and anchor height are fixed here, so only the content varies between cases.
    for (const auto& c : cases)
        EXPECT_EQ(CalcBalloonLayout(c.c, P::bpLeftDown, 0).stem, c.stem) << c.what;
}

// The rectangle is relative to the anchor. Text only, left down: width 127, height 60, and its
// right edge at 16, the stem's offset. An up position puts the bottom at minus the anchor height,
// so the "left up" case ends at -20.
TEST(BalloonGeometry, RectangleNumbers) {
    struct {
        const char* what;
        BalloonContent c;
        P position;
        int anchorHeight;
        TRect rect;
        int headerHeight;
        int bodyTop;
    } const cases[] = {
        {"text only, left down",
         {{100, 30}, {}, false, {}, false},
         P::bpLeftDown,
         20,
         {-111, 0, 16, 60},
         7,
         8},
        {"auto lays out as left down",
         {{100, 30}, {}, false, {}, false},
         P::bpAuto,
         20,
         {-111, 0, 16, 60},
         7,
         8},
        {"text only, right down",
         {{100, 30}, {}, false, {}, false},
         P::bpRightDown,
         20,
         {-16, 0, 111, 60},
         7,
         8},
        {"header, icon, close button, left up",
         {{100, 30}, {50, 14}, true, {16, 16}, true},
         P::bpLeftUp,
         20,
         {-112, -106, 15, -20},
         28,
         0},
        {"a wide header, right up",
         {{20, 10}, {200, 14}, false, {}, false},
         P::bpRightUp,
         0,
         {-15, -64, 210, 0},
         26,
         0},
        {"an icon alone",
         {{}, {}, true, {32, 24}, false},
         P::bpRightDown,
         0,
         {-15, 0, 40, 64},
         36,
         16},
    };
    for (const auto& c : cases) {
        const BalloonLayout l = CalcBalloonLayout(c.c, c.position, c.anchorHeight);
        EXPECT_EQ(str(l.rect), str(c.rect)) << c.what;
        EXPECT_EQ(l.headerHeight, c.headerHeight) << c.what;
        EXPECT_EQ(l.bodyTop, c.bodyTop) << c.what;
        // In every case the stem tip comes back at the origin, the anchor.
        EXPECT_EQ(StemTip(l.rect, c.position, l.stem, c.anchorHeight), (TPoint{0, 0})) << c.what;
    }
}

TEST(BalloonGeometry, ActivateHintRectAnchorsAtTheBottomCentre) {
    // (100, 100, 200, 150): anchored at (150, 150), lifted by the height 50.
    const TRect area{100, 100, 200, 150};
    // The anchor is the rectangle's bottom centre: (100 + 200) / 2 = 150 and bottom 150. The
    // anchor height is 150 - 100 = 50.
    const TPoint anchor{(area.Left + area.Right) / 2, area.Bottom};
    const int anchorHeight = area.Bottom - area.Top;
    EXPECT_EQ(anchor, (TPoint{150, 150}));
    const BalloonContent c{{100, 30}, {}, false, {}, false};
    const TRect down = at(CalcBalloonLayout(c, P::bpRightDown, anchorHeight), anchor);
    const TRect up = at(CalcBalloonLayout(c, P::bpRightUp, anchorHeight), anchor);
    EXPECT_EQ(down.Top, 150);
    // An upward balloon is lifted by the anchor height, so its bottom sits at 150 - 50 = 100, the
    // rectangle's top.
    EXPECT_EQ(up.Bottom, 100); // at the rectangle's top edge, 50 higher
    EXPECT_EQ(up.Height(), down.Height());
}

// Content lays out to 127 x 60 with stem offset 16 and anchor height 20. Anchor (50, 50) turning
// right and down gives left 50 - 16 = 34, right 34 + 127 = 161 and bottom 50 + 60 = 110. Anchor
// (950, 750) going left and up gives right 950 + 16 = 966 and bottom 750 - 20 = 730.
TEST(BalloonGeometry, PositionsAcrossWorkAreas) {
    const TRect screen{0, 0, 1000, 800}, shifted{100, 50, 1100, 850}, small{0, 0, 200, 150};
    const BalloonContent content{{100, 30}, {}, false, {}, false}; // 127 x 60, offset 16
    struct {
        const char* what;
        TRect workArea;
        P position;
        TPoint anchor;
        P final;
        TRect rect;
    } const cases[] = {
        {"top left: auto turns right and down",
         screen,
         P::bpAuto,
         {50, 50},
         P::bpRightDown,
         {34, 50, 161, 110}},
        {"bottom right: above and to the left",
         screen,
         P::bpAuto,
         {950, 750},
         P::bpLeftUp,
         {839, 670, 966, 730}},
        {"top right", screen, P::bpAuto, {950, 50}, P::bpLeftDown, {839, 50, 966, 110}},
        {"bottom left", screen, P::bpAuto, {50, 750}, P::bpRightUp, {34, 670, 161, 730}},
        {"the middle is right and down",
         screen,
         P::bpAuto,
         {500, 400},
         P::bpRightDown,
         {484, 400, 611, 460}},
        {"a fixed position that fits stays",
         screen,
         P::bpLeftUp,
         {500, 400},
         P::bpLeftUp,
         {389, 320, 516, 380}},
        {"a fixed position off the left edge turns",
         screen,
         P::bpLeftDown,
         {50, 50},
         P::bpRightDown,
         {34, 50, 161, 110}},
        {"a shifted work area: its own middle",
         shifted,
         P::bpAuto,
         {150, 100},
         P::bpRightDown,
         {134, 100, 261, 160}},
        {"a shifted work area: its own left edge",
         shifted,
         P::bpLeftDown,
         {150, 500},
         P::bpRightDown,
         {134, 500, 261, 560}},
        {"too small for either side ends down and right",
         small,
         P::bpAuto,
         {100, 75},
         P::bpRightDown,
         {84, 75, 211, 135}},
    };
    for (const auto& c : cases) {
        const BalloonLayout l = CalcBalloonLayout(content, c.position, 20);
        TRect r = at(l, c.anchor);
        P position = c.position;
        // AdjustPosition may change both the rectangle and the position; both are checked after
        // it.
        AdjustPosition(r, position, l.stem, 20, c.workArea);
        EXPECT_EQ(position, c.final) << c.what;
        EXPECT_EQ(str(r), str(c.rect)) << c.what;
        // Whatever position is chosen, the stem still ends on the anchor.
        EXPECT_EQ(StemTip(r, position, l.stem, 20), c.anchor) << c.what; // still points there
    }
}

// A rectangle that crosses an edge is shifted back by the overshoot: (-1300, -10) moves by (+20,
// +10). For a rectangle wider than the screen, the left edge is fitted first and then the right,
// so the right edge holds: 2000 goes to 1920 and the left goes to -1380.
TEST(BalloonGeometry, KeepInsideTheVirtualScreen) {
    const TRect vs{-1280, 0, 1920, 1080};
    struct {
        TRect in, out;
    } const cases[] = {
        {{0, 0, 100, 50}, {0, 0, 100, 50}},
        {{-1300, -10, -1200, 40}, {-1280, 0, -1180, 50}},
        {{1900, 1070, 2000, 1120}, {1820, 1030, 1920, 1080}},
        {{-1300, 0, 2000, 50}, {-1380, 0, 1920, 50}}, // wider: the right edge wins last
    };
    for (const auto& c : cases)
        EXPECT_EQ(str(KeepInside(c.in, vs)), str(c.out));
}

// A 127 x 60 balloon with the small stem. For each position the points lie on both sides of the
// body's edges and of the stem, and which side is body and which is stem flips between the
// left/right and up/down positions.
TEST(BalloonGeometry, Region) {
    const StemSize stem = StemFor(false); // 8 x 8, offset 16
    struct {
        const char* what;
        P position;
        QPointF inside[3];
        QPointF outside[3];
    } const cases[] = {
        {"left down",
         P::bpLeftDown,
         {{60, 35}, {108.5, 7}, {3, 30}},
         {{1, 9.5}, {60, 3}, {60, 58}}},
        {"right down",
         P::bpRightDown,
         {{60, 35}, {18.5, 7}, {124, 30}},
         {{126, 9.5}, {60, 3}, {60, 58}}},
        {"left up", P::bpLeftUp, {{60, 25}, {108.5, 55}, {3, 30}}, {{1, 1}, {60, 55}, {60, 0.5}}},
        {"right up",
         P::bpRightUp,
         {{60, 25}, {18.5, 55}, {124, 30}},
         {{126, 51}, {60, 55}, {60, 0.5}}},
    };
    for (const auto& c : cases) {
        const QPainterPath region = BalloonRegion(c.position, 127, 60, stem);
        for (const QPointF& p : c.inside)
            EXPECT_TRUE(region.contains(p)) << c.what << " " << p.x() << "," << p.y();
        for (const QPointF& p : c.outside)
            EXPECT_FALSE(region.contains(p)) << c.what << " " << p.x() << "," << p.y();
    }
}

// The result is the QRect (x, y, width, height) of a 100 x 50 balloon shown at fraction t. A roll
// reveals from the stem side: at 0.5, left down shows the top half and left up shows the bottom
// half. basRollHorNeg at 0.25 shows the right quarter from x 75. basCenter at 0.5 shows 50 x 25 at
// (25, 12), since (50 - 25) / 2 is truncated. None, Blend and t = 1 show the whole balloon.
TEST(BalloonGeometry, RevealRect) {
    using S = TBalloonAnimationStyle;
    struct {
        S style;
        P position;
        double t;
        QRect shown;
    } const cases[] = {
        {S::basNone, P::bpLeftDown, 0.0, {0, 0, 100, 50}},
        {S::basBlend, P::bpLeftDown, 0.3, {0, 0, 100, 50}},
        {S::basRoll, P::bpLeftDown, 0.5, {0, 0, 100, 25}},
        {S::basRoll, P::bpLeftUp, 0.5, {0, 25, 100, 25}},
        {S::basRollHorNeg, P::bpLeftDown, 0.25, {75, 0, 25, 50}},
        {S::basSlideHorPos, P::bpLeftDown, 0.25, {0, 0, 25, 50}},
        {S::basSlideVerNeg, P::bpLeftDown, 0.5, {0, 25, 100, 25}},
        {S::basCenter, P::bpLeftDown, 0.5, {25, 12, 50, 25}},
        {S::basSlide, P::bpRightUp, 1.0, {0, 0, 100, 50}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RevealRect(c.style, c.position, 100, 50, c.t), c.shown)
            << static_cast<int>(c.style) << " at " << c.t;
}
