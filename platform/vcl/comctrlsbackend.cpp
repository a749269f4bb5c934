#include "platform/vcl/comctrlsbackend.h"

#include "platform/vcl/pagecontrol.h"

#include <QWidget>

namespace vcl {

void TabBarBackend::push(TControl& control, QWidget& widget, int aspect) const {
    WidgetBackend::push(control, widget, aspect);
    if (aspect == kAspectFocusPolicy && static_cast<TWinControl&>(control).TabStop())
        widget.setFocusPolicy(Qt::TabFocus);
}

void registerCommonControlBackends() {
    static const TabBarBackend tabBars;
    registerBackend(TPageControl::staticClassInfo(), &tabBars);
}

} // namespace vcl
