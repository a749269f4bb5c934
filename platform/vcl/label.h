#pragma once
// TLabel: the label scripts create; it runs as the Unicode control set's
// "TTntLabel".

#include "platform/vcl/customlabel.h"

namespace vcl {

class TLabel : public TCustomLabel {
    KS_RTL_CLASS(TLabel, "TTntLabel", TCustomLabel)
public:
    explicit TLabel(rtl::TComponent* owner = nullptr) : TCustomLabel(owner) {}
};

} // namespace vcl
