#pragma once
// TProgressBar: a bar filled from Min to Position, painted by the control;
// it runs as the Unicode control set's "TTntProgressBar". Position stays
// within Min..Max; StepIt adds Step and, past Max, wraps round to Min plus
// what overshot, as the platform's bar does; StepBy moves and clamps.

#include "platform/vcl/customcontrol.h"

namespace vcl {

enum class TProgressBarOrientation : std::uint8_t { pbHorizontal, pbVertical };

class TProgressBar : public TCustomControl {
    KS_RTL_CLASS(TProgressBar, "TTntProgressBar", TCustomControl)
public:
    explicit TProgressBar(rtl::TComponent* owner = nullptr);

    int Min() const noexcept { return min_; }
    void SetMin(int v);
    int Max() const noexcept { return max_; }
    void SetMax(int v);
    int Position() const noexcept { return position_; }
    void SetPosition(int v);
    int Step() const noexcept { return step_; }
    void SetStep(int v) { step_ = v; }
    TProgressBarOrientation Orientation() const noexcept { return orientation_; }
    void SetOrientation(TProgressBarOrientation v);
    bool Smooth() const noexcept { return smooth_; }
    void SetSmooth(bool v);
    void StepIt();
    void StepBy(int delta);

    bool focusable() const override { return false; }

protected:
    void Paint() override;

private:
    int min_ = 0, max_ = 100, position_ = 0, step_ = 10;
    TProgressBarOrientation orientation_ = TProgressBarOrientation::pbHorizontal;
    bool smooth_ = false;
};

} // namespace vcl
