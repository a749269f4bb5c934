/*
 * Keeps four margin widths for one control and converts between the control's own rectangle and
 * the outer rectangle that alignment hands out. Every width change goes through SetBounds and
 * changed(), which tell OnChange and then the control. The conversions apply the widths only while
 * margined() holds, so a control without a parent, or with AlignWithMargins off, is placed and
 * measured as it is.
 */
#include "platform/vcl/margins.h"

#include "platform/vcl/control.h"

namespace vcl {

TMargins::TMargins(TControl* control, int initial)
    : control_(control), left_(initial), top_(initial), right_(initial), bottom_(initial) {}

TControl* TMargins::Control() const noexcept {
    return control_.get();
}

void TMargins::SetBounds(int left, int top, int right, int bottom) {
    // Equal values return before changed(), so setting the same margins raises no OnChange and no
    // relayout.
    if (left == left_ && top == top_ && right == right_ && bottom == bottom_) return;
    left_ = left;
    top_ = top;
    right_ = right;
    bottom_ = bottom;
    changed();
}

void TMargins::changed() {
    if (onChange_) onChange_(this);
    if (control_) control_->marginsChanged();
}

bool TMargins::margined() const {
    return control_ && control_->AlignWithMargins() && control_->Parent();
}

// With margins of 3 on each side, the outer rectangle 0,0,100,50 places the control at 3,3 with a
// size of 94x44.
void TMargins::SetControlBounds(int left, int top, int width, int height, bool aligning) {
    if (!control_) return;
    if (margined()) {
        left += left_;
        top += top_;
        width -= left_ + right_;
        height -= top_ + bottom_;
    }
    if (aligning)
        control_->setBoundsByAlign(Bounds(left, top, width, height));
    else
        control_->SetBounds(left, top, width, height);
}

int TMargins::ControlLeft() const {
    return control_ ? control_->marginedBounds().Left : 0;
}

int TMargins::ControlTop() const {
    return control_ ? control_->marginedBounds().Top : 0;
}

int TMargins::ControlWidth() const {
    return control_ ? control_->marginedBounds().Width() : 0;
}

int TMargins::ControlHeight() const {
    return control_ ? control_->marginedBounds().Height() : 0;
}

int TMargins::ExplicitLeft() const {
    return control_ ? control_->ExplicitLeft() - (margined() ? left_ : 0) : 0;
}

int TMargins::ExplicitTop() const {
    return control_ ? control_->ExplicitTop() - (margined() ? top_ : 0) : 0;
}

// The inverse of SetControlBounds: a control 94 wide with left and right margins of 3 reports 100.
int TMargins::ExplicitWidth() const {
    return control_ ? control_->ExplicitWidth() + (margined() ? left_ + right_ : 0) : 0;
}

int TMargins::ExplicitHeight() const {
    return control_ ? control_->ExplicitHeight() + (margined() ? top_ + bottom_ : 0) : 0;
}

void TMargins::Assign(rtl::TPersistent* source) {
    if (auto* m = dynamic_cast<TMargins*>(source)) {
        // Self-assignment is skipped, and copying goes through SetBounds so all four sides change
        // as one change.
        if (m != this) SetBounds(m->left_, m->top_, m->right_, m->bottom_);
        return;
    }
    rtl::TPersistent::Assign(source);
}

} // namespace vcl
