/*
 * Keeps the widget's pass-through state in step with InterceptMouse, whether the value is set
 * before or after the widget exists.
 */
#include "platform/vcl/customtransparentcontrol.h"

#include "platform/vcl/widgetbackend.h"

namespace vcl {

TCustomTransparentControl::TCustomTransparentControl(rtl::TComponent* owner)
    : TCustomControl(owner) {}

void TCustomTransparentControl::SetInterceptMouse(bool v) {
    if (v == interceptMouse_) return;
    interceptMouse_ = v;
    applyToWidget();
}

// Applies a value that was set before the widget existed.
void TCustomTransparentControl::CreateWidget(QWidget* parentWidget) {
    TCustomControl::CreateWidget(parentWidget);
    applyToWidget();
}

void TCustomTransparentControl::applyToWidget() {
    if (QWidget* w = widget()) widgetops::setTransparent(*w, interceptMouse_);
}

} // namespace vcl
