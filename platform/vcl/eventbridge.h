#pragma once
// EventBridge: turns a widget's input events into the control's events
// (mouse, keys, wheel, context menu, enter and leave). It filters the
// control's input widgets and reaches the control only through the shared
// link, so an event that arrives after the control let go of its widget
// does nothing. Every call into the control runs under the exception
// boundary.

#include "platform/vcl/control.h"

#include <QObject>
#include <memory>
#include <vector>

namespace vcl {

class EventBridge : public QObject {
public:
    // Installs the bridge on widget and on the other input widgets.
    static void attach(TControl& control, QWidget& widget, const std::vector<QWidget*>& inputs,
                       std::shared_ptr<ControlLink> link);
    // Removes the bridge from widget (the control is letting it go).
    static void detach(QWidget& widget);
    // The control whose widget is w or holds it, or nullptr.
    static TControl* controlOf(const QWidget* w);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit EventBridge(std::shared_ptr<ControlLink> link, QWidget* widget);
    bool mouse(QWidget* source, QEvent* event);
    bool key(QObject* watched, QEvent* event);
    bool drag(QWidget* source, QEvent* event);

    std::shared_ptr<ControlLink> link_;
    QWidget* widget_;
    std::vector<QWidget*> inputs_;
    bool pressed_ = false;
    bool dragEntered_ = false;
};

} // namespace vcl
