#pragma once
// TComboBoxEx: the program's drop-enabled combo box (dropenabled.h); scripts that
// create a TComboBox get one.

#include "platform/vcl/combobox.h"
#include "platform/vcl/dropenabled.h"

namespace vcl {

class TComboBoxEx : public DropEnabled<TComboBox> {
    KS_RTL_CLASS(TComboBoxEx, "TComboBoxEx", TComboBox)
public:
    explicit TComboBoxEx(rtl::TComponent* owner = nullptr) : DropEnabled<TComboBox>(owner) {}
};

} // namespace vcl
