// Mouse, keys, hints and links of the trees.

#include "platform/vtree/basevirtualtree.h"

#include "platform/vcl/canvas.h"
#include "platform/vcl/customimagelist.h"
#include "platform/vcl/eventguard.h"
#include "platform/vcl/hintwindow.h"
#include "platform/vcl/keymap.h"
#include "platform/vcl/scrollingwincontrol.h"
#include "platform/vtree/basevirtualtree_p.h"
#include "platform/vtree/vtwidget.h"

#include <QTimer>
#include <algorithm>

namespace vtree {

using vcl::TCanvas;
using vcl::TRect;
using vcl::TShiftStateE;

// --- mouse and keys -----------------------------------------------------------------------------

void TBaseVirtualTree::MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) {
    rtl::TWeak<rtl::TObject> alive(this);
    HideNodeHint();
    if (!Focused() && CanFocus()) SetFocus();
    THitInfo hit;
    GetHitTestInfoAt(x, y, true, hit);
    const PVirtualNode node = hit.HitNode;
    if (shift.has(TShiftStateE::ssDouble)) {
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
    const bool selects = left ||
                         (button == vcl::TMouseButton::mbRight &&
                          selectionOptions_.has(TVTSelectionOption::toRightClickSelect)) ||
                         (button == vcl::TMouseButton::mbMiddle &&
                          selectionOptions_.has(TVTSelectionOption::toMiddleClickSelect));
    if (left && node && hit.HitPositions.has(THitPosition::hiOnItemButton)) {
        ToggleNode(node);
    } else if (left && node && hit.HitPositions.has(THitPosition::hiOnItemCheckbox)) {
        if (!nodes_.disabled(node)) toggleCheck(node);
    } else if (node) {
        if (left && hit.HitLink != 0 && OnLinkClick) {
            OnLinkClick(this, node, hit.HitLink);
            if (!alive.get()) return;
        }
        if (node && IsValidNode(node) && selects) {
            clickSelect(node, left ? shift : vcl::TShiftState{}, !left);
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
    vcl::TCustomControl::MouseUp(button, shift, x, y);
}

void TBaseVirtualTree::updateHotLink(int x, int y) {
    THitInfo hit;
    GetHitTestInfoAt(x, y, true, hit);
    const int link = hit.HitLink;
    const bool was = hotLink_ != 0;
    if (link != hotLink_ || hit.HitNode != hotNode_) {
        if (hotNode_) InvalidateNode(hotNode_);
        hotLink_ = link;
        hotNode_ = link ? hit.HitNode : PVirtualNode{};
        if (hotNode_) InvalidateNode(hotNode_);
    }
    // Over a link the pointer is the hand; elsewhere what it was before.
    if (hotLink_ && !was) {
        cursorBeforeLink_ = Cursor();
        SetCursor(vcl::crHandPoint);
    } else if (!hotLink_ && was) {
        SetCursor(cursorBeforeLink_);
    }
}

void TBaseVirtualTree::MouseMove(vcl::TShiftState shift, int x, int y) {
    updateHotLink(x, y);
    if (effectiveShowHint()) {
        THitInfo hit;
        GetHitTestInfoAt(x, y, true, hit);
        if (hit.HitNode != hintNode_) {
            HideNodeHint();
            if (hit.HitNode) {
                // The hint comes after a pause over the same node.
                const PVirtualNode node = hit.HitNode;
                const TColumnIndex column = hit.HitColumn;
                const vcl::TPoint at{x, y};
                hintNode_ = node;
                hintColumn_ = column;
                rtl::TWeak<rtl::TObject> alive(this);
                auto link = this->link();
                QTimer::singleShot(kHintDelayMs, [this, alive, link, node, column, at] {
                    if (!alive.get() || !link->control || hintNode_ != node) return;
                    if (!IsValidNode(node) || (hintWindow_ && hintWindow_->Visible())) return;
                    vcl::guarded(this, [&] { ShowNodeHint(node, column, at); });
                });
            }
        }
    }
    vcl::TCustomControl::MouseMove(shift, x, y);
}

void TBaseVirtualTree::MouseLeave() {
    if (hotLink_) updateHotLink(-1, -1);
    HideNodeHint();
    vcl::TCustomControl::MouseLeave();
}

bool TBaseVirtualTree::DoMouseWheel(vcl::TShiftState shift, int delta, vcl::TPoint mousePos) {
    if (vcl::TCustomControl::DoMouseWheel(shift, delta, mousePos)) return true;
    // Three rows a notch, a page with Ctrl.
    const int rows = shift.has(TShiftStateE::ssCtrl) ? rowsPerPage() : 3;
    setScrollY(scrollY_ - delta * rows * nodeHeight_ / 120);
    return true;
}

void TBaseVirtualTree::moveFocus(PVirtualNode to, vcl::TShiftState shift) {
    if (!to) return;
    const bool multi = selectionOptions_.has(TVTSelectionOption::toMultiSelect);
    if (multi && shift.has(TShiftStateE::ssShift)) {
        if (!anchor_) anchor_ = focused_ ? focused_ : to;
        selectRange(anchor_, to, true);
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
    vcl::TCustomControl::KeyDown(key, shift);
    if (key == 0) return;
    const PVirtualNode f = focused_;
    const std::int64_t row = f ? nodes_.rowOf(f) : -1;
    const std::int64_t last = static_cast<std::int64_t>(nodes_.rowCount()) - 1;
    auto rowNode = [&](std::int64_t r) {
        return nodes_.rowNode(std::clamp<std::int64_t>(r, 0, last));
    };
    bool handled = true;
    switch (key) {
    case vcl::VK_DOWN:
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
        if (Expanded(f) && HasChildren(f))
            SetExpanded(f, false);
        else if (PVirtualNode p = nodes_.parent(f))
            moveFocus(p, {});
        break;
    case vcl::VK_RIGHT:
        if (!f) break;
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
    if (handled) key = 0;
}

void TBaseVirtualTree::Resize() {
    scrollY_ = std::clamp(scrollY_, 0, scrollRange());
    pushAspect(kAspectTreeScroll);
    vcl::TCustomControl::Resize();
}

void TBaseVirtualTree::DoEnter() {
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
    if (OnDrawHint) {
        r = TRect{0, 0, 0, 0};
        if (OnGetHintSize) OnGetHintSize(this, node, column, r);
        if (r.IsEmpty()) return false;
        w->custom = true;
        w->SetCaption(QString());
    } else {
        QString text;
        if (hintMode_ != THintMode::hmDefault && OnGetHint) OnGetHint(this, node, column, text);
        if (text.isEmpty() && hintMode_ != THintMode::hmHint) text = vcl::GetShortHint(Hint());
        if (text.isEmpty()) return false;
        w->custom = false;
        r = w->CalcHintRect(400, text);
        w->SetCaption(text);
    }
    const vcl::TPoint screen = ClientToScreen(vcl::TPoint{at.X, at.Y + 20});
    w->ActivateHint(vcl::Bounds(screen.X, screen.Y, r.Width(), r.Height()), w->Caption());
    return true;
}

void TBaseVirtualTree::HideNodeHint() {
    hintNode_ = {};
    if (hintWindow_ && hintWindow_->Visible()) hintWindow_->ReleaseHandle();
}

vcl::THintWindow* TBaseVirtualTree::HintWindow() const {
    return hintWindow_ && hintWindow_->Visible() ? hintWindow_.get() : nullptr;
}

} // namespace vtree
