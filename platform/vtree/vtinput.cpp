// Mouse, keys, hints and links of the trees.

#include "platform/vtree/basevirtualtree.h"

#include "platform/vcl/canvas.h"
#include "platform/vcl/customimagelist.h"
#include "platform/vcl/eventguard.h"
#include "platform/vcl/hintwindow.h"
#include "platform/vcl/keymap.h"
#include "platform/vcl/popupmenu.h"
#include "platform/vcl/scrollingwincontrol.h"
#include "platform/vtree/basevirtualtree_p.h"
#include "platform/vtree/vtwidget.h"

#include <QMimeData>
#include <QTimer>
#include <algorithm>

namespace vtree {

using vcl::TCanvas;
using vcl::TRect;
using vcl::TShiftStateE;

namespace {
// How far a press moves before it becomes a drag.
constexpr int kDragDistance = 4;
} // namespace

// --- mouse and keys -----------------------------------------------------------------------------

void TBaseVirtualTree::MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) {
    // alive becomes null if a handler called below destroys the tree; the later steps check it
    // before touching members or calling the base handler.
    rtl::TWeak<rtl::TObject> alive(this);
    HideNodeHint();
    if (!Focused() && CanFocus()) SetFocus();
    // Presses above the row area belong to the header. A single press starts header tracking. A
    // left double press with hoDblClickResize fits the column whose resize edge is under the
    // pointer.
    if (y < RowAreaTop()) {
        if (!shift.has(TShiftStateE::ssDouble)) {
            headerMouseDown(button, shift, x);
        } else if (button == vcl::TMouseButton::mbLeft &&
                   header_->Options().has(TVTHeaderOption::hoDblClickResize)) {
            // A double click on a column's right edge fits it to its cells.
            track_ = HeaderTrack::none;
            // Header coordinates are client coordinates shifted by the horizontal scroll offset:
            // with ClientRect().Left 0, x 150 and scrollX_ 100, the edge is looked up at 250.
            const TColumnIndex edge = header_->ResizeEdgeAt(x - ClientRect().Left + scrollX_);
            if (edge >= 0) {
                header_->AutoFitColumn(edge);
                if (alive.get() && header_->OnColumnResize) header_->OnColumnResize(this, edge);
            }
        }
        vcl::TCustomControl::MouseDown(button, shift, x, y);
        return;
    }
    THitInfo hit;
    GetHitTestInfoAt(x, y, true, hit);
    const PVirtualNode node = hit.HitNode;
    if (shift.has(TShiftStateE::ssDouble)) {
        // A double click on the expand button or the checkbox does not count as a node double
        // click.
        if (button == vcl::TMouseButton::mbLeft && node &&
            !hit.HitPositions.has(THitPosition::hiOnItemButton) &&
            !hit.HitPositions.has(THitPosition::hiOnItemCheckbox)) {
            if (miscOptions_.has(TVTMiscOption::toToggleOnDblClick) && HasChildren(node))
                ToggleNode(node);
            if (alive.get() && IsValidNode(node)) HandleNodeDblClick(hit);
        }
        if (alive.get()) vcl::TCustomControl::MouseDown(button, shift, x, y);
        return;
    }
    const bool left = button == vcl::TMouseButton::mbLeft;
    // A left press always selects; a right or middle press selects only when its selection option
    // is set.
    const bool selects = left ||
                         (button == vcl::TMouseButton::mbRight &&
                          selectionOptions_.has(TVTSelectionOption::toRightClickSelect)) ||
                         (button == vcl::TMouseButton::mbMiddle &&
                          selectionOptions_.has(TVTSelectionOption::toMiddleClickSelect));
    // Hit parts are tried in order: expand button, checkbox, rest of the node, then empty space.
    if (left && node && hit.HitPositions.has(THitPosition::hiOnItemButton)) {
        ToggleNode(node);
    } else if (left && node && hit.HitPositions.has(THitPosition::hiOnItemCheckbox)) {
        if (!nodes_.disabled(node)) toggleCheck(node);
    } else if (node) {
        if (left && hit.HitLink != 0 && OnLinkClick) {
            OnLinkClick(this, node, hit.HitLink);
            if (!alive.get()) return;
        }
        // A plain press on a node of a multi-selection that may be dragged
        // out keeps the selection until release.
        const bool plain = !shift.has(TShiftStateE::ssCtrl) && !shift.has(TShiftStateE::ssShift);
        // pressNode_ is set only for a left press on a tree that can drag out; MouseMove reads it
        // to start a drag and MouseUp clears it.
        pressNode_ = left && CanDragOut() ? node : PVirtualNode{};
        pressPoint_ = vcl::TPoint{x, y};
        // Example: with three nodes selected, a plain left press on one of them sets
        // deferredSelect_, and MouseUp later selects that node alone if no drag started.
        deferredSelect_ = pressNode_ && plain && Selected(node) && SelectedCount() > 1;
        if (node && IsValidNode(node) && selects) {
            // Right and middle presses pass no modifier keys, and for them the last argument is
            // always true; for a left press it is true only when the selection is deferred.
            clickSelect(node, left ? shift : vcl::TShiftState{}, !left || deferredSelect_);
            if (alive.get() && left && IsValidNode(node)) HandleNodeClick(hit);
        }
    } else if (selects && !shift.has(TShiftStateE::ssCtrl) && !shift.has(TShiftStateE::ssShift) &&
               !selectionOptions_.has(TVTSelectionOption::toAlwaysSelectNode)) {
        ClearSelection();
    }
    if (alive.get()) vcl::TCustomControl::MouseDown(button, shift, x, y);
}

void TBaseVirtualTree::HandleNodeClick(const THitInfo& hit) {
    if (OnNodeClick) OnNodeClick(this, hit);
}

void TBaseVirtualTree::HandleNodeDblClick(const THitInfo& hit) {
    if (OnNodeDblClick) OnNodeDblClick(this, hit);
}

void TBaseVirtualTree::MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) {
    // A header gesture is finished first, so header handlers run before the base MouseUp.
    if (track_ != HeaderTrack::none) headerMouseUp(button, shift, x);
    // A press that did not become a drag selects its node alone now.
    const PVirtualNode pressed = pressNode_;
    pressNode_ = {};
    if (deferredSelect_ && button == vcl::TMouseButton::mbLeft && IsValidNode(pressed))
        clickSelect(pressed, vcl::TShiftState{}, false);
    deferredSelect_ = false;
    vcl::TCustomControl::MouseUp(button, shift, x, y);
}

// The cursor in use is saved only on the first switch to a special cursor. Repeated calls, such as
// one on each MouseMove over a link, therefore do not overwrite the saved cursor with the special
// one. Restoring happens only while a special cursor is active.
void TBaseVirtualTree::useCursor(bool special, vcl::TCursor cursor) {
    if (special) {
        if (!specialCursor_) cursorBefore_ = Cursor();
        specialCursor_ = true;
        SetCursor(cursor);
    } else if (specialCursor_) {
        specialCursor_ = false;
        SetCursor(cursorBefore_);
    }
}

// hotNode_ is kept only while a link is hit. The old hot node is repainted before the change and
// the new one after it, so the link highlight moves with the pointer.
void TBaseVirtualTree::updateHotLink(int x, int y) {
    THitInfo hit;
    GetHitTestInfoAt(x, y, true, hit);
    const int link = hit.HitLink;
    if (link != hotLink_ || hit.HitNode != hotNode_) {
        if (hotNode_) InvalidateNode(hotNode_);
        hotLink_ = link;
        hotNode_ = link ? hit.HitNode : PVirtualNode{};
        if (hotNode_) InvalidateNode(hotNode_);
    }
}

void TBaseVirtualTree::scheduleHint(PVirtualNode node, TColumnIndex column, vcl::TPoint at,
                                    bool header) {
    // The hint comes after a pause over the same node or column.
    rtl::TWeak<rtl::TObject> alive(this);
    auto link = this->link();
    // The timer holds a weak reference and the link object, and it shows nothing if the tree or
    // its control is gone or a hint is already visible.
    QTimer::singleShot(kHintDelayMs, [this, alive, link, node, column, at, header] {
        if (!alive.get() || !link->control) return;
        if (hintWindow_ && hintWindow_->Visible()) return;
        // A header hint shows only if hintHeaderColumn_ still names the same column. A node hint
        // shows only if hintNode_ is still the same valid node. HideNodeHint resets both, which
        // cancels a pending hint.
        if (header) {
            if (hintHeaderColumn_ == column)
                vcl::guarded(this, [&] { ShowColumnHint(column, at); });
            return;
        }
        if (hintNode_ != node || !IsValidNode(node)) return;
        vcl::guarded(this, [&] { ShowNodeHint(node, column, at); });
    });
}

void TBaseVirtualTree::MouseMove(vcl::TShiftState shift, int x, int y) {
    // Distance is measured as |dx| + |dy|. A press at (10,10) moved to (13,12) gives 3 + 2 = 5 >
    // 4, so a drag is attempted. If startDragOut returns false, the move is handled as a normal
    // move.
    if (pressNode_ && shift.has(TShiftStateE::ssLeft) &&
        std::abs(x - pressPoint_.X) + std::abs(y - pressPoint_.Y) > kDragDistance) {
        if (startDragOut()) return;
    }
    // While a header gesture is tracked, moves go to the header even below it, so a resize keeps
    // following the pointer over the rows.
    if (track_ != HeaderTrack::none || y < RowAreaTop()) {
        headerMouseMove(x, y);
        vcl::TCustomControl::MouseMove(shift, x, y);
        return;
    }
    // Entering the rows from the header drops a pending or shown column hint.
    if (hintHeaderColumn_ != NoColumn) HideNodeHint();
    updateHotLink(x, y);
    useCursor(hotLink_ != 0, vcl::crHandPoint);
    if (effectiveShowHint()) {
        THitInfo hit;
        GetHitTestInfoAt(x, y, true, hit);
        // A hint is scheduled only when the hovered node changes, so moving within one node does
        // not restart the delay. hintNode_ is set before scheduling so the timer can compare
        // against it.
        if (hit.HitNode != hintNode_) {
            HideNodeHint();
            if (hit.HitNode) {
                hintNode_ = hit.HitNode;
                hintColumn_ = hit.HitColumn;
                scheduleHint(hit.HitNode, hit.HitColumn, vcl::TPoint{x, y}, false);
            }
        }
    }
    vcl::TCustomControl::MouseMove(shift, x, y);
}

// --- dragging nodes out -------------------------------------------------------------------------

std::unique_ptr<QMimeData> TBaseVirtualTree::DoGetDragData(const std::vector<PVirtualNode>&) {
    // By default no drag data is produced, so startDragOut returns false and no drag begins.
    return nullptr;
}

bool TBaseVirtualTree::startDragOut() {
    // Press state is cleared first, so the release after a drag does not reselect and a second
    // move does not start another drag.
    const PVirtualNode from = pressNode_;
    pressNode_ = {};
    deferredSelect_ = false;
    if (!IsValidNode(from) || draggingOut_) return false;
    std::vector<PVirtualNode> nodes{from};
    // The pressed node comes first, followed by the other selected nodes only if it is itself
    // selected. With A, B and C selected, a press on B gives [B, A, C]; a press on an unselected D
    // gives [D].
    if (Selected(from))
        for (PVirtualNode n = GetFirstSelected(); n; n = GetNextSelected(n))
            if (n != from) nodes.push_back(n);
    std::unique_ptr<QMimeData> data = DoGetDragData(nodes);
    if (!data) return false;
    HideNodeHint();
    // draggingOut_ makes startDragOut refuse a nested drag while the runner is still running.
    draggingOut_ = true;
    // The runner may spin a loop of its own: the tree can go meanwhile.
    rtl::TWeak<rtl::TObject> alive(this);
    if (dragRunner_)
        dragRunner_(*this, std::move(data));
    else
        execTreeDrag(*this, std::move(data));
    // The flag is reset only if the tree survived the drag.
    if (alive.get()) draggingOut_ = false;
    return true;
}

void TBaseVirtualTree::MouseLeave() {
    // A hit test at (-1,-1) finds no link, so the hot link is cleared and its node repainted.
    if (hotLink_) updateHotLink(-1, -1);
    // During a header resize or drag the split cursor stays until the button is released.
    if (track_ == HeaderTrack::none) useCursor(false, vcl::crDefault);
    HideNodeHint();
    vcl::TCustomControl::MouseLeave();
}

// --- the header's mouse -------------------------------------------------------------------------

void TBaseVirtualTree::headerMouseDown(vcl::TMouseButton button, vcl::TShiftState, int x) {
    // Only the left button starts header tracking. A resize edge takes precedence over the column
    // body, so a press near an edge resizes rather than clicks.
    if (button != vcl::TMouseButton::mbLeft) return;
    const int hx = x - ClientRect().Left + scrollX_;
    if (TColumnIndex edge = header_->ResizeEdgeAt(hx); edge >= 0) {
        track_ = HeaderTrack::resizing;
        trackColumn_ = edge;
        trackStartWidth_ = header_->Column(edge)->Width();
    } else if (TColumnIndex column = header_->ColumnAt(hx); column >= 0) {
        track_ = HeaderTrack::pressed;
        trackColumn_ = column;
    } else {
        return;
    }
    // trackStartX_ is kept in client coordinates because headerMouseMove compares it with the
    // unshifted x.
    trackStartX_ = x;
}

void TBaseVirtualTree::headerMouseMove(int x, int y) {
    const int hx = x - ClientRect().Left + scrollX_;
    switch (track_) {
    case HeaderTrack::resizing:
        if (TVirtualTreeColumn* c = header_->Column(trackColumn_))
            c->SetWidth(trackStartWidth_ + x - trackStartX_);
        return;
    case HeaderTrack::pressed:
        // After more than 4 pixels of travel, with hoDrag and a draggable column, a press turns
        // into a drag. Otherwise it stays a press, and the release may count as a click.
        if (std::abs(x - trackStartX_) > 4 && header_->Options().has(TVTHeaderOption::hoDrag) &&
            header_->Column(trackColumn_)->Options().has(TVTColumnOption::coDraggable))
            track_ = HeaderTrack::dragging;
        return;
    case HeaderTrack::dragging:
        return;
    case HeaderTrack::none:
        break;
    }
    // With no gesture tracked, the split cursor shows over a resize edge, and column hints follow
    // the hovered column.
    useCursor(header_->Shown() && header_->ResizeEdgeAt(hx) >= 0, vcl::crHSplit);
    // Column hints.
    const TColumnIndex column = header_->Shown() ? header_->ColumnAt(hx) : NoColumn;
    if (column != hintHeaderColumn_) {
        HideNodeHint();
        hintHeaderColumn_ = column;
        if (column >= 0 && header_->Options().has(TVTHeaderOption::hoShowHint))
            scheduleHint({}, column, vcl::TPoint{x, y}, true);
    }
}

void TBaseVirtualTree::headerMouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x) {
    // Tracking state is copied and reset before any handler runs, so handlers see no gesture in
    // progress and an early return leaves no stale state.
    const HeaderTrack track = track_;
    const TColumnIndex column = trackColumn_;
    track_ = HeaderTrack::none;
    trackColumn_ = NoColumn;
    TVirtualTreeColumn* c = header_->Column(column);
    if (!c) return;
    const int hx = x - ClientRect().Left + scrollX_;
    if (track == HeaderTrack::resizing) {
        if (header_->OnColumnResize) header_->OnColumnResize(this, column);
    } else if (track == HeaderTrack::dragging) {
        TColumnIndex target = header_->ColumnAt(hx);
        // A drop to the right of all columns targets the last visible column. Example: with a
        // total width of 300, a drop at hx 350 moves the column to the end.
        if (target < 0 && hx >= header_->TotalWidth()) target = header_->VisibleColumns().back();
        if (target >= 0 && target != column) {
            const int old = c->Position();
            // The column takes the target's position; OnHeaderDragged receives the position it had
            // before the move.
            header_->MoveColumn(column, header_->Column(target)->Position());
            if (header_->OnHeaderDragged) header_->OnHeaderDragged(this, column, old);
        }
    } else if (track == HeaderTrack::pressed && header_->ColumnAt(hx) == column &&
               c->Options().has(TVTColumnOption::coAllowClick)) {
        rtl::TWeak<rtl::TObject> alive(this);
        if (header_->OnHeaderClick) header_->OnHeaderClick(this, column, button, shift);
        if (!alive.get()) return;
        // Example: with column 2 sorted ascending, a click on 2 sorts it descending, and a click
        // on 3 sorts column 3 ascending.
        if (header_->Options().has(TVTHeaderOption::hoHeaderClickAutoSort)) {
            // The same column again turns the direction round.
            if (header_->SortColumn() == column)
                header_->SetSortDirection(header_->SortDirection() == TSortDirection::sdAscending
                                              ? TSortDirection::sdDescending
                                              : TSortDirection::sdAscending);
            else {
                header_->SetSortColumn(column);
                header_->SetSortDirection(TSortDirection::sdAscending);
            }
            SortTree(column, header_->SortDirection() == TSortDirection::sdAscending);
        }
    }
}

bool TBaseVirtualTree::DoContextPopup(vcl::TPoint mousePos) {
    // mousePos is in client coordinates, and the header occupies the band from 0 to RowAreaTop().
    const bool onHeader = mousePos.Y >= 0 && mousePos.Y < RowAreaTop();
    if (onHeader && header_->PopupMenu()) {
        bool handled = false;
        if (OnContextPopup()) OnContextPopup()(this, mousePos, handled);
        // The handler may mark the popup handled or remove the header's menu; either way nothing
        // else pops up.
        if (handled || !header_->PopupMenu()) return true;
        vcl::TPopupMenu* menu = header_->PopupMenu();
        menu->SetPopupComponent(this);
        const vcl::TPoint screen = ClientToScreen(mousePos);
        menu->Popup(screen.X, screen.Y);
        return true;
    }
    if (onHeader && header_->ColumnsMenu()) {
        bool handled = false;
        if (OnContextPopup()) OnContextPopup()(this, mousePos, handled);
        if (handled) return true;
        // The columns menu is rebuilt on each popup, and the previous one is freed first.
        if (headerMenu_) headerMenu_->Free();
        headerMenu_ = header_->BuildColumnsMenu(this);
        headerMenu_->FreeNotification(this);
        const vcl::TPoint screen = ClientToScreen(mousePos);
        static_cast<vcl::TPopupMenu*>(headerMenu_)->Popup(screen.X, screen.Y);
        return true;
    }
    return vcl::TCustomControl::DoContextPopup(mousePos);
}

vcl::TPopupMenu* TBaseVirtualTree::HeaderMenu() const {
    return static_cast<vcl::TPopupMenu*>(headerMenu_);
}

bool TBaseVirtualTree::DoMouseWheel(vcl::TShiftState shift, int delta, vcl::TPoint mousePos) {
    if (vcl::TCustomControl::DoMouseWheel(shift, delta, mousePos)) return true;
    // Three rows a notch, a page with Ctrl.
    const int rows = shift.has(TShiftStateE::ssCtrl) ? rowsPerPage() : 3;
    // One notch is a delta of 120. Example: delta 120, rows 3 and nodeHeight_ 20 scroll up by 60
    // pixels; a negative delta scrolls down.
    setScrollY(scrollY_ - delta * rows * nodeHeight_ / 120);
    return true;
}

void TBaseVirtualTree::moveFocus(PVirtualNode to, vcl::TShiftState shift) {
    if (!to) return;
    const bool multi = selectionOptions_.has(TVTSelectionOption::toMultiSelect);
    if (multi && shift.has(TShiftStateE::ssShift)) {
        // With Shift in a multi-select tree, the range runs from the anchor. The first Shift move
        // takes the anchor from the focused node, or from the target if nothing has focus.
        if (!anchor_) anchor_ = focused_ ? focused_ : to;
        selectRange(anchor_, to, true);
        // keepAnchor_ is true only while SetFocusedNode runs in the Shift and Ctrl cases. With
        // Ctrl, focus moves but the selection stays as it is.
        keepAnchor_ = true;
        SetFocusedNode(to);
        keepAnchor_ = false;
    } else if (multi && shift.has(TShiftStateE::ssCtrl)) {
        keepAnchor_ = true;
        SetFocusedNode(to);
        keepAnchor_ = false;
    } else {
        clickSelect(to, {}, false);
    }
    if (IsValidNode(to)) ScrollIntoView(to, false);
}

void TBaseVirtualTree::KeyDown(std::uint16_t& key, vcl::TShiftState shift) {
    // The base handler runs first; if it consumed the key by setting it to 0, the tree does
    // nothing more.
    vcl::TCustomControl::KeyDown(key, shift);
    if (key == 0) return;
    const PVirtualNode f = focused_;
    // row is -1 when no node has focus. rowNode clamps into the visible rows: with 12 rows, row 5
    // and a page of 10, Page Down lands on row 11.
    const std::int64_t row = f ? nodes_.rowOf(f) : -1;
    const std::int64_t last = static_cast<std::int64_t>(nodes_.rowCount()) - 1;
    auto rowNode = [&](std::int64_t r) {
        return nodes_.rowNode(std::clamp<std::int64_t>(r, 0, last));
    };
    bool handled = true;
    switch (key) {
    case vcl::VK_DOWN:
        // With nothing focused, both Down and Up go to the first row.
        moveFocus(row < 0 ? rowNode(0) : rowNode(row + 1), shift);
        break;
    case vcl::VK_UP:
        moveFocus(row < 0 ? rowNode(0) : rowNode(row - 1), shift);
        break;
    case vcl::VK_NEXT:
        moveFocus(rowNode((row < 0 ? 0 : row) + rowsPerPage()), shift);
        break;
    case vcl::VK_PRIOR:
        moveFocus(rowNode((row < 0 ? 0 : row) - rowsPerPage()), shift);
        break;
    case vcl::VK_HOME:
        moveFocus(rowNode(0), shift);
        break;
    case vcl::VK_END:
        moveFocus(rowNode(last), shift);
        break;
    case vcl::VK_LEFT:
        if (!f) break;
        // Left collapses an expanded parent; otherwise it moves to the parent, and does nothing on
        // a top-level node.
        if (Expanded(f) && HasChildren(f))
            SetExpanded(f, false);
        else if (PVirtualNode p = nodes_.parent(f))
            moveFocus(p, {});
        break;
    case vcl::VK_RIGHT:
        if (!f) break;
        // Right expands a collapsed parent; otherwise it moves to the first child, but only if
        // that child is a visible row.
        if (HasChildren(f) && !Expanded(f))
            SetExpanded(f, true);
        else if (PVirtualNode c = nodes_.firstChild(f); c && nodes_.isRow(c))
            moveFocus(c, {});
        break;
    case vcl::VK_ADD:
        if (f) SetExpanded(f, true);
        break;
    case vcl::VK_SUBTRACT:
        if (f) SetExpanded(f, false);
        break;
    case vcl::VK_MULTIPLY:
        if (f) FullExpand(f);
        break;
    case vcl::VK_SPACE:
        // Space toggles the checkbox when the node has an enabled one; otherwise Ctrl+Space
        // toggles the node's selection in a multi-select tree.
        if (f && miscOptions_.has(TVTMiscOption::toCheckSupport) &&
            CheckType(f) != TCheckType::ctNone && !nodes_.disabled(f))
            toggleCheck(f);
        else if (f && shift.has(TShiftStateE::ssCtrl) &&
                 selectionOptions_.has(TVTSelectionOption::toMultiSelect))
            SetSelected(f, !Selected(f));
        else
            handled = false;
        break;
    case 'A':
        if (shift.has(TShiftStateE::ssCtrl) &&
            selectionOptions_.has(TVTSelectionOption::toMultiSelect))
            SelectAll(true);
        else
            handled = false;
        break;
    default:
        handled = false;
        break;
    }
    // Handled keys are zeroed so no later handler acts on them.
    if (handled) key = 0;
}

void TBaseVirtualTree::Resize() {
    // autoSizeColumn runs before the clamps, so the horizontal range is taken after the column
    // widths settle. A larger client area can shrink a range: scrollY_ 500 with a range now 300
    // becomes 300.
    autoSizeColumn();
    scrollY_ = std::clamp(scrollY_, 0, scrollRange());
    scrollX_ = std::clamp(scrollX_, 0, hScrollRange());
    pushAspect(kAspectTreeScroll);
    vcl::TCustomControl::Resize();
}

void TBaseVirtualTree::DoEnter() {
    // On entering focus, the focused node is scrolled into view unless toDisableAutoscrollOnFocus
    // is set. The repaint updates how focus is drawn.
    if (focused_ && !autoOptions_.has(TVTAutoOption::toDisableAutoscrollOnFocus))
        ScrollIntoView(focused_, false);
    Invalidate();
    vcl::TCustomControl::DoEnter();
}

void TBaseVirtualTree::DoExit() {
    Invalidate();
    vcl::TCustomControl::DoExit();
}

// --- hints --------------------------------------------------------------------------------------

bool TBaseVirtualTree::ShowNodeHint(PVirtualNode node, TColumnIndex column, vcl::TPoint at) {
    if (!node || !IsValidNode(node)) return false;
    if (!hintWindow_) hintWindow_ = std::make_unique<TVTHintWindow>(this);
    auto* w = static_cast<TVTHintWindow*>(hintWindow_.get());
    hintNode_ = node;
    hintColumn_ = column;
    TRect r;
    // With OnDrawHint set, the window is custom and sized by OnGetHintSize; an empty size means no
    // hint.
    if (OnDrawHint) {
        r = TRect{0, 0, 0, 0};
        if (OnGetHintSize) OnGetHintSize(this, node, column, r);
        if (r.IsEmpty()) return false;
        w->custom = true;
        w->SetCaption(QString());
    } else {
        QString text;
        // Text comes from the first non-empty source. OnGetHint is used unless the mode is
        // hmDefault. hmTooltip then gives the full text of a cell that does not fit. The short
        // part of the control's Hint is used unless the mode is hmHint.
        if (hintMode_ != THintMode::hmDefault && OnGetHint) OnGetHint(this, node, column, text);
        // A tooltip repeats a cell that does not fit, whole.
        if (text.isEmpty() && hintMode_ == THintMode::hmTooltip && IsCellCut(node, column))
            text = CellText(node, column);
        if (text.isEmpty() && hintMode_ != THintMode::hmHint) text = vcl::GetShortHint(Hint());
        if (text.isEmpty()) return false;
        w->custom = false;
        // Hint text wraps at 400 pixels.
        r = w->CalcHintRect(400, text);
        w->SetCaption(text);
    }
    // The hint is placed 20 pixels below the pointer.
    const vcl::TPoint screen = ClientToScreen(vcl::TPoint{at.X, at.Y + 20});
    w->ActivateHint(vcl::Bounds(screen.X, screen.Y, r.Width(), r.Height()), w->Caption());
    return true;
}

bool TBaseVirtualTree::ShowColumnHint(TColumnIndex column, vcl::TPoint at) {
    const TVirtualTreeColumn* c = header_->Column(column);
    if (!c || c->Hint().isEmpty()) return false;
    if (!hintWindow_) hintWindow_ = std::make_unique<TVTHintWindow>(this);
    auto* w = static_cast<TVTHintWindow*>(hintWindow_.get());
    w->custom = false;
    hintHeaderColumn_ = column;
    const QString text = vcl::GetShortHint(c->Hint());
    const TRect r = w->CalcHintRect(400, text);
    const vcl::TPoint screen = ClientToScreen(vcl::TPoint{at.X, at.Y + 20});
    w->ActivateHint(vcl::Bounds(screen.X, screen.Y, r.Width(), r.Height()), text);
    return true;
}

void TBaseVirtualTree::HideNodeHint() {
    // Both hint targets are cleared, so a pending timer finds a mismatch and shows nothing.
    hintNode_ = {};
    hintHeaderColumn_ = NoColumn;
    if (hintWindow_ && hintWindow_->Visible()) hintWindow_->ReleaseHandle();
}

vcl::THintWindow* TBaseVirtualTree::HintWindow() const {
    // Returns null while no hint is visible, even when a hint window exists.
    return hintWindow_ && hintWindow_->Visible() ? hintWindow_.get() : nullptr;
}

} // namespace vtree
