#pragma once
// TCheckBox: a check box with two or (AllowGrayed) three states; it runs as
// the Unicode control set's "TTntCheckBox". Every change of the state, by
// the user or by code, raises OnClick.

#include "platform/vcl/buttoncontrol.h"

namespace vcl {

enum class TCheckBoxState : std::uint8_t { cbUnchecked, cbChecked, cbGrayed };

class TCheckBox : public TButtonControl {
    KS_RTL_CLASS(TCheckBox, "TTntCheckBox", TButtonControl)
public:
    explicit TCheckBox(rtl::TComponent* owner = nullptr);

    bool Checked() const noexcept { return state_ == TCheckBoxState::cbChecked; }
    void SetChecked(bool v) {
        SetState(v ? TCheckBoxState::cbChecked : TCheckBoxState::cbUnchecked);
    }
    TCheckBoxState State() const noexcept { return state_; }
    void SetState(TCheckBoxState s);
    bool AllowGrayed() const noexcept { return allowGrayed_; }
    void SetAllowGrayed(bool v);
    // taRightJustify: the box on the left, the text on its right.
    TAlignment Alignment() const noexcept { return alignment_; }
    void SetAlignment(TAlignment a);
    // The user's click: unchecked, then grayed when allowed, then checked.
    void Toggle();

    const TNotifyEvent& OnChange() const noexcept { return onChange_; }
    void SetOnChange(TNotifyEvent e) { onChange_ = std::move(e); }

private:
    TCheckBoxState state_ = TCheckBoxState::cbUnchecked;
    bool allowGrayed_ = false;
    TAlignment alignment_ = TAlignment::taRightJustify;
    TNotifyEvent onChange_;
};

} // namespace vcl
