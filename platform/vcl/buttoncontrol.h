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
    // BM_CLICK (as the user's click: a check box toggles) besides the base's.
    std::int32_t Perform(std::uint32_t msg, std::int32_t wParam, std::int32_t lParam) override;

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
