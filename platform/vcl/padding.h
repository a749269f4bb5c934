#pragma once
// TPadding: the space a container keeps free inside its client area for its
// aligned children (0 on each side by default).

#include "platform/vcl/margins.h"

namespace vcl {

class TPadding : public TMargins {
    KS_RTL_CLASS(TPadding, "TPadding", TMargins)
public:
    explicit TPadding(TControl* control) : TMargins(control, 0) {}

protected:
    void changed() override;
};

} // namespace vcl
