/*
 * Implements the list view's helper objects: walks over header columns, sort on column click,
 * walks and bulk changes over checked and selected items, type-ahead search, and thin forwarders
 * for editing and item dragging. Each method reaches the list through owner_ for its groups,
 * selection manager, events and redraw calls, and changes items only through their own setters.
 * Bulk selection changes are bracketed by IncMultiChangeCount and DecMultiChangeCount, so the
 * list's selectionChanged runs once, when the outermost bracket closes, and only if
 * changedInMulti_ was set in between. Column walks come in two orders: index order from
 * Columns(i), and the order byPosition() returns.
 */
#include "platform/listview/lvmanagers.h"

#include "platform/listview/easylistview.h"
#include "platform/vcl/bitmap.h"
#include "platform/vcl/font.h"

#include <algorithm>

namespace listview {

// --- header -----------------------------------------------------------------------

TEasyHeader::TEasyHeader(TCustomEasyListview* owner)
    : TEasyOwnedPersistent(owner), columns_(std::make_unique<TEasyColumns>(this)),
      font_(std::make_unique<vcl::TFont>()),
      drag_(std::make_unique<TEasyHeaderDragManager>(owner)) {}

// Defined here rather than inline in the header because the std::unique_ptr members need
// vcl::TFont to be complete at destruction, and the header only forward-declares it.
TEasyHeader::~TEasyHeader() = default;

namespace {
// Finds c in v and steps from it by step (1 or -1), skipping hidden columns when visibleOnly is
// set. Returns nullptr if c is not in v or the walk runs off either end. Example: v = {A, B, C}
// with B hidden, c = A, step 1, visibleOnly true: i goes to 1 (B, hidden), then to 2, and C is
// returned.
TEasyColumn* neighbour(const std::vector<TEasyColumn*>& v, TEasyColumn* c, int step,
                       bool visibleOnly) {
    auto it = std::find(v.begin(), v.end(), c);
    if (it == v.end()) return nullptr;
    int i = static_cast<int>(it - v.begin());
    for (i += step; i >= 0 && i < static_cast<int>(v.size()); i += step)
        if (!visibleOnly || v[static_cast<std::size_t>(i)]->Visible())
            return v[static_cast<std::size_t>(i)];
    return nullptr;
}
// Builds a fresh snapshot in index order. NextColumn and PrevColumn rebuild it on every call, so
// each such step costs time linear in the column count.
std::vector<TEasyColumn*> byIndex(const TEasyColumns* cols) {
    std::vector<TEasyColumn*> v;
    for (int i = 0; i < cols->Count(); ++i)
        v.push_back(cols->Columns(i));
    return v;
}
} // namespace

// Index order, hidden columns included; nullptr when there are no columns.
TEasyColumn* TEasyHeader::FirstColumn() const {
    return columns_->Count() ? columns_->Columns(0) : nullptr;
}
TEasyColumn* TEasyHeader::LastColumn() const {
    return columns_->Count() ? columns_->Columns(columns_->Count() - 1) : nullptr;
}
// Index-order step that does not skip hidden columns; nullptr past the end, or for a column not in
// this header.
TEasyColumn* TEasyHeader::NextColumn(TEasyColumn* c) const {
    return neighbour(byIndex(columns_.get()), c, 1, false);
}
TEasyColumn* TEasyHeader::PrevColumn(TEasyColumn* c) const {
    return neighbour(byIndex(columns_.get()), c, -1, false);
}
// Position order comes from byPosition(), which the ByPosition steps below also walk; it need not
// match index order.
TEasyColumn* TEasyHeader::FirstColumnByPosition() const {
    const auto v = columns_->byPosition();
    return v.empty() ? nullptr : v.front();
}
TEasyColumn* TEasyHeader::LastColumnByPosition() const {
    const auto v = columns_->byPosition();
    return v.empty() ? nullptr : v.back();
}
TEasyColumn* TEasyHeader::NextColumnByPosition(TEasyColumn* c) const {
    return neighbour(columns_->byPosition(), c, 1, false);
}
TEasyColumn* TEasyHeader::PrevColumnByPosition(TEasyColumn* c) const {
    return neighbour(columns_->byPosition(), c, -1, false);
}
// Scans in position order, not index order; nullptr when no column is visible.
TEasyColumn* TEasyHeader::FirstVisibleColumn() const {
    for (TEasyColumn* c : columns_->byPosition())
        if (c->Visible()) return c;
    return nullptr;
}
TEasyColumn* TEasyHeader::LastVisibleColumn() const {
    const auto v = columns_->byPosition();
    for (auto it = v.rbegin(); it != v.rend(); ++it)
        if ((*it)->Visible()) return *it;
    return nullptr;
}
// Unlike NextColumn, these visible-only steps walk position order.
TEasyColumn* TEasyHeader::NextVisibleColumn(TEasyColumn* c) const {
    return neighbour(columns_->byPosition(), c, 1, true);
}
TEasyColumn* TEasyHeader::PrevVisibleColumn(TEasyColumn* c) const {
    return neighbour(columns_->byPosition(), c, -1, true);
}
// Paired with NextColumnInRect to list, in position order, the visible columns whose DisplayRect
// overlaps r.
TEasyColumn* TEasyHeader::FirstColumnInRect(TRect r) const {
    for (TEasyColumn* c : columns_->byPosition())
        if (c->Visible() && intersects(c->DisplayRect(), r)) return c;
    return nullptr;
}
TEasyColumn* TEasyHeader::NextColumnInRect(TEasyColumn* c, TRect r) const {
    // Starts after c, so c itself is not tested again, and keeps going past columns that miss r
    // instead of stopping at the first miss.
    for (c = NextVisibleColumn(c); c; c = NextVisibleColumn(c))
        if (intersects(c->DisplayRect(), r)) return c;
    return nullptr;
}

void TEasyHeader::ClickColumn(TEasyColumn* column) {
    // A null or non-clickable column is ignored entirely, so OnColumnClick does not fire for it
    // either.
    if (!column || !column->Clickable()) return;
    // The event fires before any sorting and always reports mbeLeft.
    if (owner_->OnColumnClick) owner_->OnColumnClick(owner_, TMouseButtonEx::mbeLeft, column);
    if (column->AutoSortOnClick()) {
        // Ascending turns to descending; descending or none turns to ascending.
        const TSortDirection next = column->SortDirection() == TSortDirection::sdAscending
                                        ? TSortDirection::sdDescending
                                        : TSortDirection::sdAscending;
        // Every other column is reset to sdNone, so no column but the clicked one keeps a sort
        // direction.
        for (int i = 0; i < columns_->Count(); ++i)
            if (columns_->Columns(i) != column)
                columns_->Columns(i)->SetSortDirection(TSortDirection::sdNone);
        // With AutoToggleSortGlyph off, the clicked column keeps its old direction, yet the items
        // are still sorted by it below.
        if (column->AutoToggleSortGlyph()) column->SetSortDirection(next);
        // The clicked column becomes the focused column before the sort runs.
        owner_->Selection()->FocusedColumn = column;
        owner_->sortItems(column);
    }
}

// Both flags are ignored: any header invalidation repaints the whole list.
void TEasyHeader::Invalidate(bool) {
    owner_->invalidateAll();
}
void TEasyHeader::InvalidateColumn(TEasyColumn*, bool) {
    owner_->invalidateAll();
}
// force is ignored; a rebuild is a full relayout of the list.
void TEasyHeader::Rebuild(bool) {
    owner_->layoutChanged();
}

bool TEasyHeader::Showing() const {
    // Needs visible_ and either ShowInAllViews or the report view. visible_ starts false, so a new
    // header shows in no view until it is made visible.
    return visible_ && (ShowInAllViews || owner_->View() == TListStyle::lsReport);
}

TRect TEasyHeader::ViewRect() const {
    // Anchored at x 0 and header y 0, with width equal to the sum of the visible column widths.
    // Example: visible widths 100 and 50, a hidden column of 80, height 21 gives {0, 0, 150, 21}.
    return TRect{0, 0, ViewWidth(), height_};
}

int TEasyHeader::ViewWidth() const {
    int w = 0;
    for (int i = 0; i < columns_->Count(); ++i)
        if (columns_->Columns(i)->Visible()) w += columns_->Columns(i)->Width();
    return w;
}

void TEasyHeader::SetHeight(int h) {
    // A negative height clamps to 0 (for example -5 becomes 0). The list relays out even when the
    // value is unchanged.
    height_ = std::max(0, h);
    owner_->layoutChanged();
}

void TEasyHeader::SetVisible(bool v) {
    // Relays out on every call, whether or not the value changed.
    visible_ = v;
    owner_->layoutChanged();
}

// --- background -------------------------------------------------------------------

TEasyBackgroundManager::TEasyBackgroundManager(TCustomEasyListview* owner)
    : TEasyOwnedPersistent(owner), image_(std::make_unique<vcl::TBitmap>()),
      alphaImage_(std::make_unique<vcl::TBitmap>()) {}
// Defined here, where vcl::TBitmap is complete, for the two unique_ptr members.
TEasyBackgroundManager::~TEasyBackgroundManager() = default;

// --- check manager ------------------------------------------------------------------

TEasyItemArray TEasyCheckManager::CheckedToArray() const {
    // Gathers every checked item across all groups, hidden items included, in the order First and
    // Next give.
    TEasyItemArray v;
    for (TEasyItem* i = First(); i; i = Next(i))
        v.push_back(i);
    return v;
}
// Walks every item of every group, visible or not, and skips items whose CheckType is ctNone.
void TEasyCheckManager::CheckAll() {
    TEasyGroups* g = owner_->Groups();
    for (TEasyItem* i = g->FirstItem(); i; i = g->NextItem(i))
        if (i->CheckType() != TCheckType::ctNone) i->SetChecked(true);
}
void TEasyCheckManager::CheckAllInGroup(TEasyGroup* group) {
    if (!group) return;
    // Applies the same ctNone skip as CheckAll; a null group is a no-op.
    for (int k = 0; k < group->ItemCount(); ++k)
        if (group->Item(k)->CheckType() != TCheckType::ctNone) group->Item(k)->SetChecked(true);
}
// Linear scan from the list's first item; nullptr when nothing is checked or the list is empty.
TEasyItem* TEasyCheckManager::First() const {
    TEasyGroups* g = owner_->Groups();
    TEasyItem* i = g->FirstItem();
    while (i && !i->Checked())
        i = g->NextItem(i);
    return i;
}
TEasyItem* TEasyCheckManager::FirstInGroup(TEasyGroup* group) const {
    if (!group) return nullptr;
    for (int k = 0; k < group->ItemCount(); ++k)
        if (group->Item(k)->Checked()) return group->Item(k);
    return nullptr;
}
TEasyItem* TEasyCheckManager::Next(TEasyItem* item) const {
    TEasyGroups* g = owner_->Groups();
    // Scans forward from the item after item, so walking with First and then Next visits each item
    // once in total.
    for (item = g->NextItem(item); item; item = g->NextItem(item))
        if (item->Checked()) return item;
    return nullptr;
}
// item->Index() is taken as the item's slot in its owner group. An item with no owner group yields
// nullptr.
TEasyItem* TEasyCheckManager::NextInGroup(TEasyItem* item) const {
    if (!item) return nullptr;
    TEasyGroup* group = item->OwnerGroup();
    for (int k = item->Index() + 1; group && k < group->ItemCount(); ++k)
        if (group->Item(k)->Checked()) return group->Item(k);
    return nullptr;
}
void TEasyCheckManager::DeleteChecked() {
    // The checked items are collected first, so the deletion does not disturb the walk.
    owner_->Groups()->DeleteItems(CheckedToArray());
}
void TEasyCheckManager::UnCheckAll() {
    // Takes a snapshot first, since unchecking changes what Next would find.
    for (TEasyItem* i : CheckedToArray())
        i->SetChecked(false);
}
void TEasyCheckManager::UnCheckAllInGroup(TEasyGroup* group) {
    if (!group) return;
    // Unlike CheckAllInGroup, this does not look at CheckType.
    for (int k = 0; k < group->ItemCount(); ++k)
        group->Item(k)->SetChecked(false);
}
int TEasyCheckManager::Count() const {
    // Not cached: each call walks the whole list.
    return static_cast<int>(CheckedToArray().size());
}

// --- selection manager --------------------------------------------------------------

TEasyItemArray TEasySelectionManager::SelectedToArray() const {
    TEasyItemArray v;
    // Trusts count_: at zero it skips the scan of all groups.
    if (count_ == 0) return v;
    for (TEasyItem* i = First(); i; i = Next(i))
        v.push_back(i);
    return v;
}
void TEasySelectionManager::ClearAll() {
    ClearAllExcept(nullptr);
}
void TEasySelectionManager::ClearAllExcept(TEasyItem* keep) {
    // Returns at once when nothing is selected, or when keep is the one selected item. Example:
    // count_ 1 with keep selected returns; count_ 1 with keep unselected clears the other item.
    if (count_ == 0 || (count_ == 1 && keep && keep->Selected())) return;
    // The bracket turns many deselections into at most one selectionChanged.
    IncMultiChangeCount();
    for (TEasyItem* i : SelectedToArray())
        if (i != keep) i->SetSelected(false);
    DecMultiChangeCount();
}
TEasyItem* TEasySelectionManager::First() const {
    // Same count_ shortcut as SelectedToArray.
    if (count_ == 0) return nullptr;
    TEasyGroups* g = owner_->Groups();
    TEasyItem* i = g->FirstItem();
    while (i && !i->Selected())
        i = g->NextItem(i);
    return i;
}
TEasyItem* TEasySelectionManager::FirstInGroup(TEasyGroup* group) const {
    if (!group) return nullptr;
    for (int k = 0; k < group->ItemCount(); ++k)
        if (group->Item(k)->Selected()) return group->Item(k);
    return nullptr;
}
TEasyItem* TEasySelectionManager::Next(TEasyItem* item) const {
    TEasyGroups* g = owner_->Groups();
    for (item = g->NextItem(item); item; item = g->NextItem(item))
        if (item->Selected()) return item;
    return nullptr;
}
TEasyItem* TEasySelectionManager::NextInGroup(TEasyGroup* group, TEasyItem* item) const {
    // Requires item to belong to group; the scan starts at the slot after item->Index().
    if (!group || !item || item->OwnerGroup() != group) return nullptr;
    for (int k = item->Index() + 1; k < group->ItemCount(); ++k)
        if (group->Item(k)->Selected()) return group->Item(k);
    return nullptr;
}
void TEasySelectionManager::SetFocusedItem(TEasyItem* item) {
    // Focus moves through the item's own setter. Passing nullptr unfocuses the current focused
    // item, if there is one.
    if (item)
        item->SetFocused(true);
    else if (focused_)
        focused_->SetFocused(false);
}
void TEasySelectionManager::FocusFirst() {
    // With no visible item this passes nullptr, which clears focus.
    SetFocusedItem(owner_->Groups()->FirstVisibleItem());
}
void TEasySelectionManager::IncMultiChangeCount() {
    // Only the outermost Inc resets changedInMulti_, so nested brackets share one flag. Example:
    // Inc (0 to 1, reset), Inc (1 to 2), Dec (2 to 1, no event), Dec (1 to 0, selectionChanged if
    // the flag was set).
    if (multiChange_++ == 0) changedInMulti_ = false;
}
void TEasySelectionManager::DecMultiChangeCount() {
    // A Dec at depth zero is ignored rather than driving the count negative.
    if (multiChange_ == 0) return;
    if (--multiChange_ == 0 && changedInMulti_) {
        changedInMulti_ = false;
        owner_->selectionChanged();
    }
}
// Begin and End must be balanced, exactly like Inc and Dec, which they call.
void TEasySelectionManager::GroupSelectBeginUpdate() {
    IncMultiChangeCount();
}
void TEasySelectionManager::GroupSelectEndUpdate() {
    DecMultiChangeCount();
}
void TEasySelectionManager::DeleteSelected(bool selectPrevItem) {
    const TEasyItemArray sel = SelectedToArray();
    if (sel.empty()) return;
    TEasyGroups* g = owner_->Groups();
    // The replacement is the nearest visible item before the first selected one that is not itself
    // selected. It is found before the deletion, while the selected items still exist. If none is
    // found, nothing is selected afterwards.
    TEasyItem* next = selectPrevItem ? g->PrevVisibleItem(sel.front()) : nullptr;
    while (next && next->Selected())
        next = g->PrevVisibleItem(next);
    g->DeleteItems(sel);
    if (next) {
        next->SetSelected(true);
        next->SetFocused(true);
    }
}
void TEasySelectionManager::InvalidateVisibleSelected(bool) {
    // The flag is ignored; the whole list is repainted.
    owner_->invalidateAll();
}
void TEasySelectionManager::Invert() {
    // A single-select list is left alone. Only visible items flip, and disabled ones flip too.
    if (!MultiSelect) return;
    IncMultiChangeCount();
    TEasyGroups* g = owner_->Groups();
    for (TEasyItem* i = g->FirstVisibleItem(); i; i = g->NextVisibleItem(i))
        i->SetSelected(!i->Selected());
    DecMultiChangeCount();
}
void TEasySelectionManager::SelectAll() {
    // Only visible, enabled items are selected; a single-select list is left alone.
    if (!MultiSelect) return;
    IncMultiChangeCount();
    TEasyGroups* g = owner_->Groups();
    for (TEasyItem* i = g->FirstVisibleItem(); i; i = g->NextVisibleItem(i))
        if (i->Enabled()) i->SetSelected(true);
    DecMultiChangeCount();
}
void TEasySelectionManager::SelectFirst() {
    // Works in single-select mode as well. The first visible item ends up selected and focused,
    // with everything else cleared.
    TEasyItem* first = owner_->Groups()->FirstVisibleItem();
    if (!first) return;
    IncMultiChangeCount();
    ClearAllExcept(first);
    first->SetSelected(true);
    first->SetFocused(true);
    DecMultiChangeCount();
}
void TEasySelectionManager::SelectGroupItems(TEasyGroup* group, bool clearOtherItems) {
    if (!group) return;
    IncMultiChangeCount();
    // ClearAll nests inside this bracket, so clearing and selecting raise one notification
    // together.
    if (clearOtherItems) ClearAll();
    for (int k = 0; k < group->ItemCount(); ++k) {
        TEasyItem* i = group->Item(k);
        if (TEasyGroups::shows(i) && i->Enabled()) {
            i->SetSelected(true);
            // In single-select mode only the first shown, enabled item of the group gets selected.
            if (!MultiSelect) break;
        }
    }
    DecMultiChangeCount();
}
void TEasySelectionManager::SelectRange(TEasyItem* from, TEasyItem* to, bool rectSelect,
                                        bool clearFirst) {
    if (!from || !to) return;
    IncMultiChangeCount();
    std::vector<TEasyItem*> range;
    if (rectSelect) {
        // In rectangle mode, the bounding box of both items' ViewRects picks the range through
        // itemsInRect.
        const TRect a = from->ViewRect(), b = to->ViewRect();
        const TRect r{std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
                      std::max(a.Bottom, b.Bottom)};
        range = owner_->itemsInRect(r);
    } else {
        TEasyGroups* g = owner_->Groups();
        // Linear mode swaps the ends so the walk runs forward. Example: from at visible index 7
        // and to at 3 walks 3, 4, 5, 6, 7. If to is never reached, the walk runs on to the last
        // visible item.
        if (from->VisibleIndex() > to->VisibleIndex()) std::swap(from, to);
        for (TEasyItem* i = from; i; i = g->NextVisibleItem(i)) {
            range.push_back(i);
            if (i == to) break;
        }
    }
    // Only selected items outside the range are cleared, so items inside do not flip off and then
    // on again. Each membership test is linear in the range size.
    if (clearFirst)
        for (TEasyItem* i : SelectedToArray())
            if (std::find(range.begin(), range.end(), i) == range.end()) i->SetSelected(false);
    // Disabled items in the range keep their current state.
    for (TEasyItem* i : range)
        if (i->Enabled()) i->SetSelected(true);
    DecMultiChangeCount();
}
void TEasySelectionManager::SelectRect(TRect r, bool clearFirst) {
    IncMultiChangeCount();
    std::vector<TEasyItem*> inside;
    // Two-stage test: itemsInRect gives the candidates, then each item's DragSelectBoundsRect must
    // itself overlap r.
    for (TEasyItem* i : owner_->itemsInRect(r)) {
        TRectArrayObject rects;
        owner_->itemRects(i, nullptr, rects);
        if (intersects(rects.DragSelectBoundsRect, r)) inside.push_back(i);
    }
    if (clearFirst)
        for (TEasyItem* i : SelectedToArray())
            if (std::find(inside.begin(), inside.end(), i) == inside.end()) i->SetSelected(false);
    for (TEasyItem* i : inside)
        if (i->Enabled()) i->SetSelected(true);
    DecMultiChangeCount();
}

// --- incremental search ---------------------------------------------------------------

void TEasyIncrementalSearchManager::ClearSearch() {
    // Keeps lastHit_; ResetSearch also forgets it.
    buffer_.clear();
    State = {};
}

void TEasyIncrementalSearchManager::ResetSearch() {
    ClearSearch();
    lastHit_ = nullptr;
}

bool TEasyIncrementalSearchManager::HandleChar(QChar ch, qint64 nowMs) {
    if (!Enabled) return false;
    // A pause longer than ResetTime ms since the previous key starts a fresh buffer. Example: with
    // ResetTime 2000 and keys at 1000 and 3500, the gap of 2500 clears the buffer before the new
    // character is added.
    if (!buffer_.isEmpty() && nowMs - last_ > ResetTime) buffer_.clear();
    last_ = nowMs;
    buffer_ += ch;
    // Marks the timer running and a search in progress; both exits below drop only issSearching.
    State = TIncrementalSearchStates{TIncrementalSearchState::issTimerRunning,
                                     TIncrementalSearchState::issSearching};
    TEasyGroups* g = owner_->Groups();
    // Filters candidates by ItemType; isiVisible uses the same shows test as SelectGroupItems.
    const auto accept = [this](TEasyItem* i) {
        switch (ItemType) {
        case TIncrementalSearchItemType::isiAll:
            return true;
        case TIncrementalSearchItemType::isiInitializedOnly:
            return i->Initialized();
        case TIncrementalSearchItemType::isiVisible:
            return TEasyGroups::shows(i);
        }
        return true;
    };
    const bool forward = Direction == TIncrementalSearchDir::isdForward;
    const auto step = [&](TEasyItem* i) { return forward ? g->NextItem(i) : g->PrevItem(i); };
    TEasyItem* start = nullptr;
    // issStartOver, or a null start item, begins at the first item, or at the last when searching
    // backward.
    switch (StartType) {
    case TIncrementalSearchStart::issStartOver:
        break;
    case TIncrementalSearchStart::issLastHit:
        start = lastHit_;
        break;
    case TIncrementalSearchStart::issFocusedNode:
        start = owner_->Selection()->FocusedItem();
        break;
    }
    // A growing buffer may still match where it stands; a new one moves on.
    if (start && buffer_.size() == 1) start = step(start);
    if (!start) start = forward ? g->FirstItem() : g->LastItem();
    TEasyItem* i = start;
    // The walk wraps from one end to the other and stops on coming back round to start, so each
    // item is tried at most once per key, start first.
    while (i) {
        if (accept(i)) {
            int result = 0;
            bool handled = false;
            // A handler may decide the match itself by setting handled; a result of 0 counts as a
            // hit.
            if (owner_->OnIncrementalSearch)
                owner_->OnIncrementalSearch(i, buffer_, handled, result);
            if (!handled)
                result = i->Caption().left(buffer_.size()).compare(buffer_, Qt::CaseInsensitive);
            if (result == 0) {
                lastHit_ = i;
                TEasySelectionManager* s = owner_->Selection();
                // On a hit the item becomes the only selection, the focus and the anchor, all
                // inside one bracket so a single selectionChanged goes out. Then it is scrolled
                // into view.
                s->IncMultiChangeCount();
                s->ClearAllExcept(i);
                i->SetSelected(true);
                i->SetFocused(true);
                s->AnchorItem = i;
                s->DecMultiChangeCount();
                i->MakeVisible();
                State.exclude(TIncrementalSearchState::issSearching);
                return true;
            }
        }
        i = step(i);
        if (!i) i = forward ? g->FirstItem() : g->LastItem();
        if (i == start) break;
    }
    // No hit: the buffer is kept, so the next key extends the same prefix.
    State.exclude(TIncrementalSearchState::issSearching);
    return false;
}

// --- edit manager ----------------------------------------------------------------------

TEasyEditManager::TEasyEditManager(TCustomEasyListview* owner)
    : TEasyOwnedPersistent(owner), font_(std::make_unique<vcl::TFont>()) {}
TEasyEditManager::~TEasyEditManager() = default;

void TEasyEditManager::BeginEdit(TEasyItem* item, TEasyColumn* column) {
    // A null column edits column 0.
    owner_->beginEdit(item, column ? column->Index() : 0);
}

void TEasyEditManager::EndEdit(bool accept) {
    owner_->endEdit(accept);
}

// --- drag manager ------------------------------------------------------------------------

bool TEasyOLEDragManager::InitializeDrag(TEasyItem* hitItem, TPoint windowPoint, TKeyStates) {
    // Only records the hit item and the window point. Fails when the manager is disabled, which it
    // is by default, or when no item was hit.
    if (!Enabled || !hitItem) return false;
    dragItem_ = hitItem;
    DragAnchorPt = windowPoint;
    return true;
}

void TEasyOLEDragManager::FinalizeDrag(TKeyStates) {
    // keyState is ignored; all three drag fields are cleared.
    dragItem_ = nullptr;
    dropTarget_ = nullptr;
    dragTarget_ = false;
}

} // namespace listview
