/*
 * Gives a scroll box its default size, color and the ability to hold children; a border change
 * lays it out again.
 */
#include "platform/vcl/scrollbox.h"

namespace vcl {

TScrollBox::TScrollBox(rtl::TComponent* owner) : TScrollingWinControl(owner) {
    SetBounds(0, 0, 185, 41);
    SetColor(clBtnFace);
    SetControlStyle(TControlStyle(ControlStyle()).include(TControlStyleE::csAcceptsControls));
}

void TScrollBox::SetBorderStyle(TBorderStyle s) {
    if (s == borderStyle_) return;
    borderStyle_ = s;
    pushAspect(kAspectBounds);
    Realign();
}

} // namespace vcl
