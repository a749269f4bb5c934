#pragma once
// TCheckListBox: a list box with a check box in front of every item. The
// check states are the control's, one per item, and follow the items when
// they are inserted, deleted or replaced. The user toggles an item by a
// click on its box or Space on the current item; OnClickCheck follows the
// user's toggles (not SetChecked). It paints its items itself (owner-drawn,
// fixed height); run-time class "TTntCheckListBox".

#include "platform/vcl/checkbox.h"
#include "platform/vcl/customlistbox.h"

#include <vector>

namespace vcl {

class TCheckListBox : public TCustomListBox {
    KS_RTL_CLASS(TCheckListBox, "TTntCheckListBox", TCustomListBox)
public:
    // The width of the box and its margins in front of the text.
    static constexpr int CheckWidth = 18;
    explicit TCheckListBox(rtl::TComponent* owner = nullptr);

    // Raise EListError "List index out of bounds (%d)" for a bad index.
    bool Checked(int index) const;
    void SetChecked(int index, bool checked);
    TCheckBoxState State(int index) const;
    void SetState(int index, TCheckBoxState state);
    bool ItemEnabled(int index) const;
    void SetItemEnabled(int index, bool enabled);
    bool AllowGrayed() const noexcept { return allowGrayed_; }
    void SetAllowGrayed(bool v) { allowGrayed_ = v; }
    void CheckAll(TCheckBoxState state, bool allowGrayed = true, bool allowDisabled = true);

    // The user's toggle of an item (a click on its box, Space): the next
    // state, then OnClickCheck.
    void ToggleByUser(int index);

    const TNotifyEvent& OnClickCheck() const noexcept { return onClickCheck_; }
    void SetOnClickCheck(TNotifyEvent e) { onClickCheck_ = std::move(e); }

protected:
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void KeyPress(QChar& key) override;
    void itemInserted(int index) override;
    void itemDeleted(int index) override;
    void itemsReset() override;

private:
    struct ItemState {
        TCheckBoxState state = TCheckBoxState::cbUnchecked;
        bool enabled = true;
    };
    void paintItem(int index, TRect rect, TOwnerDrawState state);
    void check(int index) const;
    void repaintItem(int index);

    std::vector<ItemState> states_;
    bool allowGrayed_ = false;
    TNotifyEvent onClickCheck_;
};

} // namespace vcl
