#include "platform/vcl/scrollboxex.h"

#include "platform/vcl/controlscrollbar.h"
#include "platform/vcl/customedit.h"
#include "platform/win/keyboardstate.h"

#include <cstdlib>

namespace vcl {

int WheelScrollStep(int& rest, int delta, int divisor) {
    // C++ division truncates toward zero, as div does.
    if (std::abs(delta) >= divisor) {
        rest = 0;
        return -(delta / divisor);
    }
    if (rest != 0 && (rest < 0) != (delta < 0)) rest = 0;
    rest += delta;
    const int whole = rest / divisor;
    rest -= whole * divisor;
    return -whole;
}

bool TScrollBoxEx::DoMouseWheel(TShiftState shift, int delta, TPoint mousePos) {
    // The control under the pointer, at any depth (an edit inside a panel too).
    TControl* under = ControlAtPos(mousePos, true, true, true);
    if (!dynamic_cast<TCustomEdit*>(under)) {
        const bool ctrl = win::keyboardState().modifiers().testFlag(Qt::ControlModifier);
        const int step = WheelScrollStep(wheelRest_, delta, ctrl ? 3 : 10);
        if (step != 0) VertScrollBar()->SetPosition(VertScrollBar()->Position() + step);
    }
    return TScrollBox::DoMouseWheel(shift, delta, mousePos);
}

} // namespace vcl
