#pragma once
// TEasyFooter: a row of column cells along the bottom of the list, below
// the items and above the horizontal scroll bar, in the views where the
// header's columns show (Report, or every view with ShowInAllViews). Each
// cell shows its column's FooterCaption with the column's alignment; the
// row scrolls sideways with the header. The items' area shrinks by its
// height, and a press within 3 pixels of a cell's right edge sizes that
// column, as in the header.

#include "platform/listview/lvmanagers.h"

#include <memory>

namespace vcl {
class TCanvas;
class TFont;
} // namespace vcl

namespace listview {

class TEasyFooter : public TEasyOwnedPersistent {
    KS_RTL_CLASS(TEasyFooter, "TEasyFooter", TEasyOwnedPersistent)
public:
    explicit TEasyFooter(TCustomEasyListview* owner);
    ~TEasyFooter() override;

    bool Visible() const noexcept { return visible_; }
    void SetVisible(bool v);
    int Height() const noexcept { return height_; }
    // At least 1 pixel; the list lays out again.
    void SetHeight(int h);
    bool ShowInAllViews() const noexcept { return showInAllViews_; }
    void SetShowInAllViews(bool v);
    vcl::TColor Color = vcl::clBtnFace;
    vcl::TFont* Font() const noexcept { return font_.get(); }
    // Whether a press on a cell's right edge sizes the column.
    bool Sizeable = true;

    // Visible, with columns, in a view that shows them.
    bool Showing() const;
    // The row in window coordinates (empty while not showing).
    TRect DisplayRect() const;
    // A column's cell in window coordinates (empty when it does not show).
    TRect CellRect(const TEasyColumn* column) const;
    // The column whose cell holds windowPoint, or nullptr.
    TEasyColumn* ColumnAt(TPoint windowPoint) const;
    // The column whose right edge lies within the sizing grip of
    // windowPoint (nullptr when none, or not Sizeable).
    TEasyColumn* SizingEdgeAt(TPoint windowPoint) const;
    // The column's footer hit information at windowPoint.
    THitInfoColumn HitTest(TPoint windowPoint) const;

    // Paints the whole row, or one column's cell.
    void PaintTo(vcl::TCanvas* canvas) const;
    void PaintCell(vcl::TCanvas* canvas, TEasyColumn* column) const;
    void Invalidate();

private:
    std::unique_ptr<vcl::TFont> font_;
    int height_ = 21;
    bool visible_ = false;
    bool showInAllViews_ = false;
};

} // namespace listview
