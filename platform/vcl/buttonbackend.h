#pragma once
// ButtonBackend: the Qt side of the button family: QPushButton for TButton,
// QCheckBox for TCheckBox, QRadioButton for TRadioButton. A user's click
// goes to the control, which decides the new state and pushes it back.

#include "platform/vcl/control.h"
#include "platform/vcl/widgetbackend.h"

namespace vcl {

class ButtonBackend : public WidgetBackend {
public:
    enum : int { kAspectButtonState = kAspectFamily + 20 };

    QWidget* createWidget(TControl& control, QWidget* parent) const override;
    void push(TControl& control, QWidget& widget, int aspect) const override;
    void pushAll(TControl& control, QWidget& widget) const override;
    QPalette::ColorRole colorRole() const override { return QPalette::Button; }
    QPalette::ColorRole textRole() const override { return QPalette::ButtonText; }
};

} // namespace vcl
