#pragma once
// TStaticText: the static text scripts create; it runs as the Unicode
// control set's "TTntStaticText".

#include "platform/vcl/customstatictext.h"

namespace vcl {

class TStaticText : public TCustomStaticText {
    KS_RTL_CLASS(TStaticText, "TTntStaticText", TCustomStaticText)
public:
    explicit TStaticText(rtl::TComponent* owner = nullptr) : TCustomStaticText(owner) {}
};

} // namespace vcl
