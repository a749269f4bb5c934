#pragma once
// TRadioButton: one of a group of exclusive choices - the radio buttons
// with the same parent; it runs as the Unicode control set's
// "TTntRadioButton". Checking one unchecks the others and raises OnClick.

#include "platform/vcl/buttoncontrol.h"

namespace vcl {

class TRadioButton : public TButtonControl {
    KS_RTL_CLASS(TRadioButton, "TTntRadioButton", TButtonControl)
public:
    explicit TRadioButton(rtl::TComponent* owner = nullptr);

    bool Checked() const noexcept { return checked_; }
    void SetChecked(bool v);
    TAlignment Alignment() const noexcept { return alignment_; }
    void SetAlignment(TAlignment a);

private:
    bool checked_ = false;
    TAlignment alignment_ = TAlignment::taRightJustify;
};

} // namespace vcl
