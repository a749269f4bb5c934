#pragma once
// TMenu: the base of main and pop-up menus: a root item (Items) whose
// submenu is the menu, the image list its items take their images from,
// and the lookup of items by command, handle or shortcut.

#include "platform/vcl/menuitem.h"
#include "platform/vcl/types.h"

namespace vcl {

enum class TFindItemKind : std::uint8_t { fkCommand, fkHandle, fkShortCut };
using TMenuChangeEvent = rtl::TEvent<void(rtl::TObject* sender, TMenuItem* source, bool rebuild)>;

class TMenu : public rtl::TComponent {
    KS_RTL_CLASS(TMenu, "TMenu", rtl::TComponent)
public:
    explicit TMenu(rtl::TComponent* owner = nullptr);
    ~TMenu() override;

    TMenuItem* Items() const noexcept { return items_; }
    TCustomImageList* Images() const;
    void SetImages(TCustomImageList* images);
    bool OwnerDraw() const noexcept { return ownerDraw_; }
    void SetOwnerDraw(bool v) { ownerDraw_ = v; }
    TBiDiMode BiDiMode() const noexcept { return biDiMode_; }
    void SetBiDiMode(TBiDiMode m) { biDiMode_ = m; }
    bool ParentBiDiMode() const noexcept { return parentBiDiMode_; }
    void SetParentBiDiMode(bool v) { parentBiDiMode_ = v; }
    bool IsRightToLeft() const { return biDiMode_ != TBiDiMode::bdLeftToRight; }
    void ParentBiDiModeChanged() {}
    void ParentBiDiModeChangedEx(rtl::TObject* control) { (void)control; }
    // The menu's handle (its root item's).
    rtl::Handle Handle() { return items_->Handle(); }
    rtl::Handle WindowHandle() const noexcept { return windowHandle_; }
    void SetWindowHandle(rtl::Handle h) { windowHandle_ = h; }

    // A new item owned by the menu's owner.
    TMenuItem* CreateMenuItem();
    // Runs the item of a command number; false when there is none.
    bool DispatchCommand(std::uint16_t command);
    // The submenu of a handle opens: its parent item's Click runs.
    bool DispatchPopup(rtl::Handle handle);
    TMenuItem* FindItem(int value, TFindItemKind kind) const;
    int GetHelpContext(int value, bool byCommand) const;
    // Runs the item whose shortcut is sc.
    bool IsShortCut(TShortCut sc);

    void GetChildren(const std::function<void(rtl::TComponent*)>& proc,
                     rtl::TComponent* root) override;
    // An item of the menu changed.
    virtual void itemChanged(TMenuItem* item, bool rebuild);

protected:
    void Notification(rtl::TComponent* component, rtl::TOperation operation) override;

private:
    TMenuItem* items_;
    rtl::TComponent* images_ = nullptr;
    bool ownerDraw_ = false;
    TBiDiMode biDiMode_ = TBiDiMode::bdLeftToRight;
    bool parentBiDiMode_ = true;
    rtl::Handle windowHandle_ = rtl::kNoHandle;
};

} // namespace vcl
