#pragma once
// TRadioGroup: a group box whose choices are radio buttons made from its
// Items, one per item, laid out down Columns columns; the checked one is
// ItemIndex (-1: none; a value outside -1..Count-1 is clamped to it).
// Changing the items makes the buttons again; a choice that no longer
// exists goes. Checking a button, by the user or through ItemIndex, raises
// OnClick. It runs as the Unicode control set's "TTntRadioGroup".

#include "platform/vcl/controlstrings.h"
#include "platform/vcl/customgroupbox.h"

#include <memory>
#include <vector>

namespace vcl {

class TRadioButton;

class TRadioGroup : public TCustomGroupBox, private IStringsOwner {
    KS_RTL_CLASS(TRadioGroup, "TTntRadioGroup", TCustomGroupBox)
public:
    explicit TRadioGroup(rtl::TComponent* owner = nullptr);
    ~TRadioGroup() override;

    TControlStrings* Items() const noexcept { return items_.get(); }
    void SetItems(rtl::TWideStrings* items);
    int ItemIndex() const noexcept { return itemIndex_; }
    void SetItemIndex(int index);
    int Columns() const noexcept { return columns_; }
    // At least 1, at most 16.
    void SetColumns(int columns);
    // The button of item index (nullptr out of range).
    TRadioButton* Buttons(int index) const;
    int buttonCount() const noexcept { return static_cast<int>(buttons_.size()); }

protected:
    void BoundsChanged(bool sizeChanged) override;
    void FontChanged() override;
    void EnabledChanged() override;

private:
    void itemInserted(int) override { rebuild(); }
    void itemDeleted(int) override { rebuild(); }
    void itemChanged(int) override { rebuild(); }
    void itemsReset() override { rebuild(); }
    void rebuild();
    void arrange();
    void buttonClicked(TRadioButton* button);

    std::unique_ptr<TControlStrings> items_;
    // Weak: the group's window frees its children before this part goes.
    std::vector<rtl::TWeak<TRadioButton>> buttons_;
    int itemIndex_ = -1;
    int columns_ = 1;
    bool updating_ = false;
};

} // namespace vcl
