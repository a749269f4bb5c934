/*
 * Builds a group box that accepts child controls and takes its parent's colour, and narrows its
 * client area to fit the caption and frame.
 */
#include "platform/vcl/customgroupbox.h"

#include "platform/vcl/font.h"
#include "platform/win/gui.h"

#include <QFontMetrics>

namespace vcl {

TCustomGroupBox::TCustomGroupBox(rtl::TComponent* owner) : TCustomControl(owner) {
    SetBounds(0, 0, 185, 105);
    SetControlStyle(TControlStyle(ControlStyle()).include(TControlStyleE::csAcceptsControls));
    SetParentColor(true);
}

TRect TCustomGroupBox::AdjustClientRect(TRect r) const {
    r = TCustomControl::AdjustClientRect(r);
    // Below the caption and inside the frame, as the platform's group box.
    int text = 13;
    if (win::haveGui()) text = QFontMetrics(Font()->toQFont()).height();
    r.Top += text;
    r.Left += 2;
    r.Top += 2;
    r.Right -= 2;
    r.Bottom -= 2;
    // A box smaller than the caption plus the frame gets an empty rectangle, never an inverted
    // one.
    if (r.Right < r.Left) r.Right = r.Left;
    if (r.Bottom < r.Top) r.Bottom = r.Top;
    return r;
}

} // namespace vcl
