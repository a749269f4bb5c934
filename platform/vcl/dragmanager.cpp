/*
 * Runs one application-wide drag from static state. beginDragAt records the source and either
 * starts the drag at once or waits, through an application event filter, until the pointer passes
 * the threshold. start asks the source for a drag object. moveTo then tracks the control under the
 * pointer and whether it accepts, and sets the override cursor. finish sends the leave, drop and
 * end-drag events. Handlers may free controls or end the drag, so controls are held weakly and
 * checked again after each call.
 */
#include "platform/vcl/dragmanager.h"

#include "platform/vcl/control.h"
#include "platform/vcl/controlroutines.h"
#include "platform/vcl/cursors.h"
#include "platform/vcl/dragobject.h"
#include "platform/vcl/eventguard.h"
#include "platform/vcl/mouse.h"
#include "platform/win/gui.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <memory>

namespace vcl {

namespace {

// Sees the pointer and the keyboard of the whole application while a drag
// is prepared or runs.
class DragFilter final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Shared drag state; pending and running are never both true, and clear returns everything to
// idle.
struct DragState {
    // Weak, so a source freed during the drag reads as null instead of dangling.
    rtl::TWeak<rtl::TObject> source;
    bool pending = false; // waiting for the pointer to pass the threshold
    bool running = false;
    TPoint start;
    int threshold = 0;
    // The drag object: the manager's own, or one the source's OnStartDrag gave.
    std::unique_ptr<TDragObject> own;
    // Points at own or at the object OnStartDrag gave; it is weak because a given object is not
    // owned here.
    rtl::TWeak<rtl::TObject> object;
    rtl::TWeak<rtl::TObject> target; // the control under the pointer
    bool accepted = false;
    TCursor cursor = crDefault;
    // True once an override cursor has been pushed, so clear restores exactly one.
    bool cursorPushed = false;
    // Installed while a drag is pending or running, and removed by clear.
    std::unique_ptr<DragFilter> filter;
};

// A function-local static, created on first use.
DragState& state() {
    static DragState s;
    return s;
}

TControl* sourceControl() {
    return static_cast<TControl*>(state().source.get());
}

TDragObject* currentObject() {
    return static_cast<TDragObject*>(state().object.get());
}

// What OnDragOver and OnDragDrop get as Source: the dragged control for a
// control drag object, else the object itself.
rtl::TObject* sourceArgument() {
    TDragObject* o = currentObject();
    if (auto* c = dynamic_cast<TDragControlObject*>(o))
        if (TControl* control = c->Control()) return control;
    return o;
}

// The first call pushes an override cursor and later calls replace it, so each drag pushes at most
// one. Without widgets the cursor is only recorded for cursor().
void setCursor(TCursor c) {
    DragState& s = state();
    s.cursor = c;
    if (!win::haveWidgets()) return;
    Qt::CursorShape shape = Qt::ArrowCursor;
    toQtCursorShape(c, shape);
    if (s.cursorPushed) {
        QApplication::changeOverrideCursor(QCursor(shape));
    } else {
        QApplication::setOverrideCursor(QCursor(shape));
        s.cursorPushed = true;
    }
}

void installFilter() {
    DragState& s = state();
    // Does nothing when a filter is already installed or there is no application object.
    if (s.filter || !QCoreApplication::instance()) return;
    s.filter = std::make_unique<DragFilter>();
    QCoreApplication::instance()->installEventFilter(s.filter.get());
}

void clear() {
    DragState& s = state();
    // The filter is removed from the application before it is destroyed, and own is released last,
    // after the weak references are reset.
    if (s.filter && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(s.filter.get());
    s.filter.reset();
    if (s.cursorPushed) QApplication::restoreOverrideCursor();
    s.cursorPushed = false;
    s.cursor = crDefault;
    s.pending = s.running = s.accepted = false;
    s.source = rtl::TWeak<rtl::TObject>();
    s.object = rtl::TWeak<rtl::TObject>();
    s.target = rtl::TWeak<rtl::TObject>();
    s.own.reset();
}

// Asks a target whether it takes the drag at a screen point.
bool askTarget(TControl* target, const TPoint& screenPos, TDragState how) {
    const TPoint p = target->ScreenToClient(screenPos);
    // Starts false, so a target whose handler leaves accept alone refuses the drag.
    bool accept = false;
    target->DragOver(sourceArgument(), p.X, p.Y, how, accept);
    return accept;
}

// Runs when the drag actually begins, either at once or after the threshold is passed.
void start() {
    DragState& s = state();
    TControl* control = sourceControl();
    s.pending = false;
    if (!control) {
        clear();
        return;
    }
    TDragObject* given = nullptr;
    // OnStartDrag may fill in given or free the source; the weak reference shows the second case.
    control->DoStartDrag(given);
    if (!sourceControl()) { // the handler freed the source
        clear();
        return;
    }
    if (given) {
        s.object = rtl::TWeak<rtl::TObject>(given);
    } else {
        // When no object is given, a control drag object for the source is created and owned here.
        s.own = std::make_unique<TDragControlObject>(control);
        s.object = rtl::TWeak<rtl::TObject>(s.own.get());
    }
    currentObject()->SetDragPos(s.start);
    s.running = true;
    installFilter();
    // No target has accepted yet, so the cursor starts as no-drop.
    setCursor(crNoDrop);
}

// Ends a running drag: a drop on an accepting target, or a cancel.
void finish(bool drop) {
    DragState& s = state();
    TControl* control = sourceControl();
    TDragObject* object = currentObject();
    TControl* target = static_cast<TControl*>(s.target.get());
    // Everything the handlers need is read here, before clear resets the state.
    const TPoint pos = object ? object->DragPos() : TPoint{};
    rtl::TObject* sourceArg = sourceArgument();
    // A drop happens only when one is asked for, on a target that accepted at the last move, with
    // a live drag object.
    const bool dropping = drop && target && s.accepted && object;
    if (object) object->noteEnd(!drop, dropping);
    // Clear first: handlers may start another drag or free the controls.
    s.running = false;
    rtl::TWeak<rtl::TObject> weakTarget = s.target;
    rtl::TWeak<rtl::TObject> weakSource = s.source;
    // Moving own out keeps a manager-made drag object alive through the handlers below, until
    // finish returns.
    std::unique_ptr<TDragObject> own = std::move(s.own);
    clear();
    TPoint at{};
    if (target) at = target->ScreenToClient(pos);
    // A target that gets no drop is told that the drag has left it.
    if (target && !dropping) {
        bool ignored = false;
        guarded(target,
                [&] { target->DragOver(sourceArg, at.X, at.Y, TDragState::dsDragLeave, ignored); });
    }
    // The weak reference is read again, so a target freed during the calls above gets no drop.
    if (dropping && weakTarget.get())
        guarded(target, [&] { target->DragDrop(sourceArg, at.X, at.Y); });
    if (control && weakSource.get()) {
        // OnEndDrag gets the target and its client point only when the drop reached a live target;
        // otherwise it gets nullptr at 0,0.
        TControl* endTarget = dropping && weakTarget.get() ? target : nullptr;
        guarded(control,
                [&] { control->DoEndDrag(endTarget, endTarget ? at.X : 0, endTarget ? at.Y : 0); });
    }
}

bool DragFilter::eventFilter(QObject*, QEvent* event) {
    DragState& s = state();
    switch (event->type()) {
    case QEvent::MouseMove: {
        const QPoint g = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        DragManager::moveTo(TPoint{g.x(), g.y()});
        // Moves are passed on with false, so the widgets under the pointer still receive them.
        return false;
    }
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        // Only a left release matters here; other releases pass through.
        if (e->button() != Qt::LeftButton) return false;
        if (s.pending) {
            clear(); // released before the threshold: a plain click
            return false;
        }
        if (s.running) {
            // The drag moves to the release point first, so the target and its answer match where
            // the button came up; the release is then consumed.
            const QPoint g = e->globalPosition().toPoint();
            DragManager::moveTo(TPoint{g.x(), g.y()});
            finish(true);
            return true;
        }
        return false;
    }
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        TDragObject* o = currentObject();
        // A right press cancels only a running drag whose object allows it, and the press is
        // consumed.
        if (s.running && e->button() == Qt::RightButton && o && o->RightClickCancels()) {
            finish(false);
            return true;
        }
        return false;
    }
    case QEvent::KeyPress:
        // Escape cancels a running drag and the key is consumed.
        if (s.running && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            finish(false);
            return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace

void DragManager::beginDrag(TControl* control, bool immediate, int threshold) {
    // Without a Mouse object the drag counts from 0,0.
    beginDragAt(control, immediate, threshold, Mouse ? Mouse->CursorPos() : TPoint{});
}

void DragManager::beginDragAt(TControl* control, bool immediate, int threshold,
                              const TPoint& screenPos) {
    DragState& s = state();
    // A new drag is ignored while another is pending or running.
    if (!control || s.running || s.pending) return;
    s.source = rtl::TWeak<rtl::TObject>(control);
    s.start = screenPos;
    // A negative threshold uses Mouse's DragThreshold, or 5 when there is no Mouse.
    s.threshold = threshold < 0 ? (Mouse ? Mouse->DragThreshold() : 5) : threshold;
    if (immediate) {
        start();
    } else {
        // Nothing is sent to the source yet; the filter's moves call moveTo, which starts the drag
        // once the threshold is passed.
        s.pending = true;
        installFilter();
    }
}

void DragManager::endDrag(bool drop) {
    DragState& s = state();
    // A pending drag ends without events, since OnStartDrag never ran.
    if (s.pending) clear();
    if (s.running) finish(drop);
}

void DragManager::cancel() {
    endDrag(false);
}

TControl* DragManager::source() {
    // Also reports the source while the drag is still pending.
    return state().running || state().pending ? sourceControl() : nullptr;
}

TDragObject* DragManager::dragObject() {
    return state().running ? currentObject() : nullptr;
}

bool DragManager::dragging() {
    return state().running;
}

TCursor DragManager::cursor() {
    return state().cursor;
}

void DragManager::moveTo(const TPoint& screenPos) {
    DragState& s = state();
    if (s.pending) {
        if (!sourceControl()) {
            clear();
            return;
        }
        // The drag stays pending while both axes are within the threshold. With threshold 5 from
        // 100,100, a move to 104,103 still waits, while a move to 105,100 starts the drag.
        if (std::abs(screenPos.X - s.start.X) < s.threshold &&
            std::abs(screenPos.Y - s.start.Y) < s.threshold)
            return;
        start();
        // start clears the state when OnStartDrag freed the source.
        if (!s.running) return;
    }
    if (!s.running) return;
    TDragObject* object = currentObject();
    if (!sourceControl() || !object) { // the source or its drag object went
        clear();
        return;
    }
    object->noteMove(screenPos);
    TControl* old = static_cast<TControl*>(s.target.get());
    TControl* now = FindDragTarget(screenPos, false);
    rtl::TWeak<rtl::TObject> weakNow(now);
    if (old && old != now) {
        // The previous target hears the leave before the new one hears the enter, and its answer
        // is discarded.
        guarded(old, [&] { askTarget(old, screenPos, TDragState::dsDragLeave); });
        if (!s.running) return; // the handler ended the drag
    }
    s.target = weakNow;
    // Acceptance is reset before asking, so a missing or refusing target leaves it false.
    s.accepted = false;
    if (now && weakNow.get()) {
        bool accept = false;
        guarded(now, [&] {
            // The same target as before gets a move, and a new one gets an enter.
            accept = askTarget(now, screenPos,
                               old == now ? TDragState::dsDragMove : TDragState::dsDragEnter);
        });
        if (!s.running) return;
        // The answer counts only if the target survived its own handler.
        s.accepted = accept && weakNow.get();
    }
    // The object learns which target accepts and the point in that target's client coordinates, or
    // nullptr when none accepts.
    object->noteTarget(s.accepted ? now : nullptr,
                       s.accepted ? now->ScreenToClient(screenPos) : TPoint{});
    TControl* source = sourceControl();
    // Over an accepting target the cursor shows the source's DragCursor, otherwise crNoDrop.
    setCursor(s.accepted && source ? source->DragCursor() : TCursor(crNoDrop));
}

void CancelDrag() {
    DragManager::cancel();
}

bool IsDragObject(rtl::TObject* sender) {
    // True for a TDragObject or any subclass, and false for nullptr.
    return dynamic_cast<TDragObject*>(sender) != nullptr;
}

} // namespace vcl
