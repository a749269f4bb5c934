/*
 * Keeps a check state and an enabled flag for each list item in states_ and paints every row
 * itself through OnDrawItem. The item hooks insert, erase or rebuild entries so that states_
 * always has one entry per item, which lets check() bound indexes by states_ alone. Clicks in the
 * check column and Space both go through ToggleByUser, which advances the state and then calls
 * OnClickCheck. SetState is the single place a state changes; it repaints only when the value
 * really differs.
 */
#include "platform/vcl/checklistbox.h"

#include "platform/rtl/exceptions.h"
#include "platform/vcl/brush.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/color.h"
#include "platform/vcl/font.h"
#include "platform/vcl/pen.h"

#include <algorithm>

namespace vcl {

TCheckListBox::TCheckListBox(rtl::TComponent* owner) : TCustomListBox(owner) {
    // Owner-drawn fixed style makes the base call OnDrawItem for each row; the lambda sends every
    // such call to paintItem.
    SetStyle(TListBoxStyle::lbOwnerDrawFixed);
    SetOnDrawItem(TDrawItemEvent([this](TWinControl*, int index, TRect rect, TOwnerDrawState s) {
        paintItem(index, rect, s);
    }));
    // Items present before construction get the default entry: unchecked and enabled.
    states_.resize(static_cast<std::size_t>(Items()->Count()));
}

// Valid indexes run from 0 to size-1: with three items, -1 and 3 both raise EListError.
void TCheckListBox::check(int index) const {
    if (index < 0 || index >= static_cast<int>(states_.size()))
        throw rtl::EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

bool TCheckListBox::Checked(int index) const {
    return State(index) == TCheckBoxState::cbChecked;
}

void TCheckListBox::SetChecked(int index, bool checked) {
    SetState(index, checked ? TCheckBoxState::cbChecked : TCheckBoxState::cbUnchecked);
}

TCheckBoxState TCheckListBox::State(int index) const {
    check(index);
    return states_[static_cast<std::size_t>(index)].state;
}

void TCheckListBox::SetState(int index, TCheckBoxState state) {
    check(index);
    auto& s = states_[static_cast<std::size_t>(index)];
    // Setting the current value again causes no repaint, so CheckAll repaints only the items it
    // changes.
    if (s.state == state) return;
    s.state = state;
    repaintItem(index);
}

bool TCheckListBox::ItemEnabled(int index) const {
    check(index);
    return states_[static_cast<std::size_t>(index)].enabled;
}

void TCheckListBox::SetItemEnabled(int index, bool enabled) {
    check(index);
    states_[static_cast<std::size_t>(index)].enabled = enabled;
    // Unlike SetState, this repaints even when the flag is unchanged.
    repaintItem(index);
}

// Each skip test looks at the item's state before the call. For example, CheckAll(cbChecked,
// false) leaves grayed items grayed and checks all the others.
void TCheckListBox::CheckAll(TCheckBoxState state, bool allowGrayed, bool allowDisabled) {
    for (int i = 0; i < static_cast<int>(states_.size()); ++i) {
        const ItemState& s = states_[static_cast<std::size_t>(i)];
        if (!allowGrayed && s.state == TCheckBoxState::cbGrayed) continue;
        if (!allowDisabled && !s.enabled) continue;
        SetState(i, state);
    }
}

void TCheckListBox::ToggleByUser(int index) {
    // A bad index is ignored here rather than raised, since Space sends ItemIndex() even when no
    // item is current.
    if (index < 0 || index >= static_cast<int>(states_.size())) return;
    const ItemState& s = states_[static_cast<std::size_t>(index)];
    if (!s.enabled || !Enabled()) return;
    // Cycle: unchecked to checked; checked to grayed if AllowGrayed, otherwise to unchecked;
    // grayed to unchecked. Every branch yields a new value, so SetState always repaints.
    TCheckBoxState next = TCheckBoxState::cbChecked;
    switch (s.state) {
    case TCheckBoxState::cbUnchecked:
        next = TCheckBoxState::cbChecked;
        break;
    case TCheckBoxState::cbChecked:
        next = allowGrayed_ ? TCheckBoxState::cbGrayed : TCheckBoxState::cbUnchecked;
        break;
    case TCheckBoxState::cbGrayed:
        next = TCheckBoxState::cbUnchecked;
        break;
    }
    SetState(index, next);
    if (onClickCheck_) {
        const TNotifyEvent handler = onClickCheck_; // the handler may replace the slot
        handler(this);
    }
}

void TCheckListBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    // The base handler runs first, and the toggle only follows a left click that lands on a row.
    TCustomListBox::MouseDown(button, shift, x, y);
    if (button != TMouseButton::mbLeft) return;
    const int index = ItemAtPos(TPoint{x, y}, true);
    if (index < 0) return;
    const TRect r = ItemRect(index);
    // Only the check column counts: with r.Left at 0, x from 0 to 17 toggles the item, while x =
    // 18 only selects it.
    if (x >= r.Left && x < r.Left + CheckWidth) ToggleByUser(index);
}

void TCheckListBox::KeyPress(QChar& key) {
    if (key == QLatin1Char(' ')) {
        ToggleByUser(ItemIndex());
        // Clearing the key consumes the Space, so the base KeyPress never sees it.
        key = QChar();
        return;
    }
    TCustomListBox::KeyPress(key);
}

void TCheckListBox::itemInserted(int index) {
    // Out-of-range positions are clamped. With three entries, index 7 appends at position 3 and -2
    // inserts at the front. The new item is unchecked and enabled.
    const auto at = static_cast<std::size_t>(std::clamp(index, 0, int(states_.size())));
    states_.insert(states_.begin() + static_cast<std::ptrdiff_t>(at), ItemState{});
    TCustomListBox::itemInserted(index);
}

void TCheckListBox::itemDeleted(int index) {
    // An out-of-range index leaves states_ unchanged, but the base hook still runs.
    if (index >= 0 && index < static_cast<int>(states_.size()))
        states_.erase(states_.begin() + index);
    TCustomListBox::itemDeleted(index);
}

void TCheckListBox::itemsReset() {
    // A reset (Clear, Assign, sorting) keeps no item's state.
    states_.assign(static_cast<std::size_t>(Items()->Count()), ItemState{});
    TCustomListBox::itemsReset();
}

void TCheckListBox::repaintItem(int) {
    // The index is ignored, and the whole control is invalidated.
    Invalidate();
}

void TCheckListBox::paintItem(int index, TRect rect, TOwnerDrawState state) {
    TCanvas* c = Canvas();
    // The row is filled first, so a row with a bad index is left blank.
    c->FillRect(rect);
    if (index < 0 || index >= static_cast<int>(states_.size())) return;
    const ItemState& s = states_[static_cast<std::size_t>(index)];
    // The box: 13 pixels, centred in the check column.
    const int size = 13;
    // Centring with integer division: (18 - 13) / 2 = 2, so the box starts 2 px into the row. On a
    // 17 px row, top is also offset by 2.
    const int left = rect.Left + (CheckWidth - size) / 2;
    const int top = rect.Top + (rect.Height() - size) / 2;
    const TColor text = state.has(TOwnerDrawStateE::odSelected) ? clHighlightText : clWindowText;
    c->Brush()->SetStyle(TBrushStyle::bsSolid);
    // Grayed items fill their box with the button face colour; the other states use the window
    // colour.
    c->Brush()->SetColor(s.state == TCheckBoxState::cbGrayed ? clBtnFace : clWindow);
    c->Pen()->SetStyle(TPenStyle::psSolid);
    c->Pen()->SetColor(s.enabled ? clWindowText : clGrayText);
    c->Rectangle(left, top, left + size, top + size);
    if (s.state != TCheckBoxState::cbUnchecked) {
        // A check mark of two strokes, two pixels thick.
        c->Pen()->SetColor(s.state == TCheckBoxState::cbGrayed ? clGrayText : clWindowText);
        for (int d = 0; d < 2; ++d) {
            // The mark runs from (3,5) down to (5,7) and then up to (10,2) inside the box. The
            // second pass is shifted one pixel lower.
            c->MoveTo(left + 3, top + 5 + d);
            c->LineTo(left + 5, top + 7 + d);
            c->LineTo(left + 10, top + 2 + d);
        }
    }
    // The clear brush draws the text over the fill without painting a background behind it.
    c->Brush()->SetStyle(TBrushStyle::bsClear);
    // A disabled item uses gray text even when it is selected.
    c->Font()->SetColor(s.enabled ? text : clGrayText);
    // The height of "Ag" centres the text line vertically in the row.
    const int textTop = rect.Top + (rect.Height() - c->TextHeight(QStringLiteral("Ag"))) / 2;
    c->TextOut(rect.Left + CheckWidth + 2, textTop, itemText(index));
}

} // namespace vcl
