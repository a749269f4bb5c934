#pragma once
// FormBackend: the Qt side of forms: the window (FormWidget) with its
// frame, title, flags from the border style and icons, stay-on-top, menu
// bar, icon and opacity. The window is shown and hidden by the form itself.

#include "platform/vcl/control.h"
#include "platform/vcl/widgetbackend.h"

namespace vcl {

class FormBackend : public WidgetBackend {
public:
    enum : int {
        kAspectWindowFlags = kAspectFamily + 10,
        kAspectMenu,
        kAspectOpacity,
        kAspectIcon,
    };

    QWidget* createWidget(TControl& control, QWidget* parent) const override;
    void push(TControl& control, QWidget& widget, int aspect) const override;
    void pushAll(TControl& control, QWidget& widget) const override;
    QWidget* container(QWidget& widget) const override;
    std::vector<QWidget*> inputWidgets(QWidget& widget) const override;
};

} // namespace vcl
