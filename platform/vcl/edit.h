#pragma once
// TEdit: the single-line edit scripts create; it runs as the Unicode
// control set's "TTntEdit" (the program's drop-enabled edit derives from it).

#include "platform/vcl/customedit.h"

namespace vcl {

class TEdit : public TCustomEdit {
    KS_RTL_CLASS(TEdit, "TTntEdit", TCustomEdit)
public:
    explicit TEdit(rtl::TComponent* owner = nullptr) : TCustomEdit(owner) { SetAutoSize(true); }
};

} // namespace vcl
