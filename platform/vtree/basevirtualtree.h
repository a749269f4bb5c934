#pragma once
// TBaseVirtualTree: a tree and list control that paints every row itself.
// Nodes live in the control's node store (vtnodes.h) with a record of the
// size the owner sets; the owner answers for what a node shows through
// events (text, images, owner drawing) instead of the control keeping
// items. All rows have one height (DefaultNodeHeight); the control scrolls
// vertically by pixels and keeps the focused node, the selection (single
// or multiple), the expanded state and the hidden nodes. Hit tests tell
// what part of a row lies under a point (button, check box, icon, label).
//
// The control is a vcl TCustomControl: its widget is the plain control
// widget with a vertical scroll bar (vtwidget.cpp), painted by Paint.

#include "platform/vcl/customcontrol.h"
#include "platform/vtree/vtheader.h"
#include "platform/vtree/vtnodes.h"

#include <QString>
#include <QtCore/qnamespace.h>
#include <functional>
#include <memory>
#include <vector>

class QMimeData;

namespace vcl {
class IDropTarget;
class TCustomImageList;
class THintWindow;
class TPicture;
} // namespace vcl

namespace vtree {

class TBaseVirtualTree;
inline constexpr TColumnIndex NoColumn = -1;

enum class TVTAutoOption : std::uint8_t {
    toAutoDropExpand,
    toAutoExpand,
    toAutoScroll,
    toAutoScrollOnExpand,
    toAutoSort,
    toAutoSpanColumns,
    toAutoTristateTracking,
    toAutoHideButtons,
    toAutoDeleteMovedNodes,
    toDisableAutoscrollOnFocus,
    toAutoChangeScale,
    toAutoFreeOnCollapse,
    toDisableAutoscrollOnEdit,
    toAutoBidiColumnOrdering
};
using TVTAutoOptions = rtl::TSet<TVTAutoOption>;

enum class TVTMiscOption : std::uint8_t {
    toAcceptOLEDrop,
    toCheckSupport,
    toEditable,
    toFullRepaintOnResize,
    toGridExtensions,
    toInitOnSave,
    toReportMode,
    toToggleOnDblClick,
    toWheelPanning,
    toReadOnly,
    toVariableNodeHeight,
    toFullRowDrag,
    toNodeHeightResize,
    toNodeHeightDblClickResize,
    toEditOnClick,
    toEditOnDblClick,
    toReverseFullExpandHotKey
};
using TVTMiscOptions = rtl::TSet<TVTMiscOption>;

enum class TVTPaintOption : std::uint8_t {
    toHideFocusRect,
    toHideSelection,
    toHotTrack,
    toPopupMode,
    toShowBackground,
    toShowButtons,
    toShowDropmark,
    toShowHorzGridLines,
    toShowRoot,
    toShowTreeLines,
    toShowVertGridLines,
    toThemeAware,
    toUseBlendedImages,
    toGhostedIfUnfocused,
    toFullVertGridLines,
    toAlwaysHideSelection,
    toUseBlendedSelection,
    toStaticBackground,
    toChildrenAbove,
    toFixedIndent,
    toUseExplorerTheme,
    toHideTreeLinesIfThemed,
    toShowFilteredNodes
};
using TVTPaintOptions = rtl::TSet<TVTPaintOption>;

enum class TVTSelectionOption : std::uint8_t {
    toDisableDrawSelection,
    toExtendedFocus,
    toFullRowSelect,
    toLevelSelectConstraint,
    toMiddleClickSelect,
    toMultiSelect,
    toRightClickSelect,
    toSiblingSelectConstraint,
    toCenterScrollIntoView,
    toSimpleDrawSelection,
    toAlwaysSelectNode,
    toRestoreSelection
};
using TVTSelectionOptions = rtl::TSet<TVTSelectionOption>;

// What lies under a point of the client area.
enum class THitPosition : std::uint8_t {
    hiAbove,
    hiBelow,
    hiNowhere,
    hiOnItem,
    hiOnItemButton,
    hiOnItemCheckbox,
    hiOnItemIndent,
    hiOnItemLabel,
    hiOnItemLeft,
    hiOnItemRight,
    hiOnNormalIcon,
    hiOnStateIcon,
    hiToLeft,
    hiToRight,
    hiOnItemLink
};
using THitPositions = rtl::TSet<THitPosition>;

struct THitInfo {
    PVirtualNode HitNode;
    THitPositions HitPositions;
    TColumnIndex HitColumn = NoColumn;
    int HitLink = 0; // the link's id (hiOnItemLink), 0 for none
};

enum class TVTImageKind : std::uint8_t { ikNormal, ikSelected, ikState, ikOverlay };

// What owner drawing gets for one cell.
struct TVTPaintInfo {
    vcl::TCanvas* Canvas = nullptr;
    PVirtualNode Node;
    TColumnIndex Column = NoColumn;
    vcl::TRect CellRect;    // the whole cell
    vcl::TRect ContentRect; // right of the indent, button, check box and images
    bool Selected = false;
    bool Focused = false;
};

// A part of a row that acts as a link: id (nonzero) and its rectangle in
// client coordinates.
struct TVTLink {
    int Id = 0;
    vcl::TRect Rect;
};

using TVTNodeEvent = rtl::TEvent<void(TBaseVirtualTree* sender, PVirtualNode node)>;
using TVTFocusChangeEvent =
    rtl::TEvent<void(TBaseVirtualTree* sender, PVirtualNode node, TColumnIndex column)>;
using TVTAllowEvent = rtl::TEvent<void(TBaseVirtualTree* sender, PVirtualNode node, bool& allowed)>;
using TVTGetImageEvent =
    rtl::TEvent<void(TBaseVirtualTree* sender, PVirtualNode node, TVTImageKind kind,
                     TColumnIndex column, bool& ghosted, int& imageIndex)>;
using TVTDrawNodeEvent = rtl::TEvent<void(TBaseVirtualTree* sender, const TVTPaintInfo& info)>;
using TVTCellPaintEvent =
    rtl::TEvent<void(TBaseVirtualTree* sender, vcl::TCanvas* canvas, PVirtualNode node,
                     TColumnIndex column, vcl::TRect cellRect)>;
using TVTGetHintEvent = rtl::TEvent<void(TBaseVirtualTree* sender, PVirtualNode node,
                                         TColumnIndex column, QString& hint)>;
using TVTGetHintSizeEvent = rtl::TEvent<void(TBaseVirtualTree* sender, PVirtualNode node,
                                             TColumnIndex column, vcl::TRect& r)>;
using TVTDrawHintEvent = rtl::TEvent<void(TBaseVirtualTree* sender, vcl::TCanvas* canvas,
                                          PVirtualNode node, vcl::TRect r, TColumnIndex column)>;
using TVTGetLinksEvent =
    rtl::TEvent<void(TBaseVirtualTree* sender, PVirtualNode node, TColumnIndex column,
                     vcl::TRect cellRect, std::vector<TVTLink>& links)>;
using TVTLinkClickEvent =
    rtl::TEvent<void(TBaseVirtualTree* sender, PVirtualNode node, int linkId)>;
using TVTNodeClickEvent = rtl::TEvent<void(TBaseVirtualTree* sender, const THitInfo& hitInfo)>;
using TVTCompareEvent = rtl::TEvent<void(TBaseVirtualTree* sender, PVirtualNode node1,
                                         PVirtualNode node2, TColumnIndex column, int& result)>;
using TVTCheckChangingEvent = rtl::TEvent<void(TBaseVirtualTree* sender, PVirtualNode node,
                                               TCheckState& newState, bool& allowed)>;

// Where a drag lies against the row under the pointer: its upper or lower
// quarter, its middle, or no row at all.
enum class TDropMode : std::uint8_t { dmNowhere, dmAbove, dmOnNode, dmBelow };
enum class TDragState : std::uint8_t { dsDragEnter, dsDragLeave, dsDragMove };
// Drop effects, numbered as the platform numbers them.
inline constexpr int DROPEFFECT_NONE = 0;
inline constexpr int DROPEFFECT_COPY = 1;
inline constexpr int DROPEFFECT_MOVE = 2;
inline constexpr int DROPEFFECT_LINK = 4;

// A drag from another program over the tree: pt in client coordinates, the
// row under it is DropTargetNode(). Accept starts false, effect as the
// link; a refused place shows the no-drop cursor.
using TVTDragOverEvent =
    rtl::TEvent<void(TBaseVirtualTree* sender, const QMimeData* data, TDragState state,
                     vcl::TPoint pt, TDropMode mode, int& effect, bool& accept)>;
using TVTDragDropEvent = rtl::TEvent<void(TBaseVirtualTree* sender, const QMimeData* data,
                                          vcl::TPoint pt, TDropMode mode, int& effect)>;

using TVTBackgroundPaintEvent =
    rtl::TEvent<void(TBaseVirtualTree* sender, vcl::TCanvas* canvas, vcl::TRect r, bool& handled)>;

enum class THintMode : std::uint8_t { hmDefault, hmHint, hmHintAndDefault, hmTooltip };

class TBaseVirtualTree : public vcl::TCustomControl {
    KS_RTL_CLASS(TBaseVirtualTree, "TBaseVirtualTree", vcl::TCustomControl)
public:
    explicit TBaseVirtualTree(rtl::TComponent* owner = nullptr);
    ~TBaseVirtualTree() override;
    void BeforeDestruction() override;

    // --- node records ---
    int NodeDataSize() const noexcept { return nodes_.recordSize(); }
    // Raw records of size bytes, zero-filled; OnFreeNode is told before a
    // node goes.
    void SetNodeDataSize(int size) { nodes_.setRecordSize(size); }
    // Records of type T, constructed with each node and destroyed with it.
    template <class T> void SetNodeDataType() {
        nodes_.setRecordType(
            static_cast<int>(sizeof(T)), [](void* p) { new (p) T(); },
            [](void* p) { static_cast<T*>(p)->~T(); });
    }
    // The node's record; nullptr for a null node. A stale node raises
    // EVirtualTreeError.
    void* GetNodeData(PVirtualNode node) const { return nodes_.record(node); }
    template <class T> T* GetNodeData(PVirtualNode node) const {
        return static_cast<T*>(nodes_.record(node));
    }
    bool IsValidNode(PVirtualNode node) const { return nodes_.isValid(node); }

    // --- structure ---
    // A new last child of parent (null: a top-level node).
    PVirtualNode AddChild(PVirtualNode parent);
    PVirtualNode InsertNode(PVirtualNode node, TVTNodeAttachMode mode);
    // Moves source (with its children) before or after target, or makes it
    // target's first or last child (null target: the top level). Record,
    // states and selection go with it. A move into source's own subtree
    // raises EVirtualTreeError.
    void MoveTo(PVirtualNode source, PVirtualNode target, TVTNodeAttachMode mode);
    void DeleteNode(PVirtualNode node);
    void DeleteChildren(PVirtualNode node);
    void Clear();
    std::uint32_t RootNodeCount() const { return nodes_.childCount({}); }
    // Adds or removes top-level nodes at the end to reach count.
    void SetRootNodeCount(std::uint32_t count);
    std::uint32_t ChildCount(PVirtualNode node) const { return nodes_.childCount(node); }
    std::uint32_t TotalCount() const { return nodes_.totalCount(); }
    // Nodes that show as rows.
    std::uint32_t VisibleCount() const { return nodes_.rowCount(); }
    int GetNodeLevel(PVirtualNode node) const { return nodes_.level(node); }
    std::uint32_t NodeIndex(PVirtualNode node) const { return nodes_.index(node); }
    PVirtualNode NodeParent(PVirtualNode node) const { return nodes_.parent(node); }
    bool HasChildren(PVirtualNode node) const;
    void SetHasChildren(PVirtualNode node, bool value);

    // --- walking (tree order) ---
    PVirtualNode GetFirst() const { return nodes_.first(); }
    PVirtualNode GetLast() const { return nodes_.last(); }
    PVirtualNode GetNext(PVirtualNode node) const { return nodes_.next(node); }
    PVirtualNode GetPrevious(PVirtualNode node) const { return nodes_.previous(node); }
    PVirtualNode GetFirstChild(PVirtualNode node) const { return nodes_.firstChild(node); }
    PVirtualNode GetLastChild(PVirtualNode node) const { return nodes_.lastChild(node); }
    PVirtualNode GetNextSibling(PVirtualNode node) const { return nodes_.nextSibling(node); }
    PVirtualNode GetPreviousSibling(PVirtualNode node) const {
        return nodes_.previousSibling(node);
    }
    // The rows: nodes that show (visible, under expanded, visible parents).
    PVirtualNode GetFirstVisible() const { return nodes_.rowNode(0); }
    PVirtualNode GetLastVisible() const;
    PVirtualNode GetNextVisible(PVirtualNode node) const;
    PVirtualNode GetPreviousVisible(PVirtualNode node) const;
    PVirtualNode GetFirstSelected() const;
    PVirtualNode GetNextSelected(PVirtualNode node) const;
    std::vector<PVirtualNode> GetSelectedNodes() const;

    // --- states ---
    bool Expanded(PVirtualNode node) const { return node && nodes_.expanded(node); }
    // OnExpanding/OnCollapsing may refuse; OnExpanded/OnCollapsed follow.
    void SetExpanded(PVirtualNode node, bool value);
    void ToggleNode(PVirtualNode node) { SetExpanded(node, !Expanded(node)); }
    void FullExpand(PVirtualNode node = {});
    void FullCollapse(PVirtualNode node = {});
    // Hidden nodes and their children are no rows.
    bool IsVisible(PVirtualNode node) const { return node && nodes_.visible(node); }
    void SetIsVisible(PVirtualNode node, bool value);
    // Visible and all parents expanded and visible.
    bool FullyVisible(PVirtualNode node) const { return node && nodes_.isRow(node); }
    bool IsDisabled(PVirtualNode node) const { return node && nodes_.disabled(node); }
    void SetIsDisabled(PVirtualNode node, bool value);

    // --- selection and focus ---
    bool Selected(PVirtualNode node) const { return node && nodes_.selected(node); }
    // Without multi-select, selecting a node clears the others. OnChange
    // follows a change.
    void SetSelected(PVirtualNode node, bool value);
    std::uint32_t SelectedCount() const { return nodes_.selectedCount(); }
    void ClearSelection();
    // Every row (multi-select only).
    void SelectAll(bool visibleOnly = true);
    PVirtualNode FocusedNode() const { return focused_; }
    // OnFocusChanged follows a change; with auto-scroll the node scrolls into
    // view.
    void SetFocusedNode(PVirtualNode node);
    TColumnIndex FocusedColumn() const noexcept { return focusedColumn_; }

    // --- check boxes ---
    TCheckType CheckType(PVirtualNode node) const {
        return node ? nodes_.checkType(node) : TCheckType::ctNone;
    }
    // A new type leaves the node unchecked.
    void SetCheckType(PVirtualNode node, TCheckType type);
    TCheckState CheckState(PVirtualNode node) const {
        return node ? nodes_.checkState(node) : TCheckState::csUncheckedNormal;
    }
    // As the user's click: a disabled node keeps its state, OnChecking may
    // refuse, OnChecked follows. A radio button checked this way unchecks
    // its siblings' radio buttons; with toAutoTristateTracking a tri-state
    // box passes its state to its children's boxes and its parents' show
    // whether all, none or some of their children are checked.
    void SetCheckState(PVirtualNode node, TCheckState state);
    // Sets the state without any event (loading, bulk changes).
    void SetCheckStateQuiet(PVirtualNode node, TCheckState state);
    bool Checked(PVirtualNode node) const { return isChecked(CheckState(node)); }
    void SetChecked(PVirtualNode node, bool value) {
        SetCheckState(node, value ? TCheckState::csCheckedNormal : TCheckState::csUncheckedNormal);
    }

    // --- geometry and scrolling ---
    int DefaultNodeHeight() const noexcept { return nodeHeight_; }
    void SetDefaultNodeHeight(int h);
    int Indent() const noexcept { return indent_; }
    void SetIndent(int v);
    int Margin() const noexcept { return margin_; }
    void SetMargin(int v);
    int TextMargin() const noexcept { return textMargin_; }
    void SetTextMargin(int v);
    // The vertical scroll position in pixels (0 or negative, as the platform
    // counts it: the offset of the content against the client area).
    int OffsetY() const noexcept { return -scrollY_; }
    void SetOffsetY(int v);
    // The first row shown at the top (null when there are none).
    PVirtualNode TopNode() const;
    void SetTopNode(PVirtualNode node);
    // Scrolls the node's row into view: centred when center is set and the
    // row is outside the view, else by the least amount. Expands its
    // parents first. False for a node that cannot show (hidden).
    bool ScrollIntoView(PVirtualNode node, bool center, bool horizontally = false);
    // The row's rectangle in client coordinates (textOnly: the label part);
    // empty for a node that does not show.
    vcl::TRect GetDisplayRect(PVirtualNode node, TColumnIndex column, bool textOnly) const;
    // What lies at (x, y) in client coordinates.
    void GetHitTestInfoAt(int x, int y, bool relative, THitInfo& hitInfo);
    PVirtualNode GetNodeAt(int x, int y) const;
    // The height of the part that shows rows: the client height less the header.
    int RowAreaTop() const;
    // The width a node's content needs in the main column (owner measured).
    virtual int NodeWidth(PVirtualNode node, TColumnIndex column);
    // The text a cell shows, which the hint of a cut cell repeats whole
    // (hmTooltip); the base shows none.
    virtual QString CellText(PVirtualNode node, TColumnIndex column) const;
    // Whether a cell's content is wider than the cell, so that it is cut.
    bool IsCellCut(PVirtualNode node, TColumnIndex column);
    // The widest cell of a column over the rows that show: what lies before
    // the content (indent, check box, images, margin) plus NodeWidth.
    int GetMaxColumnWidth(TColumnIndex column);

    // --- common control settings ---
    // The text alignment of cells without a column of their own.
    vcl::TAlignment Alignment() const noexcept { return alignment_; }
    void SetAlignment(vcl::TAlignment a);
    // bsSingle draws a one-pixel frame round the control; bsNone (the
    // first setting: the program's trees sit in frames of their own) none.
    vcl::TBorderStyle BorderStyle() const noexcept { return borderStyle_; }
    void SetBorderStyle(vcl::TBorderStyle s);
    // The name assistive technology reads for the control.
    const QString& AccessibleName() const noexcept { return accessibleName_; }
    void SetAccessibleName(const QString& name);
    // Where the first tile of Background starts, against the content.
    int BackgroundOffsetX() const noexcept { return backgroundOffsetX_; }
    void SetBackgroundOffsetX(int v);
    int BackgroundOffsetY() const noexcept { return backgroundOffsetY_; }
    void SetBackgroundOffsetY(int v);
    // Milliseconds OnChange waits; changes within the wait are told once
    // (node null when more than one node changed). 0: at once.
    int ChangeDelay() const noexcept { return changeDelay_; }
    void SetChangeDelay(int ms) { changeDelay_ = std::max(0, ms); }

    // --- looks ---
    vcl::TCustomImageList* Images() const;
    void SetImages(vcl::TCustomImageList* images);
    vcl::TCustomImageList* StateImages() const;
    void SetStateImages(vcl::TCustomImageList* images);
    // The picture tiled behind the rows with toShowBackground; it moves with
    // the rows unless toStaticBackground.
    vcl::TPicture* Background();
    THintMode HintMode() const noexcept { return hintMode_; }
    void SetHintMode(THintMode m) { hintMode_ = m; }
    TVTAutoOptions AutoOptions() const noexcept { return autoOptions_; }
    void SetAutoOptions(TVTAutoOptions o) { autoOptions_ = o; }
    TVTMiscOptions MiscOptions() const noexcept { return miscOptions_; }
    void SetMiscOptions(TVTMiscOptions o);
    TVTPaintOptions PaintOptions() const noexcept { return paintOptions_; }
    void SetPaintOptions(TVTPaintOptions o);
    TVTSelectionOptions SelectionOptions() const noexcept { return selectionOptions_; }
    void SetSelectionOptions(TVTSelectionOptions o);
    // Drawing is held back between the two calls (nested).
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const noexcept { return updateCount_; }
    void InvalidateNode(PVirtualNode node);

    // --- sorting ---
    // Sorts the children of node (null: the top level) with OnCompareNodes
    // (or CompareNodes), stably.
    void Sort(PVirtualNode node, TColumnIndex column, bool ascending = true, bool recurse = false);
    void SortTree(TColumnIndex column, bool ascending = true) { Sort({}, column, ascending, true); }

    // --- hints ---
    // Shows the node's hint at a client point as the hover would (the
    // custom window when OnDrawHint is set, else the text of OnGetHint).
    // False when the node has no hint.
    bool ShowNodeHint(PVirtualNode node, TColumnIndex column, vcl::TPoint at);
    void HideNodeHint();
    // The hint window while it shows (nullptr otherwise).
    vcl::THintWindow* HintWindow() const;
    PVirtualNode HintNode() const noexcept { return hintNode_; }

    // --- header ---
    // The header and its columns (none at first: one cell spans the row).
    TVTHeader* Header() const noexcept { return header_.get(); }
    // The horizontal scroll position in pixels (0 or negative), when the
    // columns are wider than the client area.
    int OffsetX() const noexcept { return -scrollX_; }
    void SetOffsetX(int v);
    // Shows a column's hint at a client point, as the hover over the header
    // does (hoShowHint); false when the column has none.
    bool ShowColumnHint(TColumnIndex column, vcl::TPoint at);
    // The menu of columns the last right click on the header showed.
    vcl::TPopupMenu* HeaderMenu() const;

    // --- drops from other programs (toAcceptOLEDrop) ---
    // The row under a drag while it lasts (null otherwise, or over no row).
    PVirtualNode DropTargetNode() const noexcept { return dropTarget_; }
    TDropMode LastDropMode() const noexcept { return dropMode_; }
    vcl::IDropTarget* dropTarget() override;

    // --- links ---
    // The link under the pointer after the last mouse move (0: none).
    int HotLink() const noexcept { return hotLink_; }
    PVirtualNode HotNode() const noexcept { return hotNode_; }

    // --- events ---
    TVTNodeEvent OnFreeNode;
    TVTNodeEvent OnChange;
    TVTFocusChangeEvent OnFocusChanged;
    TVTAllowEvent OnExpanding, OnCollapsing;
    TVTNodeEvent OnExpanded, OnCollapsed;
    TVTGetImageEvent OnGetImageIndex;
    TVTCellPaintEvent OnBeforeCellPaint, OnAfterCellPaint;
    // Paints the area behind the rows (the whole client area below the
    // header, before the rows); handled skips the background picture.
    TVTBackgroundPaintEvent OnPaintBackground;
    TVTGetHintEvent OnGetHint;
    TVTGetHintSizeEvent OnGetHintSize;
    TVTDrawHintEvent OnDrawHint;
    TVTGetLinksEvent OnGetNodeLinks;
    TVTLinkClickEvent OnLinkClick;
    TVTNodeClickEvent OnNodeClick, OnNodeDblClick;
    TVTCompareEvent OnCompareNodes;
    TVTCheckChangingEvent OnChecking;
    TVTNodeEvent OnChecked;
    // Runs a drag of nodes out of the tree and answers the action the
    // target took; the default starts a QDrag on the tree's widget and waits
    // for its end (tests give a double). The runner owns the data.
    using TVTDragRunner =
        std::function<Qt::DropAction(TBaseVirtualTree& tree, std::unique_ptr<QMimeData> data)>;
    void SetDragRunner(TVTDragRunner runner) { dragRunner_ = std::move(runner); }
    // True while a drag of this tree's nodes runs.
    bool DraggingOut() const noexcept { return draggingOut_; }
    TVTDragOverEvent OnDragOver;
    TVTDragDropEvent OnDragDrop;
    // Told when the scroll position changed.
    rtl::TNotifyEvent OnScroll;

    // Called by the widget: its scroll bar moved.
    void scrollBarMoved(int value);
    void hScrollBarMoved(int value);
    // The scroll bars' ranges and positions, for the widget.
    int scrollRange() const;
    int scrollPosition() const noexcept { return scrollY_; }
    bool scrollBarShown() const;
    int hScrollRange() const;
    int hScrollPosition() const noexcept { return scrollX_; }
    bool hScrollBarShown() const;
    // Told by the header: columns changed.
    void headerChanged();
    vcl::TRect ClientRect() const override;

protected:
    void Paint() override;
    // Paints one cell of a row: the base draws the selection, focus,
    // lines, button, check box and images, then calls DoPaintContent.
    virtual void PaintCell(const TVTPaintInfo& info);
    // The node's own content in info.ContentRect (string trees: the text).
    virtual void DoPaintContent(const TVTPaintInfo& info) = 0;
    virtual int CompareNodes(PVirtualNode a, PVirtualNode b, TColumnIndex column);
    // The cells of a row: one spanning the width without columns.
    struct Cell {
        TColumnIndex column;
        int left, right;
    };
    virtual std::vector<Cell> rowCells() const;
    TColumnIndex mainColumn() const;
    // Where the node's content starts in the main column (after indent,
    // button, check box and images), relative to the cell's left.
    int contentOffset(PVirtualNode node) const;
    int imageIndexOf(PVirtualNode node, TVTImageKind kind, TColumnIndex column, bool& ghosted);
    // The image of a cell; the base asks OnGetImageIndex.
    virtual void DoGetImageIndex(PVirtualNode node, TVTImageKind kind, TColumnIndex column,
                                 bool& ghosted, int& index);

    void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void MouseMove(vcl::TShiftState shift, int x, int y) override;
    void MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void MouseLeave() override;
    bool DoMouseWheel(vcl::TShiftState shift, int delta, vcl::TPoint mousePos) override;
    void KeyDown(std::uint16_t& key, vcl::TShiftState shift) override;
    bool DoContextPopup(vcl::TPoint mousePos) override;
    void Resize() override;
    void DoEnter() override;
    void DoExit() override;
    // A left press on a node's label or row (after selection handling).
    virtual void HandleNodeClick(const THitInfo& hit);
    virtual void HandleNodeDblClick(const THitInfo& hit);
    // The selection changed (node: the one concerned, or null for many);
    // raises OnChange.
    virtual void DoChange(PVirtualNode node);
    // Dragging nodes out: what a drag of nodes (the pressed one first, then
    // the rest of its selection) carries to other programs; nullptr starts
    // no drag. The base has nothing to give.
    virtual std::unique_ptr<QMimeData> DoGetDragData(const std::vector<PVirtualNode>& nodes);
    // True when the tree gives drag data: a plain press on a node of a
    // multi-selection then keeps the selection until release, so that a
    // drag can carry all of it.
    virtual bool CanDragOut() const { return false; }
    // A drag over the tree (the row under pt is DropTargetNode()); the base
    // asks OnDragOver and refuses without it. True accepts.
    virtual bool DoDragOver(const QMimeData* data, TDragState state, vcl::TPoint pt, TDropMode mode,
                            int& effect);
    // The drop; the base calls OnDragDrop.
    virtual void DoDragDrop(const QMimeData* data, vcl::TPoint pt, TDropMode mode, int& effect);
    void Notification(rtl::TComponent* component, rtl::TOperation operation) override;

    NodeStore& nodes() { return nodes_; }
    const NodeStore& nodes() const { return nodes_; }
    // The visible rows changed (count or order): the scroll range follows.
    void rowsChanged();

private:
    friend class TVTHintWindow;
    friend class TVTDropTarget;
    // The drop target's calls: where the pointer is, and the steps.
    void dragAt(vcl::TPoint pt);
    bool dragOver(const QMimeData* data, TDragState state);
    void dragLeave();
    bool dragDrop(const QMimeData* data);
    int headerHeight() const;
    void paintBackground(vcl::TCanvas* c, const vcl::TRect& area);
    void neededBars(bool& horizontal, bool& vertical) const;
    void setScrollY(int y);
    void setScrollX(int x);
    void headerMouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x);
    void headerMouseMove(int x, int y);
    void headerMouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x);
    // The hand over links, the splitter over column edges; else the
    // control's own cursor.
    void useCursor(bool special, vcl::TCursor cursor);
    void scheduleHint(PVirtualNode node, TColumnIndex column, vcl::TPoint at, bool header);
    void selectRange(PVirtualNode from, PVirtualNode to, bool clearOthers);
    void moveFocus(PVirtualNode to, vcl::TShiftState shift);
    void clickSelect(PVirtualNode node, vcl::TShiftState shift, bool keepIfSelected);
    bool selectable(PVirtualNode node) const;
    void changed(PVirtualNode node);
    void toggleCheck(PVirtualNode node);
    // Tri-state tracking after node's state changed.
    void trackTristate(PVirtualNode node);
    // The column with hoAutoResize's AutoSizeIndex takes the width left.
    void autoSizeColumn();
    void updateHotLink(int x, int y);
    std::vector<TVTLink> linksOf(PVirtualNode node, TColumnIndex column, const vcl::TRect& cell);
    void paintRowLines(vcl::TCanvas* c, PVirtualNode node, const vcl::TRect& cell, int level);
    void paintButton(vcl::TCanvas* c, PVirtualNode node, int x, const vcl::TRect& cell);
    void paintCheck(vcl::TCanvas* c, PVirtualNode node, int x, const vcl::TRect& cell);
    // The normal (or selected) image of the cell at x; returns where the
    // content starts after it.
    int paintNormalImage(const TVTPaintInfo& info, int x);
    int rowsPerPage() const;
    bool showsButtonsFor(int level) const;
    int levelIndent(int level) const;

    NodeStore nodes_;
    PVirtualNode focused_;
    PVirtualNode anchor_;     // where a shift-selection starts
    bool keepAnchor_ = false; // the focus moves within a selection gesture
    TColumnIndex focusedColumn_ = NoColumn;
    int nodeHeight_ = 18;
    int indent_ = 18;
    int margin_ = 4;
    int textMargin_ = 4;
    int scrollY_ = 0; // pixels scrolled (the content's top is -scrollY_)
    int updateCount_ = 0;
    bool rowsDirty_ = false;
    THintMode hintMode_ = THintMode::hmDefault;
    TVTAutoOptions autoOptions_;
    TVTMiscOptions miscOptions_;
    TVTPaintOptions paintOptions_;
    TVTSelectionOptions selectionOptions_;
    rtl::TComponent* images_ = nullptr;
    rtl::TComponent* stateImages_ = nullptr;
    std::unique_ptr<vcl::THintWindow> hintWindow_;
    std::unique_ptr<vcl::TPicture> background_;
    PVirtualNode hintNode_;
    TColumnIndex hintColumn_ = NoColumn;
    PVirtualNode hotNode_;
    int hotLink_ = 0;
    // A left press on a node that may become a drag out of the tree.
    PVirtualNode pressNode_;
    vcl::TPoint pressPoint_;
    bool deferredSelect_ = false;
    bool draggingOut_ = false;
    TVTDragRunner dragRunner_;
    bool startDragOut();
    bool specialCursor_ = false;
    vcl::TCursor cursorBefore_ = vcl::crDefault;
    std::unique_ptr<TVTHeader> header_;
    int scrollX_ = 0;
    enum class HeaderTrack : std::uint8_t { none, pressed, dragging, resizing };
    HeaderTrack track_ = HeaderTrack::none;
    TColumnIndex trackColumn_ = NoColumn;
    int trackStartX_ = 0;
    int trackStartWidth_ = 0;
    TColumnIndex hintHeaderColumn_ = NoColumn;
    rtl::TComponent* headerMenu_ = nullptr;
    std::unique_ptr<vcl::IDropTarget> drop_;
    vcl::TAlignment alignment_ = vcl::TAlignment::taLeftJustify;
    vcl::TBorderStyle borderStyle_ = vcl::TBorderStyle::bsNone;
    QString accessibleName_;
    int backgroundOffsetX_ = 0, backgroundOffsetY_ = 0;
    int changeDelay_ = 0;
    bool changePending_ = false;
    PVirtualNode pendingChange_;
    bool autoSizing_ = false;
    PVirtualNode dropTarget_;
    TDropMode dropMode_ = TDropMode::dmNowhere;
    vcl::TPoint dragPoint_;
};

} // namespace vtree
