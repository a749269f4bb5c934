/*
 * Turns the window system's events on a form's widget into calls on the TCustomForm behind its
 * ControlLink, and places an optional menu bar above the client widget. Each handler first looks
 * up the form through the link and does only Qt's default when there is none. Calls into the form
 * go through guarded with that form. Closing is left to the form; the window itself never closes
 * on the close box.
 */
#include "platform/vcl/formwidget.h"

#include "platform/vcl/controlwidget.h"
#include "platform/vcl/customform.h"
#include "platform/vcl/eventguard.h"
#include "platform/vcl/keymap.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>

namespace vcl {

namespace {
TCustomForm* formOf(TControl* c) {
    return dynamic_cast<TCustomForm*>(c);
}
} // namespace

// With no parent the widget is a top-level window (Qt::Window); with a parent it is a plain child.
// The client widget shares the same link.
FormWidget::FormWidget(std::shared_ptr<ControlLink> link, QWidget* parent)
    : QWidget(parent, parent ? Qt::Widget : Qt::Window), link_(link),
      client_(new ControlWidget(link, this)) {
    client_->setAttribute(Qt::WA_NoSystemBackground, false);
}

void FormWidget::setMenuBar(QMenuBar* bar) {
    if (bar == menuBar_) return;
    // The old bar is deleted later from the event loop, not at once.
    if (menuBar_) menuBar_->deleteLater();
    menuBar_ = bar;
    if (bar) {
        bar->setParent(this);
        bar->show();
    }
    // Runs for nullptr too, so the client moves back up to the top.
    layoutParts();
}

// A hidden bar takes no room, so the client starts at 0.
int FormWidget::menuBarHeight() const {
    return menuBar_ && !menuBar_->isHidden() ? menuBar_->sizeHint().height() : 0;
}

void FormWidget::layoutParts() {
    const int mh = menuBarHeight();
    if (menuBar_) menuBar_->setGeometry(0, 0, width(), mh);
    // Example: a 300x200 window with a bar 22 high gives the client 0,22,300,178; std::max keeps
    // the height at 0 when the window is shorter than the bar.
    client_->setGeometry(0, mh, width(), std::max(0, height() - mh));
}

bool FormWidget::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::WindowDeactivate)
        if (TCustomForm* f = formOf(control())) {
            const bool active = e->type() == QEvent::WindowActivate;
            guarded(f, [&] { f->widgetActivated(active); });
        }
    // The event is passed on in every case, so Qt's own activation handling still runs.
    return QWidget::event(e);
}

void FormWidget::closeEvent(QCloseEvent* e) {
    // The form decides (OnCloseQuery, OnClose); the window only hides when
    // the form hides it.
    e->ignore();
    if (TCustomForm* f = formOf(control())) guarded(f, [&] { f->Close(); });
}

void FormWidget::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The parts are laid out for the new size before the form hears of the change.
    layoutParts();
    if (TCustomForm* f = formOf(control())) guarded(f, [&] { f->widgetGeometryChanged(); });
}

void FormWidget::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    if (TCustomForm* f = formOf(control())) guarded(f, [&] { f->widgetGeometryChanged(); });
}

void FormWidget::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange)
        if (TCustomForm* f = formOf(control())) guarded(f, [&] { f->widgetStateChanged(); });
}

void FormWidget::keyPressEvent(QKeyEvent* e) {
    // Only keys that no control took arrive here.
    TCustomForm* f = formOf(control());
    const std::uint16_t vk = vkFromQtKey(e->key());
    bool handled = false;
    // Only Enter and Escape without Alt go to the form's dialogKey; any other key, or one the form
    // did not take, falls back to QWidget's handling.
    if (f && (vk == VK_RETURN || vk == VK_ESCAPE) && !(e->modifiers() & Qt::AltModifier))
        guarded(f, [&] { handled = f->dialogKey(vk); });
    if (handled)
        e->accept();
    else
        QWidget::keyPressEvent(e);
}

} // namespace vcl
