#pragma once
// TComboBox: the combo box scripts create; it runs as the Unicode control
// set's "TTntComboBox" (the program's drop-enabled combo box derives from it).

#include "platform/vcl/customcombobox.h"

namespace vcl {

class TComboBox : public TCustomComboBox {
    KS_RTL_CLASS(TComboBox, "TTntComboBox", TCustomComboBox)
public:
    explicit TComboBox(rtl::TComponent* owner = nullptr) : TCustomComboBox(owner) {}
};

} // namespace vcl
