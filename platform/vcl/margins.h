#pragma once
// TMargins: the space an aligned control keeps around itself when its
// AlignWithMargins is on (3 pixels on each side by default). Its
// SetControlBounds places the control inside the margins.

#include "platform/rtl/persistent.h"

namespace vcl {

class TControl;

class TMargins : public rtl::TPersistent {
    KS_RTL_CLASS(TMargins, "TMargins", rtl::TPersistent)
public:
    explicit TMargins(TControl* control) : TMargins(control, 3) {}

    int Left() const noexcept { return left_; }
    int Top() const noexcept { return top_; }
    int Right() const noexcept { return right_; }
    int Bottom() const noexcept { return bottom_; }
    void SetLeft(int v) { SetBounds(v, top_, right_, bottom_); }
    void SetTop(int v) { SetBounds(left_, v, right_, bottom_); }
    void SetRight(int v) { SetBounds(left_, top_, v, bottom_); }
    void SetBottom(int v) { SetBounds(left_, top_, right_, v); }
    // All four sides at once (one change).
    void SetBounds(int left, int top, int right, int bottom);

    // Places the control at the given outer rectangle (margins included
    // when the control aligns with margins); aligning marks the move as the
    // alignment's own.
    void SetControlBounds(int left, int top, int width, int height, bool aligning = false);
    // The control's bounds with the margins around them.
    int ControlLeft() const;
    int ControlTop() const;
    int ControlWidth() const;
    int ControlHeight() const;
    // The bounds last set by hand (before alignment moved the control).
    int ExplicitLeft() const;
    int ExplicitTop() const;
    int ExplicitWidth() const;
    int ExplicitHeight() const;

    const rtl::TNotifyEvent& OnChange() const noexcept { return onChange_; }
    void SetOnChange(rtl::TNotifyEvent e) { onChange_ = std::move(e); }
    TControl* Control() const noexcept;

    void Assign(rtl::TPersistent* source) override;

protected:
    // The control may go first (margins a script made for it): the margins
    // then place nothing.
    TMargins(TControl* control, int initial);
    virtual void changed();
    bool margined() const;

private:
    rtl::TWeak<TControl> control_;
    int left_, top_, right_, bottom_;
    rtl::TNotifyEvent onChange_;
};

} // namespace vcl
