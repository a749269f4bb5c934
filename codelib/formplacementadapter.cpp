/*
 * Presents a visual-layer form as a PlaceableWindow by forwarding each call to it and converting
 * rectangles between its TRect and QRect.
 */
#include "codelib/formplacementadapter.h"

#include "platform/vcl/customform.h"

namespace codelib {

QString FormPlacementAdapter::name() const {
    return form_.Name();
}

QRect FormPlacementAdapter::bounds() const {
    const vcl::TRect r = form_.WindowState() == vcl::TWindowState::wsNormal
                             ? form_.BoundsRect()
                             : form_.RestoredBounds();
    return QRect(r.Left, r.Top, r.Width(), r.Height());
}

void FormPlacementAdapter::setBounds(const QRect& bounds) {
    form_.SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
}

TWindowState FormPlacementAdapter::windowState() const {
    // Both enums are converted through their integer values, so each state maps to the one with
    // the same number.
    return static_cast<TWindowState>(static_cast<int>(form_.WindowState()));
}

void FormPlacementAdapter::setWindowState(TWindowState state) {
    form_.SetWindowState(static_cast<vcl::TWindowState>(static_cast<int>(state)));
}

} // namespace codelib
