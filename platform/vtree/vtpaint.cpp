// Painting of the rows: the cells, tree lines, buttons and check boxes.

#include "platform/vtree/basevirtualtree.h"

#include "platform/vcl/canvas.h"
#include "platform/vcl/customimagelist.h"
#include "platform/vcl/eventguard.h"
#include "platform/vcl/graphic.h"
#include "platform/vcl/hintwindow.h"
#include "platform/vcl/keymap.h"
#include "platform/vcl/picture.h"
#include "platform/vcl/scrollingwincontrol.h"
#include "platform/vtree/basevirtualtree_p.h"
#include "platform/vtree/vtwidget.h"

#include <QTimer>
#include <algorithm>

namespace vtree {

using vcl::TCanvas;
using vcl::TRect;
using vcl::TShiftStateE;

// --- painting -----------------------------------------------------------------------------------

void TBaseVirtualTree::paintBackground(TCanvas* c, const TRect& area) {
    bool handled = false;
    if (OnPaintBackground) OnPaintBackground(this, c, area, handled);
    if (handled || !paintOptions_.has(TVTPaintOption::toShowBackground) || !background_) return;
    vcl::TGraphic* g = background_->Graphic();
    if (!g || g->Empty() || g->Width() <= 0 || g->Height() <= 0) return;
    // Tiles fixed to the content (or to the window with toStaticBackground).
    const bool fixed = paintOptions_.has(TVTPaintOption::toStaticBackground);
    const int w = g->Width(), h = g->Height();
    // Gives a remainder in 0..m-1 even for a negative v, e.g. wrap(-5, 64) = (-5 + 64) % 64 = 59,
    // so the first tile always starts at or before the area's edge.
    const auto wrap = [](int v, int m) { return ((v % m) + m) % m; };
    // Without toStaticBackground the scroll position shifts the tiles so they move with the
    // content, and the background offset shifts them back. With scrollX_ 100, offset 0 and a
    // 64-pixel-wide graphic, ox is 36, so tiles start at area.Left - 36.
    const int ox = wrap((fixed ? 0 : scrollX_) - backgroundOffsetX_, w);
    const int oy = wrap((fixed ? 0 : scrollY_) - backgroundOffsetY_, h);
    QPainter* p = c->painter();
    if (!p) return;
    p->save();
    // Tiles that start before the area or overhang its far edge are clipped to it; save and
    // restore drop the clip again.
    p->setClipRect(area.toQRect(), Qt::IntersectClip);
    for (int y = area.Top - oy; y < area.Bottom; y += h)
        for (int x = area.Left - ox; x < area.Right; x += w)
            c->Draw(x, y, g);
    p->restore();
}

void TBaseVirtualTree::Paint() {
    TCanvas* c = Canvas();
    const TRect client = ClientRect();
    c->Brush()->SetColor(Color());
    c->FillRect(client);
    paintBackground(c, TRect{client.Left, RowAreaTop(), client.Right, client.Bottom});
    const int top = RowAreaTop();
    const TRect clip = c->ClipRect();
    // Only the rows inside the canvas clip are painted, never above the row area; an empty clip
    // stands for the whole client height.
    const int fromY = std::max(top, clip.IsEmpty() ? top : clip.Top);
    const int toY = std::min(client.Bottom, clip.IsEmpty() ? client.Bottom : clip.Bottom);
    // Finds the first row that reaches fromY. With top 20, fromY 20, scrollY_ 45 and nodeHeight_
    // 18, row is 45 / 18 = 2, and its top at 20 + 36 - 45 = 11 lies partly under the header.
    std::int64_t row = (static_cast<std::int64_t>(fromY) - top + scrollY_) / nodeHeight_;
    const std::vector<Cell> cells = rowCells();
    const bool focused = Focused();
    for (;; ++row) {
        const std::int64_t y = top + row * nodeHeight_ - scrollY_;
        // The loop stops at the first row that starts at or below the painted band, or when
        // rowNode gives null past the last row.
        if (y >= toY) break;
        const PVirtualNode node = nodes_.rowNode(row);
        if (!node) break;
        for (const Cell& cell : cells) {
            TVTPaintInfo info;
            info.Canvas = c;
            info.Node = node;
            info.Column = cell.column;
            info.CellRect = TRect{cell.left, static_cast<int>(y), cell.right,
                                  static_cast<int>(y) + nodeHeight_};
            // The row a drop would land on shows as selected.
            info.Selected =
                nodes_.selected(node) || (node == dropTarget_ && dropMode_ == TDropMode::dmOnNode);
            info.Focused = focused && node == focused_;
            PaintCell(info);
        }
        // The drop mark is a two-pixel bar across the whole client width, on the row's top edge
        // for dmAbove or its last two pixels for dmBelow.
        if (node == dropTarget_ && paintOptions_.has(TVTPaintOption::toShowDropmark) &&
            (dropMode_ == TDropMode::dmAbove || dropMode_ == TDropMode::dmBelow)) {
            const int lineY = dropMode_ == TDropMode::dmAbove
                                  ? static_cast<int>(y)
                                  : static_cast<int>(y) + nodeHeight_ - 2;
            c->Brush()->SetColor(vcl::clHighlight);
            c->FillRect(TRect{client.Left, lineY, client.Right, lineY + 2});
        }
    }
    // The header last: a row scrolled half out lies under it.
    if (header_->Shown()) header_->Paint(c, TRect{client.Left, 0, client.Right, top}, scrollX_);
    if (borderStyle_ == vcl::TBorderStyle::bsSingle) {
        c->Brush()->SetColor(vcl::clBtnShadow);
        c->FrameRect(vcl::TCustomControl::ClientRect());
    }
}

void TBaseVirtualTree::PaintCell(const TVTPaintInfo& in) {
    TVTPaintInfo info = in;
    TCanvas* c = info.Canvas;
    const TRect cell = info.CellRect;
    if (OnBeforeCellPaint) OnBeforeCellPaint(this, c, info.Node, info.Column, cell);
    // Only the main column gets the indent, tree lines, expand button, check box and state image.
    // Other columns start at their column's margin, or at margin_ when the header has no such
    // column, and show only the normal image.
    const bool main = info.Column == mainColumn();
    int x = cell.Left;
    if (main) {
        const int level = nodes_.level(info.Node);
        if (paintOptions_.has(TVTPaintOption::toShowTreeLines))
            paintRowLines(c, info.Node, cell, level);
        const int indentEnd = cell.Left + levelIndent(level);
        // The button sits in the last indent_-wide slot, the one that ends at indentEnd.
        if (showsButtonsFor(level) && HasChildren(info.Node))
            paintButton(c, info.Node, indentEnd - indent_, cell);
        x = indentEnd + margin_;
        if (miscOptions_.has(TVTMiscOption::toCheckSupport) &&
            CheckType(info.Node) != TCheckType::ctNone) {
            paintCheck(c, info.Node, x, cell);
            x += kCheckSize + 2;
        }
        bool ghosted = false;
        if (vcl::TCustomImageList* s = StateImages()) {
            const int index = imageIndexOf(info.Node, TVTImageKind::ikState, info.Column, ghosted);
            if (index >= 0) {
                // An index past the list's count draws nothing but still takes the image's width,
                // so the labels of the column stay aligned.
                if (index < s->Count())
                    s->Draw(c, x, cell.Top + (cell.Height() - s->Height()) / 2, index);
                x += s->Width() + 2;
            }
        }
        x = paintNormalImage(info, x);
    } else {
        const TVirtualTreeColumn* column = header_->Column(info.Column);
        x = paintNormalImage(info, cell.Left + (column ? column->Margin() : margin_));
    }
    info.ContentRect = TRect{x, cell.Top, cell.Right, cell.Bottom};

    // The selection: the whole cell in full-row mode, else the label.
    const bool showSelection =
        info.Selected && !paintOptions_.has(TVTPaintOption::toAlwaysHideSelection) &&
        !(paintOptions_.has(TVTPaintOption::toHideSelection) && !Focused()) &&
        !selectionOptions_.has(TVTSelectionOption::toDisableDrawSelection);
    TRect selRect = info.ContentRect;
    // In full-row mode the main column's highlight starts after the indent, check box and images,
    // while other columns fill the whole cell. Otherwise only the main column's label is
    // highlighted, as wide as NodeWidth and clipped to the cell.
    if (selectionOptions_.has(TVTSelectionOption::toFullRowSelect)) {
        selRect = main ? TRect{x, cell.Top, cell.Right, cell.Bottom} : cell;
    } else if (main) {
        selRect.Right = std::min(cell.Right, x + NodeWidth(info.Node, info.Column));
    } else {
        selRect = TRect{};
    }
    if (showSelection && !selRect.IsEmpty()) {
        c->Brush()->SetColor(Focused() ? vcl::clHighlight : kUnfocusedSelection);
        c->FillRect(selRect);
    }
    // DoPaintContent sees Selected only when the highlight was actually drawn, so its text colours
    // match what is underneath.
    info.Selected = showSelection;
    DoPaintContent(info);
    // The focus rectangle goes around the highlight area, so a node whose label has no width gets
    // none.
    if (info.Node == focused_ && Focused() && main &&
        !paintOptions_.has(TVTPaintOption::toHideFocusRect) && !selRect.IsEmpty())
        c->DrawFocusRect(selRect);
    if (paintOptions_.has(TVTPaintOption::toShowHorzGridLines)) {
        c->Brush()->SetColor(vcl::clBtnFace);
        c->FillRect(TRect{cell.Left, cell.Bottom - 1, cell.Right, cell.Bottom});
    }
    // The vertical line is the left edge of each non-main cell; the main column's left edge never
    // gets one.
    if (paintOptions_.has(TVTPaintOption::toShowVertGridLines) && !main) {
        c->Brush()->SetColor(vcl::clBtnFace);
        c->FillRect(TRect{cell.Left, cell.Top, cell.Left + 1, cell.Bottom});
    }
    if (OnAfterCellPaint) OnAfterCellPaint(this, c, info.Node, info.Column, cell);
}

int TBaseVirtualTree::paintNormalImage(const TVTPaintInfo& info, int x) {
    vcl::TCustomImageList* images = Images();
    if (!images) return x;
    bool ghosted = false;
    // A selected node asks for its selected image first and falls back to the normal one when that
    // index is negative. With no image list or no index, x comes back unchanged, else advanced by
    // the image's width plus two.
    const TVTImageKind kind = info.Selected ? TVTImageKind::ikSelected : TVTImageKind::ikNormal;
    int index = imageIndexOf(info.Node, kind, info.Column, ghosted);
    if (index < 0 && kind == TVTImageKind::ikSelected)
        index = imageIndexOf(info.Node, TVTImageKind::ikNormal, info.Column, ghosted);
    if (index < 0) return x;
    const TRect& cell = info.CellRect;
    if (index < images->Count())
        images->Draw(info.Canvas, x, cell.Top + (cell.Height() - images->Height()) / 2, index,
                     !ghosted);
    return x + images->Width() + 2;
}

void TBaseVirtualTree::paintRowLines(TCanvas* c, PVirtualNode node, const TRect& cell, int level) {
    const bool root = paintOptions_.has(TVTPaintOption::toShowRoot);
    // Top-level nodes get lines only with toShowRoot.
    if (level == 0 && !root) return;
    c->Brush()->SetColor(vcl::clBtnShadow);
    const int mid = cell.Top + cell.Height() / 2;
    // The node's own slot: a line up (and down when a sibling follows),
    // and one to the right.
    int slot = cell.Left + levelIndent(level) - indent_;
    const int cx = slot + indent_ / 2;
    const bool hasPrev = nodes_.previousSibling(node) || nodes_.parent(node);
    const bool hasNext = static_cast<bool>(nodes_.nextSibling(node));
    // The dotted line, one pixel in two, starts at the row's top when something lies above to
    // connect to, and runs to the bottom only when a next sibling follows; otherwise it stops at
    // mid.
    for (int y = hasPrev ? cell.Top : mid; y < (hasNext ? cell.Bottom : mid + 1); y += 2)
        c->FillRect(TRect{cx, y, cx + 1, y + 1});
    for (int xx = cx; xx < slot + indent_; xx += 2)
        c->FillRect(TRect{xx, mid, xx + 1, mid + 1});
    // The slots of the ancestors whose siblings follow.
    PVirtualNode a = nodes_.parent(node);
    // Each ancestor lies one indent_ further left. Its line runs through the whole row only when
    // that ancestor has a later sibling, which joins the node's branch to that sibling. The walk
    // stops before level 0 unless toShowRoot.
    for (int l = level - 1; a && l >= (root ? 0 : 1); --l, a = nodes_.parent(a)) {
        slot -= indent_;
        if (!nodes_.nextSibling(a)) continue;
        const int ax = slot + indent_ / 2;
        for (int y = cell.Top; y < cell.Bottom; y += 2)
            c->FillRect(TRect{ax, y, ax + 1, y + 1});
    }
}

void TBaseVirtualTree::paintButton(TCanvas* c, PVirtualNode node, int slot, const TRect& cell) {
    // (indent_ - kButtonSize) / 2 centres the box in the slot; an odd leftover pixel goes to the
    // right.
    const int bx = slot + (indent_ - kButtonSize) / 2;
    const int by = cell.Top + (cell.Height() - kButtonSize) / 2;
    const TRect box{bx, by, bx + kButtonSize, by + kButtonSize};
    c->Brush()->SetColor(vcl::clWindow);
    c->FillRect(box);
    c->Brush()->SetColor(vcl::clBtnShadow);
    c->FrameRect(box);
    c->Brush()->SetColor(vcl::clWindowText);
    const int mid = by + kButtonSize / 2;
    c->FillRect(TRect{bx + 2, mid, bx + kButtonSize - 2, mid + 1});
    // The horizontal bar is always drawn, and the vertical one only for a collapsed node, which
    // turns the minus into a plus.
    if (!nodes_.expanded(node)) {
        const int midX = bx + kButtonSize / 2;
        c->FillRect(TRect{midX, by + 2, midX + 1, by + kButtonSize - 2});
    }
}

void TBaseVirtualTree::paintCheck(TCanvas* c, PVirtualNode node, int x, const TRect& cell) {
    const int y = cell.Top + (cell.Height() - kCheckSize) / 2;
    const TRect box{x, y, x + kCheckSize, y + kCheckSize};
    const bool disabled = nodes_.disabled(node);
    const TCheckState state = CheckState(node);
    // A radio button is a circle; a checked one gets a filled dot inset four pixels on each side.
    if (CheckType(node) == TCheckType::ctRadioButton) {
        c->Pen()->SetColor(vcl::clBtnShadow);
        c->Brush()->SetColor(disabled ? vcl::clBtnFace : vcl::clWindow);
        c->Ellipse(box);
        if (isChecked(state)) {
            c->Brush()->SetColor(vcl::clWindowText);
            c->Pen()->SetColor(vcl::clWindowText);
            c->Ellipse(TRect{x + 4, y + 4, x + kCheckSize - 4, y + kCheckSize - 4});
        }
        return;
    }
    c->Brush()->SetColor(disabled ? vcl::clBtnFace : vcl::clWindow);
    c->FillRect(box);
    c->Brush()->SetColor(vcl::clBtnShadow);
    c->FrameRect(box);
    c->Brush()->SetColor(vcl::clWindowText);
    if (isChecked(state)) {
        // A tick of three-pixel-wide steps.
        for (int i = 0; i < 3; ++i)
            c->FillRect(TRect{x + 3 + i, y + 6 + i, x + 4 + i, y + 9 + i});
        for (int i = 0; i < 5; ++i)
            c->FillRect(TRect{x + 6 + i, y + 7 - i, x + 7 + i, y + 10 - i});
    } else if (state == TCheckState::csMixedNormal || state == TCheckState::csMixedPressed) {
        c->FillRect(TRect{x + 3, y + 3, x + kCheckSize - 3, y + kCheckSize - 3});
    }
}

} // namespace vtree
