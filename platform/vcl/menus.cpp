/*
 * Builds menus and menu items from their parts in one call: each routine creates the object,
 * applies the given properties and child items, and returns it. If a setter or the adding of
 * children throws, the half-built object is freed and the exception passes on, so the caller gets
 * a complete object or none.
 */
#include "platform/vcl/menus.h"

namespace vcl {

TMainMenu* NewMenu(rtl::TComponent* owner, const QString& name,
                   const std::vector<TMenuItem*>& items) {
    auto* menu = new TMainMenu(owner);
    try {
        menu->SetName(name);
        menu->Items()->AddItems(items);
    } catch (...) {
        menu->Free();
        throw;
    }
    return menu;
}

TPopupMenu* NewPopupMenu(rtl::TComponent* owner, const QString& name, TPopupAlignment alignment,
                         bool autoPopup, const std::vector<TMenuItem*>& items) {
    auto* menu = new TPopupMenu(owner);
    try {
        menu->SetName(name);
        menu->SetAlignment(alignment);
        menu->SetAutoPopup(autoPopup);
        menu->Items()->AddItems(items);
    } catch (...) {
        menu->Free();
        throw;
    }
    return menu;
}

TMenuItem* NewSubMenu(const QString& caption, int helpContext, const QString& name,
                      const std::vector<TMenuItem*>& items, bool enabled) {
    // The item has no owner; once it is added to a parent item it is freed with that parent's
    // submenu, otherwise the caller must free it.
    auto* item = new TMenuItem(nullptr);
    try {
        item->SetName(name);
        item->SetCaption(caption);
        item->SetHelpContext(helpContext);
        item->SetEnabled(enabled);
        item->AddItems(items);
    } catch (...) {
        item->Free();
        throw;
    }
    return item;
}

TMenuItem* NewItem(const QString& caption, TShortCut shortCut, bool checked, bool enabled,
                   TNotifyEvent onClick, int helpContext, const QString& name) {
    auto* item = new TMenuItem(nullptr);
    try {
        item->SetName(name);
        item->SetCaption(caption);
        item->SetShortCut(shortCut);
        item->SetChecked(checked);
        item->SetEnabled(enabled);
        item->SetOnClick(std::move(onClick));
        item->SetHelpContext(helpContext);
    } catch (...) {
        item->Free();
        throw;
    }
    return item;
}

// A separator is just an item whose caption is the line caption, which IsLine tests for; it gets
// no name, shortcut or handler, and nothing here can throw.
TMenuItem* NewLine() {
    auto* item = new TMenuItem(nullptr);
    item->SetCaption(cLineCaption);
    return item;
}

} // namespace vcl
