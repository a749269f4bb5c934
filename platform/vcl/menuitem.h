#pragma once
// TMenuItem: one item of a menu, holding the items of its submenu. An item
// belongs to its owner (the form) for freeing and to its parent item for
// placement; freeing an item frees its submenu. Captions are plain text
// with "&" hotkey marks; "-" is a separator line.

#include "platform/rtl/component.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/handles.h"
#include "platform/vcl/events.h"
#include "platform/vcl/shortcuts.h"

#include <memory>
#include <vector>

namespace vcl {

class TMenu;
class TBitmap;
class TCanvas;
class TCustomImageList;

class EMenuError : public rtl::Exception {
public:
    using rtl::Exception::Exception;
    const char* className() const noexcept override { return "EMenuError"; }
    const char* parentClassName() const noexcept override { return "Exception"; }
};

enum class TMenuBreak : std::uint8_t { mbNone, mbBreak, mbBarBreak };
enum class TMenuItemAutoFlag : std::uint8_t { maAutomatic, maManual, maParent };
using TMenuDrawItemEvent =
    rtl::TEvent<void(rtl::TObject* sender, TCanvas* canvas, TRect rect, bool selected)>;
using TAdvancedMenuDrawItemEvent =
    rtl::TEvent<void(rtl::TObject* sender, TCanvas* canvas, TRect rect, TOwnerDrawState state)>;
using TMenuMeasureItemEvent =
    rtl::TEvent<void(rtl::TObject* sender, TCanvas* canvas, int& width, int& height)>;

class TMenuItem : public rtl::TComponent {
    KS_RTL_CLASS(TMenuItem, "TMenuItem", rtl::TComponent)
public:
    explicit TMenuItem(rtl::TComponent* owner = nullptr);
    ~TMenuItem() override;
    void BeforeDestruction() override;

    // --- the submenu ---
    int Count() const noexcept { return static_cast<int>(items_.size()); }
    // Raises EMenuError "Menu index out of range".
    TMenuItem* Items(int index) const;
    TMenuItem* Parent() const noexcept { return parent_; }
    // Raises EMenuError "Menu inserted twice" for an item that has a parent.
    void Insert(int index, TMenuItem* item);
    void Add(TMenuItem* item);
    void AddItems(const std::vector<TMenuItem*>& items);
    // Takes the item out (without freeing it).
    void Delete(int index);
    void Remove(TMenuItem* item);
    // Frees every item of the submenu.
    void Clear();
    int IndexOf(const TMenuItem* item) const;
    // The child whose caption, without hotkey marks, matches (ASCII case ignored).
    TMenuItem* Find(const QString& caption) const;
    int MenuIndex() const;
    void SetMenuIndex(int index);
    bool IsLine() const { return caption_ == cLineCaption; }
    TMenu* GetParentMenu() const;
    TCustomImageList* GetImageList() const;
    int NewTopLine();
    int NewBottomLine();
    int InsertNewLineBefore(TMenuItem* item);
    int InsertNewLineAfter(TMenuItem* item);
    // Gives the submenu's items without a hotkey one; true when any changed.
    bool RethinkHotkeys();
    // Hides lines at the ends and lines that follow lines; true when any changed.
    bool RethinkLines();

    // --- looks and state ---
    const QString& Caption() const noexcept { return caption_; }
    void SetCaption(const QString& s);
    bool Checked() const noexcept { return checked_; }
    // A checked radio item unchecks the radio items of its group.
    void SetChecked(bool v);
    bool Enabled() const noexcept { return enabled_; }
    void SetEnabled(bool v);
    bool Visible() const noexcept { return visible_; }
    void SetVisible(bool v);
    bool Default() const noexcept { return default_; }
    void SetDefault(bool v);
    bool RadioItem() const noexcept { return radioItem_; }
    void SetRadioItem(bool v);
    std::uint8_t GroupIndex() const noexcept { return groupIndex_; }
    void SetGroupIndex(std::uint8_t v);
    TShortCut ShortCut() const noexcept { return shortCut_; }
    void SetShortCut(TShortCut sc);
    const QString& Hint() const noexcept { return hint_; }
    void SetHint(const QString& s) { hint_ = s; }
    int ImageIndex() const noexcept { return imageIndex_; }
    void SetImageIndex(int v);
    TBitmap* Bitmap();
    void SetBitmap(TBitmap* b);
    TMenuBreak Break() const noexcept { return break_; }
    void SetBreak(TMenuBreak b);
    bool AutoCheck() const noexcept { return autoCheck_; }
    void SetAutoCheck(bool v) { autoCheck_ = v; }
    TMenuItemAutoFlag AutoHotkeys() const noexcept { return autoHotkeys_; }
    void SetAutoHotkeys(TMenuItemAutoFlag f) { autoHotkeys_ = f; }
    TMenuItemAutoFlag AutoLineReduction() const noexcept { return autoLineReduction_; }
    void SetAutoLineReduction(TMenuItemAutoFlag f) { autoLineReduction_ = f; }
    int HelpContext() const noexcept { return helpContext_; }
    void SetHelpContext(int v) { helpContext_ = v; }
    TCustomImageList* SubMenuImages() const;
    void SetSubMenuImages(TCustomImageList* images);
    // A number unique among the program's menu items.
    std::uint16_t Command() const noexcept { return command_; }
    // The menu handle of the submenu (a Menu entry of the handle table).
    rtl::Handle Handle();

    // --- action ---
    rtl::TBasicAction* Action() const noexcept { return action_; }
    void SetAction(rtl::TBasicAction* action);
    void ActionChange(rtl::TBasicAction* action);
    void InitiateAction();

    // Runs the item: AutoCheck toggles, then the action or OnClick.
    virtual void Click();
    const TNotifyEvent& OnClick() const noexcept { return onClick_; }
    void SetOnClick(TNotifyEvent e) { onClick_ = std::move(e); }
    const TMenuDrawItemEvent& OnDrawItem() const noexcept { return onDrawItem_; }
    void SetOnDrawItem(TMenuDrawItemEvent e) { onDrawItem_ = std::move(e); }
    const TAdvancedMenuDrawItemEvent& OnAdvancedDrawItem() const noexcept {
        return onAdvancedDrawItem_;
    }
    void SetOnAdvancedDrawItem(TAdvancedMenuDrawItemEvent e) { onAdvancedDrawItem_ = std::move(e); }
    const TMenuMeasureItemEvent& OnMeasureItem() const noexcept { return onMeasureItem_; }
    void SetOnMeasureItem(TMenuMeasureItemEvent e) { onMeasureItem_ = std::move(e); }

    bool HasParent() const override { return true; }
    rtl::TComponent* GetParentComponent() const override;
    void SetParentComponent(rtl::TComponent* parent) override;
    void GetChildren(const std::function<void(rtl::TComponent*)>& proc,
                     rtl::TComponent* root) override;

    // The item of a command number, or nullptr.
    static TMenuItem* findCommand(std::uint16_t command);
    // The root item's menu (set by TMenu for its Items).
    void setMenu(TMenu* menu) { menu_ = menu; }
    // Runs the item whose shortcut is sc, searching this submenu.
    bool runShortCut(TShortCut sc);

protected:
    void Notification(rtl::TComponent* component, rtl::TOperation operation) override;
    // Something about this item changed; the menu follows.
    void changed(bool rebuild = false);

private:
    void uncheckGroup();

    std::vector<TMenuItem*> items_;
    TMenuItem* parent_ = nullptr;
    TMenu* menu_ = nullptr;
    QString caption_, hint_;
    bool checked_ = false, enabled_ = true, visible_ = true, default_ = false;
    bool radioItem_ = false, autoCheck_ = false;
    std::uint8_t groupIndex_ = 0;
    TShortCut shortCut_ = 0;
    int imageIndex_ = -1;
    int helpContext_ = 0;
    std::unique_ptr<TBitmap> bitmap_;
    TMenuBreak break_ = TMenuBreak::mbNone;
    TMenuItemAutoFlag autoHotkeys_ = TMenuItemAutoFlag::maParent;
    TMenuItemAutoFlag autoLineReduction_ = TMenuItemAutoFlag::maParent;
    rtl::TComponent* subMenuImages_ = nullptr;
    rtl::TBasicAction* action_ = nullptr;
    std::uint16_t command_ = 0;
    rtl::Handle handle_ = rtl::kNoHandle;
    TNotifyEvent onClick_;
    TMenuDrawItemEvent onDrawItem_;
    TAdvancedMenuDrawItemEvent onAdvancedDrawItem_;
    TMenuMeasureItemEvent onMeasureItem_;
};

} // namespace vcl
