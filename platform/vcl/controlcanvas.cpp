#include "platform/vcl/controlcanvas.h"

#include "platform/vcl/control.h"
#include "platform/vcl/widgetbackend.h"

#include <QPixmap>
#include <QWidget>

namespace vcl {

QImage TControlCanvas::snapshot(const QRect& r) {
    QWidget* w = control_ ? control_->widget() : nullptr;
    if (!w) return QImage();
    QWidget* area = control_->backend().container(*w);
    return area->grab(r).toImage();
}

TRect TControlCanvas::ClipRect() const {
    const TRect lent = TCanvas::ClipRect();
    if (!lent.IsEmpty() || !control_) return lent;
    return control_->ClientRect();
}

} // namespace vcl
