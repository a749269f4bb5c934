#include "platform/vcl/buttoncontrol.h"

#include "platform/vcl/buttonbackend.h"

namespace vcl {

TButtonControl::TButtonControl(rtl::TComponent* owner) : TWinControl(owner) {
    SetTabStop(true);
}

void TButtonControl::SetWordWrap(bool v) {
    if (v == wordWrap_) return;
    wordWrap_ = v;
    pushAspect(ButtonBackend::kAspectButtonState);
}

} // namespace vcl
