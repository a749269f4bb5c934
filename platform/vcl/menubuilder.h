#pragma once
// MenuBuilder: the Qt side of menus: a QMenuBar or QMenu made from a menu's
// items, with captions, checks, images and the shortcut texts. Choosing an
// entry runs the item's Click (through the exception boundary); opening a
// submenu runs its parent item's Click and refreshes the entries. Shortcuts
// are shown only: the forms run them, so that they follow the platform's
// order.

#include "platform/vcl/popupmenu.h"
#include "platform/vcl/types.h"

#include <QPointer>

class QMenu;
class QMenuBar;
class QWidget;

namespace vcl {

class TMenu;
class TMenuItem;

class MenuBuilder {
public:
    static QMenuBar* buildBar(TMenu* menu);
    // A menu of item's submenu (parent: the widget it belongs to, or nullptr).
    static QMenu* buildMenu(TMenuItem* item, QWidget* parent);
    // Refills qmenu from item's submenu.
    static void fill(QMenu* qmenu, TMenuItem* item);
    // Shows item's submenu as a pop-up at a screen point (its left, right
    // or centre there); the menu deletes itself when it closes.
    static QObject* popup(TMenuItem* item, TPoint at, TPopupAlignment alignment);
};

} // namespace vcl
