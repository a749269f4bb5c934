#pragma once
// TCustomControlAction: an action for controls that can drop down a menu
// of their own (a drop-down menu and a pop-up menu).

#include "platform/vcl/customaction.h"

namespace vcl {

class TPopupMenu;

class TCustomControlAction : public TCustomAction {
    KS_RTL_CLASS(TCustomControlAction, "TCustomControlAction", TCustomAction)
public:
    explicit TCustomControlAction(rtl::TComponent* owner = nullptr) : TCustomAction(owner) {}

    TPopupMenu* DropDownMenu() const;
    void SetDropDownMenu(TPopupMenu* menu);
    bool EnableDropDown() const noexcept { return enableDropDown_; }
    void SetEnableDropDown(bool v);
    TPopupMenu* PopupMenu() const;
    void SetPopupMenu(TPopupMenu* menu);

protected:
    void Notification(rtl::TComponent* component, rtl::TOperation operation) override;

private:
    rtl::TComponent* dropDownMenu_ = nullptr;
    rtl::TComponent* popupMenu_ = nullptr;
    bool enableDropDown_ = false;
};

} // namespace vcl
