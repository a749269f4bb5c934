/*
 * Holds the process-wide map from component class to widget backend, and the default backend's Qt
 * work. backendFor registers the standard backends once, on the first lookup, then walks up the
 * class chain so a class uses its nearest ancestor's backend, else a plain default. The default
 * backend makes a ControlWidget and pushes control state into it one aspect at a time; pushAll
 * sends every aspect in a fixed order with visibility last. widgetops wraps the few Qt calls
 * component code needs.
 */
#include "platform/vcl/widgetbackend.h"

#include "platform/vcl/controlwidget.h"
#include "platform/vcl/eventbridge.h"
#include "platform/vcl/font.h"
#include "platform/vcl/wincontrol.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QWidget>
#include <mutex>

namespace vcl {

void registerStandardBackends();

namespace {
struct Registry {
    QHash<const rtl::ClassInfo*, const WidgetBackend*> map;
    std::once_flag standard;
};
Registry& registry() {
    // A function-local static exists before the first registerBackend call, whatever the order of
    // static initialisation.
    static Registry r;
    return r;
}
} // namespace

void registerBackend(const rtl::ClassInfo& cls, const WidgetBackend* backend) {
    // QHash::insert replaces any backend already mapped for the class.
    registry().map.insert(&cls, backend);
}

const WidgetBackend& backendFor(const rtl::ClassInfo& cls) {
    Registry& r = registry();
    std::call_once(r.standard, registerStandardBackends);
    for (const rtl::ClassInfo* c = &cls; c; c = c->parent)
        if (const WidgetBackend* b = r.map.value(c)) return *b;
    // Used for classes with no registered ancestor; it gives the base behaviour.
    static const WidgetBackend plain;
    return plain;
}

QWidget* WidgetBackend::createWidget(TControl& control, QWidget* parent) const {
    return new ControlWidget(control.link(), parent);
}

void WidgetBackend::pushBounds(TControl& control, QWidget& widget) const {
    widget.setGeometry(control.Left(), control.Top(), control.Width(), control.Height());
}

void WidgetBackend::pushColor(TControl& control, QWidget& widget) const {
    // The control's own colour applies only when it differs from its default and is not clDefault.
    const bool own = control.Color() != control.defaultColor() && control.Color() != clDefault;
    QPalette p = widget.palette();
    if (own) {
        p.setColor(colorRole(), toQColor(control.Color()));
        widget.setPalette(p);
    } else if (widget.testAttribute(Qt::WA_SetPalette)) {
        const QPalette base = widget.parentWidget() ? widget.parentWidget()->palette() : QPalette();
        p.setColor(colorRole(), base.color(colorRole()));
        widget.setPalette(p);
    }
    // Background is filled only with an own colour, so default controls show the parent through.
    widget.setAutoFillBackground(own);
}

void WidgetBackend::pushFont(TControl& control, QWidget& widget) const {
    TFont* f = control.Font();
    widget.setFont(f->toQFont());
    // The palette is touched only for a non-default font colour or an existing explicit palette;
    // clWindowText then takes the parent's text colour.
    if (f->Color() != clWindowText || widget.testAttribute(Qt::WA_SetPalette)) {
        QPalette p = widget.palette();
        const QColor c =
            f->Color() == clWindowText
                ? (widget.parentWidget() ? widget.parentWidget()->palette() : QPalette())
                      .color(textRole())
                : toQColor(f->Color());
        p.setColor(textRole(), c);
        widget.setPalette(p);
    }
}

void WidgetBackend::push(TControl& control, QWidget& widget, int aspect) const {
    switch (aspect) {
    case kAspectBounds:
        pushBounds(control, widget);
        break;
    case kAspectVisible:
        widget.setVisible(control.Visible());
        break;
    case kAspectEnabled:
        widget.setEnabled(control.Enabled());
        break;
    case kAspectFont:
        pushFont(control, widget);
        break;
    case kAspectColor:
        pushColor(control, widget);
        break;
    case kAspectCursor: {
        Qt::CursorShape shape;
        if (toQtCursorShape(control.Cursor(), shape))
            widget.setCursor(QCursor(shape));
        else
            widget.unsetCursor();
        break;
    }
    case kAspectHint:
        widget.setToolTip(control.effectiveShowHint() ? GetShortHint(control.Hint()) : QString());
        break;
    case kAspectFocusPolicy:
        // Focusable windowed controls take Tab focus only with TabStop, otherwise click focus; all
        // others take none.
        if (auto* w = dynamic_cast<TWinControl*>(&control); w && w->focusable())
            widget.setFocusPolicy(w->TabStop() ? Qt::StrongFocus : Qt::ClickFocus);
        else
            widget.setFocusPolicy(Qt::NoFocus);
        break;
    case kAspectZOrder:
        // Raising each child in list order leaves the last in the list on top, matching the
        // parent's graphic-then-windowed ordering.
        if (TWinControl* parent = control.Parent()) {
            // Restack the parent's children in the order of its list.
            for (int i = 0; i < parent->ControlCount(); ++i)
                if (QWidget* child = parent->Controls(i)->widget()) child->raise();
        }
        break;
    case kAspectText:
        // Text changes only need a repaint.
        widget.update();
        break;
    default:
        break;
    }
}

void WidgetBackend::pushAll(TControl& control, QWidget& widget) const {
    for (int aspect : {kAspectBounds, kAspectEnabled, kAspectFont, kAspectColor, kAspectCursor,
                       kAspectHint, kAspectFocusPolicy, kAspectText})
        push(control, widget, aspect);
    // Z-order needs a parent's list to restack against.
    if (control.Parent()) push(control, widget, kAspectZOrder);
    // Visibility goes last so the widget appears with all its other state already applied.
    push(control, widget, kAspectVisible);
}

namespace widgetops {

bool isShown(QWidget& widget) {
    return widget.isVisible();
}

bool hasParentWidget(QWidget& widget) {
    return widget.parentWidget() != nullptr;
}

void show(QWidget& widget) {
    widget.show();
}

void hide(QWidget& widget) {
    widget.hide();
}

void setFocus(QWidget& widget, bool activatingWindow) {
    // The reason tells Qt whether focus comes with window activation.
    widget.setFocus(activatingWindow ? Qt::ActiveWindowFocusReason : Qt::OtherFocusReason);
}

TPoint globalOrigin(QWidget& widget) {
    const QPoint p = widget.mapToGlobal(QPoint(0, 0));
    return TPoint{p.x(), p.y()};
}

void renderInto(QWidget& widget, QImage& image) {
    QPainter p(&image);
    // Includes the background and child widgets, painted at the image's origin.
    widget.render(&p, QPoint(0, 0), QRegion(),
                  QWidget::DrawWindowBackground | QWidget::DrawChildren);
}

QImage grab(QWidget& widget, const QRect& r) {
    return widget.grab(r).toImage();
}

void setTransparent(QWidget& widget, bool interceptMouse) {
    widget.setAutoFillBackground(false);
    widget.setAttribute(Qt::WA_NoSystemBackground, true);
    widget.setAttribute(Qt::WA_TransparentForMouseEvents, !interceptMouse);
}

TControl* controlAt(const TPoint& screenPos) {
    return EventBridge::controlOf(QApplication::widgetAt(QPoint(screenPos.X, screenPos.Y)));
}

TControl* captureControl() {
    return EventBridge::controlOf(QWidget::mouseGrabber());
}

void setCaptureControl(TControl* control) {
    // The current grabber is released first, so a null control only releases.
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    if (control && control->widget()) control->widget()->grabMouse();
}

void click(QWidget& widget) {
    // Widgets that are not buttons are ignored.
    if (auto* button = qobject_cast<QAbstractButton*>(&widget)) button->click();
}

int scrollBarExtent() {
    return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

} // namespace widgetops

} // namespace vcl
