/*
 * Holds the model behind the list view: items, groups that own item lists, a flat index over all
 * groups' items, and header columns. Each object reaches its TCustomEasyListview through its
 * owning collection. With a list view present, a guarded setter first asks the list's "changing"
 * handler, then stores the value, fires the "changed" handler and asks for a repaint or relayout;
 * without one, only the field changes. Collections own their children through unique_ptr and cache
 * each child's index_. Item and group collections report changes through structureChanged,
 * itemFreeing and groupFreeing; columns report through columnsChanged. Values that come from
 * layout, such as visible indices and group rectangles, are read after ensureLayout, which fills
 * them through TEasyGroup::Rebuild.
 */
#include "platform/listview/lvmodel.h"

#include "platform/listview/easylistview.h"
#include "platform/listview/threadrequest.h"
#include "platform/vcl/canvas.h"

#include <algorithm>

namespace listview {

namespace {

// Raises the list's own error type for every out-of-range index, so all collections fail the same
// way. It is noreturn, which lets callers such as locate end without a return.
[[noreturn]] void indexError(int index) {
    throw EListViewError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

// Bounds-checked access used by all three collections. Some callers use it only for its throw
// before they move the element out themselves.
template <class T> T* at(const std::vector<std::unique_ptr<T>>& v, int index) {
    if (index < 0 || index >= static_cast<int>(v.size())) indexError(index);
    return v[static_cast<std::size_t>(index)].get();
}

// Asks a guarded change: the "changing" event, called with the view, the
// part, args and the var Allow, may refuse. Its handler may also free the
// list view (and the part with it) or the part alone: the change then stops
// with "the object has been freed" before it touches either.
template <class E, class P, class... A>
bool allowed(const E& e, TCustomEasyListview* lv, P* part, A... args) {
    // With no handler attached, the change always goes ahead.
    if (!e) return true;
    const rtl::TWeak<rtl::TObject> alive(part);
    bool allow = true;
    rtl::raiseGuarded(lv, e, lv, part, args..., allow);
    // The weak reference is checked only after the handler returns, so a handler that freed the
    // part aborts the caller by exception and never returns false.
    if (!alive.get()) rtl::raiseObjectFreed();
    return allow;
}

} // namespace

// --- TEasyItem ---------------------------------------------------------------

TEasyItem::TEasyItem(TEasyItems* owner) : owner_(owner) {}

// The token is shared with outstanding requests. Clearing alive lets any holder of the token see
// that the item is gone, even though the token itself outlives the item.
TEasyItem::~TEasyItem() {
    if (token_) token_->alive.store(false);
}

TEasyGroup* TEasyItem::OwnerGroup() const {
    return owner_ ? owner_->OwnerGroup() : nullptr;
}

TCustomEasyListview* TEasyItem::OwnerListView() const {
    return owner_ ? owner_->OwnerList() : nullptr;
}

void TEasyItem::SetSelected(bool v) {
    // A repeated value is a no-op, so no events fire and the selection count stays exact.
    if (selected_ == v) return;
    TCustomEasyListview* lv = OwnerListView();
    // Only selecting is blocked while selection is disabled; deselecting still goes through.
    if (lv && v && !lv->Selection()->Enabled) return;
    if (lv && !allowed(lv->OnItemSelectionChanging, lv, this)) return;
    selected_ = v;
    if (!lv) return;
    // The count changes only after the flag is stored and only for a real change, so it stays in
    // step with the number of selected items.
    lv->selectionCountChanged(v ? 1 : -1);
    // Runs after selected_ is set, so ClearAllExcept keeps this item. In single-select mode this
    // leaves exactly one selected item.
    if (!lv->Selection()->MultiSelect && v) lv->Selection()->ClearAllExcept(this);
    if (lv->OnItemSelectionChanged) lv->OnItemSelectionChanged(lv, this);
    lv->selectionChanged();
    lv->invalidateItem(this);
}

void TEasyItem::SetFocused(bool v) {
    if (focused_ == v) return;
    TCustomEasyListview* lv = OwnerListView();
    if (lv && !allowed(lv->OnItemFocusChanging, lv, this)) return;
    // The previously focused item is cleared by writing its field directly, not through
    // SetFocused, so it gets no changing or changed events, only a repaint. This keeps at most one
    // focused item per list view.
    if (lv && v && lv->Selection()->focused_ && lv->Selection()->focused_ != this) {
        TEasyItem* old = lv->Selection()->focused_;
        old->focused_ = false;
        lv->invalidateItem(old);
    }
    focused_ = v;
    if (!lv) return;
    // The selection's focused_ pointer follows the flag. Unfocusing clears it only if it still
    // points here, so it never drops another item's focus.
    if (v)
        lv->Selection()->focused_ = this;
    else if (lv->Selection()->focused_ == this)
        lv->Selection()->focused_ = nullptr;
    if (lv->OnItemFocusChanged) lv->OnItemFocusChanged(lv, this);
    lv->invalidateItem(this);
}

void TEasyItem::SetChecked(bool v) {
    if (checked_ == v) return;
    TCustomEasyListview* lv = OwnerListView();
    if (lv && !allowed(lv->OnItemCheckChanging, lv, this)) return;
    // checked_ is set before the radio pass below, so the loop can skip this item by identity and
    // the recursion ends: the calls with false never enter the radio branch.
    checked_ = v;
    // Radio items: checking one clears the checked radio items of its group.
    if (v && checkType_ == TCheckType::ctRadio && owner_) {
        // The radio scope is the owning item list, that is, one group. Each other item goes
        // through its own SetChecked, so its changing handler may refuse and leave it checked.
        for (auto& other : owner_->all())
            if (other.get() != this && other->checkType_ == TCheckType::ctRadio && other->checked_)
                other->SetChecked(false);
    }
    if (!lv) return;
    if (lv->OnItemCheckChange) lv->OnItemCheckChange(lv, this);
    lv->invalidateItem(this);
}

void TEasyItem::SetEnabled(bool v) {
    if (enabled_ == v) return;
    TCustomEasyListview* lv = OwnerListView();
    if (lv && !allowed(lv->OnItemEnableChanging, lv, this)) return;
    enabled_ = v;
    // Deselection goes through SetSelected, so the selection count and events stay correct. Its
    // changing handler may refuse, leaving a disabled item selected.
    if (!v && selected_) SetSelected(false);
    if (!lv) return;
    if (lv->OnItemEnableChange) lv->OnItemEnableChange(lv, this);
    lv->invalidateItem(this);
}

void TEasyItem::SetVisible(bool v) {
    if (visible_ == v) return;
    TCustomEasyListview* lv = OwnerListView();
    if (lv && !allowed(lv->OnItemVisibilityChanging, lv, this)) return;
    visible_ = v;
    if (!v && selected_) SetSelected(false);
    // Checked state survives hiding unless the list forbids hidden checked items. Without a list
    // view, a hidden item keeps its check.
    if (!v && checked_ && lv && !lv->AllowHiddenCheckedItems) SetChecked(false);
    if (!lv) return;
    if (lv->OnItemVisibilityChanged) lv->OnItemVisibilityChanged(lv, this);
    // Visibility moves the other items, so this asks for a relayout rather than a repaint of this
    // cell.
    lv->layoutChanged();
}

// These plain display flags have no equality check and no changing event; every call triggers a
// repaint when a list view is present.
void TEasyItem::SetCut(bool v) {
    cut_ = v;
    if (auto* lv = OwnerListView()) lv->invalidateItem(this);
}
void TEasyItem::SetGhosted(bool v) {
    ghosted_ = v;
    if (auto* lv = OwnerListView()) lv->invalidateItem(this);
}
void TEasyItem::SetHilighted(bool v) {
    hilighted_ = v;
    if (auto* lv = OwnerListView()) lv->invalidateItem(this);
}
void TEasyItem::SetBold(bool v) {
    bold_ = v;
    if (auto* lv = OwnerListView()) lv->invalidateItem(this);
}
void TEasyItem::SetInitialized(bool v) {
    if (initialized_ == v) return;
    initialized_ = v;
    // Only the change from false to true calls initializeItem. Setting the flag back to false
    // notifies nobody.
    if (v)
        if (auto* lv = OwnerListView()) lv->initializeItem(this);
}
void TEasyItem::SetCheckType(TCheckType t) {
    checkType_ = t;
    if (auto* lv = OwnerListView()) lv->invalidateItem(this);
}

bool TEasyItem::HotTracking(TPoint viewportPoint) const {
    TCustomEasyListview* lv = OwnerListView();
    // Hot tracking is judged live from a hit test at the given viewport point, not from stored
    // state.
    return lv && lv->HotTrack()->Enabled && lv->hitTestItem(viewportPoint).Item == this;
}

int TEasyItem::VisibleIndexInGroup() const {
    // ensureLayout refreshes visibleInGroup_ through TEasyGroup::Rebuild. The value is -1 for a
    // hidden item or an item in a hidden or collapsed group.
    if (auto* lv = OwnerListView()) lv->ensureLayout();
    return visibleInGroup_;
}

int TEasyItem::VisibleIndex() const {
    const int inGroup = VisibleIndexInGroup();
    if (inGroup < 0) return -1;
    // Adds the group's first global visible index. For example, a group starting at 7 with this
    // item third visible (inGroup 2) gives 9.
    return OwnerGroup()->firstVisibleIndex_ + inGroup;
}

int TEasyItem::ColumnPos() const {
    const int i = VisibleIndexInGroup();
    if (i < 0) return -1;
    // The max guards against a zero perLine_ before any layout, so the division never traps.
    const int per = std::max(1, OwnerGroup()->perLine_);
    TCustomEasyListview* lv = OwnerListView();
    // A vertical view fills lines across, so the column is the remainder. For example, i=7 with 3
    // per line gives column 1 and row 2 vertically, or column 2 and row 1 in the other
    // orientation.
    return lv && lv->IsVertView() ? i % per : i / per;
}

int TEasyItem::RowPos() const {
    const int i = VisibleIndexInGroup();
    if (i < 0) return -1;
    const int per = std::max(1, OwnerGroup()->perLine_);
    TCustomEasyListview* lv = OwnerListView();
    return lv && lv->IsVertView() ? i / per : i % per;
}

TRect TEasyItem::ViewRect() const {
    TCustomEasyListview* lv = OwnerListView();
    // Returns the item's cell in viewport coordinates; with no list view the rectangle is empty.
    return lv ? lv->itemCell(this) : TRect{};
}

// The canvas argument is unused; the list view computes the rectangles on its own.
void TEasyItem::ItemRectArray(TEasyColumn* column, vcl::TCanvas*, TRectArrayObject& rects) const {
    if (auto* lv = OwnerListView()) lv->itemRects(this, column, rects);
}

bool TEasyItem::HitTestAt(TPoint p, TItemHitTestInfoSet& hitInfo) const {
    // hitInfo is reset first, so callers always get an empty set on a false return.
    hitInfo = {};
    TCustomEasyListview* lv = OwnerListView();
    if (!lv) return false;
    const THitInfoItem hit = lv->hitTestItem(p);
    if (hit.Item != this) return false;
    hitInfo = hit.HitInfo;
    // A hit on this item with an empty info set still counts as a miss.
    return !hitInfo.empty();
}

void TEasyItem::Edit(TEasyColumn* column) {
    // A null column edits column 0.
    if (auto* lv = OwnerListView()) lv->beginEdit(this, column ? column->Index() : 0);
}

// Only the canvas is used; the rectangle, column and flag are ignored. The cell is converted from
// viewport to window coordinates before painting.
void TEasyItem::Paint(vcl::TCanvas* canvas, TRect, TEasyColumn*, bool) {
    TCustomEasyListview* lv = OwnerListView();
    if (!lv || !canvas) return;
    lv->paintItem(canvas, this, lv->ViewportToWindow(ViewRect()));
}

void TEasyItem::MakeVisible(TMakeVisiblePos pos) {
    if (auto* lv = OwnerListView()) lv->MakeItemVisible(this, pos);
}

void TEasyItem::Invalidate(bool) {
    if (auto* lv = OwnerListView()) lv->invalidateItem(this);
}

std::shared_ptr<RequestToken> TEasyItem::requestToken() {
    // The token is created lazily and shared, so a request can hold it after the item is
    // destroyed.
    if (!token_) token_ = std::make_shared<RequestToken>();
    return token_;
}

void TEasyItem::outdateRequests() {
    // Bumping the generation lets a request that recorded the old value see that it is out of
    // date, without touching alive.
    if (token_) token_->generation.fetch_add(1);
}

// --- stored and virtual items ---------------------------------------------------

namespace {
// Reads outside the stored range return the fallback, so sparse per-column data needs no resizing
// on read.
template <class T> T valueAt(const std::vector<T>& v, int i, T fallback) {
    return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(i)] : fallback;
}
// Writes grow the vector with fill up to the index; negative indices throw.
template <class T> void putAt(std::vector<T>& v, int i, T value, T fill) {
    if (i < 0) indexError(i);
    if (i >= static_cast<int>(v.size())) v.resize(static_cast<std::size_t>(i) + 1, fill);
    v[static_cast<std::size_t>(i)] = std::move(value);
}
} // namespace

QString TEasyItemStored::GetCaption(int column) const {
    return valueAt(captions_, column, QString());
}
void TEasyItemStored::SetCaption(int column, const QString& text) {
    putAt(captions_, column, text, QString());
    TCustomEasyListview* lv = OwnerListView();
    if (!lv) return;
    if (lv->OnItemSetCaption) lv->OnItemSetCaption(lv, this, column, text);
    lv->invalidateItem(this);
}
int TEasyItemStored::GetImageIndex(int column, TImageKind kind) const {
    // images_ holds one vector per image kind, and -1 means no image for that column.
    return valueAt(images_[static_cast<int>(kind)], column, -1);
}
void TEasyItemStored::SetImageIndex(int column, TImageKind kind, int index) {
    putAt(images_[static_cast<int>(kind)], column, index, -1);
    TCustomEasyListview* lv = OwnerListView();
    if (lv && lv->OnItemSetImageIndex) lv->OnItemSetImageIndex(lv, this, column, kind, index);
}
int TEasyItemStored::GetDetail(int line) const {
    // Without a stored entry, a line shows the column of the same number.
    return valueAt(details_, line, line);
}
void TEasyItemStored::SetDetail(int line, int value) {
    // The first write seeds indices 0 to 7 with their own numbers, so the untouched lines keep the
    // default mapping. For example, SetDetail(2, 5) on an empty item leaves {0,1,5,3,4,5,6,7}.
    if (details_.empty()) // details default to the columns in order
        for (int i = 0; i < 8; ++i)
            details_.push_back(i);
    putAt(details_, line, value, 0);
    TCustomEasyListview* lv = OwnerListView();
    if (lv && lv->OnItemSetTileDetail) lv->OnItemSetTileDetail(lv, this, line, value);
}
void TEasyItemStored::SetDetailCount(int count) {
    // Negative counts are stored as 0.
    detailCount_ = std::max(0, count);
}
std::uint32_t TEasyItemStored::GetGroupKey(int column) const {
    // Columns without a stored key read 0.
    return valueAt(keys_, column, std::uint32_t{0});
}
void TEasyItemStored::SetGroupKey(int column, std::uint32_t key) {
    putAt(keys_, column, key, std::uint32_t{0});
    TCustomEasyListview* lv = OwnerListView();
    if (lv && lv->OnItemSetGroupKey) lv->OnItemSetGroupKey(lv, this, column, key);
}

// A virtual item stores nothing; each getter starts from a default and lets the list's handler
// fill it. The const_cast is needed because the handlers take a non-const item.
QString TEasyItemVirtual::GetCaption(int column) const {
    QString s;
    TCustomEasyListview* lv = OwnerListView();
    if (lv && lv->OnItemGetCaption)
        lv->OnItemGetCaption(lv, const_cast<TEasyItemVirtual*>(this), column, s);
    return s;
}
// The setter only forwards to the handler, which must store the value elsewhere, and then
// repaints.
void TEasyItemVirtual::SetCaption(int column, const QString& text) {
    TCustomEasyListview* lv = OwnerListView();
    if (!lv) return;
    if (lv->OnItemSetCaption) lv->OnItemSetCaption(lv, this, column, text);
    lv->invalidateItem(this);
}
int TEasyItemVirtual::GetImageIndex(int column, TImageKind kind) const {
    int index = -1;
    TCustomEasyListview* lv = OwnerListView();
    if (lv && lv->OnItemGetImageIndex)
        lv->OnItemGetImageIndex(lv, const_cast<TEasyItemVirtual*>(this), column, kind, index);
    return index;
}
// Unlike the caption setter, this one does not repaint; the same holds for the stored item.
void TEasyItemVirtual::SetImageIndex(int column, TImageKind kind, int index) {
    TCustomEasyListview* lv = OwnerListView();
    if (lv && lv->OnItemSetImageIndex) lv->OnItemSetImageIndex(lv, this, column, kind, index);
}
int TEasyItemVirtual::GetDetail(int line) const {
    // Defaults to the line number itself, matching the stored item's fallback.
    int detail = line;
    TCustomEasyListview* lv = OwnerListView();
    if (lv && lv->OnItemGetTileDetail)
        lv->OnItemGetTileDetail(lv, const_cast<TEasyItemVirtual*>(this), line, detail);
    return detail;
}
void TEasyItemVirtual::SetDetail(int line, int value) {
    TCustomEasyListview* lv = OwnerListView();
    if (lv && lv->OnItemSetTileDetail) lv->OnItemSetTileDetail(lv, this, line, value);
}
int TEasyItemVirtual::GetDetailCount() const {
    // Defaults to one detail line when no handler answers.
    int count = 1;
    TCustomEasyListview* lv = OwnerListView();
    if (lv && lv->OnItemGetTileDetailCount)
        lv->OnItemGetTileDetailCount(lv, const_cast<TEasyItemVirtual*>(this), count);
    return count;
}
std::uint32_t TEasyItemVirtual::GetGroupKey(int column) const {
    std::uint32_t key = 0;
    TCustomEasyListview* lv = OwnerListView();
    if (lv && lv->OnItemGetGroupKey)
        lv->OnItemGetGroupKey(lv, const_cast<TEasyItemVirtual*>(this), column, key);
    return key;
}
void TEasyItemVirtual::SetGroupKey(int column, std::uint32_t key) {
    TCustomEasyListview* lv = OwnerListView();
    if (lv && lv->OnItemSetGroupKey) lv->OnItemSetGroupKey(lv, this, column, key);
}

// --- TEasyItems -------------------------------------------------------------------

TEasyItems::TEasyItems(TCustomEasyListview* owner, TEasyGroup* ownerGroup)
    : owner_(owner), ownerGroup_(ownerGroup) {}

TEasyItems::~TEasyItems() {
    // Clear reports every item to the list view before the collection goes away.
    Clear();
}

TEasyItem* TEasyItems::Items(int index) const {
    return at(items_, index);
}

TEasyItem* TEasyItems::Add(rtl::TObject* data) {
    // Appending is an insert at Count(), which InsertItem accepts as a valid index.
    return Insert(Count(), data);
}

TEasyItem* TEasyItems::Insert(int index, rtl::TObject* data) {
    std::unique_ptr<TEasyItem> item;
    // The list view's factory, when set, decides the item class; otherwise a stored item holds its
    // own captions and images.
    if (owner_ && owner_->itemFactory())
        item = owner_->itemFactory()(this);
    else
        item = std::make_unique<TEasyItemStored>(this);
    item->SetData(data);
    return InsertItem(index, std::move(item));
}

TEasyItem* TEasyItems::AddItem(std::unique_ptr<TEasyItem> item) {
    return InsertItem(Count(), std::move(item));
}

TEasyItem* TEasyItems::InsertItem(int index, std::unique_ptr<TEasyItem> item) {
    // Count() itself is allowed, so inserting at the end appends.
    if (index < 0 || index > Count()) indexError(index);
    // The owner is reassigned here, so an item built for another list joins this one.
    item->owner_ = this;
    TEasyItem* raw = item.get();
    items_.insert(items_.begin() + index, std::move(item));
    // Only indices from the insert point on shift, so only those are renumbered. While reindexing
    // is disabled they stay stale until SetReIndexDisable(false).
    if (!reIndexDisable_) reindexFrom(index);
    if (owner_) owner_->structureChanged(true, false);
    return raw;
}

// The list view sees the item while it is still alive. The item is destroyed when the unique_ptr
// goes out of scope on return, which also marks its request token dead.
void TEasyItems::freeItem(std::unique_ptr<TEasyItem> item) {
    if (owner_) owner_->itemFreeing(item.get());
}

void TEasyItems::Delete(int index) {
    // take throws on a bad index before anything is removed or reported.
    std::unique_ptr<TEasyItem> item = take(index);
    freeItem(std::move(item));
    if (owner_) owner_->structureChanged(true, false);
}

std::unique_ptr<TEasyItem> TEasyItems::take(int index) {
    // Called only for its bounds check; the result is discarded.
    at(items_, index);
    std::unique_ptr<TEasyItem> item = std::move(items_[static_cast<std::size_t>(index)]);
    items_.erase(items_.begin() + index);
    if (!reIndexDisable_) reindexFrom(index);
    return item;
}

void TEasyItems::Clear() {
    // An empty list returns early, so clearing it sends no structure notification.
    if (items_.empty()) return;
    // Freed last to first, each told to the list first.
    while (!items_.empty()) {
        std::unique_ptr<TEasyItem> item = std::move(items_.back());
        items_.pop_back();
        freeItem(std::move(item));
    }
    // A single notification covers the whole batch rather than one per item.
    if (owner_) owner_->structureChanged(true, false);
}

void TEasyItems::Exchange(int index1, int index2) {
    at(items_, index1);
    at(items_, index2);
    std::swap(items_[static_cast<std::size_t>(index1)], items_[static_cast<std::size_t>(index2)]);
    // The cached indices are written directly, so they are right even while reindexing is
    // disabled.
    items_[static_cast<std::size_t>(index1)]->index_ = index1;
    items_[static_cast<std::size_t>(index2)]->index_ = index2;
    if (owner_) owner_->structureChanged(true, false);
}

int TEasyItems::IndexOf(const TEasyItem* item) const {
    // Items of other lists, and null, give -1 without a scan.
    if (!item || item->owner_ != this) return -1;
    const int i = item->index_;
    // The cached index_ is the fast path. When it is stale, for example while reindexing is
    // disabled, a linear scan finds the real position.
    if (i >= 0 && i < Count() && items_[static_cast<std::size_t>(i)].get() == item) return i;
    for (int k = 0; k < Count(); ++k)
        if (items_[static_cast<std::size_t>(k)].get() == item) return k;
    return -1;
}

void TEasyItems::MakeAllVisible() {
    for (auto& item : items_)
        item->SetVisible(true);
}

void TEasyItems::reindexFrom(int index) {
    // A negative start is clamped to 0.
    for (int i = std::max(0, index); i < Count(); ++i)
        items_[static_cast<std::size_t>(i)]->index_ = i;
}

// The flag is ignored; every call renumbers the whole list.
void TEasyItems::ReIndexItems(bool) {
    reindexFrom(0);
}

void TEasyItems::SetReIndexDisable(bool v) {
    reIndexDisable_ = v;
    // Re-enabling renumbers everything, since inserts and removals meanwhile left index_ stale.
    if (!v) reindexFrom(0);
}

// These helpers test only the item's own Visible flag, not whether its group is shown;
// TEasyGroups::shows adds that test.
TEasyItem* TEasyItems::FirstVisible() const {
    for (auto& item : items_)
        if (item->Visible()) return item.get();
    return nullptr;
}

TEasyItem* TEasyItems::LastVisible() const {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if ((*it)->Visible()) return it->get();
    return nullptr;
}

TEasyItem* TEasyItems::NextVisible(TEasyItem* item) const {
    const int i = IndexOf(item);
    // An item that is not in this list has no neighbours here.
    if (i < 0) return nullptr;
    for (int k = i + 1; k < Count(); ++k)
        if (items_[static_cast<std::size_t>(k)]->Visible())
            return items_[static_cast<std::size_t>(k)].get();
    return nullptr;
}

TEasyItem* TEasyItems::PrevVisible(TEasyItem* item) const {
    const int i = IndexOf(item);
    // When the item is not found, i is -1 and the loop does not run, so nullptr comes back.
    for (int k = i - 1; k >= 0; --k)
        if (items_[static_cast<std::size_t>(k)]->Visible())
            return items_[static_cast<std::size_t>(k)].get();
    return nullptr;
}

void TEasyItems::BeginUpdate(bool reIndex) {
    // Passing false suspends renumbering until EndUpdate, which makes bulk inserts linear.
    if (!reIndex) reIndexDisable_ = true;
    if (owner_) owner_->BeginUpdate();
}

void TEasyItems::EndUpdate(bool invalidate) {
    // EndUpdate re-enables renumbering even when BeginUpdate did not disable it, and pairs the
    // list view's update counter.
    if (reIndexDisable_) SetReIndexDisable(false);
    if (owner_) owner_->EndUpdate(invalidate);
}

int TEasyItems::VisibleCount() const {
    int n = 0;
    for (auto& item : items_)
        n += item->Visible() ? 1 : 0;
    return n;
}

// --- TEasyGroup --------------------------------------------------------------------

TEasyGroup::TEasyGroup(TEasyGroups* owner)
    : owner_(owner),
      items_(std::make_unique<TEasyItems>(owner ? owner->OwnerList() : nullptr, this)) {}

TEasyGroup::~TEasyGroup() = default;

TCustomEasyListview* TEasyGroup::OwnerListView() const {
    return owner_ ? owner_->OwnerList() : nullptr;
}

QString TEasyGroup::Caption() const {
    // The stored caption is the default that the handler may override; it is not changed by
    // reading.
    QString s = caption_;
    TCustomEasyListview* lv = OwnerListView();
    if (lv && lv->OnGroupGetCaption) lv->OnGroupGetCaption(lv, const_cast<TEasyGroup*>(this), s);
    return s;
}

void TEasyGroup::SetCaption(const QString& text) {
    // There is no equality check: every call fires the handler and repaints the whole view, since
    // group bands may shift.
    caption_ = text;
    TCustomEasyListview* lv = OwnerListView();
    if (!lv) return;
    if (lv->OnGroupSetCaption) lv->OnGroupSetCaption(lv, this, text);
    lv->invalidateAll();
}

void TEasyGroup::SetImageIndex(int v) {
    imageIndex_ = v;
    TCustomEasyListview* lv = OwnerListView();
    if (!lv) return;
    if (lv->OnGroupSetImageIndex) lv->OnGroupSetImageIndex(lv, this, TImageKind::ikNormal, v);
    lv->invalidateAll();
}

void TEasyGroup::SetExpanded(bool v) {
    if (expanded_ == v) return;
    TCustomEasyListview* lv = OwnerListView();
    // One setter serves both directions: the event asked before the change and the event fired
    // after it are chosen by the new value.
    if (lv && !allowed(v ? lv->OnGroupExpanding : lv->OnGroupCollapsing, lv, this)) return;
    expanded_ = v;
    if (!lv) return;
    const TGroupEvent& done = v ? lv->OnGroupExpand : lv->OnGroupCollapse;
    if (done) done(lv, this);
    lv->layoutChanged();
}

void TEasyGroup::SetVisible(bool v) {
    if (visible_ == v) return;
    TCustomEasyListview* lv = OwnerListView();
    if (lv && !allowed(lv->OnGroupVisibilityChanging, lv, this)) return;
    visible_ = v;
    if (!lv) return;
    if (lv->OnGroupVisibilityChanged) lv->OnGroupVisibilityChanged(lv, this);
    lv->layoutChanged();
}

int TEasyGroup::VisibleCount() const {
    if (auto* lv = OwnerListView()) lv->ensureLayout();
    // visibleItems_ is filled by Rebuild, so layout is ensured first.
    return static_cast<int>(visibleItems_.size());
}

TRect TEasyGroup::BoundsRectBkGnd() const {
    if (auto* lv = OwnerListView()) lv->ensureLayout();
    return bounds_;
}

TRect TEasyGroup::BoundsRectTopMargin() const {
    TCustomEasyListview* lv = OwnerListView();
    // Without grouping there is no band, so the top margin is empty. Otherwise it is the band's
    // height across the full background width.
    if (!lv || !lv->IsGrouped()) return TRect{};
    const TRect b = BoundsRectBkGnd();
    return TRect{b.Left, b.Top, b.Right, b.Top + lv->bandHeight()};
}

TRect TEasyGroup::BoundsRectBottomMargin() const {
    // The side margins use client_ directly; the BoundsRectBkGnd call before it ensures layout has
    // filled client_.
    const TRect b = BoundsRectBkGnd();
    return TRect{b.Left, client_.Bottom, b.Right, b.Bottom};
}

TRect TEasyGroup::BoundsRectLeftMargin() const {
    const TRect b = BoundsRectBkGnd();
    return TRect{b.Left, client_.Top, client_.Left, client_.Bottom};
}

TRect TEasyGroup::BoundsRectRightMargin() const {
    const TRect b = BoundsRectBkGnd();
    return TRect{client_.Right, client_.Top, b.Right, client_.Bottom};
}

TRect TEasyGroup::ClientRect() const {
    // Called only to ensure layout, so client_ is current.
    BoundsRectBkGnd();
    return client_;
}

bool TEasyGroup::HitTestAt(TPoint p, TGroupHitTestInfoSet& hitInfo) const {
    hitInfo = {};
    TCustomEasyListview* lv = OwnerListView();
    if (!lv) return false;
    const THitInfoGroup hit = lv->hitTestGroup(p);
    if (hit.Group != this) return false;
    hitInfo = hit.HitInfo;
    return !hitInfo.empty();
}

TEasyItem* TEasyGroup::ItemByPoint(TPoint p) const {
    TCustomEasyListview* lv = OwnerListView();
    if (!lv) return nullptr;
    TEasyItem* item = lv->hitTestItem(p).Item;
    // A hit on an item from another group counts as none.
    return item && item->OwnerGroup() == this ? item : nullptr;
}

void TEasyGroup::Paint(TGroupMarginEdge edge, TRect objRect, vcl::TCanvas* canvas) {
    TCustomEasyListview* lv = OwnerListView();
    // Only the top margin, the group band, is painted; the other edges draw nothing.
    if (lv && canvas && edge == TGroupMarginEdge::gmeTop)
        lv->paintGroupBand(canvas, this, lv->ViewportToWindow(objRect));
}

// nextVisibleItemIndex is a running counter across groups in order. For example, with the counter
// at 10 and a shown group of 5 items, 2 of them hidden, firstVisibleIndex_ becomes 10 and the
// counter 13.
void TEasyGroup::Rebuild(TEasyGroup*, int& nextVisibleItemIndex) {
    visibleItems_.clear();
    firstVisibleIndex_ = nextVisibleItemIndex;
    // In a hidden or collapsed group every item gets -1 and the counter does not move, but
    // firstVisibleIndex_ is still set.
    const bool shows = visible_ && expanded_;
    for (auto& item : items_->all()) {
        if (shows && item->Visible()) {
            item->visibleInGroup_ = static_cast<int>(visibleItems_.size());
            visibleItems_.push_back(item.get());
        } else {
            item->visibleInGroup_ = -1;
        }
    }
    nextVisibleItemIndex += static_cast<int>(visibleItems_.size());
}

void TEasyGroup::Invalidate(bool) {
    // A group spans many cells, so the whole view is repainted.
    if (auto* lv = OwnerListView()) lv->invalidateAll();
}

// --- TEasyGroups --------------------------------------------------------------------

TEasyGroups::TEasyGroups(TCustomEasyListview* owner) : owner_(owner) {}

TEasyGroups::~TEasyGroups() {
    Clear();
}

TEasyGroup* TEasyGroups::Groups(int index) const {
    return at(groups_, index);
}

TEasyGroup* TEasyGroups::Add(int tag) {
    return Insert(Count(), tag);
}

TEasyGroup* TEasyGroups::Insert(int index, int tag) {
    if (index < 0 || index > Count()) indexError(index);
    auto g = std::make_unique<TEasyGroup>(this);
    g->SetTag(tag);
    TEasyGroup* raw = g.get();
    groups_.insert(groups_.begin() + index, std::move(g));
    // Every group's index is renumbered, since all groups after the insert point shift.
    reindexGroups();
    // The initialize handler runs after the group is in the list, so it sees a valid index, and
    // before the structure notification.
    if (owner_ && owner_->OnGroupInitialize) owner_->OnGroupInitialize(owner_, raw);
    if (owner_) owner_->structureChanged(false, true);
    return raw;
}

void TEasyGroups::reindexGroups() {
    for (int i = 0; i < Count(); ++i)
        groups_[static_cast<std::size_t>(i)]->index_ = i;
}

void TEasyGroups::Clear() {
    if (groups_.empty()) return;
    while (!groups_.empty()) {
        std::unique_ptr<TEasyGroup> g = std::move(groups_.back());
        groups_.pop_back();
        // Each group's items are freed and reported before the group itself is reported and
        // destroyed.
        g->items_->Clear();
        if (owner_) owner_->groupFreeing(g.get());
    }
    // Group-level changes pass true for both flags; item-only changes pass (true, false).
    if (owner_) owner_->structureChanged(true, true);
}

void TEasyGroups::DeleteGroup(TEasyGroup* group) {
    // Groups of another collection, and null, are ignored; the cached index is trusted.
    if (!group || group->owner_ != this) return;
    const int i = group->Index();
    std::unique_ptr<TEasyGroup> g = std::move(groups_[static_cast<std::size_t>(i)]);
    groups_.erase(groups_.begin() + i);
    reindexGroups();
    g->items_->Clear();
    if (owner_) owner_->groupFreeing(g.get());
    if (owner_) owner_->structureChanged(true, true);
}

void TEasyGroups::DeleteItem(TEasyItem* item) {
    if (!item || !item->OwnerItems()) return;
    TEasyItems* items = item->OwnerItems();
    items->Delete(items->IndexOf(item));
}

void TEasyGroups::DeleteItems(const TEasyItemArray& items) {
    // The update bracket lets the list view hold back layout until every item is gone.
    if (owner_) owner_->BeginUpdate();
    for (TEasyItem* item : items)
        DeleteItem(item);
    if (owner_) owner_->EndUpdate();
}

void TEasyGroups::CollapseAll() {
    // Each group asks its own changing handler, so refused groups keep their state.
    for (auto& g : groups_)
        g->SetExpanded(false);
}

void TEasyGroups::ExpandAll() {
    for (auto& g : groups_)
        g->SetExpanded(true);
}

// CanMoveUp/Down and MoveUp/Down move the focused group one place.
bool TEasyGroups::CanMoveDown() const {
    // Both checks need a focused group; without one nothing can move.
    TEasyGroup* g = owner_ ? owner_->Selection()->FocusedGroup : nullptr;
    return g && g->Index() + 1 < Count();
}

bool TEasyGroups::CanMoveUp() const {
    TEasyGroup* g = owner_ ? owner_->Selection()->FocusedGroup : nullptr;
    return g && g->Index() > 0;
}

bool TEasyGroups::MoveDown() {
    if (!CanMoveDown()) return false;
    TEasyGroup* g = owner_->Selection()->FocusedGroup;
    MoveGroupTo(g, g->Index() + 1);
    return true;
}

bool TEasyGroups::MoveUp() {
    if (!CanMoveUp()) return false;
    TEasyGroup* g = owner_->Selection()->FocusedGroup;
    MoveGroupTo(g, g->Index() - 1);
    return true;
}

void TEasyGroups::MoveGroupTo(TEasyGroup* group, int toIndex) {
    // Out-of-range targets and foreign groups make this a silent no-op instead of an error.
    if (!group || group->owner_ != this || toIndex < 0 || toIndex >= Count()) return;
    const int from = group->Index();
    std::unique_ptr<TEasyGroup> g = std::move(groups_[static_cast<std::size_t>(from)]);
    groups_.erase(groups_.begin() + from);
    groups_.insert(groups_.begin() + toIndex, std::move(g));
    reindexGroups();
    if (owner_) owner_->structureChanged(false, true);
}

void TEasyGroups::MoveItem(TEasyItem* item, TEasyGroup* newGroup) {
    if (!item || !newGroup || !item->OwnerItems()) return;
    TEasyItems* from = item->OwnerItems();
    // take renumbers the source list, unless reindexing is disabled.
    std::unique_ptr<TEasyItem> taken = from->take(from->IndexOf(item));
    TEasyItems* to = newGroup->Items();
    // The item is appended to the new group. Its owner and index are written by hand, since
    // push_back bypasses InsertItem. Moving into its own group sends it to the end.
    taken->owner_ = to;
    taken->index_ = to->Count();
    to->items_.push_back(std::move(taken));
    if (owner_) owner_->structureChanged(true, true);
}

void TEasyGroups::MoveGroupEx(TEasyGroup* group, int fromIndex, int toIndex) {
    if (!group || fromIndex == toIndex) return;
    const int n = group->ItemCount();
    if (fromIndex >= n || toIndex >= n) return;
    // A negative index reaches the item list, which refuses it.
    if (fromIndex < 0) indexError(fromIndex);
    if (toIndex < 0) indexError(toIndex);
    auto& v = group->Items()->items_;
    std::unique_ptr<TEasyItem> item = std::move(v[static_cast<std::size_t>(fromIndex)]);
    v.erase(v.begin() + fromIndex);
    v.insert(v.begin() + toIndex, std::move(item));
    // Only the span from the lower index on changes position, so only it is renumbered.
    group->Items()->reindexFrom(std::min(fromIndex, toIndex));
    if (owner_) owner_->structureChanged(true, true);
}

void TEasyGroups::MoveGroup(int fromIndex, int toIndex) {
    // The indices are item positions in the first group, handed to MoveGroupEx. With no groups
    // this does nothing.
    if (groups_.empty()) return;
    MoveGroupEx(groups_.front().get(), fromIndex, toIndex);
}

TEasyGroup* TEasyGroups::FirstGroup() const {
    return groups_.empty() ? nullptr : groups_.front().get();
}
TEasyGroup* TEasyGroups::LastGroup() const {
    return groups_.empty() ? nullptr : groups_.back().get();
}
TEasyGroup* TEasyGroups::NextGroup(TEasyGroup* g) const {
    // Navigation only follows groups of this collection; a foreign group has no neighbour.
    if (!g || g->owner_ != this || g->Index() + 1 >= Count()) return nullptr;
    return groups_[static_cast<std::size_t>(g->Index() + 1)].get();
}
TEasyGroup* TEasyGroups::PrevGroup(TEasyGroup* g) const {
    if (!g || g->owner_ != this || g->Index() <= 0) return nullptr;
    return groups_[static_cast<std::size_t>(g->Index() - 1)].get();
}
TEasyGroup* TEasyGroups::FirstVisibleGroup() const {
    TEasyGroup* g = FirstGroup();
    while (g && !g->Visible())
        g = NextGroup(g);
    return g;
}
TEasyGroup* TEasyGroups::LastVisibleGroup() const {
    TEasyGroup* g = LastGroup();
    while (g && !g->Visible())
        g = PrevGroup(g);
    return g;
}
TEasyGroup* TEasyGroups::NextVisibleGroup(TEasyGroup* g) const {
    g = NextGroup(g);
    while (g && !g->Visible())
        g = NextGroup(g);
    return g;
}
TEasyGroup* TEasyGroups::PrevVisibleGroup(TEasyGroup* g) const {
    g = PrevGroup(g);
    while (g && !g->Visible())
        g = PrevGroup(g);
    return g;
}
TEasyGroup* TEasyGroups::NextVisibleGroupWithVisibleItems(TEasyGroup* g) const {
    g = NextVisibleGroup(g);
    // FirstVisibleInGroup needs a visible, expanded group with an item whose Visible flag is set,
    // so collapsed groups are skipped too.
    while (g && !FirstVisibleInGroup(g))
        g = NextVisibleGroup(g);
    return g;
}
TEasyGroup* TEasyGroups::PrevVisibleGroupWithVisibleItems(TEasyGroup* g) const {
    g = PrevVisibleGroup(g);
    while (g && !FirstVisibleInGroup(g))
        g = PrevVisibleGroup(g);
    return g;
}

TEasyGroup* TEasyGroups::FirstGroupInRect(TRect r) const {
    for (auto& g : groups_)
        if (g->Visible() && intersects(g->BoundsRectBkGnd(), r)) return g.get();
    return nullptr;
}
TEasyGroup* TEasyGroups::NextGroupInRect(TEasyGroup* g, TRect r) const {
    for (g = NextVisibleGroup(g); g; g = NextVisibleGroup(g))
        if (intersects(g->BoundsRectBkGnd(), r)) return g;
    return nullptr;
}
TEasyGroup* TEasyGroups::GroupByPoint(TPoint p) const {
    return owner_ ? owner_->hitTestGroup(p).Group : nullptr;
}

bool TEasyGroups::shows(const TEasyItem* item) {
    const TEasyGroup* g = item->OwnerGroup();
    // An item shows if it is visible and its group, when it has one, is both visible and expanded.
    return item->Visible() && (!g || (g->Visible() && g->Expanded()));
}

namespace {
bool anyItem(const TEasyItem*) {
    return true;
}
bool initializedItem(const TEasyItem* i) {
    return i->Initialized();
}
bool editableItem(const TEasyItem* i) {
    return TEasyGroups::shows(i) && i->Enabled();
}
} // namespace

// Scans groups, and the items within them, front to back or back to front, and returns the first
// item the predicate accepts, or nullptr.
TEasyItem* TEasyGroups::firstOf(bool forward, bool (*accept)(const TEasyItem*)) const {
    const int n = Count();
    for (int gi = 0; gi < n; ++gi) {
        TEasyGroup* g = groups_[static_cast<std::size_t>(forward ? gi : n - 1 - gi)].get();
        const auto& v = g->Items()->all();
        const int m = static_cast<int>(v.size());
        for (int k = 0; k < m; ++k) {
            TEasyItem* item = v[static_cast<std::size_t>(forward ? k : m - 1 - k)].get();
            if (accept(item)) return item;
        }
    }
    return nullptr;
}

TEasyItem* TEasyGroups::walk(TEasyItem* from, bool forward,
                             bool (*accept)(const TEasyItem*)) const {
    // A start item outside this collection ends the walk at once.
    if (!from || !from->OwnerGroup() || from->OwnerGroup()->owner_ != this) return nullptr;
    TEasyGroup* g = from->OwnerGroup();
    int k = g->Items()->IndexOf(from);
    while (g) {
        const auto& v = g->Items()->all();
        for (k += forward ? 1 : -1; k >= 0 && k < static_cast<int>(v.size());
             k += forward ? 1 : -1) {
            TEasyItem* item = v[static_cast<std::size_t>(k)].get();
            if (accept(item)) return item;
        }
        g = forward ? NextGroup(g) : PrevGroup(g);
        // k is set one step outside the new group, so the loop's first increment lands on its
        // first item (forward) or its last (backward).
        if (g) k = forward ? -1 : g->ItemCount();
    }
    return nullptr;
}

TEasyItem* TEasyGroups::FirstInGroup(TEasyGroup* g) const {
    // These plain in-group helpers ignore visibility; the Visible variants below add it.
    return g && g->ItemCount() ? g->Item(0) : nullptr;
}
TEasyItem* TEasyGroups::LastInGroup(TEasyGroup* g) const {
    return g && g->ItemCount() ? g->Item(g->ItemCount() - 1) : nullptr;
}
TEasyItem* TEasyGroups::NextInGroup(TEasyGroup* g, TEasyItem* item) const {
    // The item must belong to the given group, otherwise nullptr comes back.
    if (!g || !item || item->OwnerGroup() != g) return nullptr;
    const int i = g->Items()->IndexOf(item) + 1;
    return i < g->ItemCount() ? g->Item(i) : nullptr;
}
TEasyItem* TEasyGroups::PrevInGroup(TEasyGroup* g, TEasyItem* item) const {
    if (!g || !item || item->OwnerGroup() != g) return nullptr;
    const int i = g->Items()->IndexOf(item) - 1;
    return i >= 0 ? g->Item(i) : nullptr;
}
TEasyItem* TEasyGroups::FirstVisibleInGroup(TEasyGroup* g) const {
    // A hidden or collapsed group offers no visible items, even if its items' own flags are set.
    if (!g || !g->Visible() || !g->Expanded()) return nullptr;
    return g->Items()->FirstVisible();
}
TEasyItem* TEasyGroups::LastVisibleInGroup(TEasyGroup* g) const {
    if (!g || !g->Visible() || !g->Expanded()) return nullptr;
    return g->Items()->LastVisible();
}
TEasyItem* TEasyGroups::NextVisibleInGroup(TEasyGroup* g, TEasyItem* item) const {
    if (!g || !item || item->OwnerGroup() != g) return nullptr;
    return g->Items()->NextVisible(item);
}
TEasyItem* TEasyGroups::PrevVisibleInGroup(TEasyGroup* g, TEasyItem* item) const {
    if (!g || !item || item->OwnerGroup() != g) return nullptr;
    return g->Items()->PrevVisible(item);
}

TEasyItem* TEasyGroups::FirstItem() const {
    return firstOf(true, anyItem);
}
TEasyItem* TEasyGroups::LastItem() const {
    return firstOf(false, anyItem);
}
TEasyItem* TEasyGroups::NextItem(TEasyItem* item) const {
    return walk(item, true, anyItem);
}
TEasyItem* TEasyGroups::PrevItem(TEasyItem* item) const {
    return walk(item, false, anyItem);
}
TEasyItem* TEasyGroups::FirstVisibleItem() const {
    return firstOf(true, shows);
}
TEasyItem* TEasyGroups::LastVisibleItem() const {
    return firstOf(false, shows);
}
TEasyItem* TEasyGroups::NextVisibleItem(TEasyItem* item) const {
    return walk(item, true, shows);
}
TEasyItem* TEasyGroups::PrevVisibleItem(TEasyItem* item) const {
    return walk(item, false, shows);
}
TEasyItem* TEasyGroups::FirstInitializedItem() const {
    return firstOf(true, initializedItem);
}
TEasyItem* TEasyGroups::LastInitializedItem() const {
    return firstOf(false, initializedItem);
}
TEasyItem* TEasyGroups::NextInitializedItem(TEasyItem* item) const {
    return walk(item, true, initializedItem);
}
TEasyItem* TEasyGroups::PrevInitializedItem(TEasyItem* item) const {
    return walk(item, false, initializedItem);
}
TEasyItem* TEasyGroups::NextEditableItem(TEasyItem* item) const {
    return walk(item, true, editableItem);
}
TEasyItem* TEasyGroups::PrevEditableItem(TEasyItem* item) const {
    return walk(item, false, editableItem);
}

TEasyItem* TEasyGroups::FirstItemInRect(TRect r) const {
    if (!owner_) return nullptr;
    // The list view returns the matching items in order, and the first one is taken.
    const auto found = owner_->itemsInRect(r);
    return found.empty() ? nullptr : found.front();
}

TEasyItem* TEasyGroups::NextItemInRect(TEasyItem* item, TRect r) const {
    for (item = NextVisibleItem(item); item; item = NextVisibleItem(item)) {
        const TRect cell = item->ViewRect();
        if (intersects(cell, r)) return item;
        // Items come in layout order: past the rectangle's far corner, stop.
        const bool vert = owner_->IsVertView();
        // Both the cell and its group must lie past the far edge before the search stops, so a
        // later group that wraps back into the rectangle is still found.
        if (vert ? cell.Top >= r.Bottom && item->OwnerGroup()->BoundsRectBkGnd().Top >= r.Bottom
                 : cell.Left >= r.Right && item->OwnerGroup()->BoundsRectBkGnd().Left >= r.Right)
            return nullptr;
    }
    return nullptr;
}

TEasyItem* TEasyGroups::ItemByPoint(TPoint p) const {
    return owner_ ? owner_->hitTestItem(p).Item : nullptr;
}

int TEasyGroups::ItemCount() const {
    int n = 0;
    for (auto& g : groups_)
        n += g->ItemCount();
    return n;
}

int TEasyGroups::VisibleItemCount() const {
    int n = 0;
    // Each group's VisibleCount ensures layout, unlike ItemCount, which counts all items.
    for (auto& g : groups_)
        n += g->VisibleCount();
    return n;
}

void TEasyGroups::Rebuild(bool force) {
    if (!owner_) return;
    // force marks the layout dirty so ensureLayout rebuilds even if nothing changed.
    if (force) owner_->layoutChanged();
    owner_->ensureLayout();
}

TRect TEasyGroups::ViewRect() const {
    return owner_ ? owner_->viewRect() : TRect{};
}

int TEasyGroups::CellWidth() const {
    // Cell size lives on the list view; without one, reads give 0 and writes are dropped.
    return owner_ ? owner_->cellSize()->Width() : 0;
}
void TEasyGroups::SetCellWidth(int w) {
    if (owner_) owner_->cellSize()->SetWidth(w);
}
int TEasyGroups::CellHeight() const {
    return owner_ ? owner_->cellSize()->Height() : 0;
}
void TEasyGroups::SetCellHeight(int h) {
    if (owner_) owner_->cellSize()->SetHeight(h);
}

// --- TEasyGlobalItems ----------------------------------------------------------------

int TEasyGlobalItems::Count() const {
    return owner_->Groups()->ItemCount();
}

// Maps a flat index to a group and an in-group index. For groups of 3 and 2 items, index 4 maps to
// (group 1, 1) and index 3 to (group 1, 0). With forInsert, index 5 maps to (group 1, 2),
// appending to the last group. A boundary between groups maps to the start of the next group.
std::pair<TEasyGroup*, int> TEasyGlobalItems::locate(int index, bool forInsert) const {
    TEasyGroups* groups = owner_->Groups();
    if (index < 0) indexError(index);
    int rest = index;
    for (int g = 0; g < groups->Count(); ++g) {
        TEasyGroup* group = groups->Groups(g);
        const int n = group->ItemCount();
        if (rest < n || (forInsert && rest == n && g == groups->Count() - 1)) return {group, rest};
        rest -= n;
    }
    // With no groups, only an insert at 0 succeeds. The null group tells Insert to create one.
    if (forInsert && rest == 0 && groups->Count() == 0) return {nullptr, 0};
    indexError(index);
}

TEasyItem* TEasyGlobalItems::Items(int index) const {
    auto [g, i] = locate(index, false);
    // Without forInsert, locate either throws or returns a real group, so g is never null here.
    return g->Item(i);
}

TEasyItem* TEasyGlobalItems::Add(int tag) {
    TEasyGroups* groups = owner_->Groups();
    // Appends to the last group, creating a first group when there is none.
    TEasyGroup* g = groups->Count() ? groups->LastGroup() : groups->Add();
    TEasyItem* item = g->Items()->Add();
    item->SetTag(tag);
    return item;
}

TEasyItem* TEasyGlobalItems::Insert(int index, int tag) {
    auto [g, i] = locate(index, true);
    if (!g) g = owner_->Groups()->Add();
    TEasyItem* item = g->Items()->Insert(i);
    item->SetTag(tag);
    return item;
}

int TEasyGlobalItems::IndexOf(const TEasyItem* item) const {
    if (!item || !item->OwnerGroup() || item->OwnerListView() != owner_) return -1;
    const int inGroup = item->OwnerItems()->IndexOf(item);
    if (inGroup < 0) return -1;
    int before = 0;
    TEasyGroups* groups = owner_->Groups();
    // The flat index is the sum of the item counts of all earlier groups plus the in-group index.
    for (int g = 0; g < item->OwnerGroup()->Index(); ++g)
        before += groups->Groups(g)->ItemCount();
    return before + inGroup;
}

void TEasyGlobalItems::Clear() {
    owner_->BeginUpdate();
    TEasyGroups* groups = owner_->Groups();
    // Groups are kept; only their items are removed, inside one update bracket.
    for (int g = groups->Count() - 1; g >= 0; --g)
        groups->Groups(g)->Items()->Clear();
    owner_->EndUpdate();
}

// The flag is ignored.
void TEasyGlobalItems::Delete(int index, bool) {
    auto [g, i] = locate(index, false);
    g->Items()->Delete(i);
}

void TEasyGlobalItems::Exchange(int index1, int index2) {
    auto [g1, i1] = locate(index1, false);
    auto [g2, i2] = locate(index2, false);
    if (g1 == g2) {
        g1->Items()->Exchange(i1, i2);
        return;
    }
    auto& v1 = g1->Items()->allMutable();
    auto& v2 = g2->Items()->allMutable();
    // Items in different groups swap their unique_ptrs across the two vectors, then each takes its
    // new owner list and index.
    std::swap(v1[static_cast<std::size_t>(i1)], v2[static_cast<std::size_t>(i2)]);
    v1[static_cast<std::size_t>(i1)]->owner_ = g1->Items();
    v1[static_cast<std::size_t>(i1)]->index_ = i1;
    v2[static_cast<std::size_t>(i2)]->owner_ = g2->Items();
    v2[static_cast<std::size_t>(i2)]->index_ = i2;
    owner_->structureChanged(true, false);
}

// Applies to every group's item list; groups added later start with the default.
void TEasyGlobalItems::SetReIndexDisable(bool v) {
    TEasyGroups* groups = owner_->Groups();
    for (int g = 0; g < groups->Count(); ++g)
        groups->Groups(g)->Items()->SetReIndexDisable(v);
}

// --- columns ------------------------------------------------------------------------

TEasyColumn::TEasyColumn(TEasyColumns* owner)
    : owner_(owner), button_(std::make_unique<TEasyColumnDropDownButton>(this)) {}

TEasyColumn::~TEasyColumn() = default;

TEasyHeader* TEasyColumn::OwnerHeader() const {
    return owner_ ? owner_->OwnerHeader() : nullptr;
}

TCustomEasyListview* TEasyColumn::OwnerListView() const {
    return owner_ ? owner_->OwnerList() : nullptr;
}

void TEasyColumn::SetCaption(const QString& text) {
    caption_ = text;
    TCustomEasyListview* lv = OwnerListView();
    if (!lv) return;
    if (lv->OnColumnSetCaption) lv->OnColumnSetCaption(lv, this, text);
    lv->invalidateAll();
}

void TEasyColumn::SetImageIndex(int v) {
    imageIndex_ = v;
    TCustomEasyListview* lv = OwnerListView();
    if (!lv) return;
    if (lv->OnColumnSetImageIndex) lv->OnColumnSetImageIndex(lv, this, TImageKind::ikNormal, v);
    lv->invalidateAll();
}

// Column check, enable and selection changes fire handlers but ask for no repaint or relayout.
void TEasyColumn::SetChecked(bool v) {
    if (checked_ == v) return;
    TCustomEasyListview* lv = OwnerListView();
    if (lv && !allowed(lv->OnColumnCheckChanging, lv, this)) return;
    checked_ = v;
    if (lv && lv->OnColumnCheckChanged) lv->OnColumnCheckChanged(lv, this);
}

void TEasyColumn::SetEnabled(bool v) {
    if (enabled_ == v) return;
    TCustomEasyListview* lv = OwnerListView();
    if (lv && !allowed(lv->OnColumnEnableChanging, lv, this)) return;
    enabled_ = v;
    if (lv && lv->OnColumnEnableChanged) lv->OnColumnEnableChanged(lv, this);
}

void TEasyColumn::SetSelected(bool v) {
    if (selected_ == v) return;
    TCustomEasyListview* lv = OwnerListView();
    if (lv && !allowed(lv->OnColumnSelectionChanging, lv, this)) return;
    selected_ = v;
    if (lv && lv->OnColumnSelectionChanged) lv->OnColumnSelectionChanged(lv, this);
}

void TEasyColumn::SetVisible(bool v) {
    if (visible_ == v) return;
    TCustomEasyListview* lv = OwnerListView();
    if (lv && !allowed(lv->OnColumnVisibilityChanging, lv, this)) return;
    visible_ = v;
    if (!lv) return;
    if (lv->OnColumnVisibilityChanged) lv->OnColumnVisibilityChanged(lv, this);
    lv->columnsChanged();
}

void TEasyColumn::SetWidth(int w) {
    // Negative widths are clamped to 0 before the comparison, so setting -5 on a zero-width column
    // is a no-op.
    w = std::max(0, w);
    if (width_ == w) return;
    TCustomEasyListview* lv = OwnerListView();
    // The changing handler also gets the old and new widths.
    if (lv && !allowed(lv->OnColumnSizeChanging, lv, this, width_, w)) return;
    width_ = w;
    if (!lv) return;
    if (lv->OnColumnSizeChanged) lv->OnColumnSizeChanged(lv, this);
    lv->columnsChanged();
}

void TEasyColumn::SetPosition(int p) {
    if (!owner_) return;
    std::vector<TEasyColumn*> order = owner_->byPosition();
    // The target is clamped to the valid range, so any integer is accepted.
    p = std::clamp(p, 0, static_cast<int>(order.size()) - 1);
    order.erase(std::find(order.begin(), order.end(), this));
    // The order is rebuilt and renumbered densely. For columns A B C D at positions 0 to 3, moving
    // D to 1 gives A D B C.
    order.insert(order.begin() + p, this);
    for (int i = 0; i < static_cast<int>(order.size()); ++i)
        order[static_cast<std::size_t>(i)]->position_ = i;
    if (auto* lv = OwnerListView()) lv->columnsChanged();
}

void TEasyColumn::SetSortDirection(TSortDirection d) {
    sortDirection_ = d;
    if (auto* lv = OwnerListView()) lv->invalidateAll();
}

void TEasyColumn::AutoSizeToFit() {
    TCustomEasyListview* lv = OwnerListView();
    if (!lv) return;
    // Widest text of the column among the items that show, plus padding.
    int widest = lv->Canvas()->TextWidth(caption_) + 16;
    // Only items that show are measured. The result passes through SetWidth, whose handler may
    // refuse it. For example, a 40-pixel header caption gives 56, and a 50-pixel item caption in
    // column 0 gives 82, so the width becomes 82.
    for (TEasyItem* item = lv->Groups()->FirstVisibleItem(); item;
         item = lv->Groups()->NextVisibleItem(item))
        widest = std::max(widest, lv->Canvas()->TextWidth(item->GetCaption(index_)) + 12 +
                                      (index_ == 0 ? 20 : 0));
    SetWidth(widest);
}

bool TEasyColumn::HitTestAt(TPoint p, TColumnHitTestInfoSet& hitInfo) const {
    hitInfo = {};
    const TRect r = DisplayRect();
    // Hidden columns never hit; a hit always reports both text and label.
    if (!visible_ || !r.Contains(p)) return false;
    hitInfo.include(TColumnHitTestInfo::ctOnText);
    hitInfo.include(TColumnHitTestInfo::ctOnLabel);
    return true;
}

bool TEasyColumn::PaintMouseHovering() const {
    TCustomEasyListview* lv = OwnerListView();
    // Hovering is drawn only for clickable columns while hot tracking is on.
    return lv && lv->HotTrack()->Enabled && clickable_;
}

void TEasyColumn::Paint(vcl::TCanvas* canvas, THeaderType headerType) {
    TCustomEasyListview* lv = OwnerListView();
    // With no canvas or no list view, the column asks its header to repaint it later instead of
    // drawing now.
    if (!canvas || !lv) {
        if (auto* h = OwnerHeader()) h->InvalidateColumn(this);
        return;
    }
    // The footer draws its own cells; header cells are drawn only while the header shows.
    if (headerType == THeaderType::htFooter)
        lv->Footer()->PaintCell(canvas, this);
    else if (lv->Header()->Showing())
        lv->paintHeaderCell(canvas, this);
}

void TEasyColumn::SetFooterCaption(const QString& text) {
    // Unlike the caption setter, an unchanged footer caption does nothing.
    if (footerCaption_ == text) return;
    footerCaption_ = text;
    if (TCustomEasyListview* lv = OwnerListView()) lv->Footer()->Invalidate();
}

TRect TEasyColumn::DisplayRect() const {
    if (!owner_ || !visible_) return TRect{};
    int x = 0;
    // x is the summed width of the visible columns ahead of this one in display order. For
    // example, widths 100 (visible) and 80 (hidden) before it give x = 100.
    for (TEasyColumn* c : owner_->byPosition()) {
        if (c == this) break;
        if (c->Visible()) x += c->Width();
    }
    const TEasyHeader* h = OwnerHeader();
    // The height is the header's, or 0 without a header.
    return TRect{x, 0, x + width_, h ? h->Height() : 0};
}

TEasyColumns::TEasyColumns(TEasyHeader* owner) : owner_(owner) {}

TEasyColumns::~TEasyColumns() {
    Clear();
}

TCustomEasyListview* TEasyColumns::OwnerList() const {
    return owner_ ? owner_->OwnerList() : nullptr;
}

TEasyColumn* TEasyColumns::Columns(int index) const {
    return at(columns_, index);
}

TEasyColumn* TEasyColumns::Add(int tag) {
    return Insert(Count(), tag);
}

TEasyColumn* TEasyColumns::Insert(int index, int tag) {
    if (index < 0 || index > Count()) indexError(index);
    auto c = std::make_unique<TEasyColumn>(this);
    c->tag_ = tag;
    TEasyColumn* raw = c.get();
    // Positions at or after the insert point shift by one, so the new column takes display
    // position index without duplicates.
    for (auto& other : columns_)
        if (other->position_ >= index) ++other->position_;
    c->position_ = index;
    columns_.insert(columns_.begin() + index, std::move(c));
    reindex();
    TCustomEasyListview* lv = OwnerList();
    if (lv && lv->OnColumnInitialize) lv->OnColumnInitialize(lv, raw);
    if (lv) lv->columnsChanged();
    return raw;
}

void TEasyColumns::Delete(int index) {
    at(columns_, index);
    TCustomEasyListview* lv = OwnerList();
    TEasyColumn* c = columns_[static_cast<std::size_t>(index)].get();
    // The freeing handler and the focus reset run while the column still exists; erase then
    // destroys it.
    if (lv && lv->OnColumnFreeing) lv->OnColumnFreeing(lv, c);
    if (lv && lv->Selection() && lv->Selection()->FocusedColumn == c)
        lv->Selection()->FocusedColumn = nullptr;
    const int pos = c->position_;
    columns_.erase(columns_.begin() + index);
    // Positions above the removed one close the gap, keeping them dense from 0.
    for (auto& other : columns_)
        if (other->position_ > pos) --other->position_;
    reindex();
    if (lv) lv->columnsChanged();
}

void TEasyColumns::Clear() {
    // Deletes last to first through Delete, so each column is reported as it is freed.
    while (!columns_.empty())
        Delete(Count() - 1);
}

void TEasyColumns::reindex() {
    for (int i = 0; i < Count(); ++i)
        columns_[static_cast<std::size_t>(i)]->index_ = i;
}

std::vector<TEasyColumn*> TEasyColumns::byPosition() const {
    std::vector<TEasyColumn*> v;
    v.reserve(columns_.size());
    for (auto& c : columns_)
        v.push_back(c.get());
    // The sort is stable, so any equal positions keep their index order.
    std::stable_sort(v.begin(), v.end(),
                     [](TEasyColumn* a, TEasyColumn* b) { return a->Position() < b->Position(); });
    return v;
}

TEasyColumn* TEasyColumns::ColumnByPoint(TPoint p) const {
    // Columns are tested in index order, and the first whose display rectangle holds the point
    // wins.
    for (auto& c : columns_) {
        TColumnHitTestInfoSet hit;
        if (c->HitTestAt(p, hit)) return c.get();
    }
    return nullptr;
}

} // namespace listview
