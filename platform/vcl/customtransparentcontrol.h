#pragma once
// TCustomTransparentControl: a custom control that paints nothing of its
// own background, so its parent shows through. With InterceptMouse off
// (the default) the pointer's input passes through it to what lies below.

#include "platform/vcl/customcontrol.h"

namespace vcl {

class TCustomTransparentControl : public TCustomControl {
    KS_RTL_CLASS(TCustomTransparentControl, "TCustomTransparentControl", TCustomControl)
public:
    explicit TCustomTransparentControl(rtl::TComponent* owner = nullptr);
    bool InterceptMouse() const noexcept { return interceptMouse_; }
    void SetInterceptMouse(bool v);

protected:
    void CreateWidget(QWidget* parentWidget) override;

private:
    void applyToWidget();
    bool interceptMouse_ = false;
};

} // namespace vcl
