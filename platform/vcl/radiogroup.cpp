/*
 * Keeps one radio button per string of Items. Every change to the strings comes back through the
 * IStringsOwner hooks to rebuild, which frees or creates buttons to match the count, captions
 * them, checks the ItemIndex one and lays them out. The buttons are parented to the group and held
 * weakly, and their OnClick goes to buttonClicked, which records the index and raises the group's
 * Click. The updating_ flag mutes buttonClicked while the group checks or unchecks buttons itself.
 */
#include "platform/vcl/radiogroup.h"

#include "platform/rtl/scopeguard.h"
#include "platform/vcl/radiobutton.h"

namespace vcl {

TRadioGroup::TRadioGroup(rtl::TComponent* owner)
    : TCustomGroupBox(owner),
      items_(std::make_unique<TControlStrings>(static_cast<IStringsOwner*>(this))) {
    items_->setProgramOwned(true);
}

TRadioGroup::~TRadioGroup() {
    // Muting buttonClicked and clearing each button's handler keeps any later button click from
    // reaching a group that is being destroyed.
    updating_ = true;
    items_->setProgramOwned(false);
    for (auto& b : buttons_)
        if (TRadioButton* button = b.get()) button->SetOnClick({});
    buttons_.clear();
}

void TRadioGroup::SetItems(rtl::TWideStrings* items) {
    if (items && items != items_.get()) items_->Assign(items);
}

TRadioButton* TRadioGroup::Buttons(int index) const {
    return index >= 0 && index < buttonCount() ? buttons_[static_cast<std::size_t>(index)].get()
                                               : nullptr;
}

void TRadioGroup::SetItemIndex(int index) {
    // Example: with 3 buttons, 7 becomes 2 and -5 becomes -1; with no buttons every value becomes
    // -1.
    index = std::clamp(index, -1, buttonCount() - 1);
    if (index == itemIndex_) return;
    const int old = itemIndex_;
    itemIndex_ = index;
    // Choosing none unchecks the old button under updating_, so no Click is raised; checking a
    // button instead passes through buttonClicked and does raise Click.
    if (index < 0) {
        if (TRadioButton* b = Buttons(old)) {
            updating_ = true;
            const auto done = rtl::onScopeExit([this] { updating_ = false; });
            b->SetChecked(false);
        }
        return;
    }
    if (TRadioButton* b = Buttons(index))
        b->SetChecked(true); // unchecks the others; clicks through buttonClicked
}

void TRadioGroup::SetColumns(int columns) {
    columns = std::clamp(columns, 1, 16);
    if (columns == columns_) return;
    columns_ = columns;
    arrange();
}

void TRadioGroup::rebuild() {
    updating_ = true;
    const auto done = rtl::onScopeExit([this] { updating_ = false; });
    const int n = items_->Count();
    while (buttonCount() > n) {
        if (TRadioButton* b = buttons_.back().get()) b->Free();
        buttons_.pop_back();
    }
    while (buttonCount() < n) {
        auto* b = new TRadioButton(nullptr);
        rtl::TWeak<TRadioButton> weak(b);
        // The handler holds the button weakly and passes it on only while it still exists.
        b->SetOnClick(TNotifyEvent([this, weak](rtl::TObject*) {
            if (TRadioButton* button = weak.get()) buttonClicked(button);
        }));
        b->SetParent(this);
        buttons_.emplace_back(b);
    }
    for (int i = 0; i < n; ++i) {
        TRadioButton* b = Buttons(i);
        if (!b) continue;
        b->SetCaption(items_->Get(i));
        b->SetEnabled(Enabled());
    }
    // An ItemIndex past the new count is dropped, so deleting the chosen item leaves no choice.
    if (itemIndex_ >= n) itemIndex_ = -1;
    for (int i = 0; i < n; ++i)
        if (TRadioButton* b = Buttons(i)) b->SetChecked(i == itemIndex_);
    arrange();
}

void TRadioGroup::arrange() {
    const int n = buttonCount();
    if (n == 0) return;
    const TRect area = AdjustClientRect(ClientRect());
    // Example: 5 items in 2 columns give 3 rows, with items 0 to 2 down the first column and items
    // 3 and 4 down the second.
    const int rows = (n + columns_ - 1) / columns_;
    // An 8-pixel left margin comes off the width before the width is split among the columns.
    const int columnWidth = std::max(0, area.Width() - 8) / columns_;
    const int rowHeight = std::max(1, area.Height() / rows);
    // The items run down a column, then on into the next one.
    for (int i = 0; i < n; ++i) {
        const int column = i / rows, row = i % rows;
        if (TRadioButton* b = Buttons(i))
            b->SetBounds(area.Left + 8 + column * columnWidth, area.Top + row * rowHeight,
                         columnWidth, rowHeight);
    }
}

void TRadioGroup::buttonClicked(TRadioButton* button) {
    // Only a button becoming checked counts; the unchecking of the others, and any change the
    // group makes itself, is ignored.
    if (updating_ || !button->Checked()) return;
    for (int i = 0; i < buttonCount(); ++i)
        if (Buttons(i) == button) {
            itemIndex_ = i;
            Click();
            return;
        }
}

void TRadioGroup::BoundsChanged(bool sizeChanged) {
    TCustomGroupBox::BoundsChanged(sizeChanged);
    if (sizeChanged) arrange();
}

void TRadioGroup::FontChanged() {
    TCustomGroupBox::FontChanged();
    arrange();
}

void TRadioGroup::EnabledChanged() {
    TCustomGroupBox::EnabledChanged();
    for (auto& b : buttons_)
        if (TRadioButton* button = b.get()) button->SetEnabled(Enabled());
}

} // namespace vcl
