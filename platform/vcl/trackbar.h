#pragma once
// TTrackBar: a slider over Min..Max that paints itself; it runs as the
// Unicode control set's "TTntTrackBar". Position stays within the range;
// every change raises OnChange. A vertical bar has Min at the top, as the
// platform's. With ShowSelRange the part SelStart..SelEnd is marked on the
// channel; the arrow keys move by LineSize, Page Up/Down by PageSize.

#include "platform/vcl/customcontrol.h"
#include "platform/vcl/events.h"

#include <vector>

namespace vcl {

enum class TTrackBarOrientation : std::uint8_t { trHorizontal, trVertical };
enum class TTickMark : std::uint8_t { tmBottomRight, tmTopLeft, tmBoth };
enum class TTickStyle : std::uint8_t { tsNone, tsAuto, tsManual };
enum class TPositionToolTip : std::uint8_t { ptNone, ptTop, ptLeft, ptBottom, ptRight };

class TTrackBar : public TCustomControl {
    KS_RTL_CLASS(TTrackBar, "TTntTrackBar", TCustomControl)
public:
    explicit TTrackBar(rtl::TComponent* owner = nullptr);

    int Min() const noexcept { return min_; }
    void SetMin(int v);
    int Max() const noexcept { return max_; }
    void SetMax(int v);
    int Position() const noexcept { return position_; }
    void SetPosition(int v);
    int Frequency() const noexcept { return frequency_; }
    void SetFrequency(int v);
    int LineSize() const noexcept { return lineSize_; }
    void SetLineSize(int v) { lineSize_ = v; }
    int PageSize() const noexcept { return pageSize_; }
    void SetPageSize(int v) { pageSize_ = v; }
    TTrackBarOrientation Orientation() const noexcept { return orientation_; }
    // Turning the bar swaps its width and height.
    void SetOrientation(TTrackBarOrientation v);
    TPositionToolTip PositionToolTip() const noexcept { return positionToolTip_; }
    void SetPositionToolTip(TPositionToolTip v) { positionToolTip_ = v; }
    int SelStart() const noexcept { return selStart_; }
    void SetSelStart(int v);
    int SelEnd() const noexcept { return selEnd_; }
    void SetSelEnd(int v);
    bool ShowSelRange() const noexcept { return showSelRange_; }
    void SetShowSelRange(bool v);
    bool SliderVisible() const noexcept { return sliderVisible_; }
    void SetSliderVisible(bool v);
    int ThumbLength() const noexcept { return thumbLength_; }
    void SetThumbLength(int v);
    TTickMark TickMarks() const noexcept { return tickMarks_; }
    void SetTickMarks(TTickMark v);
    TTickStyle TickStyle() const noexcept { return tickStyle_; }
    void SetTickStyle(TTickStyle v);
    // A tick at Value (for tsManual).
    void SetTick(int value);

    const TNotifyEvent& OnChange() const noexcept { return onChange_; }
    void SetOnChange(TNotifyEvent e) { onChange_ = std::move(e); }

    // The pixel of a value along the channel and back (Min on the left, or
    // on top when vertical).
    int pixelOf(int value) const;
    int valueAt(int x, int y) const;

protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void KeyDown(std::uint16_t& key, TShiftState shift) override;
    virtual void Changed();

private:
    int channelLength() const;
    int min_ = 0, max_ = 10, position_ = 0, frequency_ = 1, lineSize_ = 1, pageSize_ = 2;
    int selStart_ = 0, selEnd_ = 0, thumbLength_ = 20;
    TTrackBarOrientation orientation_ = TTrackBarOrientation::trHorizontal;
    TPositionToolTip positionToolTip_ = TPositionToolTip::ptNone;
    TTickMark tickMarks_ = TTickMark::tmBottomRight;
    TTickStyle tickStyle_ = TTickStyle::tsAuto;
    bool showSelRange_ = true, sliderVisible_ = true, dragging_ = false;
    std::vector<int> ticks_;
    TNotifyEvent onChange_;
};

} // namespace vcl
