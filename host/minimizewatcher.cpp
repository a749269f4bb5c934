/*
 * Watches one widget's window-state changes through an event filter installed by the constructor,
 * and calls a stored callback once the widget has become minimised. The watcher is a child of the
 * widget, so of finds it there and ensure and install reuse it instead of adding a second one.
 * ensure keeps the existing callback, while install replaces it.
 */
#include "host/minimizewatcher.h"

#include "platform/vcl/eventguard.h"

#include <QEvent>
#include <QTimer>

namespace host {

MinimizeWatcher::MinimizeWatcher(QWidget* widget, std::function<void()> minimized)
    : QObject(widget), widget_(widget), minimized_(std::move(minimized)) {
    widget->installEventFilter(this);
}

MinimizeWatcher* MinimizeWatcher::of(QWidget* widget) {
    if (!widget) return nullptr;
    // Only direct children are searched. The first child whose dynamic type is a watcher is
    // returned.
    for (QObject* child : widget->children())
        if (auto* w = dynamic_cast<MinimizeWatcher*>(child)) return w;
    return nullptr;
}

MinimizeWatcher* MinimizeWatcher::ensure(QWidget* widget, std::function<void()> minimized) {
    if (MinimizeWatcher* w = of(widget)) return w;
    return new MinimizeWatcher(widget, std::move(minimized));
}

MinimizeWatcher* MinimizeWatcher::install(QWidget* widget, std::function<void()> minimized) {
    if (MinimizeWatcher* w = of(widget)) {
        w->minimized_ = std::move(minimized);
        return w;
    }
    return new MinimizeWatcher(widget, std::move(minimized));
}

bool MinimizeWatcher::eventFilter(QObject* object, QEvent* event) {
    if (object == widget_ && event->type() == QEvent::WindowStateChange && widget_->isMinimized()) {
        // After the state change has been handled, not inside it.
        QTimer::singleShot(0, this, [this] {
            // The deferred call is dropped if the widget has been destroyed (the QPointer is then
            // null), has been restored in the meantime, or has no callback.
            if (!widget_ || !widget_->isMinimized() || !minimized_) return;
            // A copy: what it tells may install another handler.
            const std::function<void()> told = minimized_;
            vcl::guarded(nullptr, told);
        });
    }
    // Returning false lets the widget and any other filters still receive the event.
    return false;
}

} // namespace host
