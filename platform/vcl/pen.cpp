/*
 * Keeps a pen's colour, mode, style and width, and each setter calls Changed only when the new
 * value differs from the stored one. A handle in the process-wide table is issued on the first
 * call to Handle and removed when the pen is destroyed. toQPen turns the settings into a Qt pen.
 */
#include "platform/vcl/pen.h"

#include "platform/vcl/graphichandles.h"

namespace vcl {

TPen::~TPen() {
    if (handle_) rtl::HandleTable::global().remove(handle_, rtl::HandleKind::Pen);
}

void TPen::SetColor(TColor c) {
    if (c == color_) return;
    color_ = c;
    Changed();
}

void TPen::SetMode(TPenMode m) {
    if (m == mode_) return;
    mode_ = m;
    Changed();
}

void TPen::SetStyle(TPenStyle s) {
    if (s == style_) return;
    style_ = s;
    Changed();
}

// Negative widths clamp to 0, so SetWidth(-3) stores 0.
void TPen::SetWidth(int w) {
    if (w < 0) w = 0;
    if (w == width_) return;
    width_ = w;
    Changed();
}

rtl::Handle TPen::Handle() {
    if (!handle_) handle_ = issueGraphicHandle(rtl::HandleKind::Pen, this);
    return handle_;
}

// Only this pen's settings are copied, and handle_ keeps its value. When no pen is found for h, as
// for 0, a default pen (black, pmCopy, psSolid, width 1) is copied in.
void TPen::SetHandle(rtl::Handle h) {
    if (h == handle_ && h) return;
    if (auto* other = resolveGraphicHandle<TPen>(h, rtl::HandleKind::Pen, "pen")) {
        Assign(other);
        return;
    }
    TPen plain; // 0: the default pen
    Assign(&plain);
}

void TPen::Assign(rtl::TPersistent* source) {
    if (auto* p = dynamic_cast<TPen*>(source)) {
        if (p == this) return;
        BeginUpdate();
        SetColor(p->color_);
        SetMode(p->mode_);
        SetStyle(p->style_);
        SetWidth(p->width_);
        EndUpdate();
        return;
    }
    TGraphicsObject::Assign(source);
}

QPen TPen::toQPen() const {
    if (style_ == TPenStyle::psClear) return QPen(Qt::NoPen);
    QPen p(toQColor(color_));
    p.setWidth(width_ <= 1 ? 0 : width_); // width 0 is Qt's exact one-pixel line
    // psAlternate draws as dots, while psSolid, psInsideFrame and psUserStyle all fall to a solid
    // line.
    switch (style_) {
    case TPenStyle::psDash:
        p.setStyle(Qt::DashLine);
        break;
    case TPenStyle::psDot:
    case TPenStyle::psAlternate:
        p.setStyle(Qt::DotLine);
        break;
    case TPenStyle::psDashDot:
        p.setStyle(Qt::DashDotLine);
        break;
    case TPenStyle::psDashDotDot:
        p.setStyle(Qt::DashDotDotLine);
        break;
    default:
        p.setStyle(Qt::SolidLine);
        break;
    }
    p.setCapStyle(Qt::FlatCap);
    p.setJoinStyle(Qt::MiterJoin);
    return p;
}

} // namespace vcl
