#pragma once
// TVirtualList: a flat list control whose rows hold nothing but an integer
// item ID the caller chooses; what a row shows is asked through events each
// time it paints, so a script keeps its data keyed by ID and the list only
// shows it. Rows are addressed by ID (the first row, in display order, that
// holds it) or by index (the row's position). Check boxes or radio buttons,
// multi-selection, file drops on a row, and a column set reached through
// TVirtualHeader and TVirtualColumn, wrappers that carry column IDs.
//
// TVirtualHeader is made on the first Header() call and freed with the
// list; it owns its TVirtualColumn wrappers. A wrapper whose tree column was
// removed behind its back (by the tree's own header) acts on nothing.

#include "platform/vtree/virtualstringtree.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace rtl {
class TWideStringList;
}
namespace vcl {
class TCustomImageList;
}
namespace vtree {
class TVTHeaderPopupMenu;
}

namespace media {

using TItemID = std::int32_t;
using TItemIndex = std::uint32_t;
using TColID = std::int32_t;
using TColIndex = std::uint32_t;
using TIDsArray = std::vector<TItemID>;
using TIndexesArray = std::vector<TItemIndex>;
// "No row" among indexes: -1 as the unsigned index type holds it.
inline constexpr TItemIndex NoItemIndex = static_cast<TItemIndex>(-1);

class TVirtualList;
class TVirtualHeader;
class TVirtualColumn;
using TVirtualColumnArray = std::vector<TVirtualColumn*>;

using TOnChangeItemEvent = rtl::TEvent<void(TVirtualList* sender, TItemID id, TItemIndex index)>;
using TOnDropFiles = rtl::TEvent<void(TVirtualList* sender, TItemID dropItemID,
                                      TItemIndex dropItemIndex, rtl::TWideStringList* files)>;
// Column is the column's collection index, so texts follow their column
// when the user drags it elsewhere.
using TOnGetItemTextEvent = rtl::TEvent<void(TVirtualList* sender, TColIndex column, TItemID id,
                                             TItemIndex index, QString& text)>;
using TOnGetItemImageListEvent = rtl::TEvent<vcl::TCustomImageList*(
    TVirtualList* sender, TColIndex column, TItemID itemID, TItemIndex itemIndex)>;
using TOnGetItemImageIndexEvent =
    rtl::TEvent<int(TVirtualList* sender, TColIndex column, TItemID itemID, TItemIndex itemIndex)>;

class TVirtualColumn : public rtl::TObject {
    KS_RTL_CLASS(TVirtualColumn, "TVirtualColumn", rtl::TObject)
public:
    TVirtualColumn(TVirtualList* list, vtree::TVirtualTreeColumn* column);

    TColID ID = 0;
    bool AllowClick() const { return has(vtree::TVTColumnOption::coAllowClick); }
    void SetAllowClick(bool v) { set(vtree::TVTColumnOption::coAllowClick, v); }
    bool Draggable() const { return has(vtree::TVTColumnOption::coDraggable); }
    void SetDraggable(bool v) { set(vtree::TVTColumnOption::coDraggable, v); }
    bool Enabled() const { return has(vtree::TVTColumnOption::coEnabled); }
    void SetEnabled(bool v) { set(vtree::TVTColumnOption::coEnabled, v); }
    bool Resizable() const { return has(vtree::TVTColumnOption::coResizable); }
    void SetResizable(bool v) { set(vtree::TVTColumnOption::coResizable, v); }
    bool Visible() const { return has(vtree::TVTColumnOption::coVisible); }
    void SetVisible(bool v) { set(vtree::TVTColumnOption::coVisible, v); }
    vcl::TAlignment Alignment() const;
    void SetAlignment(vcl::TAlignment a);
    QString Caption() const;
    void SetCaption(const QString& s);
    // The place in the collection; writing it moves the column there.
    int Index() const;
    void SetIndex(int index);
    // The place on screen.
    std::uint32_t Position() const;
    void SetPosition(std::uint32_t position);
    std::uint32_t Width() const;
    void SetWidth(std::uint32_t width);
    TVirtualHeader* Header() const;
    TVirtualList* List() const noexcept { return list_; }
    // The tree column while it exists, else nullptr.
    vtree::TVirtualTreeColumn* Column() const;

private:
    bool has(vtree::TVTColumnOption o) const;
    void set(vtree::TVTColumnOption o, bool v);
    TVirtualList* list_;
    vtree::TVirtualTreeColumn* column_;
};

class TVirtualHeader : public rtl::TObject {
    KS_RTL_CLASS(TVirtualHeader, "TVirtualHeader", rtl::TObject)
public:
    explicit TVirtualHeader(TVirtualList* list);
    ~TVirtualHeader() override;

    TVirtualColumn* AddColumn(TColID id);
    // The new column goes to collection index Index.
    TVirtualColumn* InsertColumn(TColIndex index, TColID id);
    // False for nil (or a wrapper of another header).
    bool DeleteColumn(TVirtualColumn* column);
    bool DeleteColumnFromID(TColID id);
    bool DeleteColumnFromIndex(TColIndex index);
    std::uint32_t ColumnCount() const;
    void DeleteAllColumns();
    TVirtualColumn* ColumnFromID(TColID id) const;
    TVirtualColumn* ColumnFromIndex(TColIndex index) const;
    TVirtualColumn* ColumnFromPosition(std::uint32_t position) const;
    void AutoFitColumns(bool animated);
    TVirtualColumnArray GetEnabledColumns() const;
    TVirtualColumnArray GetDisabledColumns() const;
    TVirtualColumnArray GetVisibleColumns() const;
    TVirtualColumnArray GetHideColumns() const;

    bool AutoResize() const { return has(vtree::TVTHeaderOption::hoAutoResize); }
    void SetAutoResize(bool v) { set(vtree::TVTHeaderOption::hoAutoResize, v); }
    bool ColumnResize() const { return has(vtree::TVTHeaderOption::hoColumnResize); }
    void SetColumnResize(bool v) { set(vtree::TVTHeaderOption::hoColumnResize, v); }
    bool DblClickResize() const { return has(vtree::TVTHeaderOption::hoDblClickResize); }
    void SetDblClickResize(bool v) { set(vtree::TVTHeaderOption::hoDblClickResize, v); }
    // Reads hoDrag; writes hoDrag and hoRestrictDrag together.
    bool Draggable() const { return has(vtree::TVTHeaderOption::hoDrag); }
    void SetDraggable(bool v);
    int Height() const;
    void SetHeight(int h);
    bool Visible() const { return has(vtree::TVTHeaderOption::hoVisible); }
    void SetVisible(bool v) { set(vtree::TVTHeaderOption::hoVisible, v); }

    TVirtualList* List() const noexcept { return list_; }
    // The wrapper of a tree column (nullptr when it has none).
    TVirtualColumn* wrapperOf(vtree::TColumnIndex column) const;

private:
    vtree::TVTHeader* tree() const;
    bool has(vtree::TVTHeaderOption o) const;
    void set(vtree::TVTHeaderOption o, bool v);
    template <class Pred> TVirtualColumnArray columnsWhere(Pred p) const;
    TVirtualList* list_;
    std::vector<std::unique_ptr<TVirtualColumn>> columns_;
};

class TVirtualList : public vtree::TVirtualStringTree {
    KS_RTL_CLASS(TVirtualList, "TVirtualList", vtree::TVirtualStringTree)
public:
    explicit TVirtualList(rtl::TComponent* owner = nullptr);
    ~TVirtualList() override;

    // --- rows ---
    TItemIndex AddItem(TItemID id);
    // Before the row at index; with no such row the new row comes first.
    TItemIndex InsertItem(TItemIndex index, TItemID id);
    bool DeleteItem(TItemID id);
    bool DeleteIndex(TItemIndex index);
    void DeleteAllItems() { Clear(); }
    void DeleteSelectedItems();
    void DeleteCheckedItems();
    void DeleteHideItems();
    // Direct writes without check events. With radio buttons at most one
    // row stays checked: the first one in display order.
    void CheckAll();
    void UncheckAll();
    void InvertChecked();
    // Every row, hidden ones too.
    void SelectAll();
    void UnselectAll();
    void InvertSelection();
    TItemIndex IDToIndex(TItemID id) const;
    TItemID IndexToID(TItemIndex index) const;
    void InvalidateList() { Invalidate(); }
    void InvalidateItem(TItemID id);
    void InvalidateIndex(TItemIndex index);
    void InvalidateColumn(TVirtualColumn* column);
    void InvalidateColumnIndex(int columnIndex);
    TItemID GetItemAt(int x, int y) const;
    TItemIndex GetIndexAt(int x, int y) const;
    TIDsArray GetItems() const;
    TIDsArray GetCheckedItems() const;
    TIDsArray GetEnabledItems() const;
    TIDsArray GetSelectedItems() const;
    TIDsArray GetVisibleItems() const;
    TIndexesArray GetItemIndexes() const;
    TIndexesArray GetCheckedItemIndexes() const;
    TIndexesArray GetEnabledItemIndexes() const;
    TIndexesArray GetSelectedItemIndexes() const;
    TIndexesArray GetVisibleItemIndexes() const;
    // The column set, made on the first call.
    TVirtualHeader* Header();
    int Count() const;
    int CheckedCount() const;
    int EnabledCount() const;
    int SelectedCount() const;
    int VisibleCount() const;

    // --- settings ---
    bool CheckSupport() const;
    void SetCheckSupport(bool v);
    bool RadioButtons() const noexcept { return radioButtons_; }
    void SetRadioButtons(bool v);
    bool DropFilesSupport() const;
    void SetDropFilesSupport(bool v);
    bool HeaderMenuSupport() const noexcept { return headerMenu_ != nullptr; }
    void SetHeaderMenuSupport(bool v);
    bool MultiSelect() const;
    void SetMultiSelect(bool v);
    // Has no effect: reads False, writes nothing.
    bool ImagesSupport() const noexcept { return false; }
    void SetImagesSupport(bool) {}
    std::uint32_t ItemHeight() const { return static_cast<std::uint32_t>(DefaultNodeHeight()); }
    void SetItemHeight(std::uint32_t h) { SetDefaultNodeHeight(static_cast<int>(h)); }

    // --- states by ID and by index (False / nothing for no such row) ---
    bool CheckedID(TItemID id) const { return checked(nodeOfID(id)); }
    void SetCheckedID(TItemID id, bool v) { setChecked(nodeOfID(id), v); }
    bool EnabledID(TItemID id) const { return enabled(nodeOfID(id)); }
    void SetEnabledID(TItemID id, bool v) { setEnabled(nodeOfID(id), v); }
    bool SelectedID(TItemID id) const { return Selected(nodeOfID(id)); }
    void SetSelectedID(TItemID id, bool v) { SetSelected(nodeOfID(id), v); }
    bool VisibleID(TItemID id) const { return IsVisible(nodeOfID(id)); }
    void SetVisibleID(TItemID id, bool v) { SetIsVisible(nodeOfID(id), v); }
    bool CheckedIndex(TItemIndex i) const { return checked(nodeOfIndex(i)); }
    void SetCheckedIndex(TItemIndex i, bool v) { setChecked(nodeOfIndex(i), v); }
    bool EnabledIndex(TItemIndex i) const { return enabled(nodeOfIndex(i)); }
    void SetEnabledIndex(TItemIndex i, bool v) { setEnabled(nodeOfIndex(i), v); }
    bool SelectedIndex(TItemIndex i) const { return Selected(nodeOfIndex(i)); }
    void SetSelectedIndex(TItemIndex i, bool v) { SetSelected(nodeOfIndex(i), v); }
    bool VisibleIndex(TItemIndex i) const { return IsVisible(nodeOfIndex(i)); }
    void SetVisibleIndex(TItemIndex i, bool v) { SetIsVisible(nodeOfIndex(i), v); }

    TOnChangeItemEvent OnChangeItem;
    TOnDropFiles OnDropFiles;
    TOnGetItemTextEvent OnGetItemText;
    // Stored, never asked: the list's own image list is always used.
    TOnGetItemImageListEvent OnGetItemImageList;
    TOnGetItemImageIndexEvent OnGetItemImageIndex;

    // The row holding id first, in display order (null when none).
    vtree::PVirtualNode nodeOfID(TItemID id) const;
    // The row at index (null when none).
    vtree::PVirtualNode nodeOfIndex(TItemIndex index) const;
    TItemID idOf(vtree::PVirtualNode node) const;

protected:
    void DoChange(vtree::PVirtualNode node) override;
    void DoGetText(vtree::PVirtualNode node, vtree::TColumnIndex column, vtree::TVSTTextType type,
                   QString& text) override;
    void DoGetImageIndex(vtree::PVirtualNode node, vtree::TVTImageKind kind,
                         vtree::TColumnIndex column, bool& ghosted, int& index) override;
    bool DoDragOver(const QMimeData* data, vtree::TDragState state, vcl::TPoint pt,
                    vtree::TDropMode mode, int& effect) override;
    void DoDragDrop(const QMimeData* data, vcl::TPoint pt, vtree::TDropMode mode,
                    int& effect) override;
    void Notification(rtl::TComponent* component, rtl::TOperation operation) override;

private:
    vtree::TCheckType rowCheckType() const;
    void giveCheckType();
    // The display position of a tree column (0 for none).
    TColIndex columnPosition(vtree::TColumnIndex column) const;
    bool checked(vtree::PVirtualNode n) const { return n && Checked(n); }
    void setChecked(vtree::PVirtualNode n, bool v);
    bool enabled(vtree::PVirtualNode n) const { return n && !IsDisabled(n); }
    void setEnabled(vtree::PVirtualNode n, bool v);
    template <class Pred> TIDsArray idsWhere(Pred p) const;
    template <class Pred> TIndexesArray indexesWhere(Pred p) const;
    template <class Pred> int countWhere(Pred p) const;
    template <class Pred> void deleteWhere(Pred p);

    bool radioButtons_ = false;
    std::unique_ptr<TVirtualHeader> header_;
    vtree::TVTHeaderPopupMenu* headerMenu_ = nullptr;
};

} // namespace media
