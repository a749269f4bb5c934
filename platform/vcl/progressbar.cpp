/*
 * Keeps Min <= Position <= Max through every setter and paints the bar itself. Each change only
 * invalidates, and Paint redraws from the stored values. Paint maps Position - Min over the range
 * onto the inner length, which is 4 pixels less than the bar, and draws either a solid fill or
 * spaced blocks.
 */
#include "platform/vcl/progressbar.h"

#include "platform/vcl/brush.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/color.h"
#include "platform/vcl/pen.h"

#include <algorithm>

namespace vcl {

TProgressBar::TProgressBar(rtl::TComponent* owner) : TCustomControl(owner) {
    SetBounds(0, 0, 150, 16);
    SetColor(clBtnFace);
}

void TProgressBar::SetMin(int v) {
    min_ = v;
    // Raising Min above Max pulls Max up with it, so the range never inverts; Position is then
    // pulled into the new range.
    if (max_ < min_) max_ = min_;
    position_ = std::clamp(position_, min_, max_);
    Invalidate();
}

void TProgressBar::SetMax(int v) {
    max_ = v;
    if (min_ > max_) min_ = max_;
    position_ = std::clamp(position_, min_, max_);
    Invalidate();
}

void TProgressBar::SetPosition(int v) {
    v = std::clamp(v, min_, max_);
    if (v == position_) return;
    position_ = v;
    Invalidate();
}

void TProgressBar::StepIt() {
    // Working in long long keeps Position plus Step, and Max minus Min, from overflowing int.
    const long long range = static_cast<long long>(max_) - min_;
    long long p = static_cast<long long>(position_) + step_;
    // Example: with Min 0, Max 100, Position 95 and Step 10, p is 105 and wraps to 5; with
    // Position 5 and Step -10, p is -5 and wraps to 95. A step that lands exactly on Max stays
    // there.
    if (range > 0 && (p > max_ || p < min_)) {
        // Round the range, as the platform's bar does.
        p = min_ + (((p - min_) % range) + range) % range;
    }
    position_ = static_cast<int>(std::clamp<long long>(p, min_, max_));
    Invalidate();
}

void TProgressBar::StepBy(int delta) {
    SetPosition(static_cast<int>(
        std::clamp<long long>(static_cast<long long>(position_) + delta, min_, max_)));
}

void TProgressBar::SetOrientation(TProgressBarOrientation v) {
    if (v == orientation_) return;
    orientation_ = v;
    // Swapping width and height turns the bar on its side, so a 150x16 bar becomes 16x150.
    SetBounds(Left(), Top(), Height(), Width());
    Invalidate();
}

void TProgressBar::SetSmooth(bool v) {
    smooth_ = v;
    Invalidate();
}

void TProgressBar::Paint() {
    TCanvas* c = Canvas();
    c->Brush()->SetColor(Color());
    c->Pen()->SetColor(clBtnShadow);
    c->Rectangle(TRect{0, 0, Width(), Height()});
    const long long range = std::max<long long>(1, static_cast<long long>(max_) - min_);
    const bool horizontal = orientation_ == TProgressBarOrientation::pbHorizontal;
    const int length = (horizontal ? Width() : Height()) - 4;
    // Example: with Min 0, Max 100, Position 50 and width 150, length is 146 and filled is 73.
    const int filled =
        static_cast<int>((static_cast<long long>(position_) - min_) * length / range);
    c->Brush()->SetColor(clHighlight);
    if (horizontal) {
        if (smooth_) {
            c->FillRect(TRect{2, 2, 2 + filled, Height() - 2});
        } else {
            // Each block is two thirds of the inner height and at least 4 pixels, with 2-pixel
            // gaps between blocks; the last block is cut at the filled end.
            const int block = std::max(4, (Height() - 4) * 2 / 3);
            for (int x = 2; x < 2 + filled; x += block + 2)
                c->FillRect(TRect{x, 2, std::min(x + block, 2 + filled), Height() - 2});
        }
    } else {
        // A vertical bar fills from the bottom.
        c->FillRect(TRect{2, Height() - 2 - filled, Width() - 2, Height() - 2});
    }
}

} // namespace vcl
