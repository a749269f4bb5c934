#pragma once
// TButtonControl: the base of buttons, check boxes and radio buttons: a
// focusable window with a caption that may wrap.

#include "platform/vcl/wincontrol.h"

namespace vcl {

class TButtonControl : public TWinControl {
    KS_RTL_CLASS(TButtonControl, "TButtonControl", TWinControl)
public:
    explicit TButtonControl(rtl::TComponent* owner = nullptr);

    bool WordWrap() const noexcept { return wordWrap_; }
    void SetWordWrap(bool v);
    TColor defaultColor() const override { return clBtnFace; }

protected:
    bool clicksFromMouse() const override { return false; }
    // While set, state changes made by code raise no OnClick.
    bool ClicksDisabled() const noexcept { return clicksDisabled_; }
    void SetClicksDisabled(bool v) { clicksDisabled_ = v; }

private:
    bool wordWrap_ = false;
    bool clicksDisabled_ = false;
};

} // namespace vcl
