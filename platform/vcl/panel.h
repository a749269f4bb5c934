#pragma once
// TPanel: the panel scripts create; it runs as the Unicode control set's
// "TTntPanel".

#include "platform/vcl/custompanel.h"

namespace vcl {

class TPanel : public TCustomPanel {
    KS_RTL_CLASS(TPanel, "TTntPanel", TCustomPanel)
public:
    explicit TPanel(rtl::TComponent* owner = nullptr) : TCustomPanel(owner) {}
};

} // namespace vcl
