#pragma once
// The Qt side of the common controls that are not painted by their
// control: the calendars (QCalendarWidget for TMonthCalendar, a check box
// and a QDateTimeEdit for TDateTimePicker) and the page control's tab bar,
// whose widget takes the focus from the keyboard only: a click on a tab
// moves the focus only when the page really changes.

#include "platform/vcl/control.h"
#include "platform/vcl/widgetbackend.h"

namespace vcl {

class CalendarBackend : public WidgetBackend {
public:
    enum : int { kAspectCalendar = kAspectFamily + 60 };

    QWidget* createWidget(TControl& control, QWidget* parent) const override;
    void push(TControl& control, QWidget& widget, int aspect) const override;
    void pushAll(TControl& control, QWidget& widget) const override;
    std::vector<QWidget*> inputWidgets(QWidget& widget) const override;
    QPalette::ColorRole colorRole() const override { return QPalette::Base; }
    QPalette::ColorRole textRole() const override { return QPalette::Text; }
};

class TabBarBackend : public WidgetBackend {
public:
    void push(TControl& control, QWidget& widget, int aspect) const override;
};

// Adds the common controls' rows to the table of backends.
void registerCommonControlBackends();

} // namespace vcl
