/*
 * Implements the tree control's behaviour on top of the node store in nodes_. This covers
 * structural edits, expand and collapse, selection, check boxes, scrolling, geometry and hit
 * testing. Edits that change which nodes show as rows end in rowsChanged, which clamps the
 * vertical scroll and repaints; while BeginUpdate calls are open it only sets rowsDirty_, and the
 * outermost EndUpdate does the work once. Row geometry is uniform: row r starts r * nodeHeight_
 * below the header, shifted up by scrollY_, and cells follow the header's visible columns, shifted
 * left by scrollX_. Selection changes go through changed, which can merge several into one delayed
 * OnChange.
 */
#include "platform/vtree/basevirtualtree.h"

#include "platform/vcl/canvas.h"
#include "platform/vcl/customimagelist.h"
#include "platform/vcl/eventguard.h"
#include "platform/vcl/hintwindow.h"
#include "platform/vcl/keymap.h"
#include "platform/vcl/picture.h"
#include "platform/vcl/scrollingwincontrol.h"
#include "platform/vtree/basevirtualtree_p.h"
#include "platform/vtree/vtwidget.h"

#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace vtree {

using vcl::TCanvas;
using vcl::TRect;
using vcl::TShiftStateE;

// Sets the default size, tab stop and option sets. The header is built in the initializer list, so
// it exists before any setter or option is touched.
TBaseVirtualTree::TBaseVirtualTree(rtl::TComponent* owner)
    : vcl::TCustomControl(owner), header_(std::make_unique<TVTHeader>(this)) {
    registerTreeBackend();
    SetTabStop(true);
    SetWidth(200);
    SetHeight(100);
    autoOptions_ = {TVTAutoOption::toAutoDropExpand, TVTAutoOption::toAutoTristateTracking,
                    TVTAutoOption::toAutoScrollOnExpand, TVTAutoOption::toAutoDeleteMovedNodes,
                    TVTAutoOption::toAutoChangeScale};
    miscOptions_ = {TVTMiscOption::toAcceptOLEDrop, TVTMiscOption::toFullRepaintOnResize,
                    TVTMiscOption::toInitOnSave, TVTMiscOption::toToggleOnDblClick,
                    TVTMiscOption::toWheelPanning};
    paintOptions_ = {TVTPaintOption::toShowButtons,   TVTPaintOption::toShowDropmark,
                     TVTPaintOption::toShowTreeLines, TVTPaintOption::toShowRoot,
                     TVTPaintOption::toThemeAware,    TVTPaintOption::toUseBlendedImages};
    // Runs whenever the store frees a node. It drops every cached pointer to that node before the
    // owner's OnFreeNode sees it, so focus, anchor, hot node and drop target never refer to a
    // freed record.
    nodes_.onFree = [this](PVirtualNode n) {
        if (n == focused_) focused_ = {};
        if (n == anchor_) anchor_ = {};
        if (n == hotNode_) {
            hotNode_ = {};
            // The link id belongs to the hot node, so it is reset with it.
            hotLink_ = 0;
        }
        // A hint showing for the freed node is closed rather than left pointing at it.
        if (n == hintNode_) HideNodeHint();
        if (n == dropTarget_) dropTarget_ = {};
        if (OnFreeNode) OnFreeNode(this, n);
    };
}

TBaseVirtualTree::~TBaseVirtualTree() {
    // Members are destroyed after this body, so the hook, which captures this, is removed first;
    // anything nodes_ frees later cannot call back into the tree.
    nodes_.onFree = nullptr;
}

void TBaseVirtualTree::BeforeDestruction() {
    // Records go while the owner's handlers still can see them.
    hintWindow_.reset();
    nodes_.clear();
    nodes_.onFree = nullptr;
    vcl::TCustomControl::BeforeDestruction();
}

// --- structure ----------------------------------------------------------------------------------

PVirtualNode TBaseVirtualTree::AddChild(PVirtualNode parent) {
    // A null parent adds the node at root level, as SetRootNodeCount does with a null node.
    return InsertNode(parent, TVTNodeAttachMode::amAddChildLast);
}

PVirtualNode TBaseVirtualTree::InsertNode(PVirtualNode node, TVTNodeAttachMode mode) {
    // For before/after modes the new node becomes a sibling, so its parent is the reference node's
    // parent; for child modes the reference node itself is the parent.
    const PVirtualNode parent =
        mode == TVTNodeAttachMode::amInsertBefore || mode == TVTNodeAttachMode::amInsertAfter
            ? nodes_.parent(node)
            : node;
    // Sampled before the insert: only a parent that gains its first child is repainted, because
    // that is when its expand button appears. Example: a parent with 0 children gets one, so it is
    // invalidated when fully visible; a parent with 3 is not.
    const bool hadChildren = parent && nodes_.childCount(parent) > 0;
    PVirtualNode n = nodes_.insert(node, mode);
    if (parent && !hadChildren && FullyVisible(parent)) InvalidateNode(parent);
    rowsChanged();
    return n;
}

void TBaseVirtualTree::MoveTo(PVirtualNode source, PVirtualNode target, TVTNodeAttachMode mode) {
    // A null source is ignored; what a null target means is left to nodes_.move.
    if (!source) return;
    nodes_.move(source, target, mode);
    rowsChanged();
}

void TBaseVirtualTree::DeleteNode(PVirtualNode node) {
    if (!node) return;
    // Counts selection anywhere in the tree, not just on the node. A change is reported only when
    // the removal empties the selection, so removing one of several selected nodes gives no
    // OnChange.
    const bool wasSelected = SelectedCount() > 0;
    nodes_.remove(node);
    rowsChanged();
    if (wasSelected && SelectedCount() == 0) changed({});
}

void TBaseVirtualTree::DeleteChildren(PVirtualNode node) {
    if (!node) return;
    // Children are collected first because removing a node while stepping with nextSibling would
    // lose the step. The node itself stays, and no selection change is reported here.
    std::vector<PVirtualNode> children;
    for (PVirtualNode c = nodes_.firstChild(node); c; c = nodes_.nextSibling(c))
        children.push_back(c);
    for (PVirtualNode c : children)
        nodes_.remove(c);
    rowsChanged();
}

void TBaseVirtualTree::Clear() {
    // Sampled before clear() so the change can still be reported afterwards. The hint is hidden
    // first, and scrollY_ is reset to 0 because there are no rows left to scroll.
    const bool hadSelection = SelectedCount() > 0;
    HideNodeHint();
    nodes_.clear();
    focused_ = anchor_ = hotNode_ = {};
    hotLink_ = 0;
    scrollY_ = 0;
    rowsChanged();
    if (hadSelection) changed({});
}

void TBaseVirtualTree::SetRootNodeCount(std::uint32_t count) {
    // Nodes are added or removed at the end of the root list. The update bracket makes the row
    // work happen once, at EndUpdate. Example: count 5 with 3 roots appends two nodes; count 1
    // with 3 roots removes the last two.
    BeginUpdate();
    while (RootNodeCount() < count)
        nodes_.insert({}, TVTNodeAttachMode::amAddChildLast);
    while (RootNodeCount() > count)
        nodes_.remove(nodes_.lastChild({}));
    rowsChanged();
    EndUpdate();
}

bool TBaseVirtualTree::HasChildren(PVirtualNode node) const {
    // True for real children, or for the flag set through SetHasChildren when no child exists yet.
    return node && (nodes_.childCount(node) > 0 || nodes_.hasChildrenFlag(node));
}

void TBaseVirtualTree::SetHasChildren(PVirtualNode node, bool value) {
    if (!node) return;
    nodes_.setHasChildrenFlag(node, value);
    InvalidateNode(node);
}

PVirtualNode TBaseVirtualTree::GetLastVisible() const {
    // The last row is index n - 1; an empty row list gives null.
    const std::uint32_t n = nodes_.rowCount();
    return n ? nodes_.rowNode(n - 1) : PVirtualNode{};
}

PVirtualNode TBaseVirtualTree::GetNextVisible(PVirtualNode node) const {
    if (!node) return {};
    // rowOf gives the node's row index, or a negative value when the node is not shown as a row.
    const std::int64_t row = nodes_.rowOf(node);
    if (row >= 0) return nodes_.rowNode(row + 1);
    // A node that does not show: the next one in tree order that does.
    for (PVirtualNode n = nodes_.next(node); n; n = nodes_.next(n))
        if (nodes_.isRow(n)) return n;
    return {};
}

PVirtualNode TBaseVirtualTree::GetPreviousVisible(PVirtualNode node) const {
    // Mirrors GetNextVisible: a shown node steps one row back, and a hidden one walks backwards in
    // tree order to the nearest node that is a row.
    if (!node) return {};
    const std::int64_t row = nodes_.rowOf(node);
    if (row >= 0) return nodes_.rowNode(row - 1);
    for (PVirtualNode n = nodes_.previous(node); n; n = nodes_.previous(n))
        if (nodes_.isRow(n)) return n;
    return {};
}

PVirtualNode TBaseVirtualTree::GetFirstSelected() const {
    // The early return spares a full tree walk when nothing is selected. The search is in tree
    // order, so hidden nodes can be found too.
    if (SelectedCount() == 0) return {};
    for (PVirtualNode n = GetFirst(); n; n = GetNext(n))
        if (nodes_.selected(n)) return n;
    return {};
}

PVirtualNode TBaseVirtualTree::GetNextSelected(PVirtualNode node) const {
    // Starts after node and walks to the end of the tree in tree order.
    for (PVirtualNode n = GetNext(node); n; n = GetNext(n))
        if (nodes_.selected(n)) return n;
    return {};
}

std::vector<PVirtualNode> TBaseVirtualTree::GetSelectedNodes() const {
    std::vector<PVirtualNode> out;
    out.reserve(SelectedCount());
    // The size bound ends the loop as soon as every selected node has been found. This spares a
    // last GetNextSelected that would walk to the end of the tree.
    for (PVirtualNode n = GetFirstSelected(); n && out.size() < SelectedCount();
         n = GetNextSelected(n))
        out.push_back(n);
    return out;
}

// --- states -------------------------------------------------------------------------------------

void TBaseVirtualTree::SetExpanded(PVirtualNode node, bool value) {
    if (!node || nodes_.expanded(node) == value) return;
    bool allowed = true;
    // Handlers can veto through allowed. They may also delete the node, which is why validity is
    // checked again before the state changes.
    if (value && OnExpanding) OnExpanding(this, node, allowed);
    if (!value && OnCollapsing) OnCollapsing(this, node, allowed);
    if (!allowed || !IsValidNode(node)) return;
    nodes_.setExpanded(node, value);
    // A collapse that hides the focused node moves the focus to the node.
    if (!value && focused_) {
        // Walks up from the focused node; if the collapsing node is one of its ancestors, focus
        // moves onto the collapsing node.
        for (PVirtualNode p = nodes_.parent(focused_); p; p = nodes_.parent(p))
            if (p == node) {
                SetFocusedNode(node);
                break;
            }
    }
    rowsChanged();
    // The events fire after the rows are recomputed, so handlers see the new row layout.
    if (value && OnExpanded) OnExpanded(this, node);
    if (!value && OnCollapsed) OnCollapsed(this, node);
    // Inside an update (a full expand) nothing scrolls: each question about
    // rows would walk them again.
    if (value && updateCount_ == 0 && autoOptions_.has(TVTAutoOption::toAutoScrollOnExpand) &&
        IsValidNode(node) && nodes_.isRow(node)) {
        // Show as many of the new children as fit, keeping the node in view.
        if (PVirtualNode last = nodes_.lastChild(node); last && nodes_.isRow(last))
            ScrollIntoView(last, false);
        // Order matters. When the node and its last child cannot both fit, the second call brings
        // the node back to the top edge, so the node wins over its children.
        ScrollIntoView(node, false);
    }
}

void TBaseVirtualTree::FullExpand(PVirtualNode node) {
    BeginUpdate();
    // Walks in tree order from node up to its next sibling. With a null node it starts at the
    // first node and runs to the end. Inside the update bracket SetExpanded skips its auto-scroll,
    // and rows are rebuilt once at EndUpdate.
    const PVirtualNode stop = node ? nodes_.nextSibling(node) : PVirtualNode{};
    PVirtualNode n = node ? node : GetFirst();
    for (; n && n != stop; n = nodes_.next(n))
        if (HasChildren(n)) SetExpanded(n, true);
    EndUpdate();
}

void TBaseVirtualTree::FullCollapse(PVirtualNode node) {
    BeginUpdate();
    // Same walk as FullExpand, collapsing only nodes that are currently expanded; each SetExpanded
    // can still be vetoed by OnCollapsing.
    const PVirtualNode stop = node ? nodes_.nextSibling(node) : PVirtualNode{};
    PVirtualNode n = node ? node : GetFirst();
    for (; n && n != stop; n = nodes_.next(n))
        if (nodes_.expanded(n)) SetExpanded(n, false);
    EndUpdate();
}

void TBaseVirtualTree::SetIsVisible(PVirtualNode node, bool value) {
    // Row work runs only on a real change, since hiding a node alters the row list.
    if (!node || nodes_.visible(node) == value) return;
    nodes_.setVisible(node, value);
    rowsChanged();
}

void TBaseVirtualTree::SetIsDisabled(PVirtualNode node, bool value) {
    if (!node) return;
    // Disabled state changes drawing only, so a repaint suffices and the rows are left alone.
    nodes_.setDisabled(node, value);
    InvalidateNode(node);
}

// --- selection ----------------------------------------------------------------------------------

bool TBaseVirtualTree::selectable(PVirtualNode node) const {
    if (!node) return false;
    // With multi-select and the level constraint, a new node must sit on the same level as the
    // first selected node. Example: first selected at level 1, so a level-2 node is refused. With
    // an empty selection any node is accepted.
    if (selectionOptions_.has(TVTSelectionOption::toMultiSelect) &&
        selectionOptions_.has(TVTSelectionOption::toLevelSelectConstraint) && SelectedCount() > 0) {
        const PVirtualNode first = GetFirstSelected();
        if (first && nodes_.level(first) != nodes_.level(node)) return false;
    }
    return true;
}

void TBaseVirtualTree::changed(PVirtualNode node) {
    // Zero or negative delay reports at once.
    if (changeDelay_ <= 0) {
        DoChange(node);
        return;
    }
    // Changes within the delay are told once, for the node when it was one.
    if (changePending_) {
        // A second change for another node within the delay turns the pending node into null,
        // meaning several nodes changed. Example: selecting A and then B within the delay gives
        // one OnChange with a null node.
        if (pendingChange_ != node) pendingChange_ = {};
        return;
    }
    changePending_ = true;
    pendingChange_ = node;
    // The weak reference lets the timer find out whether the tree was destroyed before it fired.
    rtl::TWeak<TBaseVirtualTree> alive(this);
    QTimer::singleShot(changeDelay_, [alive] {
        TBaseVirtualTree* t = alive.get();
        if (!t || !t->changePending_) return;
        t->changePending_ = false;
        // The pending node may have been freed meanwhile, so it is checked again and reported as
        // null if it is gone.
        const PVirtualNode n =
            t->IsValidNode(t->pendingChange_) ? t->pendingChange_ : PVirtualNode{};
        vcl::guarded(t, [&] { t->DoChange(n); });
    });
}

void TBaseVirtualTree::DoChange(PVirtualNode node) {
    if (OnChange) OnChange(this, node);
}

void TBaseVirtualTree::SetSelected(PVirtualNode node, bool value) {
    if (!node || nodes_.selected(node) == value) return;
    if (value) {
        // In single-select mode every other selection is dropped first. Several rows change, so
        // the whole control is repainted.
        if (!selectionOptions_.has(TVTSelectionOption::toMultiSelect)) {
            for (PVirtualNode n : GetSelectedNodes())
                nodes_.setSelected(n, false);
            Invalidate();
        } else if (!selectable(node)) {
            return;
        }
    }
    nodes_.setSelected(node, value);
    InvalidateNode(node);
    changed(node);
}

void TBaseVirtualTree::ClearSelection() {
    if (SelectedCount() == 0) return;
    // Unselects from a snapshot list, so the walk never runs over nodes whose selected flag it is
    // changing.
    for (PVirtualNode n : GetSelectedNodes())
        nodes_.setSelected(n, false);
    Invalidate();
    changed({});
}

void TBaseVirtualTree::SelectAll(bool visibleOnly) {
    // Does nothing unless multi-select is on.
    if (!selectionOptions_.has(TVTSelectionOption::toMultiSelect)) return;
    const std::uint32_t before = SelectedCount();
    // The level comes from the first selected node only when constrained and something is already
    // selected. With no selection level is -1, so nodes of every level get selected.
    const int level =
        SelectedCount() && selectionOptions_.has(TVTSelectionOption::toLevelSelectConstraint)
            ? nodes_.level(GetFirstSelected())
            : -1;
    for (PVirtualNode n = GetFirst(); n; n = GetNext(n)) {
        if (visibleOnly && !nodes_.isRow(n)) continue;
        if (level >= 0 && nodes_.level(n) != level) continue;
        nodes_.setSelected(n, true);
    }
    Invalidate();
    // OnChange fires only when the count grew.
    if (SelectedCount() != before) changed({});
}

void TBaseVirtualTree::selectRange(PVirtualNode from, PVirtualNode to, bool clearOthers) {
    // Works in row indices: to must be a row, and a from that is not a row shrinks the range to
    // the single row of to. Example: from at row 7 and to at row 3 selects rows 3 to 7 inclusive.
    std::int64_t a = nodes_.rowOf(from), b = nodes_.rowOf(to);
    if (b < 0) return;
    if (a < 0) a = b;
    if (a > b) std::swap(a, b);
    if (clearOthers)
        for (PVirtualNode n : GetSelectedNodes())
            nodes_.setSelected(n, false);
    const bool constrained = selectionOptions_.has(TVTSelectionOption::toLevelSelectConstraint);
    // The constraint level is from's level, or to's when from is null. Rows on other levels inside
    // the range are skipped.
    const int level = constrained ? nodes_.level(from ? from : to) : -1;
    for (std::int64_t r = a; r <= b; ++r) {
        const PVirtualNode n = nodes_.rowNode(r);
        if (level >= 0 && nodes_.level(n) != level) continue;
        nodes_.setSelected(n, true);
    }
    Invalidate();
    // Reported for to whether or not any flag actually changed.
    changed(to);
}

void TBaseVirtualTree::clickSelect(PVirtualNode node, vcl::TShiftState shift, bool keepIfSelected) {
    const bool multi = selectionOptions_.has(TVTSelectionOption::toMultiSelect);
    // Shift extends from the anchor, which falls back to the focused node or the clicked one.
    // Without Ctrl the rest of the selection is cleared. keepAnchor_ stops SetFocusedNode below
    // from moving the anchor.
    if (multi && shift.has(TShiftStateE::ssShift)) {
        if (!anchor_) anchor_ = focused_ ? focused_ : node;
        selectRange(anchor_, node, !shift.has(TShiftStateE::ssCtrl));
        keepAnchor_ = true;
    } else if (multi && shift.has(TShiftStateE::ssCtrl)) {
        // Ctrl toggles only the clicked node, through SetSelected, so the level constraint
        // applies, and it becomes the new anchor.
        SetSelected(node, !Selected(node));
        anchor_ = node;
        keepAnchor_ = true;
    } else {
        anchor_ = node;
        // A plain click replaces the selection, unless keepIfSelected is set and the node is
        // already selected. This branch writes the flags directly, so it does not go through
        // selectable.
        if (!(keepIfSelected && Selected(node))) {
            // Skips the work and the OnChange when the node is already the only selected one.
            const bool only = SelectedCount() == 1 && Selected(node);
            if (!only) {
                for (PVirtualNode n : GetSelectedNodes())
                    nodes_.setSelected(n, false);
                nodes_.setSelected(node, true);
                Invalidate();
                changed(node);
            }
        }
    }
    SetFocusedNode(node);
    // Cleared after focusing, so any later focus change moves the anchor again.
    keepAnchor_ = false;
}

void TBaseVirtualTree::SetFocusedNode(PVirtualNode node) {
    // A focus set from outside starts the next shift-selection.
    if (!keepAnchor_) anchor_ = node;
    if (node == focused_) return;
    // A non-null node that fails IsValidNode raises EVirtualTreeError; null clears the focus.
    if (node && !IsValidNode(node)) throw EVirtualTreeError(QStringLiteral("Invalid node"));
    // Both the old and the new focused rows are repainted.
    InvalidateNode(focused_);
    focused_ = node;
    InvalidateNode(node);
    if (OnFocusChanged) OnFocusChanged(this, node, focusedColumn_);
}

// --- check boxes --------------------------------------------------------------------------------

void TBaseVirtualTree::SetCheckType(PVirtualNode node, TCheckType type) {
    if (!node) return;
    // A change of type resets the state to unchecked, so a state from the old kind of box is not
    // carried over.
    if (nodes_.checkType(node) != type) nodes_.setCheckState(node, TCheckState::csUncheckedNormal);
    nodes_.setCheckType(node, type);
    InvalidateNode(node);
}

void TBaseVirtualTree::SetCheckState(PVirtualNode node, TCheckState state) {
    // Disabled nodes and unchanged states are ignored. After OnChecking runs, the node is checked
    // again because the handler may have freed it.
    if (!node || nodes_.checkState(node) == state || nodes_.disabled(node)) return;
    bool allowed = true;
    if (OnChecking) OnChecking(this, node, state, allowed);
    if (!allowed || !IsValidNode(node)) return;
    nodes_.setCheckState(node, state);
    InvalidateNode(node);
    if (nodes_.checkType(node) == TCheckType::ctRadioButton && isChecked(state)) {
        // One radio button of the siblings is checked.
        const PVirtualNode parent = nodes_.parent(node);
        for (PVirtualNode s = nodes_.firstChild(parent); s; s = nodes_.nextSibling(s))
            if (s != node && nodes_.checkType(s) == TCheckType::ctRadioButton &&
                isChecked(nodes_.checkState(s))) {
                nodes_.setCheckState(s, TCheckState::csUncheckedNormal);
                InvalidateNode(s);
            }
    }
    if (nodes_.checkType(node) == TCheckType::ctTriStateCheckBox &&
        autoOptions_.has(TVTAutoOption::toAutoTristateTracking))
        trackTristate(node);
    if (OnChecked) OnChecked(this, node);
}

void TBaseVirtualTree::trackTristate(PVirtualNode node) {
    // Down: every box below takes the node's state (not the disabled ones).
    const TCheckState state = nodes_.checkState(node);
    // A mixed state is not pushed down, because mixed describes the children rather than a value
    // to copy.
    if (state != TCheckState::csMixedNormal) {
        const PVirtualNode stop = nodes_.nextSibling(node);
        for (PVirtualNode n = nodes_.next(node);
             n && n != stop && nodes_.level(n) > nodes_.level(node); n = nodes_.next(n)) {
            const TCheckType t = nodes_.checkType(n);
            if ((t == TCheckType::ctCheckBox || t == TCheckType::ctTriStateCheckBox) &&
                !nodes_.disabled(n))
                nodes_.setCheckState(n, state);
        }
    }
    // Up: a tri-state parent is checked when all its boxed children are,
    // unchecked when none is, mixed otherwise.
    for (PVirtualNode p = nodes_.parent(node);
         p && nodes_.checkType(p) == TCheckType::ctTriStateCheckBox; p = nodes_.parent(p)) {
        int checked = 0, unchecked = 0;
        for (PVirtualNode c = nodes_.firstChild(p); c; c = nodes_.nextSibling(c)) {
            const TCheckType t = nodes_.checkType(c);
            if (t != TCheckType::ctCheckBox && t != TCheckType::ctTriStateCheckBox) continue;
            const TCheckState cs = nodes_.checkState(c);
            if (isChecked(cs))
                ++checked;
            else if (cs == TCheckState::csUncheckedNormal || cs == TCheckState::csUncheckedPressed)
                ++unchecked;
            else
                ++checked, ++unchecked;
        }
        // Example: children checked, checked and unchecked give checked 2 and unchecked 1, so the
        // parent is mixed. A tri-state parent with no boxed children has both counts at 0 and
        // becomes checked.
        nodes_.setCheckState(p, unchecked == 0 ? TCheckState::csCheckedNormal
                                : checked == 0 ? TCheckState::csUncheckedNormal
                                               : TCheckState::csMixedNormal);
    }
    // Several rows may have changed, so the whole control is repainted.
    Invalidate();
}

void TBaseVirtualTree::SetCheckStateQuiet(PVirtualNode node, TCheckState state) {
    // Sets the state directly: no events, no check for disabled nodes, no radio exclusivity and no
    // tri-state tracking.
    if (!node) return;
    nodes_.setCheckState(node, state);
    InvalidateNode(node);
}

void TBaseVirtualTree::toggleCheck(PVirtualNode node) {
    // Check boxes and tri-state boxes flip between checked and unchecked. A radio button only
    // checks, so clicking a checked radio does nothing; it is unchecked only when a sibling is
    // checked.
    switch (CheckType(node)) {
    case TCheckType::ctCheckBox:
    case TCheckType::ctTriStateCheckBox:
        SetCheckState(node, Checked(node) ? TCheckState::csUncheckedNormal
                                          : TCheckState::csCheckedNormal);
        break;
    case TCheckType::ctRadioButton:
        if (!Checked(node)) SetCheckState(node, TCheckState::csCheckedNormal);
        break;
    default:
        break;
    }
}

// --- common control settings --------------------------------------------------------------------

void TBaseVirtualTree::SetAlignment(vcl::TAlignment a) {
    alignment_ = a;
    Invalidate();
}

void TBaseVirtualTree::SetBorderStyle(vcl::TBorderStyle s) {
    borderStyle_ = s;
    Invalidate();
}

void TBaseVirtualTree::SetAccessibleName(const QString& name) {
    accessibleName_ = name;
    // The name is kept in accessibleName_ and pushed to the widget only when a widget already
    // exists.
    if (widgetExists()) widget()->setAccessibleName(name);
}

void TBaseVirtualTree::SetBackgroundOffsetX(int v) {
    backgroundOffsetX_ = v;
    Invalidate();
}

void TBaseVirtualTree::SetBackgroundOffsetY(int v) {
    backgroundOffsetY_ = v;
    Invalidate();
}

// --- geometry -----------------------------------------------------------------------------------

void TBaseVirtualTree::SetDefaultNodeHeight(int h) {
    // Clamped to at least 1 because the height divides pixel offsets in TopNode, GetNodeAt and
    // rowsPerPage.
    nodeHeight_ = std::max(1, h);
    rowsChanged();
}

void TBaseVirtualTree::SetIndent(int v) {
    // Negative indents are clamped to 0, as are the margins below.
    indent_ = std::max(0, v);
    Invalidate();
}

void TBaseVirtualTree::SetMargin(int v) {
    margin_ = std::max(0, v);
    Invalidate();
}

void TBaseVirtualTree::SetTextMargin(int v) {
    textMargin_ = std::max(0, v);
    Invalidate();
}

void TBaseVirtualTree::SetMiscOptions(TVTMiscOptions o) {
    const bool drops = miscOptions_.has(TVTMiscOption::toAcceptOLEDrop);
    miscOptions_ = o;
    // The window is made again and registers (or not) as a drop target.
    if (drops != o.has(TVTMiscOption::toAcceptOLEDrop) && widgetExists()) RecreateWidget();
    Invalidate();
}

void TBaseVirtualTree::SetPaintOptions(TVTPaintOptions o) {
    paintOptions_ = o;
    Invalidate();
}

void TBaseVirtualTree::SetSelectionOptions(TVTSelectionOptions o) {
    const bool wasMulti = selectionOptions_.has(TVTSelectionOption::toMultiSelect);
    selectionOptions_ = o;
    // Leaving multi-select keeps only the first selected node in tree order and reports one change
    // with a null node.
    if (wasMulti && !o.has(TVTSelectionOption::toMultiSelect) && SelectedCount() > 1) {
        const PVirtualNode keep = GetFirstSelected();
        for (PVirtualNode n : GetSelectedNodes())
            if (n != keep) nodes_.setSelected(n, false);
        changed({});
    }
    Invalidate();
}

int TBaseVirtualTree::headerHeight() const {
    // A hidden header takes no room above the rows.
    return header_->Shown() ? header_->Height() : 0;
}

void TBaseVirtualTree::neededBars(bool& horizontal, bool& vertical) const {
    const TRect full = vcl::TCustomControl::ClientRect();
    const int bar = vcl::TScrollingWinControl::scrollBarExtent();
    // Row content height is computed in 64 bits, so a very long row list cannot overflow int.
    const std::int64_t content = static_cast<std::int64_t>(nodes_.rowCount()) * nodeHeight_;
    // Without columns the width is 0, so no horizontal bar is ever needed.
    const int columns = header_->ColumnCount() > 0 ? header_->TotalWidth() : 0;
    horizontal = vertical = false;
    // Each bar takes room from the other's direction: two rounds settle it.
    for (int round = 0; round < 2; ++round) {
        // Example: client 200x100, no header, bar 16, content 90, columns 210. In round one
        // vertical is false and horizontal is true. In round two vertical is true (90 > 84) and
        // horizontal stays true, so the horizontal bar forces a vertical one.
        vertical = content > full.Height() - headerHeight() - (horizontal ? bar : 0);
        horizontal = columns > full.Width() - (vertical ? bar : 0);
    }
}

TRect TBaseVirtualTree::ClientRect() const {
    TRect r = vcl::TCustomControl::ClientRect();
    bool h = false, v = false;
    neededBars(h, v);
    const int bar = vcl::TScrollingWinControl::scrollBarExtent();
    // The room each bar takes is removed, and the rectangle never turns inside out when the client
    // is smaller than a bar.
    if (v) r.Right = std::max(r.Left, r.Right - bar);
    if (h) r.Bottom = std::max(r.Top, r.Bottom - bar);
    return r;
}

int TBaseVirtualTree::RowAreaTop() const {
    // Rows start right under the header, or at 0 when the header is hidden.
    return headerHeight();
}

bool TBaseVirtualTree::scrollBarShown() const {
    bool h = false, v = false;
    neededBars(h, v);
    return v;
}

bool TBaseVirtualTree::hScrollBarShown() const {
    bool h = false, v = false;
    neededBars(h, v);
    return h;
}

int TBaseVirtualTree::scrollRange() const {
    const std::int64_t content = static_cast<std::int64_t>(nodes_.rowCount()) * nodeHeight_;
    const int view = std::max(0, ClientHeight() - headerHeight());
    // Example: 50 rows of height 18 give 900; a client of 300 with a header of 20 leaves 280, so
    // the range is 620. Short content gives 0, and the result is capped at INT32_MAX.
    return static_cast<int>(std::clamp<std::int64_t>(content - view, 0, INT32_MAX));
}

int TBaseVirtualTree::hScrollRange() const {
    if (header_->ColumnCount() == 0) return 0;
    // Any width of the columns beyond the client can be scrolled; with no columns nothing scrolls
    // sideways.
    return std::max(0, header_->TotalWidth() - ClientWidth());
}

void TBaseVirtualTree::setScrollX(int x) {
    // Out-of-range values are clamped, and an unchanged value does nothing, so OnScroll fires only
    // on a real move. The hint is hidden because its node moves.
    x = std::clamp(x, 0, hScrollRange());
    if (x == scrollX_) return;
    scrollX_ = x;
    HideNodeHint();
    pushAspect(kAspectTreeScroll);
    Invalidate();
    if (OnScroll) OnScroll(this);
}

void TBaseVirtualTree::SetOffsetX(int v) {
    // Offsets are the negated scroll position: an offset of -40 scrolls 40 pixels to the right.
    setScrollX(-v);
}

void TBaseVirtualTree::hScrollBarMoved(int value) {
    setScrollX(value);
}

void TBaseVirtualTree::headerChanged() {
    // Auto-sizing runs first because it changes the total width that the horizontal clamp reads.
    autoSizeColumn();
    scrollX_ = std::clamp(scrollX_, 0, hScrollRange());
    rowsChanged();
}

void TBaseVirtualTree::autoSizeColumn() {
    // The autoSizing_ flag stops a nested call made during SetWidth from resizing again.
    if (autoSizing_ || !header_->Options().has(TVTHeaderOption::hoAutoResize)) return;
    TVirtualTreeColumn* c = header_->Column(header_->AutoSizeIndex());
    if (!c || !c->Visible()) return;
    autoSizing_ = true;
    const int others = header_->TotalWidth() - c->Width();
    // The room without a vertical bar the rows need anyway.
    const int bar = scrollRange() > 0 ? vcl::TScrollingWinControl::scrollBarExtent() : 0;
    c->SetWidth(vcl::TCustomControl::ClientRect().Width() - bar - others);
    autoSizing_ = false;
}

int TBaseVirtualTree::GetMaxColumnWidth(TColumnIndex column) {
    int widest = 0;
    const bool main = column == mainColumn();
    const TVirtualTreeColumn* c = header_->Column(column);
    for (PVirtualNode n = GetFirstVisible(); n; n = GetNextVisible(n)) {
        // The main column needs indent, check box and images before the content; other columns
        // need their margin, or the tree's margin when the column is missing, plus a normal image
        // if one is shown. Only rows that show are measured.
        int before = main ? contentOffset(n) : (c ? c->Margin() : margin_);
        bool ghosted = false;
        if (!main && Images() && imageIndexOf(n, TVTImageKind::ikNormal, column, ghosted) >= 0)
            before += Images()->Width() + 2;
        widest = std::max(widest, before + NodeWidth(n, column));
    }
    return widest;
}

int TBaseVirtualTree::rowsPerPage() const {
    // At least one row counts as a page, even when the client is shorter than a row.
    return std::max(1, (ClientHeight() - headerHeight()) / nodeHeight_);
}

void TBaseVirtualTree::setScrollY(int y) {
    y = std::clamp(y, 0, scrollRange());
    if (y == scrollY_) return;
    scrollY_ = y;
    HideNodeHint();
    pushAspect(kAspectTreeScroll);
    Invalidate();
    if (OnScroll) OnScroll(this);
}

void TBaseVirtualTree::SetOffsetY(int v) {
    setScrollY(-v);
}

void TBaseVirtualTree::scrollBarMoved(int value) {
    setScrollY(value);
}

void TBaseVirtualTree::rowsChanged() {
    // Inside an update only the dirty flag is set; the outermost EndUpdate then does the work
    // once.
    if (updateCount_ > 0) {
        rowsDirty_ = true;
        return;
    }
    rowsDirty_ = false;
    // Shrinking content can leave scrollY_ past the new range, so it is clamped back.
    scrollY_ = std::clamp(scrollY_, 0, scrollRange());
    pushAspect(kAspectTreeScroll);
    Invalidate();
}

void TBaseVirtualTree::BeginUpdate() {
    ++updateCount_;
}

void TBaseVirtualTree::EndUpdate() {
    // An EndUpdate without a matching BeginUpdate is ignored rather than driving the count below
    // 0.
    if (updateCount_ == 0) return;
    if (--updateCount_ == 0 && rowsDirty_) rowsChanged();
    // InvalidateNode does nothing during updates, so the outermost EndUpdate repaints to cover
    // them.
    if (updateCount_ == 0) Invalidate();
}

void TBaseVirtualTree::InvalidateNode(PVirtualNode node) {
    // Any valid node repaints the whole control; calls made during updates are dropped and left to
    // EndUpdate.
    if (!node || updateCount_ > 0 || !IsValidNode(node)) return;
    Invalidate();
}

PVirtualNode TBaseVirtualTree::TopNode() const {
    // Example: scrollY_ 45 with rows of 18 gives row 2, the row that is partly cut at the top.
    return nodes_.rowNode(scrollY_ / nodeHeight_);
}

void TBaseVirtualTree::SetTopNode(PVirtualNode node) {
    const std::int64_t row = node ? nodes_.rowOf(node) : -1;
    // Nodes that are not rows are ignored. setScrollY then clamps to the range, so near the end
    // the node may land below the top.
    if (row < 0) return;
    setScrollY(static_cast<int>(std::min<std::int64_t>(row * nodeHeight_, INT32_MAX)));
}

bool TBaseVirtualTree::ScrollIntoView(PVirtualNode node, bool center, bool horizontally) {
    (void)horizontally; // rows never scroll sideways here
    if (!node || !IsValidNode(node)) return false;
    // Collapsed ancestors are expanded first; a handler veto leaves the node hidden, and rowOf
    // then makes the call return false.
    for (PVirtualNode p = nodes_.parent(node); p; p = nodes_.parent(p))
        if (!nodes_.expanded(p)) SetExpanded(p, true);
    const std::int64_t row = nodes_.rowOf(node);
    if (row < 0) return false;
    const std::int64_t top = row * nodeHeight_;
    const int view = std::max(0, ClientHeight() - headerHeight());
    std::int64_t y = scrollY_;
    // Example: view 100, rows of 20, row 10 with top 200 and scrollY_ 0. Without centering y = 200
    // + 20 - 100 = 120; with centering y = 200 - 40 = 160. A row already fully in view leaves y
    // unchanged.
    if (top < scrollY_ || top + nodeHeight_ > scrollY_ + view) {
        if (center)
            y = top - (view - nodeHeight_) / 2;
        else if (top < scrollY_)
            y = top;
        else
            y = top + nodeHeight_ - view;
    }
    setScrollY(static_cast<int>(std::clamp<std::int64_t>(y, 0, INT32_MAX)));
    return true;
}

std::vector<TBaseVirtualTree::Cell> TBaseVirtualTree::rowCells() const {
    const TRect client = ClientRect();
    // Without columns there is one cell spanning the client area, and it does not shift
    // horizontally.
    if (header_->ColumnCount() == 0) return {Cell{NoColumn, client.Left, client.Right}};
    std::vector<Cell> cells;
    // Columns are laid out left to right in visible order, starting from the client's left edge
    // minus the horizontal scroll.
    int left = client.Left - scrollX_;
    for (TColumnIndex i : header_->VisibleColumns()) {
        const int right = left + header_->Column(i)->Width();
        cells.push_back(Cell{i, left, right});
        left = right;
    }
    return cells;
}

TColumnIndex TBaseVirtualTree::mainColumn() const {
    return header_->ColumnCount() == 0 ? NoColumn : header_->MainColumn();
}

bool TBaseVirtualTree::showsButtonsFor(int level) const {
    // Level 0 shows buttons only when root lines are shown.
    return paintOptions_.has(TVTPaintOption::toShowButtons) &&
           (level > 0 || paintOptions_.has(TVTPaintOption::toShowRoot));
}

int TBaseVirtualTree::levelIndent(int level) const {
    // Example: indent 18 at level 2 gives 54 with toShowRoot and 36 without.
    return indent_ * (level + (paintOptions_.has(TVTPaintOption::toShowRoot) ? 1 : 0));
}

int TBaseVirtualTree::contentOffset(PVirtualNode node) const {
    // Adds indent, margin, check box and then the state and normal image, each image followed by 2
    // pixels of spacing. Example: level-0 indent 18, margin 4, a check box and a 16-pixel image
    // give 18 + 4 + kCheckSize + 2 + 18.
    int x = levelIndent(nodes_.level(node)) + margin_;
    if (miscOptions_.has(TVTMiscOption::toCheckSupport) && CheckType(node) != TCheckType::ctNone)
        x += kCheckSize + 2;
    // imageIndexOf is not const because it calls a handler, so the const method casts this.
    auto* self = const_cast<TBaseVirtualTree*>(this);
    bool ghosted = false;
    if (vcl::TCustomImageList* s = StateImages();
        s && self->imageIndexOf(node, TVTImageKind::ikState, mainColumn(), ghosted) >= 0)
        x += s->Width() + 2;
    if (vcl::TCustomImageList* i = Images();
        i && self->imageIndexOf(node, TVTImageKind::ikNormal, mainColumn(), ghosted) >= 0)
        x += i->Width() + 2;
    return x;
}

int TBaseVirtualTree::imageIndexOf(PVirtualNode node, TVTImageKind kind, TColumnIndex column,
                                   bool& ghosted) {
    // -1 stands for no image unless the handler sets an index, and ghosted starts false on every
    // call.
    int index = -1;
    ghosted = false;
    DoGetImageIndex(node, kind, column, ghosted, index);
    return index;
}

void TBaseVirtualTree::DoGetImageIndex(PVirtualNode node, TVTImageKind kind, TColumnIndex column,
                                       bool& ghosted, int& index) {
    if (OnGetImageIndex) OnGetImageIndex(this, node, kind, column, ghosted, index);
}

int TBaseVirtualTree::NodeWidth(PVirtualNode, TColumnIndex) {
    // Here every node and column measure 0, so content offsets decide the widths computed from it.
    return 0;
}

QString TBaseVirtualTree::CellText(PVirtualNode, TColumnIndex) const {
    // Returns an empty string for every node and column.
    return {};
}

bool TBaseVirtualTree::IsCellCut(PVirtualNode node, TColumnIndex column) {
    // Only the first matching cell is judged; with NoColumn that is the first visible cell.
    // Content wider than the cell counts as cut.
    for (const Cell& cell : rowCells()) {
        if (column != NoColumn && cell.column != column) continue;
        const int before = cell.column == mainColumn() ? contentOffset(node) : 0;
        return before + NodeWidth(node, cell.column) > cell.right - cell.left;
    }
    return false;
}

TRect TBaseVirtualTree::GetDisplayRect(PVirtualNode node, TColumnIndex column,
                                       bool textOnly) const {
    const std::int64_t row = node ? nodes_.rowOf(node) : -1;
    if (row < 0) return TRect{};
    const std::int64_t top = RowAreaTop() + row * nodeHeight_ - scrollY_;
    // The range is kept within half of int so that y + nodeHeight_ below cannot overflow.
    if (top < INT32_MIN / 2 || top > INT32_MAX / 2) return TRect{};
    const int y = static_cast<int>(top);
    for (const Cell& cell : rowCells()) {
        if (column != NoColumn && cell.column != column) continue;
        TRect r{cell.left, y, cell.right, y + nodeHeight_};
        // For the main column the text starts after contentOffset and ends at the cell's right
        // edge at most. Other columns only skip the tree's margin.
        if (textOnly && cell.column == mainColumn()) {
            r.Left = cell.left + contentOffset(node);
            r.Right = std::min(cell.right, r.Left + const_cast<TBaseVirtualTree*>(this)->NodeWidth(
                                                        node, cell.column));
        } else if (textOnly) {
            r.Left = cell.left + margin_;
        }
        return r;
    }
    // Also reached when the requested column is not visible.
    return TRect{};
}

PVirtualNode TBaseVirtualTree::GetNodeAt(int x, int y) const {
    (void)x;
    const int top = RowAreaTop();
    if (y < top || y >= ClientHeight()) return {};
    // Only the row is found; x is ignored. Example: y 100, header 20, scrollY_ 40, rows of 18
    // gives row (100 - 20 + 40) / 18 = 6.
    return nodes_.rowNode((static_cast<std::int64_t>(y) - top + scrollY_) / nodeHeight_);
}

void TBaseVirtualTree::GetHitTestInfoAt(int x, int y, bool relative, THitInfo& hit) {
    (void)relative; // client coordinates either way
    // Positions outside the row area return after the flags are set; in the header band HitColumn
    // still names the column under x.
    hit = THitInfo{};
    const TRect client = ClientRect();
    if (x < client.Left) hit.HitPositions.include(THitPosition::hiToLeft);
    if (x >= client.Right) hit.HitPositions.include(THitPosition::hiToRight);
    if (y < RowAreaTop()) hit.HitPositions.include(THitPosition::hiAbove);
    if (y >= client.Bottom) hit.HitPositions.include(THitPosition::hiBelow);
    if (y < RowAreaTop() && y >= 0) hit.HitColumn = header_->ColumnAt(x - client.Left + scrollX_);
    if (!hit.HitPositions.empty()) return;
    const PVirtualNode node = GetNodeAt(x, y);
    if (!node) {
        hit.HitPositions.include(THitPosition::hiNowhere);
        // Empty space below the last row is reported as both nowhere and below.
        if (y >= RowAreaTop()) hit.HitPositions.include(THitPosition::hiBelow);
        return;
    }
    hit.HitNode = node;
    hit.HitPositions.include(THitPosition::hiOnItem);
    const std::vector<Cell> cells = rowCells();
    const Cell* cell = nullptr;
    for (const Cell& c : cells)
        if (x >= c.left && x < c.right) cell = &c;
    if (!cell) {
        hit.HitPositions.include(THitPosition::hiOnItemRight);
        return;
    }
    hit.HitColumn = cell->column;
    const TRect row = GetDisplayRect(node, cell->column, false);
    // Links are tested in client coordinates against the row rectangle of the cell.
    for (const TVTLink& link : linksOf(node, cell->column, row))
        if (link.Rect.Contains(vcl::TPoint{x, y})) {
            hit.HitPositions.include(THitPosition::hiOnItemLink);
            hit.HitLink = link.Id;
            break;
        }
    const int rx = x - cell->left;
    // Columns other than the main one split into margin, icon and label.
    if (cell->column != mainColumn()) {
        const int left = header_->Column(cell->column)->Margin();
        bool ghosted = false;
        vcl::TCustomImageList* images = Images();
        const bool icon =
            images && imageIndexOf(node, TVTImageKind::ikNormal, cell->column, ghosted) >= 0;
        if (rx < left)
            hit.HitPositions.include(THitPosition::hiOnItemLeft);
        else if (icon && rx < left + images->Width())
            hit.HitPositions.include(THitPosition::hiOnNormalIcon);
        else
            hit.HitPositions.include(THitPosition::hiOnItemLabel);
        return;
    }
    const int level = nodes_.level(node);
    const int indentEnd = levelIndent(level);
    if (rx < indentEnd) {
        // The button sits in the last indent step. Example: indent 18 at level 1 with toShowRoot
        // ends the indent at 36, so x in 18 to 35 hits the button when the node has children.
        const int buttonSlot = indentEnd - indent_;
        if (rx >= buttonSlot && showsButtonsFor(level) && HasChildren(node))
            hit.HitPositions.include(THitPosition::hiOnItemButton);
        else
            hit.HitPositions.include(THitPosition::hiOnItemIndent);
        return;
    }
    // The zones then follow the same order as contentOffset: margin, check box, state icon, normal
    // icon, label.
    int px = indentEnd + margin_;
    if (rx < px) {
        hit.HitPositions.include(THitPosition::hiOnItemLeft);
        return;
    }
    if (miscOptions_.has(TVTMiscOption::toCheckSupport) && CheckType(node) != TCheckType::ctNone) {
        if (rx < px + kCheckSize) {
            hit.HitPositions.include(THitPosition::hiOnItemCheckbox);
            return;
        }
        px += kCheckSize + 2;
    }
    bool ghosted = false;
    if (vcl::TCustomImageList* s = StateImages();
        s && imageIndexOf(node, TVTImageKind::ikState, cell->column, ghosted) >= 0) {
        if (rx < px + s->Width()) {
            hit.HitPositions.include(THitPosition::hiOnStateIcon);
            return;
        }
        px += s->Width() + 2;
    }
    if (vcl::TCustomImageList* i = Images();
        i && imageIndexOf(node, TVTImageKind::ikNormal, cell->column, ghosted) >= 0) {
        if (rx < px + i->Width()) {
            hit.HitPositions.include(THitPosition::hiOnNormalIcon);
            return;
        }
        px += i->Width() + 2;
    }
    const int width = NodeWidth(node, cell->column);
    // Full-row select turns anything past the text into the label.
    if (rx < px + width || selectionOptions_.has(TVTSelectionOption::toFullRowSelect))
        hit.HitPositions.include(THitPosition::hiOnItemLabel);
    else
        hit.HitPositions.include(THitPosition::hiOnItemRight);
}

std::vector<TVTLink> TBaseVirtualTree::linksOf(PVirtualNode node, TColumnIndex column,
                                               const TRect& cell) {
    std::vector<TVTLink> links;
    // The handler fills the list; with no handler the node has no links.
    if (OnGetNodeLinks) OnGetNodeLinks(this, node, column, cell, links);
    return links;
}

// --- images -------------------------------------------------------------------------------------

vcl::TPicture* TBaseVirtualTree::Background() {
    // Created on first use; any change to the picture repaints the tree.
    if (!background_) {
        background_ = std::make_unique<vcl::TPicture>();
        background_->SetOnChange(rtl::TNotifyEvent([this](rtl::TObject*) { Invalidate(); }));
    }
    return background_.get();
}

vcl::TCustomImageList* TBaseVirtualTree::Images() const {
    return static_cast<vcl::TCustomImageList*>(images_);
}

void TBaseVirtualTree::SetImages(vcl::TCustomImageList* images) {
    if (images == images_) return;
    // The free notification moves with the list, so Notification can drop a pointer to a list that
    // is being destroyed.
    if (images_) images_->RemoveFreeNotification(this);
    images_ = images;
    if (images) images->FreeNotification(this);
    Invalidate();
}

vcl::TCustomImageList* TBaseVirtualTree::StateImages() const {
    return static_cast<vcl::TCustomImageList*>(stateImages_);
}

void TBaseVirtualTree::SetStateImages(vcl::TCustomImageList* images) {
    if (images == stateImages_) return;
    if (stateImages_) stateImages_->RemoveFreeNotification(this);
    stateImages_ = images;
    if (images) images->FreeNotification(this);
    Invalidate();
}

void TBaseVirtualTree::Notification(rtl::TComponent* component, rtl::TOperation operation) {
    vcl::TCustomControl::Notification(component, operation);
    if (operation != rtl::TOperation::opRemove) return;
    // Every cached component pointer is cleared on removal, and the header is told as well so it
    // can drop its own references.
    if (component == headerMenu_) headerMenu_ = nullptr;
    header_->componentFreed(component);
    if (component == images_) images_ = nullptr;
    if (component == stateImages_) stateImages_ = nullptr;
}

// --- sorting ------------------------------------------------------------------------------------

int TBaseVirtualTree::CompareNodes(PVirtualNode, PVirtualNode, TColumnIndex) {
    // Every pair compares equal here, so without OnCompareNodes the stable sort keeps the order.
    return 0;
}

void TBaseVirtualTree::Sort(PVirtualNode node, TColumnIndex column, bool ascending, bool recurse) {
    // A null node sorts the root level.
    const PVirtualNode parent = node ? node : nodes_.root();
    std::vector<PVirtualNode> children;
    for (PVirtualNode c = nodes_.firstChild(parent); c; c = nodes_.nextSibling(c))
        children.push_back(c);
    auto compare = [&](PVirtualNode a, PVirtualNode b) {
        int r = 0;
        if (OnCompareNodes)
            OnCompareNodes(this, a, b, column, r);
        else
            r = CompareNodes(a, b, column);
        // Descending uses r > 0 rather than negating the result, so ties stay false both ways and
        // the stable sort keeps their order.
        return ascending ? r < 0 : r > 0;
    };
    std::stable_sort(children.begin(), children.end(), compare);
    nodes_.reorderChildren(parent, children);
    if (recurse)
        for (PVirtualNode c : children)
            if (nodes_.childCount(c) > 0) Sort(c, column, ascending, true);
    rowsChanged();
}

} // namespace vtree
