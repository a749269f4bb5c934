#pragma once
// TGroupBox: the group box scripts create; it runs as the Unicode control
// set's "TTntGroupBox".

#include "platform/vcl/customgroupbox.h"

namespace vcl {

class TGroupBox : public TCustomGroupBox {
    KS_RTL_CLASS(TGroupBox, "TTntGroupBox", TCustomGroupBox)
public:
    explicit TGroupBox(rtl::TComponent* owner = nullptr) : TCustomGroupBox(owner) {}
};

} // namespace vcl
