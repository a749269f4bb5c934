#pragma once
// TFrame: the frame scripts create; it runs as the Unicode control set's
// "TTntFrame".

#include "platform/vcl/customframe.h"

namespace vcl {

class TFrame : public TCustomFrame {
    KS_RTL_CLASS(TFrame, "TTntFrame", TCustomFrame)
public:
    explicit TFrame(rtl::TComponent* owner = nullptr) : TCustomFrame(owner) {}
};

} // namespace vcl
