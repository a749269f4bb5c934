#pragma once
// TControlCanvas: the canvas of a control that paints itself (custom and
// graphic controls, forms). It draws while the control paints (OnPaint);
// outside a paint, drawing does nothing and measuring still works. Copying
// from it reads the control's current picture.

#include "platform/vcl/canvas.h"

namespace vcl {

class TControl;

class TControlCanvas : public TCanvas {
    KS_RTL_CLASS(TControlCanvas, "TControlCanvas", TCanvas)
public:
    explicit TControlCanvas(TControl* control = nullptr) : control_(control) {}
    TControl* Control() const noexcept { return control_; }
    void SetControl(TControl* control) { control_ = control; }
    QImage snapshot(const QRect& r) override;
    TRect ClipRect() const override;

private:
    TControl* control_;
};

} // namespace vcl
