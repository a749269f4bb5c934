#pragma once
// TBevel: lines that make a box, a frame, one edge or nothing (a spacer),
// lowered or raised: the lowered form draws clBtnShadow where the raised one
// draws clBtnHighlight and the other way round. It runs as the Unicode
// control set's "TTntBevel".

#include "platform/vcl/graphiccontrol.h"

namespace vcl {

enum class TBevelStyle : std::uint8_t { bsLowered, bsRaised };
enum class TBevelShape : std::uint8_t {
    bsBox,
    bsFrame,
    bsTopLine,
    bsBottomLine,
    bsLeftLine,
    bsRightLine,
    bsSpacer
};

class TBevel : public TGraphicControl {
    KS_RTL_CLASS(TBevel, "TTntBevel", TGraphicControl)
public:
    explicit TBevel(rtl::TComponent* owner = nullptr);

    TBevelShape Shape() const noexcept { return shape_; }
    void SetShape(TBevelShape s);
    TBevelStyle Style() const noexcept { return style_; }
    void SetStyle(TBevelStyle s);

protected:
    void Paint() override;

private:
    TBevelShape shape_ = TBevelShape::bsBox;
    TBevelStyle style_ = TBevelStyle::bsLowered;
};

} // namespace vcl
