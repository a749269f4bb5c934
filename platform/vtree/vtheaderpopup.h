#pragma once
// TVTHeaderPopupMenu: the column chooser a tree's header shows on a right
// click (TVTHeader::SetPopupMenu). Each time it pops up it lists the
// columns of the tree it pops up for, checked while they show; choosing one
// shows or hides it. The last visible column cannot be hidden unless
// poAllowHideAll (a header without columns could never get them back).

#include "platform/vcl/popupmenu.h"
#include "platform/vtree/vtheader.h"

namespace vtree {

enum class TVTHeaderPopupOption : std::uint8_t {
    poOriginalOrder, // the columns in creation order, not display order
    poAllowHideAll,
    poResizeToFitItem
};
using TVTHeaderPopupOptions = rtl::TSet<TVTHeaderPopupOption>;

using TColumnChangeEvent =
    rtl::TEvent<void(TBaseVirtualTree* sender, TColumnIndex column, bool visible)>;

class TVTHeaderPopupMenu : public vcl::TPopupMenu {
    KS_RTL_CLASS(TVTHeaderPopupMenu, "TVTHeaderPopupMenu", vcl::TPopupMenu)
public:
    explicit TVTHeaderPopupMenu(rtl::TComponent* owner = nullptr);

    TVTHeaderPopupOptions Options() const noexcept { return options_; }
    void SetOptions(TVTHeaderPopupOptions o) { options_ = o; }
    // Refills the entries from tree's columns (Popup does it for the tree
    // that is its PopupComponent).
    void RefreshItems(TBaseVirtualTree* tree);

    // After a column was shown or hidden from the menu.
    TColumnChangeEvent OnColumnChange;

protected:
    void DoPopup() override;

private:
    TVTHeaderPopupOptions options_;
};

} // namespace vtree
