#pragma once
// TScrollBar: a scroll bar control; it runs as the Unicode control set's
// "TTntScrollBar". Position stays within Min and Max (less PageSize); every
// change raises OnChange; the user's scrolling first asks OnScroll, which
// may change the position it is about to take.

#include "platform/vcl/controlscrollbar.h"
#include "platform/vcl/wincontrol.h"

namespace vcl {

enum class TScrollCode : std::uint8_t {
    scLineUp,
    scLineDown,
    scPageUp,
    scPageDown,
    scPosition,
    scTrack,
    scTop,
    scBottom,
    scEndScroll
};
using TScrollEvent =
    rtl::TEvent<void(rtl::TObject* sender, TScrollCode scrollCode, int& scrollPos)>;

class TScrollBar : public TWinControl {
    KS_RTL_CLASS(TScrollBar, "TTntScrollBar", TWinControl)
public:
    explicit TScrollBar(rtl::TComponent* owner = nullptr);

    TScrollBarKind Kind() const noexcept { return kind_; }
    void SetKind(TScrollBarKind k);
    int Min() const noexcept { return min_; }
    void SetMin(int v) { SetParams(position_, v, max_); }
    int Max() const noexcept { return max_; }
    void SetMax(int v) { SetParams(position_, min_, v); }
    int Position() const noexcept { return position_; }
    void SetPosition(int v) { SetParams(v, min_, max_); }
    int PageSize() const noexcept { return pageSize_; }
    // Raises EInvalidOperation "Scroll bar property out of range" above
    // the range.
    void SetPageSize(int v);
    std::int16_t LargeChange() const noexcept { return largeChange_; }
    void SetLargeChange(std::int16_t v);
    std::int16_t SmallChange() const noexcept { return smallChange_; }
    void SetSmallChange(std::int16_t v);
    // Raises EInvalidOperation "Scroll bar property out of range" when Max
    // is below Min.
    void SetParams(int position, int min, int max);

    const TNotifyEvent& OnChange() const noexcept { return onChange_; }
    void SetOnChange(TNotifyEvent e) { onChange_ = std::move(e); }
    const TScrollEvent& OnScroll() const noexcept { return onScroll_; }
    void SetOnScroll(TScrollEvent e) { onScroll_ = std::move(e); }

    // From the widget: the user scrolls; returns the position to take.
    int widgetScroll(TScrollCode code, int position);
    TColor defaultColor() const override { return clBtnHighlight; }

protected:
    virtual void Change();

private:
    TScrollBarKind kind_ = TScrollBarKind::sbHorizontal;
    int min_ = 0, max_ = 100, position_ = 0, pageSize_ = 0;
    std::int16_t largeChange_ = 1, smallChange_ = 1;
    TNotifyEvent onChange_;
    TScrollEvent onScroll_;
};

} // namespace vcl
