/*
 * A main menu that can merge another main menu's top-level items into its own and undo the merge.
 * Each merge records in merged_ the source menu, the items moved into this menu's root, and its
 * own visible items of the same GroupIndex that it hid. Unmerge moves the items back and shows the
 * hidden ones. Every change tells the forms using this menu and then OnChange. FreeNotification
 * lets Notification undo a merge when the other menu goes away, and the destructor undoes any
 * merges left.
 */
#include "platform/vcl/mainmenu.h"

#include "platform/vcl/customform.h"
#include "platform/vcl/eventguard.h"
#include "platform/vcl/menubuilder.h"
#include "platform/vcl/screen.h"

namespace vcl {

TMainMenu::~TMainMenu() {
    // Unmerge erases the last entry each time, so the loop ends when all merges are undone.
    while (!merged_.empty())
        Unmerge(merged_.back().from);
}

QMenuBar* TMainMenu::createMenuBar() {
    return MenuBuilder::buildBar(this);
}

void TMainMenu::itemChanged(TMenuItem* item, bool rebuild) {
    // No notifications while the menu is being destroyed.
    if (ComponentState().has(rtl::TComponentStateE::csDestroying)) return;
    if (Screen)
        for (int i = 0; i < Screen->CustomFormCount(); ++i)
            if (TCustomForm* f = Screen->CustomForms(i); f->Menu() == this) f->menuChanged();
    if (onChange_) onChange_(this, item, rebuild);
}

void TMainMenu::Merge(TMainMenu* menu) {
    if (!menu || menu == this) return;
    // Merging the same menu again first undoes the earlier merge, so items are never hidden or
    // moved twice.
    Unmerge(menu);
    Merged m{menu, {}, {}};
    TMenuItem* root = Items();
    TMenuItem* source = menu->Items();
    // Items are shared, not copied: a merged item stays its menu's own.
    for (int i = 0; i < source->Count(); ++i) {
        TMenuItem* item = source->Items(i);
        for (int k = 0; k < root->Count(); ++k) {
            TMenuItem* mine = root->Items(k);
            // Only items still visible are hidden and recorded, so Unmerge does not show an item
            // that was already hidden before the merge.
            if (mine->GroupIndex() == item->GroupIndex() && mine->Visible() &&
                std::find(m.added.begin(), m.added.end(), mine) == m.added.end()) {
                mine->SetVisible(false);
                m.hidden.push_back(mine);
            }
        }
        m.added.push_back(item);
    }
    for (TMenuItem* item : m.added) {
        // The item is taken out of the source root before it is inserted here.
        source->Remove(item);
        int at = root->Count();
        // Each item goes before the first root item with a higher GroupIndex. With own groups 0, 1
        // and 5, a merged group-3 item lands before the group-5 item.
        for (int k = 0; k < root->Count(); ++k)
            if (root->Items(k)->GroupIndex() > item->GroupIndex()) {
                at = k;
                break;
            }
        root->Insert(at, item);
    }
    menu->FreeNotification(this);
    merged_.push_back(m);
    itemChanged(root, true);
}

void TMainMenu::Unmerge(TMainMenu* menu) {
    auto it = std::find_if(merged_.begin(), merged_.end(),
                           [menu](const Merged& m) { return m.from == menu; });
    if (it == merged_.end()) return;
    // Copied before erase because erase invalidates it.
    Merged m = *it;
    merged_.erase(it);
    for (TMenuItem* item : m.added) {
        Items()->Remove(item);
        // Items return to the end of the other menu's root unless that menu is being destroyed.
        if (!menu->destroying()) menu->Items()->Add(item);
    }
    for (TMenuItem* item : m.hidden)
        item->SetVisible(true);
    itemChanged(Items(), true);
}

// Does nothing. The output vector is left untouched.
void TMainMenu::PopulateOle2Menu(rtl::Handle, const std::vector<int>&, std::vector<std::int32_t>&) {
}

void TMainMenu::Notification(rtl::TComponent* component, rtl::TOperation operation) {
    TMenu::Notification(component, operation);
    if (operation != rtl::TOperation::opRemove) return;
    for (auto it = merged_.begin(); it != merged_.end(); ++it)
        if (it->from == component) {
            // Unmerge erases this entry and invalidates the iterator, so the loop stops at once.
            Unmerge(it->from);
            break;
        }
}

} // namespace vcl
