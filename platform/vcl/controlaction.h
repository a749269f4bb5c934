#pragma once
// TControlAction: the control action scripts create.

#include "platform/vcl/customcontrolaction.h"

namespace vcl {

class TControlAction : public TCustomControlAction {
    KS_RTL_CLASS(TControlAction, "TControlAction", TCustomControlAction)
public:
    explicit TControlAction(rtl::TComponent* owner = nullptr) : TCustomControlAction(owner) {}
};

} // namespace vcl
