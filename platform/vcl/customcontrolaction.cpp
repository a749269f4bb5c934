/*
 * Holds a drop-down menu and a pop-up menu for an action, each watched with a free notification so
 * that Notification clears it when the menu is destroyed; changing either menu or the drop-down
 * flag calls Changed.
 */
#include "platform/vcl/customcontrolaction.h"

#include "platform/vcl/popupmenu.h"

namespace vcl {

TPopupMenu* TCustomControlAction::DropDownMenu() const {
    return static_cast<TPopupMenu*>(dropDownMenu_);
}

void TCustomControlAction::SetDropDownMenu(TPopupMenu* menu) {
    if (menu == dropDownMenu_) return;
    // One menu may fill both fields, so its notification is kept while the other field still
    // points at it.
    if (dropDownMenu_ && dropDownMenu_ != popupMenu_) dropDownMenu_->RemoveFreeNotification(this);
    dropDownMenu_ = menu;
    if (menu) menu->FreeNotification(this);
    Changed();
}

void TCustomControlAction::SetEnableDropDown(bool v) {
    if (v == enableDropDown_) return;
    enableDropDown_ = v;
    Changed();
}

TPopupMenu* TCustomControlAction::PopupMenu() const {
    return static_cast<TPopupMenu*>(popupMenu_);
}

void TCustomControlAction::SetPopupMenu(TPopupMenu* menu) {
    if (menu == popupMenu_) return;
    if (popupMenu_ && popupMenu_ != dropDownMenu_) popupMenu_->RemoveFreeNotification(this);
    popupMenu_ = menu;
    if (menu) menu->FreeNotification(this);
    Changed();
}

void TCustomControlAction::Notification(rtl::TComponent* component, rtl::TOperation operation) {
    TCustomAction::Notification(component, operation);
    if (operation != rtl::TOperation::opRemove) return;
    // Both fields are checked, since one menu may fill both.
    if (component == dropDownMenu_) dropDownMenu_ = nullptr;
    if (component == popupMenu_) popupMenu_ = nullptr;
}

} // namespace vcl
