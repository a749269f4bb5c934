#include "platform/vcl/customtransparentcontrol.h"

#include <QWidget>

namespace vcl {

TCustomTransparentControl::TCustomTransparentControl(rtl::TComponent* owner)
    : TCustomControl(owner) {}

void TCustomTransparentControl::SetInterceptMouse(bool v) {
    if (v == interceptMouse_) return;
    interceptMouse_ = v;
    applyToWidget();
}

void TCustomTransparentControl::CreateWidget(QWidget* parentWidget) {
    TCustomControl::CreateWidget(parentWidget);
    applyToWidget();
}

void TCustomTransparentControl::applyToWidget() {
    QWidget* w = widget();
    if (!w) return;
    w->setAutoFillBackground(false);
    w->setAttribute(Qt::WA_NoSystemBackground, true);
    w->setAttribute(Qt::WA_TransparentForMouseEvents, !interceptMouse_);
}

} // namespace vcl
