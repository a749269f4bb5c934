#pragma once
// TGraphicControl: a control without a window of its own on the platform
// (labels, shapes): it cannot take the focus or hold children, and paints
// itself on its Canvas. Here it still has a light widget, which keeps its
// mouse input and paints through Paint.

#include "platform/vcl/control.h"

#include <memory>

namespace vcl {

class TCanvas;
class TControlCanvas;

class TGraphicControl : public TControl {
    KS_RTL_CLASS(TGraphicControl, "TGraphicControl", TControl)
public:
    explicit TGraphicControl(rtl::TComponent* owner = nullptr);
    ~TGraphicControl() override;

    TCanvas* Canvas();

protected:
    // Draws the control on Canvas (only while the widget paints).
    virtual void Paint() {}
    void PaintWidget(QPainter& painter, const QRect& dirty) override;

private:
    std::unique_ptr<TControlCanvas> canvas_;
};

} // namespace vcl
