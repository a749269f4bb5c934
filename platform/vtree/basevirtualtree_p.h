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
