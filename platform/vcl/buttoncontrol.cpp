#include "platform/vcl/buttoncontrol.h"

#include "platform/vcl/buttonbackend.h"
#include "platform/vcl/controlmessages.h"

namespace vcl {

TButtonControl::TButtonControl(rtl::TComponent* owner) : TWinControl(owner) {
    SetTabStop(true);
    // As the platform's: a check box or radio button shows its parent's
    // colour around its mark and text (the control's own default, window
    // white, would paint a white strip on a grey dialog).
    SetParentColor(true);
}

void TButtonControl::SetWordWrap(bool v) {
    if (v == wordWrap_) return;
    wordWrap_ = v;
    pushAspect(ButtonBackend::kAspectButtonState);
}

std::int32_t TButtonControl::Perform(std::uint32_t msg, std::int32_t wParam, std::int32_t lParam) {
    if (msg != BM_CLICK) return TWinControl::Perform(msg, wParam, lParam);
    // The widget's click runs the user's path: the next state, then OnClick.
    if (QWidget* w = widget())
        widgetops::click(*w);
    else
        Click();
    return 0;
}

} // namespace vcl
