/*
 * Each menu item owns its submenu as an ordered list of child items that point back to their
 * parent, and the root of a tree points to its TMenu. Every structural or visual change ends in
 * changed(), which passes the item to the parent menu's itemChanged with a flag asking for a
 * rebuild when entries appear, vanish or move. Items get a process-wide command number at
 * construction and a handle on demand, and both are released when the item goes. Click,
 * runShortCut and InitiateAction route choices to OnClick or to a linked action.
 */
#include "platform/vcl/menuitem.h"

#include "platform/rtl/scopeguard.h"
#include "platform/rtl/textcase.h"
#include "platform/vcl/bitmap.h"
#include "platform/vcl/customaction.h"
#include "platform/vcl/customimagelist.h"
#include "platform/vcl/menu.h"

#include <QHash>
#include <algorithm>

namespace vcl {

namespace {

const QString kIndexError = QStringLiteral("Menu index out of range");

// Command numbers: unique among the living items, reused after their item goes.
QHash<std::uint16_t, TMenuItem*>& commands() {
    // A single map for the whole process, built on first use, from command number to item.
    static QHash<std::uint16_t, TMenuItem*> map;
    return map;
}

std::uint16_t newCommand(TMenuItem* item) {
    static std::uint16_t next = 0;
    // The counter wraps from 65535 past 0 to 1, so 0 is never handed out as a free number. After
    // 65535 tries with every number taken, the item gets 0.
    for (int tries = 0; tries < 0xFFFF; ++tries) {
        next = static_cast<std::uint16_t>(next + 1);
        if (next == 0) next = 1;
        if (!commands().contains(next)) {
            commands().insert(next, item);
            return next;
        }
    }
    return 0;
}

} // namespace

TMenuItem::TMenuItem(rtl::TComponent* owner) : rtl::TComponent(owner) {
    command_ = newCommand(this);
}

TMenuItem::~TMenuItem() {
    // Each child's parent_ is cleared before Free, so its own teardown does not call Remove on
    // this item and change items_ during the loop.
    while (!items_.empty()) {
        TMenuItem* child = items_.back();
        items_.pop_back();
        child->parent_ = nullptr;
        child->Free();
    }
    if (parent_) parent_->Remove(this);
    commands().remove(command_);
    // A handle exists only if Handle() was called, so only then is there a table entry to remove.
    if (handle_) rtl::HandleTable::global().remove(handle_, rtl::HandleKind::Menu);
}

void TMenuItem::BeforeDestruction() {
    // Leaves the action's client list, then empties the submenu and detaches from the parent
    // before the base class's teardown, as the destructor also does.
    if (auto* a = dynamic_cast<TCustomAction*>(action_)) a->removeClient(this);
    while (!items_.empty()) {
        TMenuItem* child = items_.back();
        items_.pop_back();
        child->parent_ = nullptr;
        child->Free();
    }
    if (parent_) parent_->Remove(this);
    rtl::TComponent::BeforeDestruction();
}

TMenuItem* TMenuItem::findCommand(std::uint16_t command) {
    return commands().value(command, nullptr);
}

// --- the submenu -----------------------------------------------------------------

TMenuItem* TMenuItem::Items(int index) const {
    if (index < 0 || index >= Count()) throw EMenuError(kIndexError);
    return items_[static_cast<std::size_t>(index)];
}

void TMenuItem::Insert(int index, TMenuItem* item) {
    if (!item) return;
    // An item already in a submenu must be removed first; inserting it again throws.
    if (item->parent_) throw EMenuError(QStringLiteral("Menu inserted twice"));
    // The index may equal Count, which appends.
    if (index < 0 || index > Count()) throw EMenuError(kIndexError);
    // Inserting this item or one of its ancestors would make a cycle, so the walk up the parent
    // chain throws on it.
    for (const TMenuItem* p = this; p; p = p->parent_)
        if (p == item) throw EMenuError(QStringLiteral("Menu inserted twice"));
    items_.insert(items_.begin() + index, item);
    item->parent_ = this;
    changed(true);
}

void TMenuItem::Add(TMenuItem* item) {
    Insert(Count(), item);
}

void TMenuItem::AddItems(const std::vector<TMenuItem*>& items) {
    for (TMenuItem* i : items)
        Add(i);
}

void TMenuItem::Delete(int index) {
    TMenuItem* item = Items(index);
    items_.erase(items_.begin() + index);
    // The item is only detached, not freed; it stays alive without a parent.
    item->parent_ = nullptr;
    changed(true);
}

void TMenuItem::Remove(TMenuItem* item) {
    const int i = IndexOf(item);
    // An item that is not a child is ignored.
    if (i < 0) return;
    Delete(i);
}

void TMenuItem::Clear() {
    // Each Free takes the child out of items_ through its own parent_->Remove, which is what ends
    // the loop.
    while (!items_.empty())
        items_.back()->Free();
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
    const auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

TMenuItem* TMenuItem::Find(const QString& caption) const {
    // Hotkey markers are stripped on both sides, so "&File" matches "File"; the comparison itself
    // is rtl::sameName's.
    const QString wanted = StripHotkey(caption);
    for (TMenuItem* i : items_)
        if (rtl::sameName(StripHotkey(i->caption_), wanted)) return i;
    return nullptr;
}

int TMenuItem::MenuIndex() const {
    return parent_ ? parent_->IndexOf(this) : -1;
}

void TMenuItem::SetMenuIndex(int index) {
    if (!parent_) return;
    TMenuItem* p = parent_;
    const int from = p->IndexOf(this);
    // The index is clamped into the submenu: with 3 children, 10 moves the item to 2 and -1 moves
    // it to 0.
    index = std::clamp(index, 0, p->Count() - 1);
    if (index == from) return;
    p->items_.erase(p->items_.begin() + from);
    p->items_.insert(p->items_.begin() + index, this);
    p->changed(true);
}

TMenu* TMenuItem::GetParentMenu() const {
    const TMenuItem* root = this;
    while (root->parent_)
        root = root->parent_;
    return root->menu_;
}

TCustomImageList* TMenuItem::GetImageList() const {
    // The nearest ancestor with SubMenuImages wins over the menu's Images.
    for (const TMenuItem* p = parent_; p; p = p->parent_)
        if (p->subMenuImages_) return static_cast<TCustomImageList*>(p->subMenuImages_);
    TMenu* menu = GetParentMenu();
    return menu ? menu->Images() : nullptr;
}

namespace {
TMenuItem* makeLine(TMenuItem* near) {
    // The line gets the same owner as the item it is added to.
    auto* line = new TMenuItem(near ? near->Owner() : nullptr);
    line->SetCaption(cLineCaption);
    return line;
}
} // namespace

int TMenuItem::NewTopLine() {
    Insert(0, makeLine(this));
    return 0;
}

int TMenuItem::NewBottomLine() {
    Add(makeLine(this));
    return Count() - 1;
}

int TMenuItem::InsertNewLineBefore(TMenuItem* item) {
    const int i = IndexOf(item);
    if (i < 0) throw EMenuError(kIndexError);
    Insert(i, makeLine(this));
    return i;
}

int TMenuItem::InsertNewLineAfter(TMenuItem* item) {
    const int i = IndexOf(item);
    if (i < 0) throw EMenuError(kIndexError);
    Insert(i + 1, makeLine(this));
    return i + 1;
}

bool TMenuItem::RethinkHotkeys() {
    // Collects the hotkeys already in use, uppercased so that a and A clash.
    QString used;
    for (TMenuItem* i : items_) {
        const QString hot = GetHotkey(i->caption_).toUpper();
        if (!hot.isEmpty()) used += hot;
    }
    bool any = false;
    for (TMenuItem* i : items_) {
        // Lines, and items that already have a hotkey, keep their captions.
        if (i->IsLine() || !GetHotkey(i->caption_).isEmpty()) continue;
        for (qsizetype k = 0; k < i->caption_.size(); ++k) {
            const QChar c = i->caption_[k];
            // The first letter or digit not yet used gets the marker. With "File" and "Find" and
            // no hotkeys, they become "&File" and "F&ind".
            if (!c.isLetterOrNumber() || used.contains(c.toUpper())) continue;
            used += c.toUpper();
            QString caption = i->caption_;
            caption.insert(k, u'&');
            i->SetCaption(caption);
            any = true;
            break;
        }
    }
    return any;
}

bool TMenuItem::RethinkLines() {
    // A line shows only between two visible items and not after another line.
    std::vector<bool> show(items_.size(), false);
    int lastLine = -1;
    bool afterItem = false;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        TMenuItem* item = items_[i];
        if (!item->IsLine()) {
            if (item->visible_) afterItem = true;
            continue;
        }
        // Only the first line after a visible item can show. Lines right after a line or a hidden
        // item stay hidden.
        if (afterItem) {
            show[i] = true;
            lastLine = static_cast<int>(i);
            afterItem = false;
        }
    }
    // A line with nothing visible after it goes too.
    if (lastLine >= 0) {
        bool itemAfter = false;
        for (std::size_t i = static_cast<std::size_t>(lastLine) + 1; i < items_.size(); ++i)
            if (!items_[i]->IsLine() && items_[i]->visible_) itemAfter = true;
        if (!itemAfter) show[static_cast<std::size_t>(lastLine)] = false;
    }
    bool any = false;
    // Only lines whose visibility differs are set, so unchanged lines raise no change.
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i]->IsLine() && items_[i]->visible_ != show[i]) {
            items_[i]->SetVisible(show[i]);
            any = true;
        }
    return any;
}

// --- looks and state -----------------------------------------------------------------

void TMenuItem::changed(bool rebuild) {
    // Changes made during destruction reach no menu.
    if (ComponentState().has(rtl::TComponentStateE::csDestroying)) return;
    if (TMenu* menu = GetParentMenu()) menu->itemChanged(this, rebuild);
}

void TMenuItem::SetCaption(const QString& s) {
    if (s == caption_) return;
    caption_ = s;
    changed();
}

void TMenuItem::uncheckGroup() {
    if (!parent_ || !radioItem_) return;
    // Other checked siblings in the same radio group have their flag cleared directly instead of
    // through SetChecked, which would start its own group pass. Each one still reports its change.
    for (TMenuItem* i : parent_->items_)
        if (i != this && i->radioItem_ && i->groupIndex_ == groupIndex_ && i->checked_) {
            i->checked_ = false;
            i->changed();
        }
}

void TMenuItem::SetChecked(bool v) {
    if (v == checked_) return;
    checked_ = v;
    // Only checking clears the group; unchecking leaves the siblings alone.
    if (v) uncheckGroup();
    changed();
}

void TMenuItem::SetEnabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    changed();
}

void TMenuItem::SetVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    // Visibility asks for a rebuild, because the menu's set of entries changes.
    changed(true);
}

void TMenuItem::SetDefault(bool v) {
    if (v == default_) return;
    // A submenu holds at most one default item, so setting a new one clears the others.
    if (v && parent_)
        for (TMenuItem* i : parent_->items_)
            if (i != this && i->default_) {
                i->default_ = false;
                i->changed();
            }
    default_ = v;
    changed();
}

void TMenuItem::SetRadioItem(bool v) {
    if (v == radioItem_) return;
    radioItem_ = v;
    // An item that is checked when it joins a radio group, or changes group, clears the checks it
    // now conflicts with.
    if (checked_) uncheckGroup();
    changed();
}

void TMenuItem::SetGroupIndex(std::uint8_t v) {
    if (v == groupIndex_) return;
    groupIndex_ = v;
    if (checked_) uncheckGroup();
    changed();
}

void TMenuItem::SetShortCut(TShortCut sc) {
    if (sc == shortCut_) return;
    shortCut_ = sc;
    changed();
}

void TMenuItem::SetImageIndex(int v) {
    if (v == imageIndex_) return;
    imageIndex_ = v;
    changed();
}

TBitmap* TMenuItem::Bitmap() {
    // The bitmap is made on first use, and its change callback reports edits to it as changes of
    // the item.
    if (!bitmap_) {
        bitmap_ = std::make_unique<TBitmap>();
        bitmap_->setOwnerNotify([this] { changed(); });
    }
    return bitmap_.get();
}

void TMenuItem::SetBitmap(TBitmap* b) {
    // Copies the picture into the item's own bitmap; b remains the caller's.
    Bitmap()->Assign(b);
}

void TMenuItem::SetBreak(TMenuBreak b) {
    if (b == break_) return;
    break_ = b;
    changed(true);
}

TCustomImageList* TMenuItem::SubMenuImages() const {
    return static_cast<TCustomImageList*>(subMenuImages_);
}

void TMenuItem::SetSubMenuImages(TCustomImageList* images) {
    if (images == subMenuImages_) return;
    if (subMenuImages_) subMenuImages_->RemoveFreeNotification(this);
    subMenuImages_ = images;
    if (images) images->FreeNotification(this);
    changed(true);
}

rtl::Handle TMenuItem::Handle() {
    // The handle is made on first use and entered in the global table under the menu kind.
    if (!handle_) handle_ = rtl::HandleTable::global().add(rtl::HandleKind::Menu, this);
    return handle_;
}

// --- action and click --------------------------------------------------------------------

void TMenuItem::SetAction(rtl::TBasicAction* action) {
    // The item takes the action's properties only when link returns an action.
    if (auto* a = TCustomAction::link(this, action_, action)) ActionChange(a);
}

void TMenuItem::ActionChange(rtl::TBasicAction* action) {
    auto* a = dynamic_cast<TCustomAction*>(action);
    if (!a) return;
    SetCaption(a->Caption());
    SetChecked(a->Checked());
    SetEnabled(a->Enabled());
    SetHint(a->Hint());
    SetImageIndex(a->ImageIndex());
    SetShortCut(a->ShortCut());
    SetVisible(a->Visible());
    SetAutoCheck(a->AutoCheck());
    // A zero HelpContext on the action leaves the item's own value in place.
    if (a->HelpContext()) SetHelpContext(a->HelpContext());
}

void TMenuItem::InitiateAction() {
    // An action that is being destroyed is not updated.
    if (action_ && !action_->destroying()) action_->Update();
}

void TMenuItem::Click() {
    if (!enabled_) return;
    rtl::TWeak<TMenuItem> self(this);
    // AutoCheck toggles the item itself only when no action is linked.
    if (autoCheck_ && !action_) SetChecked(!checked_);
    // An OnClick that differs from the action's OnExecute runs instead of the action. When they
    // are the same handler, the action runs, so the handler is not called twice.
    if (onClick_ && (!action_ || !(onClick_ == action_->OnExecute()))) {
        onClick_(this);
        return;
    }
    if (action_) {
        rtl::TWeak<rtl::TBasicAction> action(action_);
        action_->SetActionComponent(this);
        // The action's component is reset on leaving, even by an exception, but only if Execute
        // did not free the action.
        const auto restore = rtl::onScopeExit([&] {
            if (auto* a = action.get()) a->SetActionComponent(nullptr);
        });
        action_->Execute();
        return;
    }
    if (onClick_) onClick_(this);
}

bool TMenuItem::runShortCut(TShortCut sc) {
    // Iterates over a copy, because updating actions or clicking may change the submenu.
    for (TMenuItem* i : std::vector<TMenuItem*>(items_)) {
        rtl::TWeak<TMenuItem> alive(i);
        i->InitiateAction();
        // InitiateAction may free the item, which is then skipped.
        if (!alive.get()) continue;
        // Only a visible, enabled leaf item with the shortcut runs. The first one found, depth
        // first, wins, and hidden submenus are not searched.
        if (i->shortCut_ == sc && i->visible_ && i->enabled_ && i->items_.empty()) {
            i->Click();
            return true;
        }
        if (i->visible_ && i->runShortCut(sc)) return true;
    }
    return false;
}

// --- streaming and notification ---------------------------------------------------------------

rtl::TComponent* TMenuItem::GetParentComponent() const {
    // Top-level items report the menu as their parent for streaming; deeper items report their
    // parent item.
    if (parent_ && parent_->menu_) return parent_->menu_;
    return parent_;
}

void TMenuItem::SetParentComponent(rtl::TComponent* parent) {
    if (parent_) parent_->Remove(this);
    // A parent that is neither an item nor a menu leaves the item detached.
    if (auto* item = dynamic_cast<TMenuItem*>(parent))
        item->Add(this);
    else if (auto* menu = dynamic_cast<TMenu*>(parent))
        menu->Items()->Add(this);
}

void TMenuItem::GetChildren(const std::function<void(rtl::TComponent*)>& proc,
                            rtl::TComponent* root) {
    for (TMenuItem* i : std::vector<TMenuItem*>(items_))
        if (i->Owner() == root) proc(i);
}

void TMenuItem::Notification(rtl::TComponent* component, rtl::TOperation operation) {
    rtl::TComponent::Notification(component, operation);
    if (operation != rtl::TOperation::opRemove) return;
    // Clearing these references keeps the item from using a freed image list or action.
    if (component == subMenuImages_) subMenuImages_ = nullptr;
    if (component == action_) {
        if (auto* a = dynamic_cast<TCustomAction*>(action_)) a->removeClient(this);
        action_ = nullptr;
    }
}

} // namespace vcl
