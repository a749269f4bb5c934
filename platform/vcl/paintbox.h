#pragma once
// TPaintBox: a graphic control that its OnPaint handler draws, on Canvas,
// every time it is painted (the canvas starts with the box's font and its
// colour as the brush). It runs as the Unicode control set's "TTntPaintBox".

#include "platform/vcl/graphiccontrol.h"

namespace vcl {

class TPaintBox : public TGraphicControl {
    KS_RTL_CLASS(TPaintBox, "TTntPaintBox", TGraphicControl)
public:
    explicit TPaintBox(rtl::TComponent* owner = nullptr);

    const TNotifyEvent& OnPaint() const noexcept { return onPaint_; }
    void SetOnPaint(TNotifyEvent e) {
        onPaint_ = std::move(e);
        Invalidate();
    }
    TColor defaultColor() const override { return clBtnFace; }

protected:
    void Paint() override;

private:
    TNotifyEvent onPaint_;
};

} // namespace vcl
