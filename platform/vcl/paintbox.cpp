/*
 * Sizes the box to 105 by 105, takes its parent's colour, and leaves all drawing to OnPaint.
 */
#include "platform/vcl/paintbox.h"

#include "platform/vcl/canvas.h"

namespace vcl {

TPaintBox::TPaintBox(rtl::TComponent* owner) : TGraphicControl(owner) {
    SetBounds(0, 0, 105, 105);
    SetColor(clBtnFace);
    SetParentColor(true);
}

void TPaintBox::Paint() {
    if (onPaint_) onPaint_(this);
}

} // namespace vcl
