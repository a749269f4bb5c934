#pragma once
// TPen: the line style of a canvas. Its Handle is a pen handle in the
// process-wide table; assigning another pen's handle copies that pen.

#include "platform/rtl/handles.h"
#include "platform/vcl/color.h"
#include "platform/vcl/graphicsobject.h"

#include <QPen>

namespace vcl {

enum class TPenStyle : std::uint8_t {
    psSolid,
    psDash,
    psDot,
    psDashDot,
    psDashDotDot,
    psClear,
    psInsideFrame,
    psUserStyle,
    psAlternate
};
enum class TPenMode : std::uint8_t {
    pmBlack,
    pmWhite,
    pmNop,
    pmNot,
    pmCopy,
    pmNotCopy,
    pmMergePenNot,
    pmMaskPenNot,
    pmMergeNotPen,
    pmMaskNotPen,
    pmMerge,
    pmNotMerge,
    pmMask,
    pmNotMask,
    pmXor,
    pmNotXor
};

class TPen : public TGraphicsObject {
    KS_RTL_CLASS(TPen, "TPen", TGraphicsObject)
public:
    TPen() = default;
    ~TPen() override;

    TColor Color() const noexcept { return color_; }
    void SetColor(TColor c);
    TPenMode Mode() const noexcept { return mode_; }
    void SetMode(TPenMode m);
    TPenStyle Style() const noexcept { return style_; }
    void SetStyle(TPenStyle s);
    int Width() const noexcept { return width_; }
    void SetWidth(int w);

    rtl::Handle Handle();
    // Copies the pen behind h; an unknown handle changes nothing.
    void SetHandle(rtl::Handle h);
    bool HandleAllocated() const override { return handle_ != rtl::kNoHandle; }

    void Assign(rtl::TPersistent* source) override;
    QPen toQPen() const;

private:
    TColor color_ = clBlack;
    TPenMode mode_ = TPenMode::pmCopy;
    TPenStyle style_ = TPenStyle::psSolid;
    int width_ = 1;
    rtl::Handle handle_ = rtl::kNoHandle;
};

} // namespace vcl
