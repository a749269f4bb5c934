#pragma once
// The Qt side of the common controls: the page control's tab bar, whose widget takes the focus from
// the keyboard only: a click on a tab moves the focus only when the page really changes.

#include "platform/vcl/control.h"
#include "platform/vcl/widgetbackend.h"

namespace vcl {

class TabBarBackend : public WidgetBackend {
public:
    void push(TControl& control, QWidget& widget, int aspect) const override;
};

// Adds the common controls' rows to the table of backends.
void registerCommonControlBackends();

} // namespace vcl
