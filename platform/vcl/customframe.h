#pragma once
// TCustomFrame: a reusable panel of controls that sits on a form like a
// control and scrolls when its contents are larger (AutoScroll).

#include "platform/vcl/scrollingwincontrol.h"

namespace vcl {

class TCustomFrame : public TScrollingWinControl {
    KS_RTL_CLASS(TCustomFrame, "TCustomFrame", TScrollingWinControl)
public:
    explicit TCustomFrame(rtl::TComponent* owner = nullptr) : TScrollingWinControl(owner) {
        SetBounds(0, 0, 320, 240);
        SetControlStyle(TControlStyle(ControlStyle()).include(TControlStyleE::csAcceptsControls));
    }
    bool focusable() const override { return false; }
    TColor defaultColor() const override { return clBtnFace; }
};

} // namespace vcl
