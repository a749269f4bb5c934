/*
 * Declares the combo box on top of TCustomListControl with a private IStringsOwner base, so the
 * owned item list reports its edits to the box, which moves the item index to match. Public
 * setters change state from code and push it to the widget, while the widget* entry points take
 * the user's edits back. Change and Select are virtual, so a descendant can hook the events they
 * raise.
 */
#pragma once
// TCustomComboBox: an edit with a drop-down list (csDropDown, csSimple) or
// a drop-down list alone (csDropDownList). Items, item index and text are
// the control's. Picking an item raises OnClick and OnSelect (OnChange when
// there is no OnSelect); typing raises OnChange.

#include "platform/vcl/controlstrings.h"
#include "platform/vcl/customedit.h"
#include "platform/vcl/customlistbox.h"
#include "platform/vcl/customlistcontrol.h"

#include <memory>

namespace vcl {

// Only csDropDown and csSimple have an edit field; the other three, the owner-draw styles
// included, count as not editable.
enum class TComboBoxStyle : std::uint8_t {
    csDropDown,
    csSimple,
    csDropDownList,
    csOwnerDrawFixed,
    csOwnerDrawVariable
};

// IStringsOwner is a private base, so the item callbacks are reached through the interface and not
// through the box's public members.
class TCustomComboBox : public TCustomListControl, private IStringsOwner {
    KS_RTL_CLASS(TCustomComboBox, "TCustomComboBox", TCustomListControl)
public:
    explicit TCustomComboBox(rtl::TComponent* owner = nullptr);
    ~TCustomComboBox() override;

    // The box owns the list; the pointer stays valid for the box's lifetime.
    TControlStrings* Items() const noexcept { return items_.get(); }
    // Copies the given list into the box's own; null or the box's own list is ignored.
    void SetItems(rtl::TWideStrings* items);
    int ItemIndex() const override { return itemIndex_; }
    // Shows the item's text; out of range: no item.
    void SetItemIndex(int index) override;
    void SetText(const QString& s) override;
    TComboBoxStyle Style() const noexcept { return style_; }
    void SetStyle(TComboBoxStyle s);
    // True for the styles with an edit field.
    bool editable() const;
    int DropDownCount() const noexcept { return dropDownCount_; }
    void SetDropDownCount(int v);
    bool DroppedDown() const;
    void SetDroppedDown(bool v);
    // CB_SHOWDROPDOWN besides the base's.
    std::int32_t Perform(std::uint32_t msg, std::int32_t wParam, std::int32_t lParam) override;
    int MaxLength() const noexcept { return maxLength_; }
    void SetMaxLength(int v);
    // Sorting is a property of the item list, read and set there.
    bool Sorted() const { return items_->Sorted(); }
    void SetSorted(bool v) { items_->SetSorted(v); }
    TEditCharCase CharCase() const noexcept { return charCase_; }
    void SetCharCase(TEditCharCase c);
    int ItemHeight() const noexcept { return itemHeight_; }
    // A zero or negative height is ignored and the old height kept.
    void SetItemHeight(int v) { itemHeight_ = v > 0 ? v : itemHeight_; }
    bool AutoComplete() const noexcept { return autoComplete_; }
    void SetAutoComplete(bool v);
    unsigned AutoCompleteDelay() const noexcept { return autoCompleteDelay_; }
    void SetAutoCompleteDelay(unsigned v) { autoCompleteDelay_ = v; }
    bool AutoDropDown() const noexcept { return autoDropDown_; }
    void SetAutoDropDown(bool v) { autoDropDown_ = v; }
    bool AutoCloseUp() const noexcept { return autoCloseUp_; }
    void SetAutoCloseUp(bool v) { autoCloseUp_ = v; }
    // Made on first use and kept with the box.
    TCanvas* Canvas();

    int SelStart() const noexcept { return selStart_; }
    void SetSelStart(int v);
    int SelLength() const noexcept { return selLength_; }
    void SetSelLength(int v);
    // The selected part of the edit text, from SelStart for SelLength characters.
    QString SelText() const { return Text().mid(selStart_, selLength_); }
    void SetSelText(const QString& s);

    void AddItem(const QString& item, rtl::TObject* object) override;
    void Clear() override;
    void ClearSelection() override;
    void CopySelection(TCustomListControl* destination) override;
    void DeleteSelected() override;
    void SelectAll() override;

    const TNotifyEvent& OnChange() const noexcept { return onChange_; }
    void SetOnChange(TNotifyEvent e) { onChange_ = std::move(e); }
    const TNotifyEvent& OnSelect() const noexcept { return onSelect_; }
    void SetOnSelect(TNotifyEvent e) { onSelect_ = std::move(e); }
    const TNotifyEvent& OnDropDown() const noexcept { return onDropDown_; }
    void SetOnDropDown(TNotifyEvent e) { onDropDown_ = std::move(e); }
    const TNotifyEvent& OnCloseUp() const noexcept { return onCloseUp_; }
    void SetOnCloseUp(TNotifyEvent e) { onCloseUp_ = std::move(e); }
    const TDrawItemEvent& OnDrawItem() const noexcept { return onDrawItem_; }
    void SetOnDrawItem(TDrawItemEvent e) { onDrawItem_ = std::move(e); }
    const TMeasureItemEvent& OnMeasureItem() const noexcept { return onMeasureItem_; }
    void SetOnMeasureItem(TMeasureItemEvent e) { onMeasureItem_ = std::move(e); }

    // From the widget.
    void widgetItemPicked(int index);
    // Stores the typed text with CharCase applied and selects the item with exactly that text, or
    // none.
    void widgetTextEdited(const QString& text);
    void widgetSelectionChanged(int start, int length);
    // Records the widget's open or closed state and raises OnDropDown or OnCloseUp.
    void widgetDroppedDown(bool down);

protected:
    // Reports false; OnClick is raised by widgetItemPicked when an item is picked.
    bool clicksFromMouse() const override { return false; }
    virtual void Change();
    virtual void Select();

private:
    // Called by items_ after each edit of the item list.
    void itemInserted(int index) override;
    void itemDeleted(int index) override;
    void itemChanged(int index) override;
    void itemsReset() override;
    QString cased(const QString& s) const;

    std::unique_ptr<TControlStrings> items_;
    // -1 when no item is selected.
    int itemIndex_ = -1;
    TComboBoxStyle style_ = TComboBoxStyle::csDropDown;
    // At least 1 once set through SetDropDownCount.
    int dropDownCount_ = 8;
    // Changed only by widgetDroppedDown, and by SetDroppedDown when there is no backend.
    bool droppedDown_ = false;
    // Never negative once set through SetMaxLength.
    int maxLength_ = 0;
    TEditCharCase charCase_ = TEditCharCase::ecNormal;
    int itemHeight_ = 16;
    bool autoComplete_ = true;
    unsigned autoCompleteDelay_ = 500;
    bool autoDropDown_ = false;
    bool autoCloseUp_ = false;
    // The edit field's selection in characters; the setters keep it inside the text, while the
    // widget's report is stored as it comes.
    int selStart_ = 0, selLength_ = 0;
    std::unique_ptr<TControlCanvas> canvas_;
    TNotifyEvent onChange_, onSelect_, onDropDown_, onCloseUp_;
    TDrawItemEvent onDrawItem_;
    TMeasureItemEvent onMeasureItem_;
};

} // namespace vcl
