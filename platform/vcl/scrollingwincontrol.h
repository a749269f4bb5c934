#pragma once
// TScrollingWinControl: a window whose contents can be larger than its
// client area, with a horizontal and a vertical TControlScrollBar. Scrolling
// moves the children (their Left and Top are relative to the visible area,
// as on the platform). With AutoScroll on, the ranges follow the children's
// extents.

#include "platform/vcl/controlscrollbar.h"
#include "platform/vcl/wincontrol.h"

#include <memory>

namespace vcl {

class TScrollingWinControl : public TWinControl {
    KS_RTL_CLASS(TScrollingWinControl, "TScrollingWinControl", TWinControl)
public:
    explicit TScrollingWinControl(rtl::TComponent* owner = nullptr);
    ~TScrollingWinControl() override;

    TControlScrollBar* HorzScrollBar() const noexcept { return horz_.get(); }
    TControlScrollBar* VertScrollBar() const noexcept { return vert_.get(); }
    bool AutoScroll() const noexcept { return autoScroll_; }
    void SetAutoScroll(bool v);
    void DisableAutoRange() { ++autoRangeLevel_; }
    void EnableAutoRange();
    // Scrolls so that control is in view.
    void ScrollInView(TControl* control);

    // The client area less the scroll bars that show.
    TRect ClientRect() const override;
    // Aligned children share the whole scrolled area, offset by the positions.
    TRect AdjustClientRect(TRect rect) const override;
    void AlignControls(TControl* initiator) override;
    // The thickness of a scroll bar.
    static int scrollBarExtent();

protected:
    friend class TControlScrollBar;
    // Recomputes the ranges from the children (AutoScroll).
    void CalcAutoRange();
    // The bars changed (range, position, visibility): the widget follows.
    virtual void scrollBarsChanged();

public:
    // WM_VSCROLL and WM_HSCROLL move the bars (wParam: the SB_ code in the
    // low word, the thumb position for SB_THUMBPOSITION/SB_THUMBTRACK in the
    // high word).
    std::int32_t Perform(std::uint32_t msg, std::int32_t wParam, std::int32_t lParam) override;
    // Moves the children for a new position of a bar.
    void scrolledBy(TScrollBarKind kind, int delta);

private:
    std::unique_ptr<TControlScrollBar> horz_, vert_;
    bool autoScroll_ = true;
    int autoRangeLevel_ = 0;
    bool calculating_ = false;
};

} // namespace vcl
