#pragma once
// WidgetBackend: the Qt side of one control family. The component classes
// carry the platform's semantics; a backend makes the family's widget,
// pushes the control's state into it aspect by aspect and connects the
// widget's signals back to the control. A control calls its backend only
// while its widget exists. backendFor maps a component class to the
// backend of its nearest class that has one.

#include "platform/rtl/object.h"
#include "platform/vcl/types.h"

#include <QPalette>
#include <vector>

class QImage;
class QRect;
class QWidget;

namespace vcl {

class TControl;

class WidgetBackend {
public:
    virtual ~WidgetBackend() = default;

    // Makes the widget for control under parent (nullptr for a window).
    virtual QWidget* createWidget(TControl& control, QWidget* parent) const;
    // Pushes one aspect of the control's state into its widget.
    virtual void push(TControl& control, QWidget& widget, int aspect) const;
    // Pushes every aspect (after creation).
    virtual void pushAll(TControl& control, QWidget& widget) const;
    // The widget that holds the children's widgets.
    virtual QWidget* container(QWidget& widget) const { return &widget; }
    // Widgets besides the main one whose input belongs to the control (a
    // scroll area's viewport, a combo box's line edit).
    virtual std::vector<QWidget*> inputWidgets(QWidget& widget) const { return {&widget}; }
    // The palette role that Color paints.
    virtual QPalette::ColorRole colorRole() const { return QPalette::Window; }
    // The palette role that Font.Color paints.
    virtual QPalette::ColorRole textRole() const { return QPalette::WindowText; }

protected:
    void pushBounds(TControl& control, QWidget& widget) const;
    void pushColor(TControl& control, QWidget& widget) const;
    void pushFont(TControl& control, QWidget& widget) const;
};

// What component code may ask or tell any control's widget, so that it never
// touches Qt's widget classes itself.
namespace widgetops {
bool isShown(QWidget& widget);
bool hasParentWidget(QWidget& widget);
void show(QWidget& widget);
void hide(QWidget& widget);
// activatingWindow: the focus comes with the window's activation.
void setFocus(QWidget& widget, bool activatingWindow = false);
// The screen position of the widget's top-left corner.
TPoint globalOrigin(QWidget& widget);
// Renders the widget with its children into image at (0, 0).
void renderInto(QWidget& widget, QImage& image);
// The widget's pixels in r.
QImage grab(QWidget& widget, const QRect& r);
// No background of its own; the pointer passes through unless intercepted.
void setTransparent(QWidget& widget, bool interceptMouse);
// The control whose widget is at a screen point, or nullptr.
TControl* controlAt(const TPoint& screenPos);
// The control whose widget holds the mouse capture, or nullptr.
TControl* captureControl();
// Gives the capture to control's widget (nullptr: releases it).
void setCaptureControl(TControl* control);
// Clicks a button widget as the user would (nothing for other widgets).
void click(QWidget& widget);
// The width of a vertical scroll bar in the current style.
int scrollBarExtent();
} // namespace widgetops

// Registers the backend of a class (the backend lives as long as the program).
void registerBackend(const rtl::ClassInfo& cls, const WidgetBackend* backend);
// The backend of cls or of its nearest ancestor that has one.
const WidgetBackend& backendFor(const rtl::ClassInfo& cls);

} // namespace vcl
