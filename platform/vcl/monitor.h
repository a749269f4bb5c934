/*
 * Declares the monitor object: a QScreen paired with its number in the screen list, whose position
 * and size are read from the screen's geometry each time they are asked for.
 */
#pragma once
// TMonitor: one screen of the desktop, as Screen lists them.

#include "platform/rtl/object.h"
#include "platform/vcl/types.h"

#include <QPointer>
#include <QScreen>

namespace vcl {

enum class TMonitorDefaultTo : std::uint8_t { mdNearest, mdNull, mdPrimary };

class TMonitor : public rtl::TObject {
    KS_RTL_CLASS(TMonitor, "TMonitor", rtl::TObject)
public:
    TMonitor(QScreen* screen, int number) : screen_(screen), number_(number) {}

    // The monitor handle (this object's handle).
    rtl::Handle Handle() { return handle(); }
    int MonitorNum() const noexcept { return number_; }
    TRect BoundsRect() const;
    TRect WorkareaRect() const;
    int Left() const { return BoundsRect().Left; }
    int Top() const { return BoundsRect().Top; }
    int Width() const { return BoundsRect().Width(); }
    int Height() const { return BoundsRect().Height(); }
    bool Primary() const;
    QScreen* screen() const { return screen_.data(); }

private:
    // A QPointer, so a screen the system removes reads as null and the geometry calls give an
    // empty rectangle.
    QPointer<QScreen> screen_;
    int number_;
};

} // namespace vcl
