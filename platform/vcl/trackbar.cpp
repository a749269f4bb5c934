/*
 * Paints a slider whose values Min..Max map to pixels along a channel set kEnd pixels in from each
 * end, and drives Position from mouse drags and keys. pixelOf and valueAt convert between the two,
 * and Paint uses them for the selection, the ticks and the thumb. Every change goes through
 * SetPosition, which clamps to Min..Max and calls Changed only when the value really changes.
 * Setting Min or Max pushes the other bound along when they would cross, then clamps Position
 * again.
 */
#include "platform/vcl/trackbar.h"

#include "platform/vcl/brush.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/color.h"
#include "platform/vcl/keymap.h"
#include "platform/vcl/pen.h"

#include <algorithm>

namespace vcl {

namespace {
constexpr int kEnd = 12; // room at each end of the channel for half the thumb
} // namespace

TTrackBar::TTrackBar(rtl::TComponent* owner) : TCustomControl(owner) {
    // The default size is 150 by 45; SetOrientation swaps the two.
    SetBounds(0, 0, 150, 45);
    SetTabStop(true);
    SetParentColor(true);
}

void TTrackBar::SetMin(int v) {
    min_ = v;
    // A Min above Max lifts Max to it: Min 20 with Max 10 makes both 20. SetPosition then clamps
    // Position again, which can raise OnChange.
    if (max_ < min_) max_ = min_;
    SetPosition(position_);
    Invalidate();
}

void TTrackBar::SetMax(int v) {
    max_ = v;
    if (min_ > max_) min_ = max_;
    SetPosition(position_);
    Invalidate();
}

void TTrackBar::SetPosition(int v) {
    v = std::clamp(v, min_, max_);
    if (v == position_) return;
    position_ = v;
    Invalidate();
    Changed();
}

// SetMin and SetMax go on after the position's change: a handler that frees
// the bar stops them.
void TTrackBar::Changed() {
    rtl::raiseGuarded(this, onChange_, this);
}

void TTrackBar::SetFrequency(int v) {
    frequency_ = v;
    Invalidate();
}

void TTrackBar::SetOrientation(TTrackBarOrientation v) {
    if (v == orientation_) return;
    orientation_ = v;
    // Left and Top stay, so the bar turns about its top-left corner.
    SetBounds(Left(), Top(), Height(), Width());
    Invalidate();
}

void TTrackBar::SetSelStart(int v) {
    selStart_ = v;
    Invalidate();
}
void TTrackBar::SetSelEnd(int v) {
    selEnd_ = v;
    Invalidate();
}
void TTrackBar::SetShowSelRange(bool v) {
    showSelRange_ = v;
    Invalidate();
}
void TTrackBar::SetSliderVisible(bool v) {
    sliderVisible_ = v;
    Invalidate();
}
void TTrackBar::SetThumbLength(int v) {
    // A length of zero or less becomes 1 pixel.
    thumbLength_ = std::max(1, v);
    Invalidate();
}
void TTrackBar::SetTickMarks(TTickMark v) {
    tickMarks_ = v;
    Invalidate();
}
void TTrackBar::SetTickStyle(TTickStyle v) {
    tickStyle_ = v;
    Invalidate();
}
void TTrackBar::SetTick(int value) {
    // Values outside Min..Max are ignored, and a value already listed is not added twice.
    if (value < min_ || value > max_) return;
    if (std::find(ticks_.begin(), ticks_.end(), value) == ticks_.end()) ticks_.push_back(value);
    Invalidate();
}

int TTrackBar::channelLength() const {
    const int along = orientation_ == TTrackBarOrientation::trHorizontal ? Width() : Height();
    // With a width of 150 the channel is 150 - 24 = 126 pixels. It is at least 1, so pixelOf and
    // valueAt never divide by zero.
    return std::max(1, along - 2 * kEnd);
}

int TTrackBar::pixelOf(int value) const {
    // Rounds to the nearest pixel. With Min 0, Max 10 and a 126-pixel channel, value 5 gives (5 *
    // 126 + 5) / 10 = 63, plus kEnd = 75. A zero range counts as 1.
    const int range = std::max(1, max_ - min_);
    return kEnd + static_cast<int>(
                      (static_cast<long long>(value - min_) * channelLength() + range / 2) / range);
}

int TTrackBar::valueAt(int x, int y) const {
    const int p = orientation_ == TTrackBarOrientation::trHorizontal ? x : y;
    // The inverse of pixelOf, rounded: pixel 75 gives (63 * 10 + 63) / 126 = 5. When Min equals
    // Max, v is 0 and the result is Min.
    const int range = max_ - min_;
    const long long v =
        (static_cast<long long>(p - kEnd) * range + channelLength() / 2) / channelLength();
    return std::clamp(static_cast<int>(min_ + v), min_, max_);
}

void TTrackBar::Paint() {
    TCanvas* c = Canvas();
    c->Brush()->SetColor(Color());
    c->FillRect(TRect{0, 0, Width(), Height()});
    const bool horizontal = orientation_ == TTrackBarOrientation::trHorizontal;
    const int across = horizontal ? Height() : Width();
    // The channel's centre line across the bar: half the cross size, but no more than half the
    // thumb plus 6. A height of 45 and a thumb of 20 give min(22, 16) = 16.
    const int mid = std::min(across / 2, thumbLength_ / 2 + 6);
    // Coordinates are given as a (along the channel) and b (across it); a vertical bar swaps them
    // into x = b, y = a.
    auto rect = [&](int a1, int b1, int a2, int b2) {
        return horizontal ? TRect{a1, b1, a2, b2} : TRect{b1, a1, b2, a2};
    };
    // The channel, with the selection range marked on it.
    c->Brush()->SetColor(clWindow);
    c->Pen()->SetColor(clBtnShadow);
    c->Rectangle(rect(kEnd - 2, mid - 2, kEnd + channelLength() + 2, mid + 3));
    if (showSelRange_ && selEnd_ > selStart_) {
        c->Brush()->SetColor(clHighlight);
        c->FillRect(rect(pixelOf(std::max(selStart_, min_)), mid - 1,
                         pixelOf(std::min(selEnd_, max_)), mid + 2));
    }
    // Ticks.
    if (tickStyle_ != TTickStyle::tsNone) {
        // Min and Max always get a tick. tsAuto adds one every Frequency steps, and the manual
        // ticks are added in any style but tsNone.
        std::vector<int> at = {min_, max_};
        if (tickStyle_ == TTickStyle::tsAuto && frequency_ > 0)
            for (int v = min_; v <= max_; v += frequency_)
                at.push_back(v);
        at.insert(at.end(), ticks_.begin(), ticks_.end());
        c->Pen()->SetColor(clWindowText);
        // Ticks start 4 pixels beyond the thumb's edge on each side of the centre line.
        const int half = thumbLength_ / 2 + 4;
        for (int v : at) {
            const int p = pixelOf(v);
            if (tickMarks_ != TTickMark::tmTopLeft) {
                const TRect r = rect(p, mid + half, p + 1, mid + half + 4);
                c->MoveTo(r.Left, r.Top);
                // A 4-pixel line across the channel: vertical on a horizontal bar, horizontal on a
                // vertical one.
                c->LineTo(horizontal ? r.Left : r.Right, horizontal ? r.Bottom : r.Top);
            }
            if (tickMarks_ != TTickMark::tmBottomRight) {
                const TRect r = rect(p, mid - half - 4, p + 1, mid - half);
                c->MoveTo(r.Left, r.Top);
                c->LineTo(horizontal ? r.Left : r.Right, horizontal ? r.Bottom : r.Top);
            }
        }
    }
    if (sliderVisible_) {
        const int p = pixelOf(position_);
        c->Brush()->SetColor(clBtnFace);
        c->Pen()->SetColor(clWindowText);
        // The thumb is 11 pixels along the channel, centred on the position's pixel, and
        // ThumbLength across it.
        c->Rectangle(rect(p - 5, mid - thumbLength_ / 2, p + 6, mid + thumbLength_ / 2));
    }
    if (Focused()) c->DrawFocusRect(TRect{0, 0, Width(), Height()});
}

void TTrackBar::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    // A click takes the focus before it moves the thumb.
    if (CanFocus() && !Focused()) SetFocus();
    if (button == TMouseButton::mbLeft && sliderVisible_) {
        dragging_ = true;
        // A left click jumps the thumb to the clicked value. With the slider hidden no drag
        // starts.
        SetPosition(valueAt(x, y));
    }
    TCustomControl::MouseDown(button, shift, x, y);
}

void TTrackBar::MouseMove(TShiftState shift, int x, int y) {
    if (dragging_) SetPosition(valueAt(x, y));
    TCustomControl::MouseMove(shift, x, y);
}

void TTrackBar::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    // Releasing any button ends the drag.
    dragging_ = false;
    TCustomControl::MouseUp(button, shift, x, y);
}

void TTrackBar::KeyDown(std::uint16_t& key, TShiftState shift) {
    TCustomControl::KeyDown(key, shift);
    switch (key) {
    // Left and Up both lower Position; on a vertical bar Min is at the top, so Up moves the thumb
    // up.
    case VK_LEFT:
    case VK_UP:
        SetPosition(position_ - lineSize_);
        break;
    case VK_RIGHT:
    case VK_DOWN:
        SetPosition(position_ + lineSize_);
        break;
    case VK_PRIOR:
        SetPosition(position_ - pageSize_);
        break;
    case VK_NEXT:
        SetPosition(position_ + pageSize_);
        break;
    case VK_HOME:
        SetPosition(min_);
        break;
    case VK_END:
        SetPosition(max_);
        break;
    default:
        return;
    }
    // A key that was handled is cleared, so it goes no further; any other key returns unchanged.
    key = 0;
}

} // namespace vcl
