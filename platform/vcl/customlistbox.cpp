/*
 * Implements a list box whose items, selection flags and item index live in the control and reach
 * the widget backend as aspects through pushAspect. The non-virtual styles keep their items in a
 * TControlStrings, whose edits come back through itemInserted, itemDeleted, itemChanged and
 * itemsReset. These keep selected_ and itemIndex_ in line with the rows. The virtual styles hold
 * only a count and ask OnData and OnDataObject for each row. In single selection the flags follow
 * the item index, and the user's changes come in through widgetSelectionChanged, which raises
 * Click only on a real change. Geometry queries go to a ListBackend when there is one; otherwise
 * they are computed from topIndex_ and itemHeight_.
 */
#include "platform/vcl/customlistbox.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/scopeguard.h"
#include "platform/vcl/controlcanvas.h"
#include "platform/vcl/controlmessages.h"
#include "platform/vcl/font.h"
#include "platform/vcl/listbackend.h"

namespace vcl {

TCustomListBox::TCustomListBox(rtl::TComponent* owner)
    : TCustomMultiSelectListControl(owner),
      items_(std::make_unique<TControlStrings>(static_cast<IStringsOwner*>(this))) {
    // The strings are marked as program-owned for the control's lifetime. The destructor clears
    // the mark before items_ itself is destroyed.
    items_->setProgramOwned(true);
    SetBounds(0, 0, 121, 97);
}

TCustomListBox::~TCustomListBox() {
    items_->setProgramOwned(false);
}

void TCustomListBox::SetItems(rtl::TWideStrings* items) {
    // Passing null or the control's own list does nothing; otherwise the given contents are
    // assigned into the existing strings object.
    if (items && items != items_.get()) items_->Assign(items);
}

// --- items ---------------------------------------------------------------------------

bool TCustomListBox::virtualStyle() const {
    return style_ == TListBoxStyle::lbVirtual || style_ == TListBoxStyle::lbVirtualOwnerDraw;
}

bool TCustomListBox::ownerDraw() const {
    // Every style except lbStandard and lbVirtual is owner-drawn, and that includes
    // lbVirtualOwnerDraw.
    return style_ != TListBoxStyle::lbStandard && style_ != TListBoxStyle::lbVirtual;
}

int TCustomListBox::Count() const {
    return virtualStyle() ? virtualCount_ : items_->Count();
}

void TCustomListBox::SetCount(int count) {
    if (!virtualStyle())
        throw rtl::EListError(
            QStringLiteral("Listbox (%1) style must be virtual in order to set Count").arg(Name()));
    // Negative counts become 0, and an unchanged count leaves the selection untouched.
    count = std::max(0, count);
    if (count == virtualCount_) return;
    virtualCount_ = count;
    // itemsReset resizes the flags to the new count, all cleared except a single selection that is
    // still in range.
    itemsReset();
}

void TCustomListBox::SetStyle(TListBoxStyle s) {
    if (s == style_) return;
    style_ = s;
    itemsReset();
    pushAspect(ListBackend::kAspectListState);
}

QString TCustomListBox::itemText(int index) {
    if (!virtualStyle())
        return index >= 0 && index < items_->Count() ? items_->Get(index) : QString();
    QString data;
    if (onData_) onData_(this, index, data);
    return data;
}

rtl::TObject* TCustomListBox::itemObject(int index) {
    if (!virtualStyle())
        return index >= 0 && index < items_->Count() ? items_->GetObject(index) : nullptr;
    rtl::TObject* object = nullptr;
    if (onDataObject_) onDataObject_(this, index, object);
    return object;
}

void TCustomListBox::itemInserted(int index) {
    // Clamping keeps the insert legal when selected_ is shorter than the list. The new row starts
    // unselected, and an item index at or after it moves down one so it names the same item.
    selected_.insert(selected_.begin() + std::min<std::size_t>(index, selected_.size()), false);
    if (itemIndex_ >= index) ++itemIndex_;
    if (const ListBackend* b = ListBackend::of(*this)) b->itemInserted(*this, *widget(), index);
}

void TCustomListBox::itemDeleted(int index) {
    if (index < static_cast<int>(selected_.size())) selected_.erase(selected_.begin() + index);
    // Deleting the current item clears the index, and a later index shifts up: index 5 becomes 4
    // when row 2 is deleted.
    if (itemIndex_ == index)
        itemIndex_ = -1;
    else if (itemIndex_ > index)
        --itemIndex_;
    if (const ListBackend* b = ListBackend::of(*this)) b->itemDeleted(*this, *widget(), index);
}

void TCustomListBox::itemChanged(int index) {
    if (const ListBackend* b = ListBackend::of(*this)) b->itemChanged(*this, *widget(), index);
}

void TCustomListBox::itemsReset() {
    selected_.assign(static_cast<std::size_t>(Count()), false);
    if (itemIndex_ >= Count()) itemIndex_ = -1;
    // A single selection keeps its item when it is still there.
    if (!MultiSelect() && itemIndex_ >= 0) selected_[static_cast<std::size_t>(itemIndex_)] = true;
    pushAspect(ListBackend::kAspectItems);
}

void TCustomListBox::AddItem(const QString& item, rtl::TObject* object) {
    items_->AddObject(item, object);
}

void TCustomListBox::Clear() {
    if (virtualStyle()) {
        // A virtual list is cleared by setting its count to zero.
        SetCount(0);
        return;
    }
    items_->Clear();
    itemIndex_ = -1;
    selected_.clear();
    pushAspect(ListBackend::kAspectListSelection);
}

// --- selection -----------------------------------------------------------------------

void TCustomListBox::checkIndex(int index) const {
    if (index < 0 || index >= Count())
        throw rtl::EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

int TCustomListBox::ItemIndex() const {
    return itemIndex_;
}

void TCustomListBox::SetItemIndex(int index) {
    // Anything outside -1..Count()-1 is treated as -1, so 7 in a 5-item list deselects instead of
    // throwing.
    if (index < -1 || index >= Count()) index = -1;
    if (index == itemIndex_) return;
    itemIndex_ = index;
    if (!MultiSelect()) {
        // In single selection the flags mirror the item index. In MultiSelect the index changes
        // without touching the flags.
        selected_.assign(static_cast<std::size_t>(Count()), false);
        if (index >= 0) selected_[static_cast<std::size_t>(index)] = true;
    }
    pushAspect(ListBackend::kAspectListSelection);
}

bool TCustomListBox::Selected(int index) const {
    checkIndex(index);
    // selected_ can be shorter than Count(), so a flag that is missing reads as unselected.
    return index < static_cast<int>(selected_.size()) && selected_[static_cast<std::size_t>(index)];
}

void TCustomListBox::SetSelected(int index, bool selected) {
    checkIndex(index);
    // The flags are grown to Count() first so that the write below stays in range.
    selected_.resize(static_cast<std::size_t>(Count()), false);
    if (!MultiSelect()) {
        // In single selection the change goes through SetItemIndex. Deselecting a row other than
        // the current one does nothing.
        if (selected)
            SetItemIndex(index);
        else if (itemIndex_ == index)
            SetItemIndex(-1);
        return;
    }
    selected_[static_cast<std::size_t>(index)] = selected;
    pushAspect(ListBackend::kAspectListSelection);
}

int TCustomListBox::SelCount() const {
    if (!MultiSelect()) return -1;
    return static_cast<int>(std::count(selected_.begin(), selected_.end(), true));
}

void TCustomListBox::SetMultiSelect(bool v) {
    if (v == MultiSelect()) return;
    TCustomMultiSelectListControl::SetMultiSelect(v);
    // Switching modes clears every flag. Going to single selection re-flags the current item so
    // that the flags follow the index again.
    selected_.assign(static_cast<std::size_t>(Count()), false);
    if (!v && itemIndex_ >= 0) selected_[static_cast<std::size_t>(itemIndex_)] = true;
    pushAspect(ListBackend::kAspectListState);
    pushAspect(ListBackend::kAspectListSelection);
}

void TCustomListBox::SetExtendedSelect(bool v) {
    if (v == extendedSelect_) return;
    extendedSelect_ = v;
    pushAspect(ListBackend::kAspectListState);
}

void TCustomListBox::ClearSelection() {
    if (!MultiSelect()) {
        SetItemIndex(-1);
        return;
    }
    selected_.assign(static_cast<std::size_t>(Count()), false);
    pushAspect(ListBackend::kAspectListSelection);
}

void TCustomListBox::SelectAll() {
    if (!MultiSelect()) return;
    selected_.assign(static_cast<std::size_t>(Count()), true);
    pushAspect(ListBackend::kAspectListSelection);
}

void TCustomListBox::CopySelection(TCustomListControl* destination) {
    if (!destination) return;
    // In single selection at most the item-index row is copied.
    for (int i = 0; i < Count(); ++i)
        if (MultiSelect() ? Selected(i) : i == itemIndex_)
            destination->AddItem(itemText(i), itemObject(i));
}

void TCustomListBox::DeleteSelected() {
    if (virtualStyle()) return;
    if (!MultiSelect()) {
        if (itemIndex_ >= 0) items_->Delete(itemIndex_);
        return;
    }
    items_->BeginUpdate();
    // The loop walks backwards, so deleting row i leaves rows 0..i-1, and their flags, at the same
    // indices.
    for (int i = Count() - 1; i >= 0; --i)
        if (selected_[static_cast<std::size_t>(i)]) items_->Delete(i);
    items_->EndUpdate();
}

void TCustomListBox::widgetSelectionChanged(int current, const std::vector<int>& selected) {
    // The flags are rebuilt from the widget's list, and out-of-range indices are dropped. In
    // single selection the first selected row replaces current. A report that matches the present
    // state raises no Click.
    std::vector<bool> next(static_cast<std::size_t>(Count()), false);
    for (int i : selected)
        if (i >= 0 && i < Count()) next[static_cast<std::size_t>(i)] = true;
    if (!MultiSelect()) current = selected.empty() ? -1 : selected.front();
    if (next == selected_ && current == itemIndex_) return;
    selected_ = next;
    itemIndex_ = current;
    Click();
}

// --- looks ----------------------------------------------------------------------------

int TCustomListBox::TopIndex() const {
    if (const ListBackend* b = ListBackend::of(*this)) {
        const int top = b->topIndex(*widget());
        // A negative answer from the backend falls back to the last row requested.
        return top >= 0 ? top : topIndex_;
    }
    return topIndex_;
}

void TCustomListBox::SetTopIndex(int index) {
    topIndex_ = std::max(0, index);
    pushAspect(ListBackend::kAspectListState);
}

void TCustomListBox::SetColumns(int v) {
    if (v == columns_) return;
    columns_ = std::max(0, v);
    pushAspect(ListBackend::kAspectListState);
}

void TCustomListBox::SetItemHeight(int v) {
    if (v <= 0 || v == itemHeight_) return;
    itemHeight_ = v;
    pushAspect(ListBackend::kAspectListState);
}

void TCustomListBox::SetScrollWidth(int v) {
    if (v == scrollWidth_) return;
    scrollWidth_ = std::max(0, v);
    pushAspect(ListBackend::kAspectListState);
}

void TCustomListBox::SetBorderStyle(TBorderStyle s) {
    if (s == borderStyle_) return;
    borderStyle_ = s;
    pushAspect(ListBackend::kAspectListState);
}

TCanvas* TCustomListBox::Canvas() {
    if (!canvas_) canvas_ = std::make_unique<TControlCanvas>(this);
    return canvas_.get();
}

int TCustomListBox::ItemAtPos(const TPoint& pos, bool existing) const {
    if (const ListBackend* b = ListBackend::of(*this)) {
        const int row = b->itemAtPos(*widget(), pos);
        if (row >= 0) return row;
        // A position not on a row gives -1 when existing is set, and otherwise Count(), the slot
        // after the last item.
        return existing ? -1 : Count();
    }
    if (pos.Y >= 0 && pos.X >= 0 && pos.X < Width()) {
        // Without a backend the rows are taken as uniform: with topIndex_ 3 and itemHeight_ 16,
        // y=40 falls on row 3 + 40/16 = 5.
        const int row = topIndex_ + pos.Y / itemHeight_;
        if (row < Count()) return row;
    }
    return existing ? -1 : Count();
}

TRect TCustomListBox::ItemRect(int index) const {
    if (const ListBackend* b = ListBackend::of(*this)) return b->itemRect(*widget(), index);
    if (index < 0 || index >= Count()) return TRect{};
    // Rows above topIndex_ get a negative top: index 1 with topIndex_ 3 starts at y=-32.
    return Bounds(0, (index - topIndex_) * itemHeight_, ClientWidth(), itemHeight_);
}

void TCustomListBox::drawItem(QPainter& painter, int index, const QRect& rect,
                              TOwnerDrawState state) {
    TCanvas* c = Canvas();
    c->SetFont(Font());
    c->Brush()->SetColor(state.has(TOwnerDrawStateE::odSelected) ? clHighlight : Color());
    c->Font()->SetColor(state.has(TOwnerDrawStateE::odSelected) ? clHighlightText
                                                                : Font()->Color());
    c->beginPaint(&painter, rect);
    // The guard ends painting even if OnDrawItem throws.
    const auto endPaint = rtl::onScopeExit([&] { c->endPaint(); });
    if (onDrawItem_) {
        onDrawItem_(this, index, TRect::from(rect), state);
    } else {
        // Without a handler the item is painted as a plain one.
        c->FillRect(TRect::from(rect));
        c->TextOut(rect.x() + 2, rect.y(), itemText(index));
    }
}

int TCustomListBox::measureItem(int index) {
    int height = itemHeight_;
    // Only lbOwnerDrawVariable lets OnMeasureItem change the height. The result is at least 1, so
    // a zero or negative answer cannot collapse a row.
    if (style_ == TListBoxStyle::lbOwnerDrawVariable && onMeasureItem_)
        onMeasureItem_(this, index, height);
    return std::max(1, height);
}

void TCustomListBox::KeyPress(QChar& key) {
    TCustomMultiSelectListControl::KeyPress(key);
    // A key that the base handler consumed arrives as a null QChar and is not searched.
    if (!key.isNull() && virtualStyle() && autoComplete_) findData(key);
}

void TCustomListBox::findData(QChar& key) {
    const ushort code = key.unicode();
    if (code == 13 || code == 27 || code == 9) return; // Enter, Escape and Tab keep their work
    const auto now = std::chrono::steady_clock::now();
    // A pause of AutoCompleteDelay ms or more starts a new search. With 500, typing "a" then "b"
    // 200 ms apart searches "ab", but 600 ms apart it searches just "b".
    if (now - lastFindKey_ >= std::chrono::milliseconds(autoCompleteDelay_)) findText_.clear();
    lastFindKey_ = now;
    // Backspace (8) shortens the text and printable keys extend it. Other control characters
    // return here with the key left intact.
    if (code == 8)
        findText_.chop(1);
    else if (code >= 32)
        findText_ += key;
    else
        return;
    // Clearing the key tells the caller it was consumed by the search.
    key = QChar();
    if (findText_.isEmpty() || !onDataFind_) return;
    const int found = onDataFind_(this, findText_);
    if (found < 0 || found >= Count()) return;
    // The row found becomes the only selected one, in every selection mode.
    selected_.assign(static_cast<std::size_t>(Count()), false);
    selected_[static_cast<std::size_t>(found)] = true;
    itemIndex_ = found;
    pushAspect(ListBackend::kAspectListSelection);
    // The list scrolls only when the found row lies outside the visible rows, counted as
    // ClientHeight()/itemHeight_ and at least one.
    if (found < TopIndex() || found >= TopIndex() + std::max(1, ClientHeight() / itemHeight_))
        SetTopIndex(found);
    Click();
}

std::int32_t TCustomListBox::Perform(std::uint32_t msg, std::int32_t wParam, std::int32_t lParam) {
    if (msg != LB_SETTOPINDEX) return TCustomMultiSelectListControl::Perform(msg, wParam, lParam);
    // An out-of-range row is refused with -1 and the top index is left unchanged.
    if (wParam < 0 || wParam >= Count()) return -1;
    SetTopIndex(wParam);
    return 0;
}

} // namespace vcl
