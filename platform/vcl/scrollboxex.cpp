#include "platform/vcl/scrollboxex.h"

#include "platform/vcl/controlscrollbar.h"
#include "platform/vcl/customedit.h"
#include "platform/win/keyboardstate.h"

namespace vcl {

bool TScrollBoxEx::DoMouseWheel(TShiftState shift, int delta, TPoint mousePos) {
    // The control under the pointer, at any depth (an edit inside a panel too).
    TControl* under = ControlAtPos(mousePos, true, true, true);
    if (!dynamic_cast<TCustomEdit*>(under)) {
        const bool ctrl = win::keyboardState().modifiers().testFlag(Qt::ControlModifier);
        // C++ division truncates toward zero, as div does.
        VertScrollBar()->SetPosition(VertScrollBar()->Position() - delta / (ctrl ? 3 : 10));
    }
    return TScrollBox::DoMouseWheel(shift, delta, mousePos);
}

} // namespace vcl
