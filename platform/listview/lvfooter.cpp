/*
 * Places, hit-tests and paints a row of per-column cells just below the items' area. DisplayRect
 * is the base of everything else: it is empty unless Showing holds, so CellRect, ColumnAt,
 * SizingEdgeAt, HitTest and the paint methods return empty, nullptr or do nothing while the footer
 * is hidden. Each cell takes its column's left and right edges, shifted by the horizontal scroll
 * offset when the header scrolls sideways, and the footer row's top and bottom. The setters act
 * only on a real change and then ask the owner to lay out again.
 */
#include "platform/listview/lvfooter.h"

#include "platform/listview/easylistview.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/font.h"

#include <algorithm>

namespace listview {

namespace {
// A point counts as on a right edge when its x is within this many pixels of it: for Right 100, x
// from 97 to 103 hits.
constexpr int kSizeGrip = 3;
} // namespace

TEasyFooter::TEasyFooter(TCustomEasyListview* owner)
    : TEasyOwnedPersistent(owner), font_(std::make_unique<vcl::TFont>()) {}

TEasyFooter::~TEasyFooter() = default;

void TEasyFooter::SetVisible(bool v) {
    if (visible_ == v) return;
    visible_ = v;
    if (owner_) owner_->layoutChanged();
}

void TEasyFooter::SetHeight(int h) {
    // Values below 1 become 1, so 0 or -5 stores 1; an unchanged height skips the relayout.
    h = std::max(1, h);
    if (height_ == h) return;
    height_ = h;
    if (owner_) owner_->layoutChanged();
}

void TEasyFooter::SetShowInAllViews(bool v) {
    if (showInAllViews_ == v) return;
    showInAllViews_ = v;
    if (owner_) owner_->layoutChanged();
}

bool TEasyFooter::Showing() const {
    // Needs an owner and at least one column; outside Report the row shows only with
    // ShowInAllViews.
    return visible_ && owner_ && owner_->Header()->Columns()->Count() > 0 &&
           (showInAllViews_ || owner_->View() == TListStyle::lsReport);
}

TRect TEasyFooter::DisplayRect() const {
    if (!Showing()) return TRect{};
    // The row starts where the viewport ends: with a 24-pixel header and a 300-pixel viewport it
    // spans 324 to 345 at the default height of 21.
    const int top = owner_->headerHeightShown() + owner_->viewportHeight();
    return TRect{0, top, owner_->viewportWidth(), top + height_};
}

TRect TEasyFooter::CellRect(const TEasyColumn* column) const {
    const TRect row = DisplayRect();
    if (row.IsEmpty() || !column || !column->Visible()) return TRect{};
    // Columns lie as in the header, which scrolls sideways in Report.
    const int ox = owner_->ScrollHeaderHorz() ? owner_->Scrollbars()->OffsetX() : 0;
    const TRect d = column->DisplayRect();
    return TRect{d.Left - ox, row.Top, d.Right - ox, row.Bottom};
}

TEasyColumn* TEasyFooter::ColumnAt(TPoint p) const {
    const TRect row = DisplayRect();
    if (!row.Contains(p)) return nullptr;
    // Columns are tried in display position order, and the first cell holding the point wins.
    for (TEasyColumn* c : owner_->Header()->Columns()->byPosition())
        if (CellRect(c).Contains(p)) return c;
    return nullptr;
}

TEasyColumn* TEasyFooter::SizingEdgeAt(TPoint p) const {
    const TRect row = DisplayRect();
    if (!Sizeable || !row.Contains(p)) return nullptr;
    for (TEasyColumn* c : owner_->Header()->Columns()->byPosition()) {
        const TRect r = CellRect(c);
        // Where edges lie within the grip of one point, the column earliest in position order
        // wins.
        if (!r.IsEmpty() && std::abs(p.X - r.Right) <= kSizeGrip) return c;
    }
    return nullptr;
}

THitInfoColumn TEasyFooter::HitTest(TPoint p) const {
    THitInfoColumn hit;
    hit.Column = ColumnAt(p);
    if (hit.Column) {
        // Any point in a cell is both on the label and on the text; outside every cell the Column
        // is null and the flags are empty.
        hit.HitInfo.include(TColumnHitTestInfo::ctOnLabel);
        hit.HitInfo.include(TColumnHitTestInfo::ctOnText);
    }
    return hit;
}

void TEasyFooter::PaintTo(vcl::TCanvas* c) const {
    const TRect row = DisplayRect();
    if (!c || row.IsEmpty()) return;
    c->Brush()->SetColor(Color);
    c->FillRect(row);
    c->Pen()->SetColor(vcl::clBtnShadow);
    c->MoveTo(row.Left, row.Top);
    c->LineTo(row.Right, row.Top);
    for (TEasyColumn* col : owner_->Header()->Columns()->byPosition()) {
        const TRect cell = CellRect(col);
        // Cells scrolled wholly past the row's left or right end are skipped.
        if (cell.IsEmpty() || cell.Right <= row.Left || cell.Left >= row.Right) continue;
        PaintCell(c, col);
    }
}

void TEasyFooter::PaintCell(vcl::TCanvas* c, TEasyColumn* column) const {
    const TRect cell = CellRect(column);
    // The cell is worked out again here, so this can be called on its own to repaint one column.
    if (!c || cell.IsEmpty()) return;
    c->Pen()->SetColor(vcl::clBtnShadow);
    c->MoveTo(cell.Right - 1, cell.Top + 2);
    c->LineTo(cell.Right - 1, cell.Bottom - 2);
    c->Font()->Assign(font_.get());
    // The clear brush lets the text go over the filled background; it is set back to solid at the
    // end.
    c->Brush()->SetStyle(vcl::TBrushStyle::bsClear);
    // The text has 4 pixels of padding on each side and stays on one line, with an ellipsis when
    // it is too wide.
    TRect t{cell.Left + 4, cell.Top + 1, cell.Right - 4, cell.Bottom};
    QString text = column->FooterCaption();
    vcl::TTextFormat f{vcl::TTextFormats::tfVerticalCenter, vcl::TTextFormats::tfEndEllipsis,
                       vcl::TTextFormats::tfNoPrefix, vcl::TTextFormats::tfSingleLine};
    if (column->Alignment() == vcl::TAlignment::taCenter)
        f.include(vcl::TTextFormats::tfCenter);
    else if (column->Alignment() == vcl::TAlignment::taRightJustify)
        f.include(vcl::TTextFormats::tfRight);
    c->TextRect(t, text, f);
    c->Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
}

void TEasyFooter::Invalidate() {
    // Repaints the whole list, not only the footer row.
    if (owner_) owner_->invalidateAll();
}

} // namespace listview
