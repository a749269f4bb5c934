#pragma once
// TCustomListControl and TCustomMultiSelectListControl: the bases of list
// boxes and combo boxes: the item index and the operations on items and
// the selection that each list implements.

#include "platform/vcl/wincontrol.h"

namespace vcl {

class TCustomListControl : public TWinControl {
    KS_RTL_CLASS(TCustomListControl, "TCustomListControl", TWinControl)
public:
    explicit TCustomListControl(rtl::TComponent* owner = nullptr) : TWinControl(owner) {
        SetTabStop(true);
    }

    virtual int ItemIndex() const = 0;
    virtual void SetItemIndex(int index) = 0;
    virtual void AddItem(const QString& item, rtl::TObject* object) = 0;
    virtual void Clear() = 0;
    virtual void ClearSelection() = 0;
    // Copies the selected items to destination's items.
    virtual void CopySelection(TCustomListControl* destination) = 0;
    virtual void DeleteSelected() = 0;
    // Copies the selected items to destination, then deletes them here.
    void MoveSelection(TCustomListControl* destination) {
        CopySelection(destination);
        DeleteSelected();
    }
    virtual void SelectAll() = 0;
    TColor defaultColor() const override { return clWindow; }
};

class TCustomMultiSelectListControl : public TCustomListControl {
    KS_RTL_CLASS(TCustomMultiSelectListControl, "TCustomMultiSelectListControl", TCustomListControl)
public:
    using TCustomListControl::TCustomListControl;
    bool MultiSelect() const noexcept { return multiSelect_; }
    virtual void SetMultiSelect(bool v) { multiSelect_ = v; }
    // Selected items; -1 for a list without multiple selection.
    virtual int SelCount() const = 0;

private:
    bool multiSelect_ = false;
};

} // namespace vcl
