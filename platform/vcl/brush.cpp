/*
 * Keeps a brush's colour, hatch style and optional bitmap pattern, and reports each change through
 * Changed. It issues a table handle on first request and turns its state into a QBrush, where a
 * non-empty bitmap overrides both colour and style.
 */
#include "platform/vcl/brush.h"

#include "platform/vcl/bitmap.h"
#include "platform/vcl/graphichandles.h"

namespace vcl {

TBrush::~TBrush() {
    if (handle_) rtl::HandleTable::global().remove(handle_, rtl::HandleKind::Brush);
}

void TBrush::SetColor(TColor c) {
    // The same colour is still applied when the brush is clear, so that setting it turns the brush
    // solid.
    if (c == color_ && style_ != TBrushStyle::bsClear) return;
    color_ = c;
    if (style_ == TBrushStyle::bsClear) style_ = TBrushStyle::bsSolid;
    Changed();
}

void TBrush::SetStyle(TBrushStyle s) {
    if (s == style_) return;
    style_ = s;
    Changed();
}

TBitmap* TBrush::Bitmap() const {
    return static_cast<TBitmap*>(bitmap_.get());
}

void TBrush::SetBitmap(TBitmap* bitmap) {
    bitmap_ = rtl::TWeak<rtl::TObject>(bitmap);
    Changed();
}

rtl::Handle TBrush::Handle() {
    // The handle is issued once, on first request, and the destructor removes it from the table.
    if (!handle_) handle_ = issueGraphicHandle(rtl::HandleKind::Brush, this);
    return handle_;
}

void TBrush::SetHandle(rtl::Handle h) {
    // Setting the handle already held does nothing; a handle that resolves to no brush resets
    // colour, style and bitmap to a new brush's.
    if (h == handle_ && h) return;
    if (auto* other = resolveGraphicHandle<TBrush>(h, rtl::HandleKind::Brush, "brush")) {
        Assign(other);
        return;
    }
    TBrush plain; // 0: the default brush
    Assign(&plain);
}

void TBrush::Assign(rtl::TPersistent* source) {
    if (auto* b = dynamic_cast<TBrush*>(source)) {
        if (b == this) return;
        BeginUpdate();
        color_ = b->color_;
        style_ = b->style_;
        bitmap_ = b->bitmap_;
        Changed();
        EndUpdate();
        return;
    }
    TGraphicsObject::Assign(source);
}

QBrush TBrush::toQBrush() const {
    if (TBitmap* bmp = Bitmap(); bmp && !bmp->Empty()) return QBrush(bmp->toImage());
    const QColor c = toQColor(color_);
    switch (style_) {
    case TBrushStyle::bsClear:
        return QBrush(Qt::NoBrush);
    case TBrushStyle::bsHorizontal:
        return QBrush(c, Qt::HorPattern);
    case TBrushStyle::bsVertical:
        return QBrush(c, Qt::VerPattern);
    case TBrushStyle::bsFDiagonal:
        return QBrush(c, Qt::FDiagPattern);
    case TBrushStyle::bsBDiagonal:
        return QBrush(c, Qt::BDiagPattern);
    case TBrushStyle::bsCross:
        return QBrush(c, Qt::CrossPattern);
    case TBrushStyle::bsDiagCross:
        return QBrush(c, Qt::DiagCrossPattern);
    // bsSolid ends up here, as a plain fill in the colour.
    default:
        return QBrush(c);
    }
}

} // namespace vcl
