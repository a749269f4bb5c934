#pragma once
// TScrollBoxEx: the program's scroll box whose mouse wheel scrolls the
// vertical bar. Except over an edit or memo, a wheel turn moves the bar by
// -(WheelDelta div 10), or div 3 while Ctrl is held (the modifier-key seam),
// so one notch (120) scrolls 12 pixels, 40 with Ctrl; the scroll box's own
// wheel handling runs afterwards in every case and gives the answer.

#include "platform/vcl/scrollbox.h"

namespace vcl {

class TScrollBoxEx : public TScrollBox {
    KS_RTL_CLASS(TScrollBoxEx, "TScrollBoxEx", TScrollBox)
public:
    using TScrollBox::TScrollBox;
    bool DoMouseWheel(TShiftState shift, int delta, TPoint mousePos) override;
};

} // namespace vcl
