/*
 * Reads a monitor's rectangles and primary status from its QScreen, giving an empty rectangle and
 * false once the screen is gone.
 */
#include "platform/vcl/monitor.h"

#include <QGuiApplication>
#include <QScreen>

namespace vcl {

TRect TMonitor::BoundsRect() const {
    return screen_ ? TRect::from(screen_->geometry()) : TRect{};
}

TRect TMonitor::WorkareaRect() const {
    return screen_ ? TRect::from(screen_->availableGeometry()) : TRect{};
}

bool TMonitor::Primary() const {
    return screen_ && screen_ == QGuiApplication::primaryScreen();
}

} // namespace vcl
