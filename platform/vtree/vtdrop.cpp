// Drops from other programs onto the trees: the row under the pointer is
// the drop target, the place on it the drop mode.

#include "platform/vtree/basevirtualtree.h"
#include "platform/vtree/basevirtualtree_p.h"

namespace vtree {

vcl::IDropTarget* TBaseVirtualTree::dropTarget() {
    if (!miscOptions_.has(TVTMiscOption::toAcceptOLEDrop)) return nullptr;
    if (!drop_) drop_ = std::make_unique<TVTDropTarget>(*this);
    return drop_.get();
}

void TBaseVirtualTree::dragAt(vcl::TPoint pt) {
    dragPoint_ = pt;
    const PVirtualNode node = GetNodeAt(pt.X, pt.Y);
    TDropMode mode = TDropMode::dmNowhere;
    if (node) {
        const vcl::TRect r = GetDisplayRect(node, NoColumn, false);
        const int quarter = std::max(1, nodeHeight_ / 4);
        mode = pt.Y < r.Top + quarter       ? TDropMode::dmAbove
               : pt.Y >= r.Bottom - quarter ? TDropMode::dmBelow
                                            : TDropMode::dmOnNode;
    }
    if (node != dropTarget_ || mode != dropMode_) Invalidate();
    dropTarget_ = node;
    dropMode_ = mode;
}

bool TBaseVirtualTree::dragOver(const QMimeData* data, TDragState state) {
    // With toAutoScroll each move within a row of the top or bottom edge
    // scrolls a row that way, so a long list can be dropped on anywhere.
    if (state == TDragState::dsDragMove && autoOptions_.has(TVTAutoOption::toAutoScroll)) {
        const vcl::TPoint pt = dragPoint_;
        const int before = scrollY_;
        if (pt.Y >= RowAreaTop() && pt.Y < RowAreaTop() + nodeHeight_)
            setScrollY(scrollY_ - nodeHeight_);
        else if (pt.Y >= ClientRect().Bottom - nodeHeight_ && pt.Y < ClientRect().Bottom)
            setScrollY(scrollY_ + nodeHeight_);
        if (scrollY_ != before) dragAt(pt); // another row lies under the pointer now
    }
    int effect = DROPEFFECT_LINK;
    const bool accept = DoDragOver(data, state, dragPoint_, dropMode_, effect);
    return accept && effect != DROPEFFECT_NONE;
}

void TBaseVirtualTree::dragLeave() {
    int effect = DROPEFFECT_NONE;
    DoDragOver(nullptr, TDragState::dsDragLeave, dragPoint_, TDropMode::dmNowhere, effect);
    if (dropTarget_) Invalidate();
    dropTarget_ = {};
    dropMode_ = TDropMode::dmNowhere;
}

bool TBaseVirtualTree::dragDrop(const QMimeData* data) {
    // The tree's own drag of nodes dropped on itself takes nothing.
    if (draggingOut_) {
        dragLeave();
        return false;
    }
    rtl::TWeak<TBaseVirtualTree> alive(this);
    int effect = DROPEFFECT_LINK;
    DoDragDrop(data, dragPoint_, dropMode_, effect);
    if (!alive.get()) return true;
    if (dropTarget_) Invalidate();
    dropTarget_ = {};
    dropMode_ = TDropMode::dmNowhere;
    return true;
}

bool TBaseVirtualTree::DoDragOver(const QMimeData* data, TDragState state, vcl::TPoint pt,
                                  TDropMode mode, int& effect) {
    bool accept = false;
    if (OnDragOver) OnDragOver(this, data, state, pt, mode, effect, accept);
    return accept;
}

void TBaseVirtualTree::DoDragDrop(const QMimeData* data, vcl::TPoint pt, TDropMode mode,
                                  int& effect) {
    if (OnDragDrop) OnDragDrop(this, data, pt, mode, effect);
}

} // namespace vtree
