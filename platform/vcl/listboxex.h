#pragma once
// TListBoxEx: the program's drop-enabled list box (dropenabled.h); scripts that
// create a TListBox get one.

#include "platform/vcl/dropenabled.h"
#include "platform/vcl/listbox.h"

namespace vcl {

class TListBoxEx : public DropEnabled<TListBox> {
    KS_RTL_CLASS(TListBoxEx, "TListBoxEx", TListBox)
public:
    explicit TListBoxEx(rtl::TComponent* owner = nullptr) : DropEnabled<TListBox>(owner) {}
};

} // namespace vcl
