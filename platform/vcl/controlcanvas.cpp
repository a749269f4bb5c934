/*
 * Reads a painting control's picture from its widget, and gives its canvas the client area as clip
 * when no paint lends one.
 */
#include "platform/vcl/controlcanvas.h"

#include "platform/vcl/control.h"
#include "platform/vcl/widgetbackend.h"

#include <QImage>

namespace vcl {

// An empty image when there is no control or widget yet; otherwise grabs r from the backend's
// container widget.
QImage TControlCanvas::snapshot(const QRect& r) {
    QWidget* w = control_ ? control_->widget() : nullptr;
    if (!w) return QImage();
    return widgetops::grab(*control_->backend().container(*w), r);
}

// Outside a paint the lent clip is empty, so the control's client rectangle stands in.
TRect TControlCanvas::ClipRect() const {
    const TRect lent = TCanvas::ClipRect();
    if (!lent.IsEmpty() || !control_) return lent;
    return control_->ClientRect();
}

} // namespace vcl
