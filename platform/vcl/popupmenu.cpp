#include "platform/vcl/popupmenu.h"

#include "platform/vcl/menubuilder.h"
#include "platform/win/gui.h"

namespace vcl {

TPopupMenu::~TPopupMenu() {
    if (shown_) shown_->deleteLater();
}

void TPopupMenu::SetPopupComponent(rtl::TComponent* c) {
    if (c == popupComponent_) return;
    if (popupComponent_) popupComponent_->RemoveFreeNotification(this);
    popupComponent_ = c;
    if (c) c->FreeNotification(this);
}

void TPopupMenu::DoPopup() {
    if (onPopup_) onPopup_(this);
}

void TPopupMenu::Popup(int x, int y) {
    popupPoint_ = TPoint{x, y};
    rtl::TWeak<TPopupMenu> self(this);
    DoPopup();
    if (!self.get()) return;
    for (int i = 0; i < Items()->Count(); ++i)
        Items()->Items(i)->InitiateAction();
    if (!self.get() || !win::haveWidgets()) return;
    if (shown_) shown_->deleteLater();
    shown_ = MenuBuilder::popup(Items(), TPoint{x, y}, alignment_);
}

void TPopupMenu::itemChanged(TMenuItem* item, bool rebuild) {
    if (ComponentState().has(rtl::TComponentStateE::csDestroying)) return;
    // A menu that shows keeps its entries: refilling it could delete the
    // entry whose click is running; it is built anew at the next Popup.
    if (onChange_) onChange_(this, item, rebuild);
}

void TPopupMenu::Notification(rtl::TComponent* component, rtl::TOperation operation) {
    TMenu::Notification(component, operation);
    if (operation == rtl::TOperation::opRemove && component == popupComponent_)
        popupComponent_ = nullptr;
}

} // namespace vcl
