#pragma once
// TCustomGroupBox: a framed container with a caption at the top. Its
// aligned children stay inside the frame and below the caption.

#include "platform/vcl/customcontrol.h"

namespace vcl {

class TCustomGroupBox : public TCustomControl {
    KS_RTL_CLASS(TCustomGroupBox, "TCustomGroupBox", TCustomControl)
public:
    explicit TCustomGroupBox(rtl::TComponent* owner = nullptr);

    TRect AdjustClientRect(TRect rect) const override;
    bool focusable() const override { return false; }
    TColor defaultColor() const override { return clBtnFace; }
};

} // namespace vcl
