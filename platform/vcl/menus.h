#pragma once
// The menu building routines: new menus and items from their parts, the
// new items owned as the arguments say.

#include "platform/vcl/mainmenu.h"
#include "platform/vcl/popupmenu.h"

#include <vector>

namespace vcl {

TMainMenu* NewMenu(rtl::TComponent* owner, const QString& name,
                   const std::vector<TMenuItem*>& items);
TPopupMenu* NewPopupMenu(rtl::TComponent* owner, const QString& name, TPopupAlignment alignment,
                         bool autoPopup, const std::vector<TMenuItem*>& items);
TMenuItem* NewSubMenu(const QString& caption, int helpContext, const QString& name,
                      const std::vector<TMenuItem*>& items, bool enabled);
TMenuItem* NewItem(const QString& caption, TShortCut shortCut, bool checked, bool enabled,
                   TNotifyEvent onClick, int helpContext, const QString& name);
TMenuItem* NewLine();

} // namespace vcl
