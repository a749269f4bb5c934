/*
 * Routes Qt input on a control's widgets to the platform control. attach installs one EventBridge
 * as the event filter of the widget and its input widgets and stores it in a widget property,
 * which detach and controlOf read back. eventFilter hands mouse, wheel, key, context menu, enter
 * and leave, and drag events to the control, each call wrapped in guarded. Mouse and key events
 * that Qt passes up unhandled to parent widgets are recognised through the last-seen records and
 * let through untouched, so each reaches only one control. A handler returning true consumes the
 * event before the widget sees it.
 */
#include "platform/vcl/eventbridge.h"

#include "platform/vcl/droptarget.h"

#include "platform/vcl/controlroutines.h"
#include "platform/vcl/customform.h"
#include "platform/vcl/dragmanager.h"
#include "platform/vcl/eventguard.h"
#include "platform/vcl/keymap.h"
#include "platform/vcl/widgetbackend.h"
#include "platform/vcl/wincontrol.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVariant>
#include <QWheelEvent>
#include <QWidget>

namespace vcl {

namespace {

// Dynamic property on the main widget that holds the bridge as a QObject pointer.
const char* const kBridgeProperty = "_kestrune_vcl_bridge";

// An event that a child did not take travels up to its parents as the same
// object. Remembering the last event handled keeps a parent's control from
// seeing input that was meant for a child.
struct SeenEvent {
    const QEvent* event = nullptr;
    QEvent::Type type = QEvent::None;
    quint64 timestamp = 0;
    int detail = 0;
    QPoint where;
};
// One record for mouse and wheel events and one for keys, shared by every bridge, since the same
// event object passes through several bridges' filters on its way up.
SeenEvent g_lastMouse, g_lastKey;

// An address alone could match a later event, so type, timestamp, a detail and the global position
// are compared too. A key's detail XORs key and modifiers; a mouse detail puts the button in the
// low byte and the held buttons above it.
SeenEvent describe(QEvent* e) {
    SeenEvent s{e, e->type(), static_cast<QInputEvent*>(e)->timestamp(), 0, QPoint()};
    switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        s.detail = static_cast<QKeyEvent*>(e)->key() ^
                   static_cast<int>(static_cast<QKeyEvent*>(e)->modifiers());
        break;
    case QEvent::Wheel:
        s.where = static_cast<QWheelEvent*>(e)->globalPosition().toPoint();
        s.detail = static_cast<QWheelEvent*>(e)->angleDelta().y();
        break;
    // Reached for the mouse button and move types that mouse() is given.
    default: {
        auto* m = static_cast<QMouseEvent*>(e);
        s.where = m->globalPosition().toPoint();
        s.detail = static_cast<int>(m->button()) | (static_cast<int>(m->buttons()) << 8);
        break;
    }
    }
    return s;
}

// Always stores the new description, so the first filter to see an event records it and each later
// filter on a parent gets true.
bool seenBefore(SeenEvent& last, QEvent* e) {
    const SeenEvent now = describe(e);
    const bool same = last.event == now.event && last.type == now.type &&
                      last.timestamp == now.timestamp && last.detail == now.detail &&
                      last.where == now.where;
    last = now;
    return same;
}

// Buttons other than right and middle, including NoButton on a move, count as left.
TMouseButton buttonOf(Qt::MouseButton b) {
    switch (b) {
    case Qt::RightButton:
        return TMouseButton::mbRight;
    case Qt::MiddleButton:
        return TMouseButton::mbMiddle;
    default:
        return TMouseButton::mbLeft;
    }
}

} // namespace

// Parented to the widget, so Qt deletes the bridge along with it.
EventBridge::EventBridge(std::shared_ptr<ControlLink> link, QWidget* widget)
    : QObject(widget), link_(std::move(link)), widget_(widget) {}

void EventBridge::attach(TControl& control, QWidget& widget, const std::vector<QWidget*>& inputs,
                         std::shared_ptr<ControlLink> link) {
    auto* bridge = new EventBridge(std::move(link), &widget);
    widget.setProperty(kBridgeProperty, QVariant::fromValue(static_cast<QObject*>(bridge)));
    bridge->inputs_ = inputs;
    // The main widget is always among the filtered inputs, even when the backend lists only
    // others.
    if (std::find(inputs.begin(), inputs.end(), &widget) == inputs.end())
        bridge->inputs_.push_back(&widget);
    // Only a drop target's widgets take drops from other programs; Qt's own
    // text drops into edits are never wanted.
    auto* windowed = dynamic_cast<TWinControl*>(&control);
    // Drop acceptance is decided once, here, from dropTarget(); switching a control's drop target
    // needs a fresh attach.
    const bool drops = windowed && windowed->dropTarget();
    for (QWidget* w : bridge->inputs_) {
        w->installEventFilter(bridge);
        // Mouse tracking makes Qt send MouseMove without a button held, so MouseMove reaches the
        // control on every move.
        w->setMouseTracking(true);
        w->setAcceptDrops(drops);
    }
}

void EventBridge::detach(QWidget& widget) {
    auto* bridge = dynamic_cast<EventBridge*>(widget.property(kBridgeProperty).value<QObject*>());
    widget.setProperty(kBridgeProperty, QVariant());
    if (!bridge) return;
    // The bridge is not deleted here; clearing its link makes eventFilter pass every event through
    // from now on.
    bridge->link_.reset();
    for (QWidget* w : bridge->inputs_)
        w->removeEventFilter(bridge);
}

TControl* EventBridge::controlOf(const QWidget* w) {
    // Walks up the parent widgets to the nearest one whose bridge still has a link, stopping at a
    // top-level window.
    for (; w; w = w->parentWidget()) {
        auto* bridge = static_cast<EventBridge*>(w->property(kBridgeProperty).value<QObject*>());
        if (bridge && bridge->link_) return bridge->link_->control;
        // A foreign window ends the search.
        if (w->isWindow()) break;
    }
    return nullptr;
}

bool EventBridge::eventFilter(QObject* watched, QEvent* event) {
    // A detached bridge, or one whose control is gone, lets every event through.
    if (!link_ || !link_->control) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        return mouse(qobject_cast<QWidget*>(watched), event);
    case QEvent::ContextMenu: {
        TControl* c = link_->control;
        auto* e = static_cast<QContextMenuEvent*>(event);
        QWidget* source = qobject_cast<QWidget*>(watched);
        // The point is mapped from the widget that got the event, possibly a viewport, into the
        // control's client container; returning the handler's answer lets the control's popup
        // replace Qt's own menu.
        QWidget* container = c->backend().container(*widget_);
        const QPoint p =
            source ? container->mapFromGlobal(source->mapToGlobal(e->pos())) : e->pos();
        bool handled = false;
        guarded(c, [&] { handled = c->DoContextPopup(TPoint{p.x(), p.y()}); });
        return handled;
    }
    case QEvent::Enter: {
        TControl* c = link_->control;
        // Only events on the main widget count, so moving into a memo's viewport does not fire a
        // second enter.
        if (watched == widget_) guarded(c, [&] { c->MouseEnter(); });
        return false;
    }
    case QEvent::Leave: {
        TControl* c = link_->control;
        if (watched == widget_) guarded(c, [&] { c->MouseLeave(); });
        return false;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return key(watched, event);
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
        return drag(qobject_cast<QWidget*>(watched), event);
    default:
        return false;
    }
}

// Tells the target where the pointer is before each enter, move and drop. dragEntered_ records
// whether the enter was accepted, so moves, leave and drop reach the target only after an accepted
// enter; a control without a drop target refuses every drag. Accepting sets Qt's link action.
bool EventBridge::drag(QWidget* source, QEvent* event) {
    auto* w = dynamic_cast<TWinControl*>(link_->control);
    IDropTarget* target = w ? w->dropTarget() : nullptr;
    if (target && event->type() != QEvent::DragLeave) {
        const QPoint at = static_cast<QDropEvent*>(event)->position().toPoint();
        QWidget* container = w->backend().container(*widget_);
        const QPoint p = source ? container->mapFromGlobal(source->mapToGlobal(at)) : at;
        guarded(w, [&] { target->DragPosition(TPoint{p.x(), p.y()}); });
    }
    const auto answer = [](QDropEvent* e, bool accept) {
        if (accept) {
            e->setDropAction(Qt::LinkAction);
            e->accept();
        } else {
            e->ignore();
        }
    };
    switch (event->type()) {
    case QEvent::DragEnter: {
        auto* e = static_cast<QDragEnterEvent*>(event);
        // Reset on each enter so an earlier drag's acceptance never carries over.
        dragEntered_ = false;
        if (target) guarded(w, [&] { dragEntered_ = target->DragEnter(e->mimeData()); });
        answer(e, dragEntered_);
        break;
    }
    case QEvent::DragMove: {
        auto* e = static_cast<QDragMoveEvent*>(event);
        bool over = false;
        if (target && dragEntered_) guarded(w, [&] { over = target->DragOver(e->mimeData()); });
        answer(e, over);
        break;
    }
    case QEvent::DragLeave:
        if (target && dragEntered_) guarded(w, [&] { target->DragLeave(); });
        dragEntered_ = false;
        break;
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        bool taken = false;
        if (target && dragEntered_) guarded(w, [&] { taken = target->Drop(e->mimeData()); });
        // Cleared after the drop since that drag has ended.
        dragEntered_ = false;
        answer(e, taken);
        break;
    }
    default:
        break;
    }
    // The widget's own drop handling never runs.
    return true;
}

bool EventBridge::mouse(QWidget* source, QEvent* event) {
    // A repeat of an event already handled lower down goes on unconsumed.
    if (seenBefore(g_lastMouse, event)) return false;
    TControl* c = link_->control;
    QWidget* container = c->backend().container(*widget_);
    if (event->type() == QEvent::Wheel) {
        auto* e = static_cast<QWheelEvent*>(event);
        const QPoint g = e->globalPosition().toPoint();
        const QPoint p = container->mapFromGlobal(g);
        const TShiftState shift = shiftStateFrom(e->modifiers(), e->buttons());
        // The control under the pointer has the wheel first; what it leaves
        // goes to its parents in turn, as the platform passes the wheel up.
        // Qt's own passing up of the same event is dropped above, so no
        // parent sees it twice.
        bool handled = false;
        TPoint at{p.x(), p.y()};
        // A weak reference ends the walk if a handler destroys the control; each parent gets the
        // point converted from the global position into its own client coordinates.
        for (rtl::TWeak<TControl> t(c); t.get();) {
            guarded(t.get(), [&] { handled = t->DoMouseWheel(shift, e->angleDelta().y(), at); });
            TControl* alive = t.get();
            if (handled || !alive || !alive->Parent()) break;
            t = rtl::TWeak<TControl>(alive->Parent());
            at = t->ScreenToClient(TPoint{g.x(), g.y()});
        }
        return handled;
    }
    auto* e = static_cast<QMouseEvent*>(event);
    const QPoint g = e->globalPosition().toPoint();
    // Without a source widget the event's own position is used as it is.
    const QPoint p = source ? container->mapFromGlobal(g) : e->position().toPoint();
    TShiftState shift = shiftStateFrom(e->modifiers(), e->buttons());
    const TMouseButton button = buttonOf(e->button());
    // Tracks whether a handler destroyed the control, so later calls in the same event are
    // skipped.
    rtl::TWeak<rtl::TObject> alive(c);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        // A press in a window that is not active asks OnMouseActivate first.
        TCustomForm* form = GetParentForm(c, true);
        if (form && !form->Active()) {
            constexpr int kHtClient = 1;
            TMouseActivate how = TMouseActivate::maDefault;
            guarded(c, [&] { how = c->MouseActivate(button, shift, p.x(), p.y(), kHtClient); });
            // The control was destroyed by its handler: the press is consumed, as nothing is left
            // to receive it.
            if (!alive.get()) return true;
            if (how == TMouseActivate::maActivateAndEat ||
                how == TMouseActivate::maNoActivateAndEat)
                return true; // swallowed: neither the control nor its widget sees it
        }
        // Marks a left press seen by this bridge, so a release only counts as a click when its
        // press came through here.
        if (e->button() == Qt::LeftButton) pressed_ = true;
        guarded(c, [&] {
            // An automatic drag is prepared before the press is handled, as
            // the platform does; it starts once the pointer moves far enough.
            if (e->button() == Qt::LeftButton && c->DragMode() == TDragMode::dmAutomatic)
                DragManager::beginDragAt(c, false, -1, TPoint{g.x(), g.y()});
            if (alive.get()) c->MouseDown(button, shift, p.x(), p.y());
        });
        break;
    }
    case QEvent::MouseButtonDblClick:
        // The double click adds ssDouble; a left double click calls DblClick first and then
        // MouseDown with that flag.
        shift.include(TShiftStateE::ssDouble);
        guarded(c, [&] {
            if (e->button() == Qt::LeftButton) c->DblClick();
            if (alive.get()) c->MouseDown(button, shift, p.x(), p.y());
        });
        break;
    case QEvent::MouseButtonRelease: {
        // A click needs the press seen here, clicksFromMouse, and the release inside the client
        // rect: pressing inside, moving out and releasing outside gives no Click.
        const bool click = pressed_ && e->button() == Qt::LeftButton;
        if (e->button() == Qt::LeftButton) pressed_ = false;
        guarded(c, [&] {
            if (click && c->clicksFromMouse() && c->ClientRect().Contains(TPoint{p.x(), p.y()}))
                c->Click();
            if (alive.get()) c->MouseUp(button, shift, p.x(), p.y());
        });
        break;
    }
    case QEvent::MouseMove:
        guarded(c, [&] { c->MouseMove(shift, p.x(), p.y()); });
        break;
    default:
        break;
    }
    // Every mouse event except a swallowed press goes on to the widget.
    return false;
}

bool EventBridge::key(QObject* watched, QEvent* event) {
    auto* w = dynamic_cast<TWinControl*>(link_->control);
    if (!w) return false;
    // Keys go to the focused widget first; what it leaves travels up to
    // its parents, whose controls must not see it again.
    QWidget* focus = QApplication::focusWidget();
    // Only the filter on the focus widget, or on the widget that is its focus proxy, handles a
    // key; filters on parents the key travels up to let it pass.
    if (focus && watched != focus && !(focus->focusProxy() && focus->focusProxy() == watched))
        return false;
    if (seenBefore(g_lastKey, event)) return false;
    auto* e = static_cast<QKeyEvent*>(event);
    std::uint16_t vk = vkFromQtKey(e->key(), e->modifiers() & Qt::KeypadModifier);
    const TShiftState shift = shiftStateFrom(e->modifiers());
    bool pass = true;
    if (event->type() == QEvent::KeyPress) {
        guarded(w, [&] {
            rtl::TWeak<rtl::TObject> alive(w);
            if (vk != 0) pass = w->dispatchKeyDown(vk, shift);
            if (!pass || !alive.get()) return;
            const QString text = e->text();
            // Alt and a character: the hotkey of a caption (labels).
            if ((e->modifiers() & Qt::AltModifier) && !(e->modifiers() & Qt::ControlModifier)) {
                QChar ch = text.size() == 1 ? text[0] : QChar();
                // When Alt yields no text, a digit or letter virtual key stands in for the
                // character, as those codes equal their characters.
                if (ch.isNull() && ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')))
                    ch = QChar(vk);
                if (!ch.isNull() && w->dispatchDialogChar(ch)) {
                    pass = false;
                    return;
                }
                if (!alive.get()) return;
            }
            // A DEL character is not dispatched as a key press.
            if (text.size() == 1 && text[0] != QChar(0x7F)) {
                QChar ch = text[0];
                const QChar original = ch;
                pass = w->dispatchKeyPress(ch);
                // The handler changed the character: a new event with the new text goes to the
                // focused child and the original is consumed, so a handler turning 'a' into 'A'
                // makes the widget insert 'A'.
                if (pass && ch != original && alive.get()) {
                    // The handler changed the character: the widget gets the new one.
                    QKeyEvent replaced(QEvent::KeyPress, 0, e->modifiers(), QString(ch));
                    QWidget* focus = w->widget() ? w->widget()->focusWidget() : nullptr;
                    if (!focus) focus = w->widget();
                    if (focus) {
                        // Recorded first, so this bridge's own filter takes the replacement for
                        // already handled and lets it reach the widget.
                        g_lastKey = describe(&replaced);
                        QCoreApplication::sendEvent(focus, &replaced);
                    }
                    pass = false;
                }
            }
        });
    } else if (vk != 0) {
        // Key releases reach the control only when they map to a virtual key.
        guarded(w, [&] { pass = w->dispatchKeyUp(vk, shift); });
    }
    // pass false means a handler took the key, and returning true keeps it from the widget.
    return !pass;
}

} // namespace vcl
