#pragma once
// ScrollBarBackend: the Qt side of TScrollBar (a QScrollBar). The user's
// actions become OnScroll with the platform's scroll codes.

#include "platform/vcl/control.h"
#include "platform/vcl/widgetbackend.h"

namespace vcl {

class ScrollBarBackend : public WidgetBackend {
public:
    enum : int { kAspectScrollState = kAspectFamily + 50 };

    QWidget* createWidget(TControl& control, QWidget* parent) const override;
    void push(TControl& control, QWidget& widget, int aspect) const override;
    void pushAll(TControl& control, QWidget& widget) const override;
};

} // namespace vcl
