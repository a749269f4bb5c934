/*
 * Holds a menu's root item and answers lookups on its tree. FindItem walks the items depth first,
 * and DispatchCommand, DispatchPopup and GetHelpContext are built on it; IsShortCut uses the
 * root's runShortCut. The image list is watched through free notification, so Images is cleared
 * when the list goes. Changing the list asks itemChanged, which is empty here, for a full rebuild.
 */
#include "platform/vcl/menu.h"

#include "platform/vcl/customimagelist.h"

namespace vcl {

namespace {
// The search is depth first: each child is tested, then its own submenu, then the next sibling,
// and the first match wins.
TMenuItem* findIn(TMenuItem* item, int value, TFindItemKind kind) {
    for (int i = 0; i < item->Count(); ++i) {
        TMenuItem* c = item->Items(i);
        switch (kind) {
        case TFindItemKind::fkCommand:
            if (c->Command() == value) return c;
            break;
        case TFindItemKind::fkHandle:
            // Only items with a submenu can match a handle. Handle() registers a handle on its
            // first call, so the search gives one to each submenu item it tests.
            if (c->Count() > 0 && static_cast<int>(c->Handle()) == value) return c;
            break;
        case TFindItemKind::fkShortCut:
            if (c->ShortCut() == value) return c;
            break;
        }
        if (TMenuItem* deeper = findIn(c, value, kind)) return deeper;
    }
    return nullptr;
}
} // namespace

TMenu::TMenu(rtl::TComponent* owner) : rtl::TComponent(owner), items_(new TMenuItem(nullptr)) {
    items_->setMenu(this);
    items_->setProgramOwned(true);
}

TMenu::~TMenu() {
    // The menu is detached first, so the children's changed() finds no parent menu while the root
    // is freed.
    items_->setMenu(nullptr);
    items_->setProgramOwned(false);
    items_->Free();
}

TCustomImageList* TMenu::Images() const {
    return static_cast<TCustomImageList*>(images_);
}

void TMenu::SetImages(TCustomImageList* images) {
    if (images == images_) return;
    if (images_) images_->RemoveFreeNotification(this);
    images_ = images;
    if (images) images->FreeNotification(this);
    itemChanged(items_, true);
}

TMenuItem* TMenu::CreateMenuItem() {
    return new TMenuItem(Owner());
}

bool TMenu::DispatchCommand(std::uint16_t command) {
    TMenuItem* item = FindItem(command, TFindItemKind::fkCommand);
    if (!item) return false;
    item->Click();
    return true;
}

bool TMenu::DispatchPopup(rtl::Handle handle) {
    TMenuItem* item = handle == items_->Handle()
                          ? items_
                          : FindItem(static_cast<int>(handle), TFindItemKind::fkHandle);
    if (!item) return false;
    for (int i = 0; i < item->Count(); ++i)
        item->Items(i)->InitiateAction();
    // The root has no parent item to click. For a submenu, its parent item's Click runs, as the
    // platform does when a submenu opens.
    if (item != items_) item->Click();
    return true;
}

TMenuItem* TMenu::FindItem(int value, TFindItemKind kind) const {
    return findIn(items_, value, kind);
}

int TMenu::GetHelpContext(int value, bool byCommand) const {
    TMenuItem* item =
        FindItem(value, byCommand ? TFindItemKind::fkCommand : TFindItemKind::fkHandle);
    // The nearest nonzero HelpContext up the parent chain wins: an item with 0 under one with 12
    // gives 12, and a chain with none gives 0.
    for (; item; item = item->Parent())
        if (item->HelpContext()) return item->HelpContext();
    return 0;
}

bool TMenu::IsShortCut(TShortCut sc) {
    // Shortcut 0 stands for none and returns false without walking the items.
    return sc != 0 && items_->runShortCut(sc);
}

void TMenu::GetChildren(const std::function<void(rtl::TComponent*)>& proc, rtl::TComponent* root) {
    items_->GetChildren(proc, root);
}

void TMenu::itemChanged(TMenuItem*, bool) {}

void TMenu::Notification(rtl::TComponent* component, rtl::TOperation operation) {
    rtl::TComponent::Notification(component, operation);
    if (operation == rtl::TOperation::opRemove && component == images_) images_ = nullptr;
}

} // namespace vcl
