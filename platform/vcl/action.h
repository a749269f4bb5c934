#pragma once
// TAction: the action scripts create; it runs as the Unicode control set's
// "TTntAction" (UTF-16 caption and hint).

#include "platform/vcl/customaction.h"

namespace vcl {

class TAction : public TCustomAction {
    KS_RTL_CLASS(TAction, "TTntAction", TCustomAction)
public:
    explicit TAction(rtl::TComponent* owner = nullptr) : TCustomAction(owner) {}
};

} // namespace vcl
