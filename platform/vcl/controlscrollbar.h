#pragma once
// TControlScrollBar: one scroll bar of a scrolling window. Range is the
// extent of the scrolled contents (computed from the children while the
// window's AutoScroll is on), Position the part scrolled out of view; moving
// Position moves the children, as the platform scrolls.

#include "platform/rtl/persistent.h"
#include "platform/vcl/color.h"

namespace vcl {

class TScrollingWinControl;

enum class TScrollBarKind : std::uint8_t { sbHorizontal, sbVertical };
enum class TScrollBarStyle : std::uint8_t { ssRegular, ssFlat, ssHotTrack };

class TControlScrollBar : public rtl::TPersistent {
    KS_RTL_CLASS(TControlScrollBar, "TControlScrollBar", rtl::TPersistent)
public:
    TControlScrollBar(TScrollingWinControl* control, TScrollBarKind kind)
        : control_(control), kind_(kind) {}

    TScrollBarKind Kind() const noexcept { return kind_; }
    int Position() const noexcept { return position_; }
    // Clamped to 0 .. Range - client extent.
    void SetPosition(int v);
    int ScrollPos() const;
    int Range() const noexcept { return range_; }
    void SetRange(int v);
    int Increment() const noexcept { return increment_; }
    void SetIncrement(int v) { increment_ = v > 0 ? v : 1; }
    bool Visible() const noexcept { return visible_; }
    void SetVisible(bool v);
    // True when the bar shows now (visible and the contents exceed the client).
    bool IsScrollBarVisible() const;
    void ChangeBiDiPosition() {}

    int ButtonSize() const noexcept { return buttonSize_; }
    void SetButtonSize(int v) { buttonSize_ = v; }
    TColor Color() const noexcept { return color_; }
    void SetColor(TColor c) { color_ = c; }
    int Margin() const noexcept { return margin_; }
    void SetMargin(int v) { margin_ = v; }
    bool ParentColor() const noexcept { return parentColor_; }
    void SetParentColor(bool v) { parentColor_ = v; }
    bool Smooth() const noexcept { return smooth_; }
    void SetSmooth(bool v) { smooth_ = v; }
    int Size() const noexcept { return size_; }
    void SetSize(int v) { size_ = v; }
    TScrollBarStyle Style() const noexcept { return style_; }
    void SetStyle(TScrollBarStyle s) { style_ = s; }
    int ThumbSize() const noexcept { return thumbSize_; }
    void SetThumbSize(int v) { thumbSize_ = v; }
    bool Tracking() const noexcept { return tracking_; }
    void SetTracking(bool v) { tracking_ = v; }

    void Assign(rtl::TPersistent* source) override;
    // The platform's scroll codes: lines move by Increment, pages by the
    // client extent, the thumb to its position, top and bottom to the ends.
    void ScrollMessage(int code, int thumbPosition);

private:
    friend class TScrollingWinControl;
    // The client extent along this bar.
    int clientExtent() const;
    // Sets the range computed by AutoScroll (the position is kept in it).
    void setAutoRange(int range);

    TScrollingWinControl* control_;
    TScrollBarKind kind_;
    int position_ = 0;
    int range_ = 0;
    int increment_ = 8;
    bool visible_ = true;
    int buttonSize_ = 0;
    TColor color_ = clBtnHighlight;
    int margin_ = 0;
    bool parentColor_ = true;
    bool smooth_ = false;
    int size_ = 0;
    TScrollBarStyle style_ = TScrollBarStyle::ssRegular;
    int thumbSize_ = 0;
    bool tracking_ = false;
};

} // namespace vcl
