#pragma once
// TCustomListBox: a list of items with one or (MultiSelect) several
// selected. The items, the selection and the item index are the control's;
// the user's selection comes back from the widget and raises OnClick. The
// virtual styles take their items from OnData instead of Items; the
// owner-draw styles paint them with OnDrawItem.

#include "platform/vcl/controlstrings.h"
#include "platform/vcl/customlistcontrol.h"
#include "platform/vcl/menuitem.h"

#include <chrono>
#include <memory>
#include <vector>

namespace vcl {

class TCanvas;
class TControlCanvas;

enum class TListBoxStyle : std::uint8_t {
    lbStandard,
    lbOwnerDrawFixed,
    lbOwnerDrawVariable,
    lbVirtual,
    lbVirtualOwnerDraw
};
using TDrawItemEvent =
    rtl::TEvent<void(TWinControl* control, int index, TRect rect, TOwnerDrawState state)>;
using TMeasureItemEvent = rtl::TEvent<void(TWinControl* control, int index, int& height)>;
using TLBGetWideDataEvent = rtl::TEvent<void(TWinControl* control, int index, QString& data)>;
using TLBGetDataObjectEvent =
    rtl::TEvent<void(TWinControl* control, int index, rtl::TObject*& dataObject)>;
using TLBFindDataEvent = rtl::TEvent<int(TWinControl* control, QString findString)>;

class TCustomListBox : public TCustomMultiSelectListControl, private IStringsOwner {
    KS_RTL_CLASS(TCustomListBox, "TCustomListBox", TCustomMultiSelectListControl)
public:
    explicit TCustomListBox(rtl::TComponent* owner = nullptr);
    ~TCustomListBox() override;

    TControlStrings* Items() const noexcept { return items_.get(); }
    void SetItems(rtl::TWideStrings* items);
    int ItemIndex() const override;
    // Out of range: no item (single selection) or nothing (several).
    void SetItemIndex(int index) override;
    // Raises EListError "List index out of bounds (%d)" for a bad index.
    bool Selected(int index) const;
    void SetSelected(int index, bool selected);
    int SelCount() const override;
    void SetMultiSelect(bool v) override;
    bool ExtendedSelect() const noexcept { return extendedSelect_; }
    void SetExtendedSelect(bool v);
    bool Sorted() const { return items_->Sorted(); }
    void SetSorted(bool v) { items_->SetSorted(v); }
    // The number of items; only the virtual styles may set it (EListError
    // "Listbox (%s) style must be virtual in order to set Count" otherwise).
    int Count() const;
    void SetCount(int count);
    TListBoxStyle Style() const noexcept { return style_; }
    void SetStyle(TListBoxStyle s);
    bool virtualStyle() const;
    bool ownerDraw() const;
    int TopIndex() const;
    void SetTopIndex(int index);
    // The first row last asked for (what the widget is told to show).
    int requestedTopIndex() const noexcept { return topIndex_; }
    // LB_SETTOPINDEX besides the base's.
    std::int32_t Perform(std::uint32_t msg, std::int32_t wParam, std::int32_t lParam) override;
    int Columns() const noexcept { return columns_; }
    void SetColumns(int v);
    int ItemHeight() const noexcept { return itemHeight_; }
    void SetItemHeight(int v);
    bool IntegralHeight() const noexcept { return integralHeight_; }
    void SetIntegralHeight(bool v) { integralHeight_ = v; }
    int ScrollWidth() const noexcept { return scrollWidth_; }
    void SetScrollWidth(int v);
    int TabWidth() const noexcept { return tabWidth_; }
    void SetTabWidth(int v) { tabWidth_ = v; }
    bool AutoComplete() const noexcept { return autoComplete_; }
    void SetAutoComplete(bool v) { autoComplete_ = v; }
    unsigned AutoCompleteDelay() const noexcept { return autoCompleteDelay_; }
    void SetAutoCompleteDelay(unsigned v) { autoCompleteDelay_ = v; }
    TBorderStyle BorderStyle() const noexcept { return borderStyle_; }
    void SetBorderStyle(TBorderStyle s);
    TCanvas* Canvas();

    void AddItem(const QString& item, rtl::TObject* object) override;
    void Clear() override;
    void ClearSelection() override;
    void CopySelection(TCustomListControl* destination) override;
    void DeleteSelected() override;
    void SelectAll() override;
    // The item at pos (client coordinates); -1 (existing) or the count.
    int ItemAtPos(const TPoint& pos, bool existing) const;
    TRect ItemRect(int index) const;

    // The text the list shows for an item (OnData in the virtual styles).
    QString itemText(int index);
    rtl::TObject* itemObject(int index);
    // From the widget: the user changed the selection.
    void widgetSelectionChanged(int current, const std::vector<int>& selected);
    // The owner-draw hooks of the widget's delegate.
    void drawItem(QPainter& painter, int index, const QRect& rect, TOwnerDrawState state);
    int measureItem(int index);

    const TDrawItemEvent& OnDrawItem() const noexcept { return onDrawItem_; }
    void SetOnDrawItem(TDrawItemEvent e) { onDrawItem_ = std::move(e); }
    const TMeasureItemEvent& OnMeasureItem() const noexcept { return onMeasureItem_; }
    void SetOnMeasureItem(TMeasureItemEvent e) { onMeasureItem_ = std::move(e); }
    const TLBGetWideDataEvent& OnData() const noexcept { return onData_; }
    void SetOnData(TLBGetWideDataEvent e) { onData_ = std::move(e); }
    const TLBGetDataObjectEvent& OnDataObject() const noexcept { return onDataObject_; }
    void SetOnDataObject(TLBGetDataObjectEvent e) { onDataObject_ = std::move(e); }
    const TLBFindDataEvent& OnDataFind() const noexcept { return onDataFind_; }
    void SetOnDataFind(TLBFindDataEvent e) { onDataFind_ = std::move(e); }

protected:
    bool clicksFromMouse() const override { return false; }
    // In the virtual styles typing builds a search text (reset after
    // AutoCompleteDelay milliseconds without a key, Backspace drops its last
    // character) and selects the row OnDataFind answers for it.
    void KeyPress(QChar& key) override;

    // What the items tell (subclasses that keep a value per item follow them).
    void itemInserted(int index) override;
    void itemDeleted(int index) override;
    void itemChanged(int index) override;
    void itemsReset() override;

private:
    void checkIndex(int index) const;
    void selectionChanged();
    void findData(QChar& key);

    std::unique_ptr<TControlStrings> items_;
    std::vector<bool> selected_;
    int itemIndex_ = -1;
    bool extendedSelect_ = true;
    int virtualCount_ = 0;
    TListBoxStyle style_ = TListBoxStyle::lbStandard;
    int topIndex_ = 0;
    int columns_ = 0;
    int itemHeight_ = 16;
    bool integralHeight_ = false;
    int scrollWidth_ = 0;
    int tabWidth_ = 0;
    bool autoComplete_ = true;
    unsigned autoCompleteDelay_ = 500;
    TBorderStyle borderStyle_ = TBorderStyle::bsSingle;
    std::unique_ptr<TControlCanvas> canvas_;
    TDrawItemEvent onDrawItem_;
    TMeasureItemEvent onMeasureItem_;
    TLBGetWideDataEvent onData_;
    TLBGetDataObjectEvent onDataObject_;
    TLBFindDataEvent onDataFind_;
    QString findText_;
    std::chrono::steady_clock::time_point lastFindKey_;
};

} // namespace vcl
