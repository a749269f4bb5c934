#pragma once
// TScrollBox: a scrolling container; it runs as the Unicode control set's
// "TTntScrollBox". Its bars show when the children reach beyond it
// (AutoScroll); scrolling moves the children. The mouse wheel does not
// scroll it, as on the platform (the program's own scroll box adds that).

#include "platform/vcl/scrollingwincontrol.h"

namespace vcl {

class TScrollBox : public TScrollingWinControl {
    KS_RTL_CLASS(TScrollBox, "TTntScrollBox", TScrollingWinControl)
public:
    explicit TScrollBox(rtl::TComponent* owner = nullptr);

    TBorderStyle BorderStyle() const noexcept { return borderStyle_; }
    void SetBorderStyle(TBorderStyle s);
    bool focusable() const override { return false; }
    TColor defaultColor() const override { return clBtnFace; }
    // The frame's thickness on each side.
    int frameExtent() const override { return borderStyle_ == TBorderStyle::bsSingle ? 2 : 0; }

private:
    TBorderStyle borderStyle_ = TBorderStyle::bsSingle;
};

} // namespace vcl
