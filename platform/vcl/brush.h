#pragma once
// TBrush: the fill of a canvas: a colour and a hatch style, or a bitmap
// pattern (Bitmap, which the brush does not own). Its Handle is a brush
// handle in the process-wide table.

#include "platform/rtl/handles.h"
#include "platform/vcl/color.h"
#include "platform/vcl/graphicsobject.h"

#include <QBrush>

namespace vcl {

class TBitmap;

enum class TBrushStyle : std::uint8_t {
    bsSolid,
    bsClear,
    bsHorizontal,
    bsVertical,
    bsFDiagonal,
    bsBDiagonal,
    bsCross,
    bsDiagCross
};

class TBrush : public TGraphicsObject {
    KS_RTL_CLASS(TBrush, "TBrush", TGraphicsObject)
public:
    TBrush() = default;
    ~TBrush() override;

    TColor Color() const noexcept { return color_; }
    // Setting a colour makes a clear brush solid, as the platform does.
    void SetColor(TColor c);
    TBrushStyle Style() const noexcept { return style_; }
    void SetStyle(TBrushStyle s);
    TBitmap* Bitmap() const;
    void SetBitmap(TBitmap* bitmap);

    rtl::Handle Handle();
    void SetHandle(rtl::Handle h);
    bool HandleAllocated() const override { return handle_ != rtl::kNoHandle; }

    void Assign(rtl::TPersistent* source) override;
    QBrush toQBrush() const;

private:
    TColor color_ = clWhite;
    TBrushStyle style_ = TBrushStyle::bsSolid;
    rtl::TWeak<rtl::TObject> bitmap_;
    rtl::Handle handle_ = rtl::kNoHandle;
};

} // namespace vcl
