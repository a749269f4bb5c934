#include "host/minimizewatcher.h"

#include <QEvent>
#include <QTimer>

namespace host {

MinimizeWatcher::MinimizeWatcher(QWidget* widget, std::function<void()> minimized)
    : QObject(widget), widget_(widget), minimized_(std::move(minimized)) {
    widget->installEventFilter(this);
}

MinimizeWatcher* MinimizeWatcher::ensure(QWidget* widget, std::function<void()> minimized) {
    for (QObject* child : widget->children())
        if (auto* w = dynamic_cast<MinimizeWatcher*>(child)) return w;
    return new MinimizeWatcher(widget, std::move(minimized));
}

bool MinimizeWatcher::eventFilter(QObject* object, QEvent* event) {
    if (object == widget_ && event->type() == QEvent::WindowStateChange && widget_->isMinimized()) {
        // After the state change has been handled, not inside it.
        QTimer::singleShot(0, this, [this] {
            if (widget_ && widget_->isMinimized()) minimized_();
        });
    }
    return false;
}

} // namespace host
