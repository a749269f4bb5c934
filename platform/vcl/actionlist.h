#pragma once
// TActionList: the action list scripts create; it runs as the Unicode
// control set's "TTntActionList".

#include "platform/vcl/customactionlist.h"

namespace vcl {

class TActionList : public TCustomActionList {
    KS_RTL_CLASS(TActionList, "TTntActionList", TCustomActionList)
public:
    explicit TActionList(rtl::TComponent* owner = nullptr) : TCustomActionList(owner) {}
};

} // namespace vcl
