#include "platform/vcl/radiobutton.h"

#include "platform/vcl/buttonbackend.h"

namespace vcl {

TRadioButton::TRadioButton(rtl::TComponent* owner) : TButtonControl(owner) {
    SetBounds(0, 0, 113, 17);
    SetTabStop(false);
}

void TRadioButton::SetChecked(bool v) {
    if (v == checked_) return;
    checked_ = v;
    // Only the checked button of a group is a tab stop, as on the platform.
    SetTabStop(v);
    pushAspect(ButtonBackend::kAspectButtonState);
    if (!v) return;
    if (TWinControl* p = Parent())
        for (int i = 0; i < p->ControlCount(); ++i)
            if (auto* other = dynamic_cast<TRadioButton*>(p->Controls(i)); other && other != this)
                other->SetChecked(false);
    if (!ClicksDisabled()) Click();
}

void TRadioButton::SetAlignment(TAlignment a) {
    if (a == alignment_) return;
    alignment_ = a;
    pushAspect(ButtonBackend::kAspectButtonState);
}

} // namespace vcl
