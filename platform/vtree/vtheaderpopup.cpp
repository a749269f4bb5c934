/*
 * Lists the columns of the tree the menu pops up over as checkable items, in creation order or
 * display order, and shows or hides a column when its item is clicked. The last visible column
 * stays disabled and unhidable unless poAllowHideAll is set.
 */
#include "platform/vtree/vtheaderpopup.h"

#include "platform/vcl/menuitem.h"
#include "platform/vtree/basevirtualtree.h"

namespace vtree {

TVTHeaderPopupMenu::TVTHeaderPopupMenu(rtl::TComponent* owner) : vcl::TPopupMenu(owner) {}

void TVTHeaderPopupMenu::DoPopup() {
    // Items are rebuilt only when the popup component is a tree; otherwise the items from the
    // previous refresh are shown.
    if (auto* tree = dynamic_cast<TBaseVirtualTree*>(PopupComponent())) RefreshItems(tree);
    vcl::TPopupMenu::DoPopup();
}

void TVTHeaderPopupMenu::RefreshItems(TBaseVirtualTree* tree) {
    Items()->Clear();
    if (!tree) return;
    TVTHeader* header = tree->Header();
    std::vector<TColumnIndex> order;
    if (options_.has(TVTHeaderPopupOption::poOriginalOrder))
        for (TColumnIndex i = 0; i < header->ColumnCount(); ++i)
            order.push_back(i);
    else
        order = header->ColumnsByPosition();
    const bool lastOne = header->VisibleColumns().size() <= 1;
    // The click handler keeps only a weak reference, so a click that arrives after the tree is
    // gone does nothing.
    rtl::TWeak<TBaseVirtualTree> treeAlive(tree);
    for (TColumnIndex i : order) {
        const TVirtualTreeColumn* c = header->Column(i);
        auto* item = new vcl::TMenuItem(this);
        item->SetCaption(c->Text());
        item->SetChecked(c->Visible());
        item->SetTag(i);
        if (c->Visible() && lastOne && !options_.has(TVTHeaderPopupOption::poAllowHideAll))
            item->SetEnabled(false);
        item->SetOnClick(rtl::TNotifyEvent([this, treeAlive, i](rtl::TObject*) {
            TBaseVirtualTree* t = treeAlive.get();
            if (!t) return;
            // The column is looked up again by its index, and the last-column rule is checked
            // again, because the header may have changed since the items were built.
            TVirtualTreeColumn* col = t->Header()->Column(i);
            if (!col) return;
            if (col->Visible() && t->Header()->VisibleColumns().size() <= 1 &&
                !options_.has(TVTHeaderPopupOption::poAllowHideAll))
                return;
            col->SetVisible(!col->Visible());
            if (OnColumnChange) OnColumnChange(t, i, col->Visible());
        }));
        Items()->Add(item);
    }
}

} // namespace vtree
