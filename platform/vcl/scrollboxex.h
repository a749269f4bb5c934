#pragma once
// TScrollBoxEx: the program's scroll box whose mouse wheel scrolls the
// vertical bar. Except over an edit or memo, a wheel turn moves the bar by
// -(WheelDelta div 10), or div 3 while Ctrl is held (the modifier-key seam),
// so one notch (120) scrolls 12 pixels, 40 with Ctrl; the scroll box's own
// wheel handling runs afterwards in every case and gives the answer.
// Touchpads report many small turns, each below one pixel's worth: those
// are added up until they make whole pixels (a turn the other way, or a
// whole one, starts the sum again), so slow strokes scroll too.

#include "platform/vcl/scrollbox.h"

namespace vcl {

// The pixels to move the bar by for a wheel turn of delta with the given
// divisor (10, or 3 with Ctrl); rest carries the small turns not yet used.
int WheelScrollStep(int& rest, int delta, int divisor);

class TScrollBoxEx : public TScrollBox {
    KS_RTL_CLASS(TScrollBoxEx, "TScrollBoxEx", TScrollBox)
public:
    using TScrollBox::TScrollBox;
    bool DoMouseWheel(TShiftState shift, int delta, TPoint mousePos) override;

private:
    int wheelRest_ = 0;
};

} // namespace vcl
