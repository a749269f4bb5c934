/*
 * Gives a window a canvas made on first use and paints through it: PaintWidget loads the font and
 * color, binds the painter and dirty rectangle, calls Paint, and ends painting even when Paint
 * throws.
 */
#include "platform/vcl/customcontrol.h"

#include "platform/rtl/scopeguard.h"
#include "platform/vcl/controlcanvas.h"

namespace vcl {

TCustomControl::TCustomControl(rtl::TComponent* owner) : TWinControl(owner) {}
TCustomControl::~TCustomControl() = default;

TCanvas* TCustomControl::Canvas() {
    if (!canvas_) canvas_ = std::make_unique<TControlCanvas>(this);
    return canvas_.get();
}

void TCustomControl::PaintWidget(QPainter& painter, const QRect& dirty) {
    TCanvas* c = Canvas();
    c->SetFont(Font());
    c->Brush()->SetColor(Color());
    c->beginPaint(&painter, dirty);
    const auto endPaint = rtl::onScopeExit([&] { c->endPaint(); });
    Paint();
}

} // namespace vcl
