#pragma once
// TMemo: the memo scripts create; it runs as the Unicode control set's
// "TTntMemo" (the program's drop-enabled memo derives from it).

#include "platform/vcl/custommemo.h"

namespace vcl {

class TMemo : public TCustomMemo {
    KS_RTL_CLASS(TMemo, "TTntMemo", TCustomMemo)
public:
    explicit TMemo(rtl::TComponent* owner = nullptr) : TCustomMemo(owner) {}
};

} // namespace vcl
