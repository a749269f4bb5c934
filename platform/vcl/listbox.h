#pragma once
// TListBox: the list box scripts create; it runs as the Unicode control
// set's "TTntListBox" (the program's drop-enabled list box derives from it).

#include "platform/vcl/customlistbox.h"

namespace vcl {

class TListBox : public TCustomListBox {
    KS_RTL_CLASS(TListBox, "TTntListBox", TCustomListBox)
public:
    explicit TListBox(rtl::TComponent* owner = nullptr) : TCustomListBox(owner) {}
};

} // namespace vcl
