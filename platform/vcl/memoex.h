#pragma once
// TMemoEx: the program's drop-enabled memo (dropenabled.h); scripts that
// create a TMemo get one.

#include "platform/vcl/dropenabled.h"
#include "platform/vcl/memo.h"

namespace vcl {

class TMemoEx : public DropEnabled<TMemo> {
    KS_RTL_CLASS(TMemoEx, "TMemoEx", TMemo)
public:
    explicit TMemoEx(rtl::TComponent* owner = nullptr) : DropEnabled<TMemo>(owner) {}
};

} // namespace vcl
