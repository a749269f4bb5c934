/*
 * Keeps a check box's state, its three-state permission and its alignment, and pushes each change
 * to the button backend as the button-state aspect. State changes from Toggle, SetChecked and
 * SetAllowGrayed all go through SetState, which raises OnChange and then Click.
 */
#include "platform/vcl/checkbox.h"

#include "platform/vcl/buttonbackend.h"

namespace vcl {

TCheckBox::TCheckBox(rtl::TComponent* owner) : TButtonControl(owner) {
    SetBounds(0, 0, 97, 17);
}

void TCheckBox::SetState(TCheckBoxState s) {
    if (s == state_) return;
    state_ = s;
    pushAspect(ButtonBackend::kAspectButtonState);
    // The weak reference detects an OnChange handler that frees the box, so Click runs only if the
    // box survives and clicks are enabled.
    rtl::TWeak<TCheckBox> self(this);
    if (onChange_) onChange_(this);
    if (self.get() && !ClicksDisabled()) Click();
}

void TCheckBox::SetAllowGrayed(bool v) {
    if (v == allowGrayed_) return;
    allowGrayed_ = v;
    if (!v && state_ == TCheckBoxState::cbGrayed) SetState(TCheckBoxState::cbUnchecked);
    pushAspect(ButtonBackend::kAspectButtonState);
}

void TCheckBox::SetAlignment(TAlignment a) {
    if (a == alignment_) return;
    alignment_ = a;
    pushAspect(ButtonBackend::kAspectButtonState);
}

void TCheckBox::Toggle() {
    switch (state_) {
    case TCheckBoxState::cbUnchecked:
        SetState(allowGrayed_ ? TCheckBoxState::cbGrayed : TCheckBoxState::cbChecked);
        break;
    case TCheckBoxState::cbChecked:
        SetState(TCheckBoxState::cbUnchecked);
        break;
    case TCheckBoxState::cbGrayed:
        SetState(TCheckBoxState::cbChecked);
        break;
    }
}

} // namespace vcl
