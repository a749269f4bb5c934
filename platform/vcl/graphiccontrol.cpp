/*
 * Gives graphic controls a canvas made on first use. Painting binds that canvas to the widget's
 * painter around Paint.
 */
#include "platform/vcl/graphiccontrol.h"

#include "platform/rtl/scopeguard.h"
#include "platform/vcl/controlcanvas.h"

namespace vcl {

TGraphicControl::TGraphicControl(rtl::TComponent* owner) : TControl(owner) {}
TGraphicControl::~TGraphicControl() = default;

TCanvas* TGraphicControl::Canvas() {
    if (!canvas_) canvas_ = std::make_unique<TControlCanvas>(this);
    return canvas_.get();
}

void TGraphicControl::PaintWidget(QPainter& painter, const QRect& dirty) {
    TCanvas* c = Canvas();
    c->SetFont(Font());
    c->Brush()->SetColor(Color());
    c->beginPaint(&painter, dirty);
    // endPaint runs even if Paint throws, so the canvas does not keep the painter after this call.
    const auto endPaint = rtl::onScopeExit([&] { c->endPaint(); });
    Paint();
}

} // namespace vcl
