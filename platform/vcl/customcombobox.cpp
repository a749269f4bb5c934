/*
 * Implements a combo box whose items live in a TControlStrings that reports each insert, delete,
 * change and reset through the IStringsOwner callbacks. Those callbacks keep itemIndex_ on the
 * same item and forward the change to the list backend when there is one. Most setters store the
 * value and push the matching aspect to the widget. The widget* methods go the other way: they
 * record what the user did without pushing it back and raise OnClick, OnSelect, OnChange,
 * OnDropDown or OnCloseUp.
 */
#include "platform/vcl/customcombobox.h"

#include "platform/vcl/controlcanvas.h"
#include "platform/vcl/controlmessages.h"
#include "platform/vcl/listbackend.h"

namespace vcl {

TCustomComboBox::TCustomComboBox(rtl::TComponent* owner)
    : TCustomListControl(owner),
      items_(std::make_unique<TControlStrings>(static_cast<IStringsOwner*>(this))) {
    items_->setProgramOwned(true);
    SetBounds(0, 0, 145, 21);
}

TCustomComboBox::~TCustomComboBox() {
    // Undoes the constructor's setProgramOwned(true) while items_ still exists; the member is
    // released only after this body.
    items_->setProgramOwned(false);
}

void TCustomComboBox::SetItems(rtl::TWideStrings* items) {
    if (items && items != items_.get()) items_->Assign(items);
}

bool TCustomComboBox::editable() const {
    return style_ == TComboBoxStyle::csDropDown || style_ == TComboBoxStyle::csSimple;
}

QString TCustomComboBox::cased(const QString& s) const {
    switch (charCase_) {
    case TEditCharCase::ecUpperCase:
        return s.toUpper();
    case TEditCharCase::ecLowerCase:
        return s.toLower();
    default:
        return s;
    }
}

// --- items ---------------------------------------------------------------------------

void TCustomComboBox::itemInserted(int index) {
    // An insert at or before the selected item shifts the index up by one: with item 2 selected,
    // inserting at 1 or at 2 gives index 3, still the same item.
    if (itemIndex_ >= index) ++itemIndex_;
    if (const ListBackend* b = ListBackend::of(*this)) b->itemInserted(*this, *widget(), index);
}

void TCustomComboBox::itemDeleted(int index) {
    if (itemIndex_ == index) {
        itemIndex_ = -1;
        // A drop-down list has no text of its own, so losing its item blanks it; an editable box
        // keeps what it shows.
        if (!editable()) TWinControl::SetText(QString());
    } else if (itemIndex_ > index) {
        --itemIndex_;
    }
    if (const ListBackend* b = ListBackend::of(*this)) b->itemDeleted(*this, *widget(), index);
}

void TCustomComboBox::itemChanged(int index) {
    if (index == itemIndex_) TWinControl::SetText(items_->Get(index));
    if (const ListBackend* b = ListBackend::of(*this)) b->itemChanged(*this, *widget(), index);
}

void TCustomComboBox::itemsReset() {
    // After a reset only an index still in range survives, and the whole item list is pushed
    // again.
    if (itemIndex_ >= items_->Count()) itemIndex_ = -1;
    pushAspect(ListBackend::kAspectItems);
}

void TCustomComboBox::AddItem(const QString& item, rtl::TObject* object) {
    items_->AddObject(item, object);
}

void TCustomComboBox::Clear() {
    items_->Clear();
    itemIndex_ = -1;
    TWinControl::SetText(QString());
    pushAspect(ListBackend::kAspectListSelection);
}

void TCustomComboBox::ClearSelection() {
    SetItemIndex(-1);
}

void TCustomComboBox::CopySelection(TCustomListControl* destination) {
    if (destination && itemIndex_ >= 0)
        destination->AddItem(items_->Get(itemIndex_), items_->GetObject(itemIndex_));
}

void TCustomComboBox::DeleteSelected() {
    if (itemIndex_ >= 0) items_->Delete(itemIndex_);
}

void TCustomComboBox::SelectAll() {
    if (editable()) {
        selStart_ = 0;
        selLength_ = static_cast<int>(Text().size());
        pushAspect(ListBackend::kAspectListSelection);
    }
}

// --- index and text ------------------------------------------------------------------

void TCustomComboBox::SetItemIndex(int index) {
    // Anything outside -1..Count-1 means no item: with three items, 5 becomes -1.
    if (index < -1 || index >= items_->Count()) index = -1;
    if (index == itemIndex_) return;
    itemIndex_ = index;
    // The edit shows the item; no index clears it, as the platform does.
    TWinControl::SetText(index >= 0 ? items_->Get(index) : QString());
    selStart_ = selLength_ = 0;
    pushAspect(ListBackend::kAspectListSelection);
}

void TCustomComboBox::SetText(const QString& s) {
    const QString text = cased(s);
    const int match = items_->IndexOf(text);
    if (!editable()) {
        // A drop-down list shows only its items: the text picks one.
        if (match >= 0) SetItemIndex(match);
        return;
    }
    // When both the text and the index it implies are unchanged nothing is done, so OnChange is
    // not raised again.
    if (text == Text() && match == itemIndex_) return;
    // The index follows the text only when the found item's text equals it exactly; otherwise the
    // box shows free text with no item.
    itemIndex_ = match >= 0 && items_->Get(match) == text ? match : -1;
    TWinControl::SetText(text);
    selStart_ = selLength_ = 0;
    pushAspect(ListBackend::kAspectListSelection);
    Change();
}

void TCustomComboBox::SetStyle(TComboBoxStyle s) {
    if (s == style_) return;
    style_ = s;
    // Another kind of widget: it is made again.
    RecreateWidget();
}

void TCustomComboBox::SetDropDownCount(int v) {
    dropDownCount_ = std::max(1, v);
    pushAspect(ListBackend::kAspectListState);
}

bool TCustomComboBox::DroppedDown() const {
    return droppedDown_;
}

void TCustomComboBox::SetDroppedDown(bool v) {
    if (v == droppedDown_) return;
    // With a backend the widget is asked to open or close, and droppedDown_ is set later by
    // widgetDroppedDown; without one the list cannot open and stays closed.
    if (const ListBackend* b = ListBackend::of(*this)) {
        b->setDroppedDown(*widget(), v);
        return;
    }
    droppedDown_ = false;
}

void TCustomComboBox::SetMaxLength(int v) {
    maxLength_ = std::max(0, v);
    pushAspect(ListBackend::kAspectListState);
}

void TCustomComboBox::SetCharCase(TEditCharCase c) {
    if (c == charCase_) return;
    charCase_ = c;
    // Setting the text again applies the new case; a drop-down list's text comes from its items
    // and is left alone.
    if (editable()) SetText(Text());
}

void TCustomComboBox::SetAutoComplete(bool v) {
    autoComplete_ = v;
    pushAspect(ListBackend::kAspectListState);
}

TCanvas* TCustomComboBox::Canvas() {
    if (!canvas_) canvas_ = std::make_unique<TControlCanvas>(this);
    return canvas_.get();
}

void TCustomComboBox::SetSelStart(int v) {
    selStart_ = std::clamp(v, 0, static_cast<int>(Text().size()));
    selLength_ = 0;
    pushAspect(ListBackend::kAspectListSelection);
}

void TCustomComboBox::SetSelLength(int v) {
    // The length is limited to the text after SelStart: with ten characters and SelStart 7, asking
    // for 5 gives 3.
    selLength_ = std::clamp(v, 0, static_cast<int>(Text().size()) - selStart_);
    pushAspect(ListBackend::kAspectListSelection);
}

void TCustomComboBox::SetSelText(const QString& s) {
    if (!editable()) return;
    QString text = Text();
    text.replace(selStart_, selLength_, s);
    // The caret lands after the inserted text: "abcdef" with "cd" selected and "X" given becomes
    // "abXef" with the caret at 3.
    const int caret = selStart_ + static_cast<int>(s.size());
    SetText(text);
    SetSelStart(caret);
}

// --- from the widget -------------------------------------------------------------------

void TCustomComboBox::widgetItemPicked(int index) {
    if (index < 0 || index >= items_->Count()) return;
    itemIndex_ = index;
    TWinControl::SetText(items_->Get(index));
    // Click may destroy the box; Select, and with it OnSelect or OnChange, runs only if the box
    // still exists.
    rtl::TWeak<TCustomComboBox> self(this);
    Click();
    if (self.get()) Select();
}

void TCustomComboBox::widgetTextEdited(const QString& text) {
    const QString c = cased(text);
    // Only text whose letter case had to change is written back to the widget; otherwise it is
    // stored without a push.
    if (c != text)
        TWinControl::SetText(c);
    else
        setTextFromWidget(text);
    const int match = items_->IndexOf(c);
    itemIndex_ = match >= 0 && items_->Get(match) == c ? match : -1;
    Change();
}

void TCustomComboBox::widgetSelectionChanged(int start, int length) {
    // Recorded only: the widget already shows this selection.
    selStart_ = start;
    selLength_ = length;
}

void TCustomComboBox::widgetDroppedDown(bool down) {
    droppedDown_ = down;
    const TNotifyEvent& e = down ? onDropDown_ : onCloseUp_;
    if (e) e(this);
}

void TCustomComboBox::Change() {
    if (onChange_) onChange_(this);
}

void TCustomComboBox::Select() {
    if (onSelect_)
        onSelect_(this);
    else
        Change();
}

std::int32_t TCustomComboBox::Perform(std::uint32_t msg, std::int32_t wParam, std::int32_t lParam) {
    if (msg != CB_SHOWDROPDOWN) return TCustomListControl::Perform(msg, wParam, lParam);
    // Any non-zero wParam opens the list and zero closes it; this message returns 1 either way.
    SetDroppedDown(wParam != 0);
    return 1;
}

} // namespace vcl
