#pragma once
// What the tree's source files share: the sizes of the parts of a row and
// the hint window class.

#include "platform/vcl/canvas.h"
#include "platform/vcl/hintwindow.h"
#include "platform/vtree/basevirtualtree.h"

namespace vtree {

inline constexpr int kCheckSize = 13;
inline constexpr int kButtonSize = 9;
inline constexpr int kHintDelayMs = 500;
inline constexpr vcl::TColor kUnfocusedSelection = vcl::clBtnFace;

// The hint window of a tree: the text hint, or the owner's drawing when
// the tree has OnDrawHint.
class TVTHintWindow : public vcl::THintWindow {
public:
    explicit TVTHintWindow(TBaseVirtualTree* tree) : vcl::THintWindow(nullptr), tree_(tree) {}
    bool custom = false;

protected:
    void Paint() override {
        if (custom && tree_->OnDrawHint) {
            Canvas()->Brush()->SetColor(Color());
            Canvas()->FillRect(ClientRect());
            tree_->OnDrawHint(tree_, Canvas(), tree_->hintNode_, ClientRect(), tree_->hintColumn_);
            return;
        }
        vcl::THintWindow::Paint();
    }

private:
    TBaseVirtualTree* tree_;
};

} // namespace vtree

#include "platform/vcl/droptarget.h"

namespace vtree {

// What the event bridge talks to while a drag from another program is
// over a tree that accepts drops.
class TVTDropTarget final : public vcl::IDropTarget {
public:
    explicit TVTDropTarget(TBaseVirtualTree& tree) : tree_(tree) {}
    void DragPosition(vcl::TPoint pt) override { tree_.dragAt(pt); }
    bool DragEnter(const QMimeData* data) override {
        return tree_.dragOver(data, TDragState::dsDragEnter);
    }
    bool DragOver(const QMimeData* data) override {
        return tree_.dragOver(data, TDragState::dsDragMove);
    }
    void DragLeave() override { tree_.dragLeave(); }
    bool Drop(const QMimeData* data) override { return tree_.dragDrop(data); }

private:
    TBaseVirtualTree& tree_;
};

} // namespace vtree
