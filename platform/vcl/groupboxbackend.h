#pragma once
// GroupBoxBackend: the Qt side of group boxes (a QGroupBox with the caption
// as its title; the children are placed inside it by our alignment).

#include "platform/vcl/control.h"
#include "platform/vcl/widgetbackend.h"

namespace vcl {

class GroupBoxBackend : public WidgetBackend {
public:
    QWidget* createWidget(TControl& control, QWidget* parent) const override;
    void push(TControl& control, QWidget& widget, int aspect) const override;
};

} // namespace vcl
