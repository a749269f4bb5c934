#pragma once
// The geometry of balloon hints as pure functions: the balloon's rectangle
// from the measured texts and icon, the stem, the placement against a work
// area, the window region and the reveal of an animation. Nothing here asks
// the screen: the work area and the virtual screen are passed in.

#include "platform/vcl/types.h"

#include <QPainterPath>
#include <QRect>

namespace codelib {

enum class TBalloonPosition { bpAuto, bpLeftDown, bpRightDown, bpLeftUp, bpRightUp };

enum class TBalloonAnimationStyle {
    basNone,
    basSlide,
    basRoll,
    basRollHorNeg,
    basRollHorPos,
    basRollVerNeg,
    basRollVerPos,
    basSlideHorNeg,
    basSlideHorPos,
    basSlideVerNeg,
    basSlideVerPos,
    basCenter,
    basBlend,
};

struct StemSize {
    int height = 8;
    int width = 8;
    int offset = 16;
    friend bool operator==(const StemSize&, const StemSize&) = default;
};

// The stem of a balloon without a header part (no header, icon or close
// button: 8 x 8, offset 16) or with one (16 x 16, offset 15).
StemSize StemFor(bool headerPart);

bool IsUp(TBalloonPosition p);
bool IsLeft(TBalloonPosition p);

// What a balloon's rectangle is made of: the measured texts (empty sizes
// when there is no text or no header) and the icon.
struct BalloonContent {
    vcl::TSize text;   // the hint measured word-wrapped; 0 x 0 for no hint
    vcl::TSize header; // the header measured in bold; 0 x 0 for no header
    bool showIcon = false;
    vcl::TSize icon;
    bool closeButton = false;
};

struct BalloonLayout {
    vcl::TRect rect; // placed so that the stem's tip is at (0, 0)
    StemSize stem;
    int headerHeight = 7;
    int bodyTop = 0; // the stem height for Down positions, 0 for Up
};

// The balloon's rectangle for the content at position (bpAuto lays out as
// bpLeftDown); anchorHeight lifts an Up balloon above its anchor point.
BalloonLayout CalcBalloonLayout(const BalloonContent& c, TBalloonPosition position,
                                int anchorHeight);

// How far a w x h rectangle is moved so that its stem's tip lies at (0, 0).
vcl::TPoint StemShift(TBalloonPosition position, int w, int h, const StemSize& stem,
                      int anchorHeight);
// The rectangle placed for position from, placed for position to instead.
vcl::TRect Replace(const vcl::TRect& r, TBalloonPosition from, TBalloonPosition to,
                   const StemSize& stem, int anchorHeight);
// The stem's tip of a rectangle placed for position.
vcl::TPoint StemTip(const vcl::TRect& r, TBalloonPosition position, const StemSize& stem,
                    int anchorHeight);

// The position bpAuto stands for with the tip where it is: Up in the upper
// half of the work area, Left in its left half.
TBalloonPosition AutoPosition(vcl::TPoint tip, const vcl::TRect& workArea);

// Places r (screen coordinates, placed for position) inside the work area
// by flipping the position where an edge passes it; position and r are
// updated.
void AdjustPosition(vcl::TRect& r, TBalloonPosition& position, const StemSize& stem,
                    int anchorHeight, const vcl::TRect& workArea);

// r moved inside the virtual screen, left and top edges first.
vcl::TRect KeepInside(const vcl::TRect& r, const vcl::TRect& virtualScreen);

// The window's region for a w x h balloon: the stem triangle and the body,
// a rectangle with rounded corners (an 11 x 11 corner ellipse).
QPainterPath BalloonRegion(TBalloonPosition position, int w, int h, const StemSize& stem);

// The part of a w x h balloon an animation shows at progress t (0 to 1):
// rolls and slides grow from an edge, the centre style from the middle,
// blending and no animation show everything.
QRect RevealRect(TBalloonAnimationStyle style, TBalloonPosition position, int w, int h, double t);

} // namespace codelib
