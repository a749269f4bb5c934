/*
 * Implements a panel that places its children inside its frames and paints itself. Setters that
 * change how deep the frames are call changed(), which realigns the children and repaints; setters
 * that only affect the caption just repaint. AdjustClientRect and Paint step in by the same
 * layers: the single border, the outer bevel, the panel border and the inner bevel. Aligned
 * children therefore sit just inside the inner bevel, in the same rectangle the caption is drawn
 * in.
 */
#include "platform/vcl/custompanel.h"

#include "platform/vcl/canvas.h"
#include "platform/vcl/font.h"

#include <QPainter>

namespace vcl {

TCustomPanel::TCustomPanel(rtl::TComponent* owner) : TCustomControl(owner) {
    SetBounds(0, 0, 185, 41);
    SetColor(clBtnFace);
    // csAcceptsControls is added to the inherited style rather than replacing it, so the other
    // style flags survive.
    SetControlStyle(TControlStyle(ControlStyle()).include(TControlStyleE::csAcceptsControls));
}

// Realign runs first so the children are laid out against the new client rectangle from
// AdjustClientRect before the repaint.
void TCustomPanel::changed() {
    Realign();
    Invalidate();
}

void TCustomPanel::SetAlignment(TAlignment a) {
    if (a == alignment_) return;
    alignment_ = a;
    Invalidate();
}

void TCustomPanel::SetVerticalAlignment(TVerticalAlignment a) {
    if (a == verticalAlignment_) return;
    verticalAlignment_ = a;
    Invalidate();
}

void TCustomPanel::SetBevelInner(TBevelCut b) {
    if (b == bevelInner_) return;
    bevelInner_ = b;
    changed();
}

void TCustomPanel::SetBevelOuter(TBevelCut b) {
    if (b == bevelOuter_) return;
    bevelOuter_ = b;
    changed();
}

void TCustomPanel::SetBevelWidth(int w) {
    // Widths below 1 are ignored, so the bevel width stays at least 1.
    if (w < 1 || w == bevelWidth_) return;
    bevelWidth_ = w;
    changed();
}

void TCustomPanel::SetBorderWidth(int w) {
    // Negative widths are ignored; 0 leaves no gap between the outer and inner bevel.
    if (w < 0 || w == panelBorder_) return;
    panelBorder_ = w;
    changed();
}

void TCustomPanel::SetBorderStyle(TBorderStyle s) {
    if (s == borderStyle_) return;
    borderStyle_ = s;
    changed();
}

void TCustomPanel::SetShowCaption(bool v) {
    if (v == showCaption_) return;
    showCaption_ = v;
    Invalidate();
}

// Example: border 2, both bevels on at width 1 and bsSingle give an inset of 2+1+1+1 = 5, so a
// 0,0,185,41 rect becomes Left 5, Top 5, Right 180, Bottom 36. The max calls keep Right and Bottom
// from passing Left and Top when the insets are larger than the panel.
TRect TCustomPanel::AdjustClientRect(TRect r) const {
    r = TCustomControl::AdjustClientRect(r);
    int inset = panelBorder_;
    if (bevelOuter_ != TBevelCut::bvNone) inset += bevelWidth_;
    if (bevelInner_ != TBevelCut::bvNone) inset += bevelWidth_;
    if (borderStyle_ == TBorderStyle::bsSingle) inset += 1;
    r.Left += inset;
    r.Top += inset;
    r.Right = std::max(r.Left, r.Right - inset);
    r.Bottom = std::max(r.Top, r.Bottom - inset);
    return r;
}

namespace {
// The platform's Frame3D: top and left in one colour, bottom and right in
// the other, width lines deep; r shrinks to inside the frame.
void frame3D(QPainter& p, QRect& r, const QColor& topLeft, const QColor& bottomRight, int width) {
    // Each pass paints a one-pixel ring and shrinks r by one on every side. The loop stops once r
    // is empty, so a bevel wider than the panel draws only the rings that fit. QRect's right() and
    // bottom() are the last pixel inside, so each ring stays within r.
    for (int i = 0; i < width && r.width() > 0 && r.height() > 0; ++i) {
        p.fillRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
        p.fillRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
        p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
        p.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
        r.adjust(1, 1, -1, -1);
    }
}
} // namespace

// Layers are drawn from the outside in, and r shrinks with each one until it is the rectangle the
// caption goes in. Without a painter from the canvas nothing is drawn.
void TCustomPanel::Paint() {
    QPainter* p = Canvas()->painter();
    if (!p) return;
    QRect r(0, 0, Width(), Height());
    p->fillRect(r, toQColor(Color()));
    const QColor light = toQColor(clBtnHighlight), shadow = toQColor(clBtnShadow);
    if (borderStyle_ == TBorderStyle::bsSingle)
        frame3D(*p, r, toQColor(clWindowFrame), toQColor(clWindowFrame), 1);
    // A lowered bevel swaps the colours, with shadow on top and left and light on bottom and
    // right, so it looks pressed in.
    if (bevelOuter_ != TBevelCut::bvNone)
        frame3D(*p, r, bevelOuter_ == TBevelCut::bvLowered ? shadow : light,
                bevelOuter_ == TBevelCut::bvLowered ? light : shadow, bevelWidth_);
    // The panel border is a plain gap in the background colour, between the outer and inner bevel.
    r.adjust(panelBorder_, panelBorder_, -panelBorder_, -panelBorder_);
    if (bevelInner_ != TBevelCut::bvNone)
        frame3D(*p, r, bevelInner_ == TBevelCut::bvLowered ? shadow : light,
                bevelInner_ == TBevelCut::bvLowered ? light : shadow, bevelWidth_);
    if (!showCaption_ || Caption().isEmpty()) return;
    p->setFont(Font()->toQFont());
    p->setPen(toQColor(Enabled() ? Font()->Color() : clGrayText));
    // Anything other than left or right justify centres the caption.
    const int h = alignment_ == TAlignment::taLeftJustify    ? Qt::AlignLeft
                  : alignment_ == TAlignment::taRightJustify ? Qt::AlignRight
                                                             : Qt::AlignHCenter;
    const int v = verticalAlignment_ == TVerticalAlignment::taAlignTop      ? Qt::AlignTop
                  : verticalAlignment_ == TVerticalAlignment::taAlignBottom ? Qt::AlignBottom
                                                                            : Qt::AlignVCenter;
    // The caption stays on one line, and an & marks the next character as a mnemonic to underline.
    p->drawText(r, h | v | Qt::TextSingleLine | Qt::TextShowMnemonic, Caption());
}

} // namespace vcl
