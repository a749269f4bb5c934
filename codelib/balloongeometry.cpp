/*
 * Computes balloon-hint geometry without touching any window. CalcBalloonLayout sizes the
 * rectangle from measured content, then uses StemShift to place it so the stem tip lies at (0, 0);
 * the caller adds the anchor point. AdjustPosition then flips Up/Left against the work area, using
 * Replace to switch placements while the tip stays fixed, and KeepInside clamps to the virtual
 * screen. BalloonRegion and RevealRect give the window mask and the part an animation shows.
 */
#include "codelib/balloongeometry.h"

#include <QPolygonF>
#include <algorithm>

namespace codelib {

using vcl::TPoint;
using vcl::TRect;

StemSize StemFor(bool headerPart) {
    return headerPart ? StemSize{16, 16, 15} : StemSize{8, 8, 16};
}

// bpAuto counts as Left and not Up here, matching the bpLeftDown layout it gets elsewhere.
bool IsUp(TBalloonPosition p) {
    return p == TBalloonPosition::bpLeftUp || p == TBalloonPosition::bpRightUp;
}

bool IsLeft(TBalloonPosition p) {
    return p == TBalloonPosition::bpAuto || p == TBalloonPosition::bpLeftDown ||
           p == TBalloonPosition::bpLeftUp;
}

namespace {

// Builds one of the four concrete positions from the two flags; it never returns bpAuto.
TBalloonPosition make(bool up, bool left) {
    if (up) return left ? TBalloonPosition::bpLeftUp : TBalloonPosition::bpRightUp;
    return left ? TBalloonPosition::bpLeftDown : TBalloonPosition::bpRightDown;
}

TRect moved(const TRect& r, int dx, int dy) {
    return TRect{r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
}

} // namespace

// The tip is stem.offset in from the right edge for Left positions and from the left edge for
// Right ones; Up positions also rise by the full height plus anchorHeight. Example: 100 x 50,
// bpLeftUp, offset 16, anchorHeight 20 gives (-84, -70).
TPoint StemShift(TBalloonPosition position, int w, int h, const StemSize& stem, int anchorHeight) {
    switch (position) {
    case TBalloonPosition::bpAuto:
    case TBalloonPosition::bpLeftDown:
        return TPoint{stem.offset - w, 0};
    case TBalloonPosition::bpRightDown:
        return TPoint{-stem.offset, 0};
    case TBalloonPosition::bpLeftUp:
        return TPoint{stem.offset - w, -h - anchorHeight};
    case TBalloonPosition::bpRightUp:
        return TPoint{-stem.offset, -h - anchorHeight};
    }
    // Reached only for a value outside the enumeration.
    return TPoint{0, 0};
}

TRect Replace(const TRect& r, TBalloonPosition from, TBalloonPosition to, const StemSize& stem,
              int anchorHeight) {
    // Both shifts use the same size, so their difference moves r between the two placements while
    // the tip stays where it was: the new tip is r.Left - back.X, as before.
    const TPoint back = StemShift(from, r.Width(), r.Height(), stem, anchorHeight);
    const TPoint there = StemShift(to, r.Width(), r.Height(), stem, anchorHeight);
    return moved(r, there.X - back.X, there.Y - back.Y);
}

TPoint StemTip(const TRect& r, TBalloonPosition position, const StemSize& stem, int anchorHeight) {
    const TPoint s = StemShift(position, r.Width(), r.Height(), stem, anchorHeight);
    // Undoes the shift StemShift applied, giving the tip in r's coordinates.
    return TPoint{r.Left - s.X, r.Top - s.Y};
}

BalloonLayout CalcBalloonLayout(const BalloonContent& c, TBalloonPosition position,
                                int anchorHeight) {
    BalloonLayout out;
    // The text part: its measured size, 27 wider.
    TRect t{0, 0, 0, 0};
    // Text adds 27 to its measured width, and only when something was measured; empty text leaves
    // a 0 x 0 part.
    if (c.text.cx > 0 || c.text.cy > 0) t = TRect{0, 0, c.text.cx + 27, c.text.cy};
    // The header part: header and icon, then the close button.
    TRect h{0, 0, 0, 0};
    const bool header = c.header.cx > 0 || c.header.cy > 0;
    if (header) {
        // With a header the part is header plus 13 x 11; an icon widens it to header + icon + 21
        // and makes it at least icon height + 11.
        h = TRect{0, 0, c.header.cx + 13, c.header.cy + 11};
        if (c.showIcon) {
            h.Right = c.header.cx + c.icon.cx + 21;
            h.Bottom = std::max(h.Bottom, c.icon.cy + 11);
        }
    } else if (c.showIcon) {
        h = TRect{0, 0, c.icon.cx + 11, c.icon.cy + 11};
    }
    // The close button widens the header part by 20 and makes it at least 20 high, even with no
    // header or icon.
    if (c.closeButton) {
        h.Right += 20;
        h.Bottom = std::max(h.Bottom, 20);
    }
    // No header part means a 9-high strip, header height 7 and the small stem. Otherwise 12 is
    // added to the width. Example: header 100 x 15 alone gives 113 x 26, then 125 wide,
    // headerHeight 27, stem 16/16/15.
    if (h.Width() <= 0 && h.Height() <= 0) {
        h.Bottom = 9;
        out.headerHeight = 7;
        out.stem = StemFor(false);
    } else {
        h.Right += 12;
        out.headerHeight = h.Bottom + 1;
        out.stem = StemFor(true);
    }
    // Continuing the example with text 80 x 30 (part 107 x 30): 125 x (26 + 30 + 16 + 13) = 125 x
    // 85, before the stem shift moves it.
    TRect r{0, 0, std::max(h.Right, t.Right), h.Bottom + t.Bottom + out.stem.height + 13};
    const TPoint s = StemShift(position, r.Width(), r.Height(), out.stem, anchorHeight);
    out.rect = moved(r, s.X, s.Y);
    // Down balloons carry the stem above the body, so their content starts one stem height lower.
    out.bodyTop = IsUp(position) ? 0 : out.stem.height;
    return out;
}

TBalloonPosition AutoPosition(TPoint tip, const TRect& workArea) {
    // A tip above the work area's middle chooses Up, and left of the middle chooses Left. Example:
    // area 0..768 high, tip y 300, gives Up.
    const bool up = tip.Y < workArea.Top + workArea.Height() / 2;
    const bool left = tip.X < workArea.Left + workArea.Width() / 2;
    return make(up, left);
}

void AdjustPosition(TRect& r, TBalloonPosition& position, const StemSize& stem, int anchorHeight,
                    const TRect& workArea) {
    // A bpAuto rectangle was laid out as bpLeftDown, so its tip is read with that placement and
    // then moved to the chosen position.
    if (position == TBalloonPosition::bpAuto) {
        const TBalloonPosition chosen =
            AutoPosition(StemTip(r, TBalloonPosition::bpLeftDown, stem, anchorHeight), workArea);
        r = Replace(r, TBalloonPosition::bpLeftDown, chosen, stem, anchorHeight);
        position = chosen;
    }
    // Each test on the unmoved rectangle, on the position the ones before left.
    const TBalloonPosition start = position;
    bool up = IsUp(position), left = IsLeft(position);
    // Each test reads the unmoved r: Down overflowing the bottom goes Up and Right overflowing the
    // right goes Left, then Left past the left edge turns Right and Up past the top turns Down, so
    // later tests can undo earlier flips.
    if (!up && r.Bottom > workArea.Bottom) up = true;
    if (!left && r.Right > workArea.Right) left = true;
    if (left && r.Left < workArea.Left) left = false;
    if (up && r.Top < workArea.Top) up = false;
    TBalloonPosition now = make(up, left);
    // r moves only once, after all four flags are settled.
    if (now != start) r = Replace(r, start, now, stem, anchorHeight);
    // The moved rectangle is tested again: a Left placement now past the left edge returns to
    // Right, an Up one past the top returns to Down. Nothing is tested after that, so the final r
    // can still leave the work area.
    if (IsLeft(now) && r.Left < workArea.Left) {
        r = Replace(r, now, make(IsUp(now), false), stem, anchorHeight);
        now = make(IsUp(now), false);
    }
    if (IsUp(now) && r.Top < workArea.Top) {
        r = Replace(r, now, make(false, IsLeft(now)), stem, anchorHeight);
        now = make(false, IsLeft(now));
    }
    position = now;
}

// Left and top shifts come first, then right and bottom, so a rectangle larger than vs ends with
// its right and bottom edges inside. Example: vs 0..100 wide, r -10..140 becomes 0..150, then
// -50..100.
TRect KeepInside(const TRect& r, const TRect& vs) {
    TRect out = r;
    if (out.Left < vs.Left) out = moved(out, vs.Left - out.Left, 0);
    if (out.Top < vs.Top) out = moved(out, 0, vs.Top - out.Top);
    if (out.Right > vs.Right) out = moved(out, vs.Right - out.Right, 0);
    if (out.Bottom > vs.Bottom) out = moved(out, 0, vs.Bottom - out.Bottom);
    return out;
}

QPainterPath BalloonRegion(TBalloonPosition position, int w, int h, const StemSize& stem) {
    // For Down positions the triangle's upright edge is at x = w - so - 1 (Left) or so + 1 (Right)
    // and reaches one pixel below sh, overlapping the body that starts at sh + 1; Up positions
    // mirror this at the bottom.
    const int sh = stem.height, sw = stem.width, so = stem.offset;
    QPolygonF triangle;
    QRectF body;
    switch (position) {
    case TBalloonPosition::bpAuto:
    case TBalloonPosition::bpLeftDown:
        triangle << QPointF(w - so - 1, 0) << QPointF(w - so - 1, sh + 1)
                 << QPointF(w - so - sw - 2, sh + 1);
        break;
    case TBalloonPosition::bpRightDown:
        triangle << QPointF(so + 1, 0) << QPointF(so + 1, sh + 1) << QPointF(so + sw + 2, sh + 1);
        break;
    case TBalloonPosition::bpLeftUp:
        triangle << QPointF(w - so - 1, h + 1) << QPointF(w - so - 1, h - sh - 1)
                 << QPointF(w - so - sw - 2, h - sh - 1);
        break;
    case TBalloonPosition::bpRightUp:
        triangle << QPointF(so + 1, h) << QPointF(so + 1, h - sh - 1)
                 << QPointF(so + sw + 2, h - sh - 1);
        break;
    }
    if (IsUp(position))
        body = QRectF(QPointF(1, 1), QPointF(w, h - sh));
    else
        body = QRectF(QPointF(1, sh + 1), QPointF(w, h - 3));
    QPainterPath region;
    // Winding fill plus simplified() merges the triangle and the rounded body into one outline for
    // the mask.
    region.setFillRule(Qt::WindingFill);
    region.addPolygon(triangle);
    region.closeSubpath();
    region.addRoundedRect(body, 5.5, 5.5);
    return region.simplified();
}

QRect RevealRect(TBalloonAnimationStyle style, TBalloonPosition position, int w, int h, double t) {
    // t is clamped and the revealed sizes rounded. Example: w 200 at t 0.25 gives dw 50.
    t = std::clamp(t, 0.0, 1.0);
    const int dw = static_cast<int>(w * t + 0.5), dh = static_cast<int>(h * t + 0.5);
    const QRect all(0, 0, w, h);
    using S = TBalloonAnimationStyle;
    switch (style) {
    // These two styles ignore direction and take it from the position instead.
    case S::basSlide:
    case S::basRoll:
        // Vertical, away from the stem: top to bottom below the anchor.
        return IsUp(position) ? QRect(0, h - dh, w, dh) : QRect(0, 0, w, dh);
    case S::basRollHorNeg:
    case S::basSlideHorNeg:
        return QRect(w - dw, 0, dw, h);
    case S::basRollHorPos:
    case S::basSlideHorPos:
        return QRect(0, 0, dw, h);
    case S::basRollVerNeg:
    case S::basSlideVerNeg:
        return QRect(0, h - dh, w, dh);
    case S::basRollVerPos:
    case S::basSlideVerPos:
        return QRect(0, 0, w, dh);
    case S::basCenter:
        // Integer halves keep the reveal centred. Example: w 201, dw 101 gives x 50.
        return QRect((w - dw) / 2, (h - dh) / 2, dw, dh);
    // No reveal rectangle applies; the whole balloon is returned, and blending works through
    // window opacity instead.
    case S::basNone:
    case S::basBlend:
        break;
    }
    return all;
}

} // namespace codelib
