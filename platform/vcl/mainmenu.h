#pragma once
// TMainMenu: the menu bar of a form (the form's Menu). Any change of its
// items reaches the forms that show it, and OnChange.

#include "platform/vcl/menu.h"

#include <vector>

class QMenuBar;

namespace vcl {

class TMainMenu : public TMenu {
    KS_RTL_CLASS(TMainMenu, "TMainMenu", TMenu)
public:
    explicit TMainMenu(rtl::TComponent* owner = nullptr) : TMenu(owner) {}
    ~TMainMenu() override;

    bool AutoMerge() const noexcept { return autoMerge_; }
    void SetAutoMerge(bool v) { autoMerge_ = v; }
    // Adds menu's top items to this bar (an item of the same GroupIndex is
    // replaced while merged); Unmerge takes them out again.
    void Merge(TMainMenu* menu);
    void Unmerge(TMainMenu* menu);
    // OLE in-place menus do not exist on this system; nothing happens.
    void PopulateOle2Menu(rtl::Handle sharedMenu, const std::vector<int>& groups,
                          std::vector<std::int32_t>& widths);
    void SetOle2MenuHandle(rtl::Handle handle) { (void)handle; }

    const TMenuChangeEvent& OnChange() const noexcept { return onChange_; }
    void SetOnChange(TMenuChangeEvent e) { onChange_ = std::move(e); }

    // A new menu bar widget of the items.
    QMenuBar* createMenuBar();
    void itemChanged(TMenuItem* item, bool rebuild) override;

protected:
    void Notification(rtl::TComponent* component, rtl::TOperation operation) override;

private:
    struct Merged {
        TMainMenu* from;
        std::vector<TMenuItem*> added;
        std::vector<TMenuItem*> hidden;
    };
    bool autoMerge_ = false;
    std::vector<Merged> merged_;
    TMenuChangeEvent onChange_;
};

} // namespace vcl
