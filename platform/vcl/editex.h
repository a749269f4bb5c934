#pragma once
// TEditEx: the program's drop-enabled edit (dropenabled.h); scripts that
// create a TEdit get one.

#include "platform/vcl/dropenabled.h"
#include "platform/vcl/edit.h"

namespace vcl {

class TEditEx : public DropEnabled<TEdit> {
    KS_RTL_CLASS(TEditEx, "TEditEx", TEdit)
public:
    explicit TEditEx(rtl::TComponent* owner = nullptr) : DropEnabled<TEdit>(owner) {}
};

} // namespace vcl
