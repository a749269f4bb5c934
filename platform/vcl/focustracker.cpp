/*
 * Passes Qt's application-wide focus and activation signals on to the forms. Each focus change is
 * reported under the exception boundary to the form that holds the nearest windowed control.
 * Activation changes go to the global Application when it exists.
 */
#include "platform/vcl/focustracker.h"

#include "platform/vcl/application.h"
#include "platform/vcl/customform.h"
#include "platform/vcl/eventbridge.h"
#include "platform/vcl/eventguard.h"

#include <QApplication>
#include <QWidget>

namespace vcl {

FocusTracker::FocusTracker() {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app) return;
    connect(app, &QApplication::focusChanged, this, &FocusTracker::focusChanged);
    connect(app, &QGuiApplication::applicationStateChanged, this, [](Qt::ApplicationState s) {
        if (Application) Application->applicationActivated(s == Qt::ApplicationActive);
    });
}

void FocusTracker::focusChanged(QWidget*, QWidget* now) {
    if (!now) return; // the focus left the program: nothing changes on the forms
    TControl* c = EventBridge::controlOf(now);
    // The walk goes up through the parents because the focused widget may belong to a control that
    // is not a TWinControl.
    while (c && !dynamic_cast<TWinControl*>(c))
        c = c->Parent();
    auto* control = static_cast<TWinControl*>(c);
    if (!control || dynamic_cast<TCustomForm*>(control)) return;
    TCustomForm* form = control->parentForm(false);
    if (form) guarded(form, [&] { form->focusMovedTo(control); });
}

} // namespace vcl
