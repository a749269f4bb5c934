#pragma once
// TTreeView: a tree of text nodes that paints itself (rows, lines, buttons,
// images) on its canvas; it runs as the Unicode control set's "TTntTreeView".
// The nodes are its TTreeNodes. The user's changes ask first: OnChanging
// before the selection moves, OnExpanding/OnCollapsing before a node opens
// or closes, OnEditing before the in-place editor opens; OnEdited may change
// the text that the edit gives the node. A change made by code asks the same
// handlers, as the platform's tree does. With MultiSelect, Ctrl-click adds or
// takes away one node and Shift-click selects the run from the primary one.

#include "platform/vcl/customcontrol.h"
#include "platform/vcl/events.h"
#include "platform/vcl/hittest.h"
#include "platform/vcl/treenodes.h"

#include <array>
#include <memory>
#include <vector>

namespace vcl {

class TCustomImageList;
class TEdit;
class TScrollBar;

enum class TSortType : std::uint8_t { stNone, stData, stText, stBoth };
enum class TMultiSelectStyles : std::uint8_t {
    msControlSelect,
    msShiftSelect,
    msVisibleOnly,
    msSiblingOnly
};
using TMultiSelectStyle = rtl::TSet<TMultiSelectStyles>;
enum class TCustomDrawStage : std::uint8_t { cdPrePaint, cdPostPaint, cdPreErase, cdPostErase };
enum class TCustomDrawStateE : std::uint8_t {
    cdsSelected,
    cdsGrayed,
    cdsDisabled,
    cdsChecked,
    cdsFocused,
    cdsDefault,
    cdsHot,
    cdsMarked,
    cdsIndeterminate
};
using TCustomDrawState = rtl::TSet<TCustomDrawStateE>;

using TTVChangingEvent =
    rtl::TEvent<void(rtl::TObject* sender, TTreeNode* node, bool& allowChange)>;
using TTVChangedEvent = rtl::TEvent<void(rtl::TObject* sender, TTreeNode* node)>;
using TTVEditedEvent = rtl::TEvent<void(rtl::TObject* sender, TTreeNode* node, QString& s)>;
using TTVExpandedEvent = TTVChangedEvent;
using TTVCompareEvent = rtl::TEvent<void(rtl::TObject* sender, TTreeNode* node1, TTreeNode* node2,
                                         std::int32_t data, std::int32_t& compare)>;
using TTVCustomDrawEvent =
    rtl::TEvent<void(TTreeView* sender, const TRect& rect, bool& defaultDraw)>;
using TTVCustomDrawItemEvent = rtl::TEvent<void(TTreeView* sender, TTreeNode* node,
                                                TCustomDrawState state, bool& defaultDraw)>;
using TTVAdvancedCustomDrawEvent = rtl::TEvent<void(TTreeView* sender, const TRect& rect,
                                                    TCustomDrawStage stage, bool& defaultDraw)>;
using TTVAdvancedCustomDrawItemEvent =
    rtl::TEvent<void(TTreeView* sender, TTreeNode* node, TCustomDrawState state,
                     TCustomDrawStage stage, bool& paintImages, bool& defaultDraw)>;

class TTreeView : public TCustomControl {
    KS_RTL_CLASS(TTreeView, "TTntTreeView", TCustomControl)
public:
    explicit TTreeView(rtl::TComponent* owner = nullptr);
    ~TTreeView() override;

    TTreeNodes* Items() const noexcept { return items_.get(); }
    void SetItems(TTreeNodes* v);

    // --- selection ---
    TTreeNode* Selected() const noexcept { return selected_; }
    // Asks OnChanging (false keeps the old selection), then OnChange.
    void SetSelected(TTreeNode* node);
    virtual void Select(TTreeNode* node, TShiftState shift);
    virtual void Select(std::span<TTreeNode* const> nodes);
    virtual void Deselect(TTreeNode* node);
    virtual void Subselect(TTreeNode* node, bool validate);
    virtual void ClearSelection(bool keepPrimary);
    virtual TTreeNode* FindNextToSelect();
    unsigned SelectionCount() const noexcept { return static_cast<unsigned>(selection_.size()); }
    // Raises EListError "List index out of bounds (%d)".
    TTreeNode* Selections(int index) const;
    bool isSelected(const TTreeNode* node) const noexcept;
    TTreeNode* DropTarget() const noexcept { return dropTarget_; }
    void SetDropTarget(TTreeNode* node);
    TTreeNode* TopItem() const;
    void SetTopItem(TTreeNode* node);

    // --- operations ---
    bool AlphaSort(bool recurse) { return items_->AlphaSort(recurse); }
    void FullCollapse();
    void FullExpand();
    THitTests GetHitTestInfoAt(int x, int y) const;
    TTreeNode* GetNodeAt(int x, int y) const;
    bool IsEditing() const noexcept { return editing_ != nullptr; }
    void LoadFromFile(const QString& fileName) { items_->LoadFromFile(fileName); }
    void LoadFromStream(rtl::TStream* stream) { items_->LoadFromStream(stream); }
    void SaveToFile(const QString& fileName) const { items_->SaveToFile(fileName); }
    void SaveToStream(rtl::TStream* stream) const { items_->SaveToStream(stream); }
    // The in-place editor of node: OnEditing may refuse (false, or ReadOnly).
    bool editNode(TTreeNode* node);
    // Ends the edit; without cancel OnEdited sees the text and may change it.
    void endEdit(bool cancel);
    // The editor while a node is edited (nullptr otherwise).
    TEdit* editor() const noexcept { return editor_; }
    TRect nodeRect(const TTreeNode* node, bool textOnly) const;
    // The rows and the lines the bars leave (the bars' strips are no part of it).
    TRect ClientRect() const override;
    // The view's own bars: each shows only while the rows (vertical) or the
    // widest row (horizontal) do not fit. The vertical one counts rows, its
    // position is the top row; the horizontal one counts pixels.
    TScrollBar* vertScrollBar() const;
    TScrollBar* horzScrollBar() const;

    // --- appearance ---
    bool AutoExpand() const noexcept { return autoExpand_; }
    void SetAutoExpand(bool v) { autoExpand_ = v; }
    TBorderStyle BorderStyle() const noexcept { return borderStyle_; }
    void SetBorderStyle(TBorderStyle v);
    int ChangeDelay() const noexcept { return changeDelay_; }
    void SetChangeDelay(int v) { changeDelay_ = v; }
    bool HideSelection() const noexcept { return hideSelection_; }
    void SetHideSelection(bool v);
    bool HotTrack() const noexcept { return hotTrack_; }
    void SetHotTrack(bool v) { hotTrack_ = v; }
    TCustomImageList* Images() const noexcept { return images_; }
    void SetImages(TCustomImageList* v);
    TCustomImageList* StateImages() const noexcept { return stateImages_; }
    void SetStateImages(TCustomImageList* v);
    int Indent() const noexcept { return indent_; }
    void SetIndent(int v);
    bool MultiSelect() const noexcept { return multiSelect_; }
    void SetMultiSelect(bool v);
    TMultiSelectStyle MultiSelectStyle() const noexcept { return multiSelectStyle_; }
    void SetMultiSelectStyle(TMultiSelectStyle v) { multiSelectStyle_ = v; }
    bool ReadOnly() const noexcept { return readOnly_; }
    void SetReadOnly(bool v) { readOnly_ = v; }
    bool RightClickSelect() const noexcept { return rightClickSelect_; }
    void SetRightClickSelect(bool v) { rightClickSelect_ = v; }
    bool RowSelect() const noexcept { return rowSelect_; }
    void SetRowSelect(bool v);
    bool ShowButtons() const noexcept { return showButtons_; }
    void SetShowButtons(bool v);
    bool ShowLines() const noexcept { return showLines_; }
    void SetShowLines(bool v);
    bool ShowRoot() const noexcept { return showRoot_; }
    void SetShowRoot(bool v);
    TSortType SortType() const noexcept { return sortType_; }
    // stText and stBoth sort at once and keep new nodes in order.
    void SetSortType(TSortType v);
    bool ToolTips() const noexcept { return toolTips_; }
    void SetToolTips(bool v) { toolTips_ = v; }
    int rowHeight() const;

    // --- events ---
#define KS_TV_EVENT(Type, Name)                                                                    \
    const Type& Name() const noexcept {                                                            \
        return Name##_;                                                                            \
    }                                                                                              \
    void Set##Name(Type e) {                                                                       \
        Name##_ = std::move(e);                                                                    \
    }
    KS_TV_EVENT(TTVExpandedEvent, OnAddition)
    KS_TV_EVENT(TTVAdvancedCustomDrawEvent, OnAdvancedCustomDraw)
    KS_TV_EVENT(TTVAdvancedCustomDrawItemEvent, OnAdvancedCustomDrawItem)
    KS_TV_EVENT(TTVChangedEvent, OnChange)
    KS_TV_EVENT(TTVChangingEvent, OnChanging)
    KS_TV_EVENT(TTVExpandedEvent, OnCollapsed)
    KS_TV_EVENT(TTVChangingEvent, OnCollapsing)
    KS_TV_EVENT(TTVCompareEvent, OnCompare)
    KS_TV_EVENT(TTVCustomDrawEvent, OnCustomDraw)
    KS_TV_EVENT(TTVCustomDrawItemEvent, OnCustomDrawItem)
    KS_TV_EVENT(TTVExpandedEvent, OnDeletion)
    KS_TV_EVENT(TTVChangingEvent, OnEditing)
    KS_TV_EVENT(TTVEditedEvent, OnEdited)
    KS_TV_EVENT(TTVChangingEvent, OnExpanding)
    KS_TV_EVENT(TTVExpandedEvent, OnExpanded)
    KS_TV_EVENT(TTVExpandedEvent, OnGetImageIndex)
    KS_TV_EVENT(TTVExpandedEvent, OnGetSelectedIndex)
#undef KS_TV_EVENT

    // From the nodes.
    bool canExpand(TTreeNode* node, bool expand);
    void expanded(TTreeNode* node, bool expand);
    void nodeAdded(TTreeNode* node);
    void nodeDeleting(TTreeNode* node);
    void nodesChanged();
    std::int32_t compareNodes(TTreeNode* a, TTreeNode* b);

protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void DblClick() override;
    void KeyDown(std::uint16_t& key, TShiftState shift) override;
    bool DoMouseWheel(TShiftState shift, int delta, TPoint mousePos) override;
    void Resize() override;
    void Notification(rtl::TComponent* component, rtl::TOperation operation) override;

private:
    // The rows shown (expanded paths), built when the shape changed.
    const std::vector<TTreeNode*>& rows() const;
    int rowOf(const TTreeNode* node) const;
    void scrollIntoView(const TTreeNode* node);
    void clampTop();
    // Shows, hides and sets the bars from the rows, the widest row and the
    // size; then keeps the top row and the left offset within them.
    void syncBars() const;
    int widestRow() const;
    void barScrolled(TScrollBar* bar);
    void paintNode(TTreeNode* node, int row, const TRect& rowRect);
    TCustomDrawState drawState(const TTreeNode* node) const;
    void setPrimary(TTreeNode* node, bool keepSelection);

    std::unique_ptr<TTreeNodes> items_;
    TTreeNode* selected_ = nullptr;
    TTreeNode* dropTarget_ = nullptr;
    TTreeNode* editing_ = nullptr;
    TEdit* editor_ = nullptr;
    std::vector<TTreeNode*> selection_;
    mutable std::vector<TTreeNode*> rows_;
    mutable bool rowsValid_ = false;
    int topRow_ = 0;
    int left_ = 0; // pixels scrolled away to the left
    TScrollBar* vbar_ = nullptr;
    TScrollBar* hbar_ = nullptr;
    mutable int widest_ = -1;
    mutable QString widthFont_;             // the font the nodes' text widths were measured in
    mutable std::array<int, 6> barShape_{}; // what the bars' ranges were set from
    mutable bool vShown_ = false, hShown_ = false, syncing_ = false;
    TCustomImageList* images_ = nullptr;
    TCustomImageList* stateImages_ = nullptr;
    TBorderStyle borderStyle_ = TBorderStyle::bsSingle;
    TMultiSelectStyle multiSelectStyle_{TMultiSelectStyles::msControlSelect};
    TSortType sortType_ = TSortType::stNone;
    int indent_ = 19;
    int changeDelay_ = 0;
    bool autoExpand_ = false, hideSelection_ = true, hotTrack_ = false, multiSelect_ = false;
    bool readOnly_ = false, rightClickSelect_ = false, rowSelect_ = false;
    bool showButtons_ = true, showLines_ = true, showRoot_ = true, toolTips_ = true;
    TTVExpandedEvent OnAddition_, OnCollapsed_, OnDeletion_, OnExpanded_, OnGetImageIndex_,
        OnGetSelectedIndex_;
    TTVAdvancedCustomDrawEvent OnAdvancedCustomDraw_;
    TTVAdvancedCustomDrawItemEvent OnAdvancedCustomDrawItem_;
    TTVChangedEvent OnChange_;
    TTVChangingEvent OnChanging_, OnCollapsing_, OnEditing_, OnExpanding_;
    TTVCompareEvent OnCompare_;
    TTVCustomDrawEvent OnCustomDraw_;
    TTVCustomDrawItemEvent OnCustomDrawItem_;
    TTVEditedEvent OnEdited_;
};

} // namespace vcl
