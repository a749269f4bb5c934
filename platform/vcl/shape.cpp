/*
 * Draws a TShape's outline with its own pen and brush, whose change notifiers repaint it through
 * StyleChanged. shapeRect shrinks the bounds so the whole pen stays inside, and for square and
 * circle kinds it centres a square on the shorter side. Paint picks the canvas call by shape type.
 */
#include "platform/vcl/shape.h"

#include "platform/vcl/brush.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/pen.h"

namespace vcl {

TShape::TShape(rtl::TComponent* owner)
    : TGraphicControl(owner), pen_(std::make_unique<TPen>()), brush_(std::make_unique<TBrush>()) {
    SetBounds(0, 0, 65, 65);
    // The notifiers capture this, so the destructor clears them before the pen and brush are
    // destroyed.
    pen_->setOwnerNotify([this] { StyleChanged(pen_.get()); });
    brush_->setOwnerNotify([this] { StyleChanged(brush_.get()); });
}

TShape::~TShape() {
    pen_->setOwnerNotify({});
    brush_->setOwnerNotify({});
}

void TShape::SetPen(TPen* pen) {
    // The shape keeps its own pen object and takes the given pen through Assign; null and its own
    // pen are ignored.
    if (pen && pen != pen_.get()) pen_->Assign(pen);
}

void TShape::SetBrush(TBrush* brush) {
    if (brush && brush != brush_.get()) brush_->Assign(brush);
}

void TShape::SetShape(TShapeType s) {
    if (s == shape_) return;
    shape_ = s;
    Invalidate();
}

void TShape::StyleChanged(rtl::TObject*) {
    Invalidate();
}

TRect TShape::shapeRect() const {
    // Half the pen lies outside the outline: keep the whole line inside.
    const int pw = std::max(0, pen_->Style() == TPenStyle::psClear ? 0 : pen_->Width());
    int x = pw / 2, y = pw / 2;
    // With bounds 65x65 and pen width 3, the rectangle starts at 1 and is 63 wide. With no pen, it
    // starts at 0 and is 64 wide.
    int w = Width() - pw + 1, h = Height() - pw + 1;
    if (pw == 0) {
        --w;
        --h;
    }
    const int side = std::min(w, h);
    if (shape_ == TShapeType::stSquare || shape_ == TShapeType::stRoundSquare ||
        shape_ == TShapeType::stCircle) {
        // Square kinds centre on the shorter side: 100x60 bounds with pen width 1 give side 60
        // placed at x=20.
        x += (w - side) / 2;
        y += (h - side) / 2;
        w = h = side;
    }
    return TRect{x, y, x + std::max(0, w), y + std::max(0, h)};
}

void TShape::Paint() {
    TCanvas* c = Canvas();
    c->SetPen(pen_.get());
    c->SetBrush(brush_.get());
    const TRect r = shapeRect();
    // The corner size is a quarter of the shorter side.
    const int round = std::min(r.Width(), r.Height()) / 4;
    switch (shape_) {
    case TShapeType::stRectangle:
    case TShapeType::stSquare:
        c->Rectangle(r);
        break;
    case TShapeType::stRoundRect:
    case TShapeType::stRoundSquare:
        c->RoundRect(r.Left, r.Top, r.Right, r.Bottom, round, round);
        break;
    case TShapeType::stEllipse:
    case TShapeType::stCircle:
        c->Ellipse(r);
        break;
    }
}

} // namespace vcl
