/*
 * Presents a virtual string tree as a flat list of rows, where each row's node data holds one
 * caller-chosen TItemID. TVirtualList owns a TVirtualHeader, created on first use, and the header
 * keeps one TVirtualColumn wrapper for each column it adds. Each wrapper stores the tree's column
 * pointer and checks it against the tree's header before using it, so calls on a column the tree
 * no longer has do nothing or return defaults. Rows are found by walking root siblings from the
 * first, so lookups by ID or index take linear time. The tree's change, text, image and drop
 * callbacks are passed to the On... handlers with the row's ID, its index and the column's display
 * position.
 */
#include "media/virtuallist.h"

#include "platform/rtl/widestringlist.h"
#include "platform/vtree/vtheaderpopup.h"
#include "platform/vtree/vtoptionpreset.h"
#include "platform/win/dropdata.h"

#include <algorithm>

namespace media {

using vtree::PVirtualNode;
using vtree::TColumnIndex;
using vtree::TVTColumnOption;
using vtree::TVTHeaderOption;

// --- columns ------------------------------------------------------------------------------------

TVirtualColumn::TVirtualColumn(TVirtualList* list, vtree::TVirtualTreeColumn* column)
    : list_(list), column_(column) {}

// Returns the stored column only while the tree header still lists it, scanning every header
// column. Once the tree deletes or clears that column, this returns nullptr and the accessors
// below fall back to defaults instead of using the old pointer.
vtree::TVirtualTreeColumn* TVirtualColumn::Column() const {
    vtree::TVTHeader* h = list_->vtree::TBaseVirtualTree::Header();
    for (int i = 0; i < h->ColumnCount(); ++i)
        if (h->Column(i) == column_) return column_;
    return nullptr;
}

bool TVirtualColumn::has(TVTColumnOption o) const {
    const vtree::TVirtualTreeColumn* c = Column();
    return c && c->Options().has(o);
}

// Copies the option set, edits it and writes it back in one SetOptions call. Does nothing when the
// column is gone.
void TVirtualColumn::set(TVTColumnOption o, bool v) {
    vtree::TVirtualTreeColumn* c = Column();
    if (!c) return;
    vtree::TVTColumnOptions options = c->Options();
    if (v)
        options.include(o);
    else
        options.exclude(o);
    c->SetOptions(options);
}

vcl::TAlignment TVirtualColumn::Alignment() const {
    const vtree::TVirtualTreeColumn* c = Column();
    return c ? c->Alignment() : vcl::TAlignment::taLeftJustify;
}

void TVirtualColumn::SetAlignment(vcl::TAlignment a) {
    if (vtree::TVirtualTreeColumn* c = Column()) c->SetAlignment(a);
}

QString TVirtualColumn::Caption() const {
    const vtree::TVirtualTreeColumn* c = Column();
    return c ? c->Text() : QString();
}

void TVirtualColumn::SetCaption(const QString& s) {
    if (vtree::TVirtualTreeColumn* c = Column()) c->SetText(s);
}

int TVirtualColumn::Index() const {
    const vtree::TVirtualTreeColumn* c = Column();
    return c ? c->Index() : -1;
}

void TVirtualColumn::SetIndex(int index) {
    if (vtree::TVirtualTreeColumn* c = Column()) c->SetIndex(index);
}

// Returns 0 both for the first display position and for a column that is gone, so callers cannot
// tell the two apart from this value.
std::uint32_t TVirtualColumn::Position() const {
    const vtree::TVirtualTreeColumn* c = Column();
    return c ? static_cast<std::uint32_t>(c->Position()) : 0;
}

// Clamps the position because the tree takes an int. For example, 0xFFFFFFFF becomes 2147483647
// instead of wrapping to -1.
void TVirtualColumn::SetPosition(std::uint32_t position) {
    if (vtree::TVirtualTreeColumn* c = Column())
        c->SetPosition(static_cast<int>(std::min<std::uint32_t>(position, INT32_MAX)));
}

std::uint32_t TVirtualColumn::Width() const {
    const vtree::TVirtualTreeColumn* c = Column();
    return c ? static_cast<std::uint32_t>(c->Width()) : 0;
}

void TVirtualColumn::SetWidth(std::uint32_t width) {
    // The resize is not animated here: the width is set at once.
    if (vtree::TVirtualTreeColumn* c = Column())
        c->SetWidth(static_cast<int>(std::min<std::uint32_t>(width, INT32_MAX)));
}

// Returns the list's wrapper header, which is created on first call, not the tree's own header.
TVirtualHeader* TVirtualColumn::Header() const {
    return list_->Header();
}

// --- the header ---------------------------------------------------------------------------------

TVirtualHeader::TVirtualHeader(TVirtualList* list) : list_(list) {}
TVirtualHeader::~TVirtualHeader() = default;

// Qualifies the base class to reach the tree's real header, because TVirtualList::Header returns
// the wrapper.
vtree::TVTHeader* TVirtualHeader::tree() const {
    return list_->vtree::TBaseVirtualTree::Header();
}

bool TVirtualHeader::has(TVTHeaderOption o) const {
    return tree()->Options().has(o);
}

void TVirtualHeader::set(TVTHeaderOption o, bool v) {
    vtree::TVTHeaderOptions options = tree()->Options();
    if (v)
        options.include(o);
    else
        options.exclude(o);
    tree()->SetOptions(options);
}

// Sets hoDrag and hoRestrictDrag to the same value, so turning on dragging also turns on the
// restriction.
void TVirtualHeader::SetDraggable(bool v) {
    set(TVTHeaderOption::hoDrag, v);
    set(TVTHeaderOption::hoRestrictDrag, v);
}

int TVirtualHeader::Height() const {
    return tree()->Height();
}

void TVirtualHeader::SetHeight(int h) {
    tree()->SetHeight(h);
}

// The tree appends the column. columns_ owns the wrapper, and the returned pointer stays valid
// until DeleteColumn or DeleteAllColumns removes it. IDs are not checked for duplicates, and
// ColumnFromID returns the earliest one added.
TVirtualColumn* TVirtualHeader::AddColumn(TColID id) {
    vtree::TVirtualTreeColumn* c = tree()->AddColumn();
    c->SetMargin(2);
    columns_.push_back(std::make_unique<TVirtualColumn>(list_, c));
    columns_.back()->ID = id;
    return columns_.back().get();
}

// Appends the column, then moves it with SetIndex. An index above INT32_MAX is clamped before the
// cast.
TVirtualColumn* TVirtualHeader::InsertColumn(TColIndex index, TColID id) {
    TVirtualColumn* w = AddColumn(id);
    w->SetIndex(static_cast<int>(std::min<TColIndex>(index, INT32_MAX)));
    return w;
}

// Accepts only wrappers owned by this header. It deletes the tree column if it still exists, then
// destroys the wrapper, so the caller's pointer must not be used afterwards.
bool TVirtualHeader::DeleteColumn(TVirtualColumn* column) {
    if (!column) return false;
    const auto it = std::find_if(columns_.begin(), columns_.end(),
                                 [&](const auto& w) { return w.get() == column; });
    if (it == columns_.end()) return false;
    // The tree column is looked up by its current index, because indices shift as columns are
    // moved or deleted.
    if (vtree::TVirtualTreeColumn* c = column->Column()) tree()->DeleteColumn(c->Index());
    columns_.erase(it);
    return true;
}

bool TVirtualHeader::DeleteColumnFromID(TColID id) {
    return DeleteColumn(ColumnFromID(id));
}

bool TVirtualHeader::DeleteColumnFromIndex(TColIndex index) {
    return DeleteColumn(ColumnFromIndex(index));
}

// Counts the tree's columns, not the wrappers in columns_.
std::uint32_t TVirtualHeader::ColumnCount() const {
    return static_cast<std::uint32_t>(tree()->ColumnCount());
}

// Clears the tree's columns and every wrapper, so all TVirtualColumn pointers handed out earlier
// become invalid.
void TVirtualHeader::DeleteAllColumns() {
    tree()->ClearColumns();
    columns_.clear();
}

TVirtualColumn* TVirtualHeader::ColumnFromID(TColID id) const {
    for (const auto& w : columns_)
        if (w->ID == id) return w.get();
    return nullptr;
}

// Maps a tree column index to its wrapper. Returns nullptr when the tree has no column at that
// index or no wrapper holds that column.
TVirtualColumn* TVirtualHeader::wrapperOf(TColumnIndex column) const {
    const vtree::TVirtualTreeColumn* c = tree()->Column(column);
    if (!c) return nullptr;
    for (const auto& w : columns_)
        if (w->Column() == c) return w.get();
    return nullptr;
}

TVirtualColumn* TVirtualHeader::ColumnFromIndex(TColIndex index) const {
    // An index above INT32_MAX is rejected before the cast, so it cannot turn into a negative
    // column index.
    return index > INT32_MAX ? nullptr : wrapperOf(static_cast<TColumnIndex>(index));
}

TVirtualColumn* TVirtualHeader::ColumnFromPosition(std::uint32_t position) const {
    // Converts the display position to the tree's column index first, then finds the wrapper for
    // that column.
    return position > INT32_MAX ? nullptr
                                : wrapperOf(tree()->ColumnFromPosition(static_cast<int>(position)));
}

void TVirtualHeader::AutoFitColumns(bool animated) {
    tree()->AutoFitColumns(animated);
}

// Skips wrappers whose column has left the tree. The result follows the order of columns_, which
// is insertion order, not display order.
template <class Pred> TVirtualColumnArray TVirtualHeader::columnsWhere(Pred p) const {
    TVirtualColumnArray out;
    for (const auto& w : columns_)
        if (w->Column() && p(*w)) out.push_back(w.get());
    return out;
}

TVirtualColumnArray TVirtualHeader::GetEnabledColumns() const {
    return columnsWhere([](const TVirtualColumn& c) { return c.Enabled(); });
}

TVirtualColumnArray TVirtualHeader::GetDisabledColumns() const {
    return columnsWhere([](const TVirtualColumn& c) { return !c.Enabled(); });
}

TVirtualColumnArray TVirtualHeader::GetVisibleColumns() const {
    return columnsWhere([](const TVirtualColumn& c) { return c.Visible(); });
}

TVirtualColumnArray TVirtualHeader::GetHideColumns() const {
    return columnsWhere([](const TVirtualColumn& c) { return !c.Visible(); });
}

// --- the list -----------------------------------------------------------------------------------

TVirtualList::TVirtualList(rtl::TComponent* owner) : vtree::TVirtualStringTree(owner) {
    using namespace vtree;
    // Each node's data block holds exactly one TItemID, which idOf and the lookups below read.
    SetNodeDataType<TItemID>();
    SetDefaultNodeHeight(20);
    SetIndent(0);
    TVTHeader* h = vtree::TBaseVirtualTree::Header();
    h->SetHeight(20);
    h->SetMainColumn(0);
    ApplyOptionPreset(*this, ReportListPreset());
}

TVirtualList::~TVirtualList() = default;

// Returns -1 for a null node, the same value IndexToID and GetItemAt give when nothing matches.
TItemID TVirtualList::idOf(PVirtualNode node) const {
    return node ? *GetNodeData<TItemID>(node) : -1;
}

// Walks the root siblings in order. With duplicate IDs the first row wins, and an empty node is
// returned when no row matches.
PVirtualNode TVirtualList::nodeOfID(TItemID id) const {
    for (PVirtualNode n = GetFirst(); n; n = GetNextSibling(n))
        if (*GetNodeData<TItemID>(n) == id) return n;
    return {};
}

// Rejects an index at or past RootNodeCount before walking. For example, index 2 starts at the
// first row and steps to the next sibling twice.
PVirtualNode TVirtualList::nodeOfIndex(TItemIndex index) const {
    if (index >= RootNodeCount()) return {};
    PVirtualNode n = GetFirst();
    for (TItemIndex i = 0; i < index && n; ++i)
        n = GetNextSibling(n);
    return n;
}

vtree::TCheckType TVirtualList::rowCheckType() const {
    if (!CheckSupport()) return vtree::TCheckType::ctNone;
    return radioButtons_ ? vtree::TCheckType::ctRadioButton : vtree::TCheckType::ctCheckBox;
}

// Gives every row the current check type and clears its check quietly inside one update block.
// Switching check support or radio mode therefore drops all existing checks.
void TVirtualList::giveCheckType() {
    const vtree::TCheckType type = rowCheckType();
    BeginUpdate();
    for (PVirtualNode n = GetFirst(); n; n = GetNextSibling(n)) {
        SetCheckType(n, type);
        SetCheckStateQuiet(n, vtree::TCheckState::csUncheckedNormal);
    }
    EndUpdate();
}

// Appends a root node, stores the ID, then sets the check type the current settings require.
// Returns the new row's index, which is the last one.
TItemIndex TVirtualList::AddItem(TItemID id) {
    const PVirtualNode n = AddChild({});
    *GetNodeData<TItemID>(n) = id;
    SetCheckType(n, rowCheckType());
    return NodeIndex(n);
}

// An index past the end yields no node, so the row goes first instead of last. For example, with 3
// rows, InsertItem(5, id) puts the new row at index 0.
TItemIndex TVirtualList::InsertItem(TItemIndex index, TItemID id) {
    const PVirtualNode at = nodeOfIndex(index);
    const PVirtualNode n = at ? InsertNode(at, vtree::TVTNodeAttachMode::amInsertBefore)
                              : InsertNode({}, vtree::TVTNodeAttachMode::amAddChildFirst);
    *GetNodeData<TItemID>(n) = id;
    SetCheckType(n, rowCheckType());
    return NodeIndex(n);
}

// Removes only the first row carrying the ID, and returns false when no row has it.
bool TVirtualList::DeleteItem(TItemID id) {
    const PVirtualNode n = nodeOfID(id);
    if (!n) return false;
    DeleteNode(n);
    return true;
}

bool TVirtualList::DeleteIndex(TItemIndex index) {
    const PVirtualNode n = nodeOfIndex(index);
    if (!n) return false;
    DeleteNode(n);
    return true;
}

template <class Pred> void TVirtualList::deleteWhere(Pred p) {
    BeginUpdate();
    for (PVirtualNode n = GetFirst(); n;) {
        // The next sibling is read before DeleteNode runs, because the loop cannot step from a
        // node it has just deleted.
        const PVirtualNode next = GetNextSibling(n);
        if (p(n)) DeleteNode(n);
        n = next;
    }
    EndUpdate();
}

void TVirtualList::DeleteSelectedItems() {
    deleteWhere([this](PVirtualNode n) { return Selected(n); });
}

void TVirtualList::DeleteCheckedItems() {
    deleteWhere([this](PVirtualNode n) { return Checked(n); });
}

void TVirtualList::DeleteHideItems() {
    deleteWhere([this](PVirtualNode n) { return !IsVisible(n); });
}

// The bulk writes set the states directly, radio buttons too: no check
// events, no radio rule.
void TVirtualList::CheckAll() {
    // Writes every row directly, then repaints the whole control once after the loop.
    for (PVirtualNode n = GetFirst(); n; n = GetNextSibling(n))
        SetCheckStateQuiet(n, vtree::TCheckState::csCheckedNormal);
    Invalidate();
}

void TVirtualList::UncheckAll() {
    for (PVirtualNode n = GetFirst(); n; n = GetNextSibling(n))
        SetCheckStateQuiet(n, vtree::TCheckState::csUncheckedNormal);
    Invalidate();
}

// Any state other than csCheckedNormal becomes checked, including mixed or pressed states.
void TVirtualList::InvertChecked() {
    for (PVirtualNode n = GetFirst(); n; n = GetNextSibling(n))
        SetCheckStateQuiet(n, CheckState(n) == vtree::TCheckState::csCheckedNormal
                                  ? vtree::TCheckState::csUncheckedNormal
                                  : vtree::TCheckState::csCheckedNormal);
    Invalidate();
}

void TVirtualList::SelectAll() {
    vtree::TBaseVirtualTree::SelectAll(false);
}

void TVirtualList::UnselectAll() {
    ClearSelection();
}

// Toggles each row's selection inside one update block, then repaints once.
void TVirtualList::InvertSelection() {
    BeginUpdate();
    for (PVirtualNode n = GetFirst(); n; n = GetNextSibling(n))
        SetSelected(n, !Selected(n));
    EndUpdate();
    Invalidate();
}

// Returns NoItemIndex when no row has the ID.
TItemIndex TVirtualList::IDToIndex(TItemID id) const {
    const PVirtualNode n = nodeOfID(id);
    return n ? NodeIndex(n) : NoItemIndex;
}

// Returns -1 for an index out of range, through idOf on a null node.
TItemID TVirtualList::IndexToID(TItemIndex index) const {
    return idOf(nodeOfIndex(index));
}

void TVirtualList::InvalidateItem(TItemID id) {
    InvalidateNode(nodeOfID(id));
}

void TVirtualList::InvalidateIndex(TItemIndex index) {
    InvalidateNode(nodeOfIndex(index));
}

// Repaints the whole control, and only while the wrapper's column is still in the tree.
void TVirtualList::InvalidateColumn(TVirtualColumn* column) {
    if (column && column->Column()) Invalidate();
}

void TVirtualList::InvalidateColumnIndex(int columnIndex) {
    // The argument is treated as a display position. A negative value casts to a value above
    // INT32_MAX, so no wrapper is found and nothing repaints; for example, -1 becomes 4294967295.
    InvalidateColumn(Header()->ColumnFromPosition(static_cast<std::uint32_t>(columnIndex)));
}

TItemID TVirtualList::GetItemAt(int x, int y) const {
    return idOf(GetNodeAt(x, y));
}

TItemIndex TVirtualList::GetIndexAt(int x, int y) const {
    const PVirtualNode n = GetNodeAt(x, y);
    return n ? NodeIndex(n) : NoItemIndex;
}

// Collects IDs in row order.
template <class Pred> TIDsArray TVirtualList::idsWhere(Pred p) const {
    TIDsArray out;
    for (PVirtualNode n = GetFirst(); n; n = GetNextSibling(n))
        if (p(n)) out.push_back(*GetNodeData<TItemID>(n));
    return out;
}

// Counts i alongside the walk, so each index matches what nodeOfIndex and NodeIndex use for that
// row.
template <class Pred> TIndexesArray TVirtualList::indexesWhere(Pred p) const {
    TIndexesArray out;
    TItemIndex i = 0;
    for (PVirtualNode n = GetFirst(); n; n = GetNextSibling(n), ++i)
        if (p(n)) out.push_back(i);
    return out;
}

template <class Pred> int TVirtualList::countWhere(Pred p) const {
    int count = 0;
    for (PVirtualNode n = GetFirst(); n; n = GetNextSibling(n))
        if (p(n)) ++count;
    return count;
}

namespace {
// A predicate that accepts every row, used by GetItems and GetItemIndexes.
constexpr auto kAll = [](PVirtualNode) { return true; };
}

TIDsArray TVirtualList::GetItems() const {
    return idsWhere(kAll);
}
TIDsArray TVirtualList::GetCheckedItems() const {
    return idsWhere([this](PVirtualNode n) { return Checked(n); });
}
TIDsArray TVirtualList::GetEnabledItems() const {
    return idsWhere([this](PVirtualNode n) { return !IsDisabled(n); });
}
TIDsArray TVirtualList::GetSelectedItems() const {
    return idsWhere([this](PVirtualNode n) { return Selected(n); });
}
TIDsArray TVirtualList::GetVisibleItems() const {
    return idsWhere([this](PVirtualNode n) { return IsVisible(n); });
}
TIndexesArray TVirtualList::GetItemIndexes() const {
    return indexesWhere(kAll);
}
TIndexesArray TVirtualList::GetCheckedItemIndexes() const {
    return indexesWhere([this](PVirtualNode n) { return Checked(n); });
}
TIndexesArray TVirtualList::GetEnabledItemIndexes() const {
    return indexesWhere([this](PVirtualNode n) { return !IsDisabled(n); });
}
TIndexesArray TVirtualList::GetSelectedItemIndexes() const {
    return indexesWhere([this](PVirtualNode n) { return Selected(n); });
}
TIndexesArray TVirtualList::GetVisibleItemIndexes() const {
    return indexesWhere([this](PVirtualNode n) { return IsVisible(n); });
}

int TVirtualList::Count() const {
    return static_cast<int>(RootNodeCount());
}
int TVirtualList::CheckedCount() const {
    return countWhere([this](PVirtualNode n) { return Checked(n); });
}
int TVirtualList::EnabledCount() const {
    return countWhere([this](PVirtualNode n) { return !IsDisabled(n); });
}
int TVirtualList::SelectedCount() const {
    // Reads the tree's own selection count instead of walking the rows.
    return static_cast<int>(vtree::TBaseVirtualTree::SelectedCount());
}
int TVirtualList::VisibleCount() const {
    return countWhere([this](PVirtualNode n) { return IsVisible(n); });
}

// Creates the wrapper header on first call. The list owns it until the list is destroyed.
TVirtualHeader* TVirtualList::Header() {
    if (!header_) header_ = std::make_unique<TVirtualHeader>(this);
    return header_.get();
}

// A null node does nothing. The row is repainted even when the tree refuses the change.
void TVirtualList::setChecked(PVirtualNode n, bool v) {
    if (!n) return;
    // Through the tree's checking: disabled rows and vetoes hold.
    SetCheckState(n,
                  v ? vtree::TCheckState::csCheckedNormal : vtree::TCheckState::csUncheckedNormal);
    InvalidateNode(n);
}

// Stores the negated flag as the tree's disabled state. A null node does nothing.
void TVirtualList::setEnabled(PVirtualNode n, bool v) {
    if (n) SetIsDisabled(n, !v);
}

// --- settings -----------------------------------------------------------------------------------

bool TVirtualList::CheckSupport() const {
    return MiscOptions().has(vtree::TVTMiscOption::toCheckSupport);
}

// Calls giveCheckType even when the option was already set, so calling this clears every row's
// check.
void TVirtualList::SetCheckSupport(bool v) {
    vtree::TVTMiscOptions o = MiscOptions();
    if (v)
        o.include(vtree::TVTMiscOption::toCheckSupport);
    else
        o.exclude(vtree::TVTMiscOption::toCheckSupport);
    SetMiscOptions(o);
    giveCheckType();
}

void TVirtualList::SetRadioButtons(bool v) {
    // An unchanged value returns early, so existing checks survive a redundant call.
    if (v == radioButtons_) return;
    radioButtons_ = v;
    giveCheckType();
}

bool TVirtualList::DropFilesSupport() const {
    return MiscOptions().has(vtree::TVTMiscOption::toAcceptOLEDrop);
}

void TVirtualList::SetDropFilesSupport(bool v) {
    vtree::TVTMiscOptions o = MiscOptions();
    if (v)
        o.include(vtree::TVTMiscOption::toAcceptOLEDrop);
    else
        o.exclude(vtree::TVTMiscOption::toAcceptOLEDrop);
    SetMiscOptions(o);
}

// Creates the menu with the list as owner and registers for its free notification, so Notification
// clears headerMenu_ if the menu is destroyed elsewhere. When turning the menu off, the field and
// the header's popup are cleared before Free, so neither refers to the freed menu.
void TVirtualList::SetHeaderMenuSupport(bool v) {
    if (v == HeaderMenuSupport()) return;
    vtree::TVTHeader* h = vtree::TBaseVirtualTree::Header();
    if (v) {
        headerMenu_ = new vtree::TVTHeaderPopupMenu(this);
        headerMenu_->FreeNotification(this);
        h->SetPopupMenu(headerMenu_);
    } else {
        vtree::TVTHeaderPopupMenu* menu = headerMenu_;
        headerMenu_ = nullptr;
        h->SetPopupMenu(nullptr);
        menu->Free();
    }
}

bool TVirtualList::MultiSelect() const {
    return SelectionOptions().has(vtree::TVTSelectionOption::toMultiSelect);
}

// Multi-select and right-click-select are always set to opposite values: enabling one disables the
// other.
void TVirtualList::SetMultiSelect(bool v) {
    vtree::TVTSelectionOptions o = SelectionOptions();
    if (v) {
        o.include(vtree::TVTSelectionOption::toMultiSelect);
        o.exclude(vtree::TVTSelectionOption::toRightClickSelect);
    } else {
        o.exclude(vtree::TVTSelectionOption::toMultiSelect);
        o.include(vtree::TVTSelectionOption::toRightClickSelect);
    }
    SetSelectionOptions(o);
}

void TVirtualList::Notification(rtl::TComponent* component, rtl::TOperation operation) {
    vtree::TVirtualStringTree::Notification(component, operation);
    // Clears headerMenu_ when the menu is removed, so SetHeaderMenuSupport never frees a menu that
    // is already gone.
    if (operation == rtl::TOperation::opRemove && component == headerMenu_) headerMenu_ = nullptr;
}

// --- the tree's callbacks -----------------------------------------------------------------------

void TVirtualList::DoChange(PVirtualNode node) {
    vtree::TVirtualStringTree::DoChange(node);
    // Calls the base class first. The handler is skipped for null or invalid nodes, so it always
    // receives a real ID and index.
    if (OnChangeItem && node && IsValidNode(node)) OnChangeItem(this, idOf(node), NodeIndex(node));
}

// The handlers get the cell's column by its display position (0 when the
// tree names none); Header.ColumnFromPosition gives its wrapper and ID.
TColIndex TVirtualList::columnPosition(TColumnIndex column) const {
    // A negative column means the tree names no column, and the handlers then receive position 0.
    if (column < 0) return 0;
    const vtree::TVirtualTreeColumn* c = vtree::TBaseVirtualTree::Header()->Column(column);
    // When the header has no column at that index, the raw column index is passed on instead of a
    // position.
    return static_cast<TColIndex>(c ? c->Position() : column);
}

void TVirtualList::DoGetText(PVirtualNode node, TColumnIndex column, vtree::TVSTTextType type,
                             QString& text) {
    // Without a handler, the base class fills in the text.
    if (!OnGetItemText) {
        vtree::TVirtualStringTree::DoGetText(node, column, type, text);
        return;
    }
    OnGetItemText(this, columnPosition(column), idOf(node), NodeIndex(node), text);
}

void TVirtualList::DoGetImageIndex(PVirtualNode node, vtree::TVTImageKind kind, TColumnIndex column,
                                   bool& ghosted, int& index) {
    // Only normal and selected images go to the handler. Every other kind of image goes to the
    // base class.
    const bool shown =
        kind == vtree::TVTImageKind::ikNormal || kind == vtree::TVTImageKind::ikSelected;
    if (!shown || !OnGetItemImageIndex) {
        vtree::TVirtualStringTree::DoGetImageIndex(node, kind, column, ghosted, index);
        return;
    }
    index = OnGetItemImageIndex(this, columnPosition(column), idOf(node), NodeIndex(node));
    // The handler cannot request a ghosted image: the flag is always cleared.
    ghosted = false;
}

bool TVirtualList::DoDragOver(const QMimeData*, vtree::TDragState, vcl::TPoint, vtree::TDropMode,
                              int& effect) {
    // The drop is accepted, as a link, only while a drop handler is set.
    effect = OnDropFiles ? vtree::DROPEFFECT_LINK : vtree::DROPEFFECT_NONE;
    return static_cast<bool>(OnDropFiles);
}

void TVirtualList::DoDragDrop(const QMimeData* data, vcl::TPoint pt, vtree::TDropMode mode,
                              int& effect) {
    if (!OnDropFiles) return;
    // The weak reference detects whether the handler destroyed the list. If it did, the method
    // returns before touching any member.
    rtl::TWeak<TVirtualList> alive(this);
    auto files = std::make_unique<rtl::TWideStringList>();
    if (data && win::GetDroppedFiles(data, *files)) {
        const PVirtualNode target = DropTargetNode();
        SetFocusedNode(target);
        // The handler is copied before the call, so reassigning OnDropFiles inside the handler
        // does not affect the call in progress.
        const TOnDropFiles handler = OnDropFiles;
        // With no target row, the handler receives ID -1 and NoItemIndex.
        handler(this, target ? idOf(target) : -1, target ? NodeIndex(target) : NoItemIndex,
                files.get());
        if (!alive.get()) return;
        // After the handler runs, focus moves to the row after the target, or to the first row if
        // the target is missing or was removed. If the target is the last row, focus stays on it.
        if (!target || !IsValidNode(target))
            SetFocusedNode(GetFirst());
        else if (const PVirtualNode next = GetNextSibling(target))
            SetFocusedNode(next);
    }
    // The base class also runs when the data held no files, but not after the list was destroyed.
    vtree::TVirtualStringTree::DoDragDrop(data, pt, mode, effect);
}

} // namespace media
