/*
 * Paints the bevel as one-pixel lines filled with fillRect in two colours, choosing the lines by
 * shape_ and the colours by style_. The setters repaint only when the value actually changes.
 */
#include "platform/vcl/bevel.h"

#include "platform/vcl/canvas.h"

#include <QPainter>

namespace vcl {

TBevel::TBevel(rtl::TComponent* owner) : TGraphicControl(owner) {
    // A new bevel starts as a 50 by 50 box.
    SetBounds(0, 0, 50, 50);
}

void TBevel::SetShape(TBevelShape s) {
    if (s == shape_) return;
    shape_ = s;
    Invalidate();
}

void TBevel::SetStyle(TBevelStyle s) {
    if (s == style_) return;
    style_ = s;
    Invalidate();
}

void TBevel::Paint() {
    QPainter* p = Canvas()->painter();
    // Without an open painter nothing is drawn.
    if (!p) return;
    const bool lowered = style_ == TBevelStyle::bsLowered;
    // first: the top and left lines (and the outer ones); second: the rest.
    const QColor first = toQColor(lowered ? clBtnShadow : clBtnHighlight);
    const QColor second = toQColor(lowered ? clBtnHighlight : clBtnShadow);
    const int w = Width(), h = Height();
    const auto hLine = [&](int y, const QColor& c) { p->fillRect(QRect(0, y, w, 1), c); };
    const auto vLine = [&](int x, const QColor& c) { p->fillRect(QRect(x, 0, 1, h), c); };
    // QRect's right() and bottom() are left + width - 1 and top + height - 1, so the bottom and
    // right lines sit on the last row and column inside r; for QRect(0, 0, 50, 50) they fall at y
    // 49 and x 49.
    const auto frame = [&](const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
        p->fillRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
        p->fillRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
        p->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
        p->fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
    };
    switch (shape_) {
    case TBevelShape::bsBox:
        // The raised box has highlight at the top and left and shadow at the bottom and right; the
        // lowered one swaps these colours.
        frame(QRect(0, 0, w, h), first, second);
        break;
    case TBevelShape::bsFrame:
        // Two frames, one pixel apart: the groove (lowered) or the ridge.
        frame(QRect(1, 1, w - 1, h - 1), second, second);
        frame(QRect(0, 0, w - 1, h - 1), first, first);
        break;
    case TBevelShape::bsTopLine:
        hLine(0, first);
        hLine(1, second);
        break;
    case TBevelShape::bsBottomLine:
        // For h = 50 these are rows 48 and 49.
        hLine(h - 2, first);
        hLine(h - 1, second);
        break;
    case TBevelShape::bsLeftLine:
        vLine(0, first);
        vLine(1, second);
        break;
    case TBevelShape::bsRightLine:
        vLine(w - 2, first);
        vLine(w - 1, second);
        break;
    case TBevelShape::bsSpacer:
        break;
    }
}

} // namespace vcl
