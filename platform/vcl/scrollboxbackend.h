#pragma once
// ScrollBoxBackend: the Qt side of scrolling windows (scroll boxes, frames): a frame, two
// QScrollBars and a viewport that holds the children, placed by our own code. Moving a bar tells
// the control, which moves the children.

#include "platform/vcl/control.h"
#include "platform/vcl/widgetbackend.h"

namespace vcl {

class ScrollBoxBackend : public WidgetBackend {
public:
    QWidget* createWidget(TControl& control, QWidget* parent) const override;
    void push(TControl& control, QWidget& widget, int aspect) const override;
    void pushAll(TControl& control, QWidget& widget) const override;
    QWidget* container(QWidget& widget) const override;
    std::vector<QWidget*> inputWidgets(QWidget& widget) const override;
};

} // namespace vcl
