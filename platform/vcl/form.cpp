/*
 * Implements TForm's MDI and menu-reference members. Indexed MDI access throws, matching the child
 * count of zero. The window and object menu items are held as plain pointers and cleared in
 * Notification when those items are removed.
 */
#include "platform/vcl/form.h"

#include "platform/rtl/exceptions.h"
#include "platform/vcl/menuitem.h"

namespace vcl {

TForm* TForm::MDIChildren(int index) const {
    throw rtl::EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

TMenuItem* TForm::WindowMenu() const {
    return static_cast<TMenuItem*>(windowMenu_);
}

void TForm::SetWindowMenu(TMenuItem* item) {
    if (item == windowMenu_) return;
    // The old item is unregistered first, so it does not notify this form about an item the form
    // no longer holds.
    if (windowMenu_) windowMenu_->RemoveFreeNotification(this);
    windowMenu_ = item;
    if (item) item->FreeNotification(this);
}

TMenuItem* TForm::ObjectMenuItem() const {
    return static_cast<TMenuItem*>(objectMenuItem_);
}

void TForm::SetObjectMenuItem(TMenuItem* item) {
    if (item == objectMenuItem_) return;
    if (objectMenuItem_) objectMenuItem_->RemoveFreeNotification(this);
    objectMenuItem_ = item;
    if (item) item->FreeNotification(this);
}

void TForm::Notification(rtl::TComponent* component, rtl::TOperation operation) {
    TCustomForm::Notification(component, operation);
    if (operation != rtl::TOperation::opRemove) return;
    // Either pointer may match, so both are checked independently.
    if (component == windowMenu_) windowMenu_ = nullptr;
    if (component == objectMenuItem_) objectMenuItem_ = nullptr;
}

} // namespace vcl
