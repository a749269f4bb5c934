#pragma once
// FormBackend: the Qt side of forms: the window (FormWidget) with its
// frame, title, flags from the border style and icons, stay-on-top, menu
// bar, icon and opacity. The window is shown and hidden by the form itself.

#include "platform/vcl/control.h"
#include "platform/vcl/customform.h"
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

    // The form backend of a control whose widget exists, else nullptr.
    static const FormBackend* of(const TControl& control);

    // The window side that the form drives itself.
    // Shows the window in the given state, raised and activated.
    void showWindow(QWidget& widget, TWindowState state) const;
    // Changes the state of a window that shows.
    void setWindowState(QWidget& widget, TWindowState state) const;
    // The state the window system gave the window.
    TWindowState windowState(QWidget& widget) const;
    void activate(QWidget& widget) const;
    // Application-modal above transientParent (nullptr: none), or back to
    // modeless when modal is false.
    void setModal(QWidget& widget, bool modal, QWidget* transientParent) const;
    // The window's bounds while it is normal (empty when the window system
    // does not know them).
    TRect normalGeometry(QWidget& widget) const;
    // The frame's thickness on each side (Left, Top, Right, Bottom).
    TRect frameExtents(QWidget& widget) const;
    // The window's outer bounds on the screen.
    TRect frameBounds(QWidget& widget) const;
    int menuBarHeight(QWidget& widget) const;
};

} // namespace vcl
