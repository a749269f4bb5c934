/*
 * Keeps the header's columns and the state tied to them, and paints the header. Each column
 * carries index_, its slot in columns_, and position_, its left-to-right display place. moveIndex
 * and DeleteColumn rebuild the slots and pass an old-to-new map to renumber, so the main, sort and
 * auto-size columns follow their columns; MoveColumn rewrites only positions. Every setter ends in
 * changed(), which tells the owning tree through headerChanged. Geometry queries and painting walk
 * VisibleColumns, so hidden columns take no space.
 */
#include "platform/vtree/vtheader.h"

#include "platform/vcl/canvas.h"
#include "platform/vcl/font.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/popupmenu.h"
#include "platform/vtree/basevirtualtree.h"
#include "platform/win/gui.h"

#include <QFontMetrics>

#include <algorithm>

namespace vtree {

using vcl::TRect;

namespace {
// Pixels on either side of a column's right edge that count as its resize grip.
constexpr int kResizeGrip = 3;
constexpr int kTextMargin = 4;
// Width of the sort triangle; its height is (7+1)/2 = 4 rows.
constexpr int kGlyphSize = 7;
} // namespace

// --- columns ------------------------------------------------------------------------------------

void TVirtualTreeColumn::SetText(const QString& s) {
    text_ = s;
    header_->changed();
}

void TVirtualTreeColumn::SetWidth(int w) {
    // The max keeps the upper bound from falling below minWidth_, so clamp's rule lo <= hi holds.
    // For example, min 10, max 10000 and w 5 give 10.
    w = std::clamp(w, minWidth_, std::max(minWidth_, maxWidth_));
    if (w == width_) return;
    width_ = w;
    header_->changed();
}

void TVirtualTreeColumn::SetMinWidth(int w) {
    minWidth_ = std::max(0, w);
    // Reapplying the current width pulls it into the new range.
    SetWidth(width_);
}

void TVirtualTreeColumn::SetMaxWidth(int w) {
    // The maximum is never allowed below the minimum.
    maxWidth_ = std::max(minWidth_, w);
    SetWidth(width_);
}

void TVirtualTreeColumn::SetOptions(TVTColumnOptions o) {
    options_ = o;
    header_->changed();
}

void TVirtualTreeColumn::SetVisible(bool v) {
    if (v == Visible()) return;
    if (v)
        options_.include(TVTColumnOption::coVisible);
    else
        options_.exclude(TVTColumnOption::coVisible);
    header_->changed();
}

void TVirtualTreeColumn::SetPosition(int p) {
    // This goes through the header because the other columns' positions shift too.
    header_->MoveColumn(index_, p);
}

void TVirtualTreeColumn::SetIndex(TColumnIndex index) {
    header_->moveIndex(index_, index);
}

void TVirtualTreeColumn::SetMargin(int m) {
    margin_ = std::max(0, m);
    header_->changed();
}

void TVirtualTreeColumn::SetAlignment(vcl::TAlignment a) {
    alignment_ = a;
    header_->changed();
}

// --- the header ---------------------------------------------------------------------------------

TVTHeader::TVTHeader(TBaseVirtualTree* tree) : tree_(tree) {}
TVTHeader::~TVTHeader() = default;

TVirtualTreeColumn* TVTHeader::AddColumn() {
    // Index and position both equal the old count, so the new column comes last in both orders.
    const int index = ColumnCount();
    columns_.push_back(
        std::unique_ptr<TVirtualTreeColumn>(new TVirtualTreeColumn(this, index, index)));
    changed();
    return columns_.back().get();
}

TVirtualTreeColumn* TVTHeader::Column(TColumnIndex index) const {
    if (index < 0 || index >= ColumnCount()) return nullptr;
    return columns_[static_cast<std::size_t>(index)].get();
}

void TVTHeader::AutoFitColumn(TColumnIndex column) {
    TVirtualTreeColumn* c = Column(column);
    if (!c || !tree_) return;
    // Starts from the widest cell and widens to the caption in the tree font, plus both margins
    // and the one pixel Paint keeps for the separator. SetWidth then applies the limits.
    int width = tree_->GetMaxColumnWidth(column);
    vcl::TCanvas* canvas = tree_->Canvas();
    canvas->SetFont(tree_->Font());
    width = std::max(width, canvas->TextWidth(c->Text()) + 2 * kTextMargin + 1);
    c->SetWidth(width);
}

// The animated flag is ignored; columns are fitted one by one in display order.
void TVTHeader::AutoFitColumns(bool) {
    for (TColumnIndex i : VisibleColumns())
        AutoFitColumn(i);
}

void TVTHeader::SetAutoSizeIndex(TColumnIndex c) {
    autoSizeIndex_ = c;
    changed();
}

TColumnIndex TVTHeader::ColumnFromPosition(int position) const {
    for (const auto& c : columns_)
        if (c->position_ == position) return c->index_;
    return -1;
}

void TVTHeader::renumber(const std::vector<TColumnIndex>& map) {
    // Indices first become plain slot numbers; then the stored column references are remapped
    // through map.
    for (std::size_t i = 0; i < columns_.size(); ++i)
        columns_[i]->index_ = static_cast<TColumnIndex>(i);
    const auto follow = [&](TColumnIndex c) {
        return c >= 0 && c < static_cast<TColumnIndex>(map.size())
                   ? map[static_cast<std::size_t>(c)]
                   : -1;
    };
    const TColumnIndex main = follow(mainColumn_);
    // A deleted main column falls back to 0, even when no columns remain. A deleted sort or
    // auto-size column becomes -1.
    mainColumn_ = main >= 0 ? main : 0;
    sortColumn_ = follow(sortColumn_);
    autoSizeIndex_ = follow(autoSizeIndex_);
}

void TVTHeader::DeleteColumn(TColumnIndex index) {
    TVirtualTreeColumn* gone = Column(index);
    if (!gone) return;
    const int position = gone->position_;
    std::vector<TColumnIndex> map(columns_.size());
    for (std::size_t i = 0; i < map.size(); ++i) {
        const auto c = static_cast<TColumnIndex>(i);
        // Earlier indices stay, the deleted one maps to -1 and later ones drop by one. Deleting 1
        // of 4 gives {0,-1,1,2}.
        map[i] = c < index ? c : c == index ? -1 : c - 1;
    }
    columns_.erase(columns_.begin() + index);
    // This closes the gap so positions stay 0..count-1 with no holes, which ColumnsByPosition
    // relies on.
    for (const auto& c : columns_)
        if (c->position_ > position) --c->position_;
    renumber(map);
    changed();
}

void TVTHeader::moveIndex(TColumnIndex from, TColumnIndex to) {
    if (!Column(from)) return;
    // Targets out of range are clamped: moving 0 to 9 among 3 columns goes to 2.
    to = std::clamp(to, 0, ColumnCount() - 1);
    if (to == from) return;
    std::vector<TColumnIndex> order(columns_.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<TColumnIndex>(i);
    // order lists old indices in their new slots. From 0 to 2 among 3 columns gives {1,2,0}, so
    // map becomes {2,0,1}.
    order.erase(order.begin() + from);
    order.insert(order.begin() + to, from);
    std::vector<std::unique_ptr<TVirtualTreeColumn>> moved;
    std::vector<TColumnIndex> map(columns_.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        map[static_cast<std::size_t>(order[i])] = static_cast<TColumnIndex>(i);
        // The unique_ptrs move, not the column objects, so pointers to columns stay valid;
        // positions are untouched.
        moved.push_back(std::move(columns_[static_cast<std::size_t>(order[i])]));
    }
    columns_ = std::move(moved);
    renumber(map);
    changed();
}

void TVTHeader::ClearColumns() {
    columns_.clear();
    // Column references go back to their defaults: main column 0, no sort column and no auto-size
    // column.
    sortColumn_ = -1;
    autoSizeIndex_ = -1;
    mainColumn_ = 0;
    changed();
}

vcl::TPopupMenu* TVTHeader::PopupMenu() const {
    // SetPopupMenu stores only TPopupMenu pointers, so this cast back holds.
    return static_cast<vcl::TPopupMenu*>(popupMenu_);
}

void TVTHeader::SetPopupMenu(vcl::TPopupMenu* menu) {
    if (menu == popupMenu_) return;
    // The old menu's free notification is removed first. The new one makes the tree hear of the
    // menu's destruction, so componentFreed can clear the pointer.
    if (popupMenu_ && tree_) popupMenu_->RemoveFreeNotification(tree_);
    popupMenu_ = menu;
    if (menu && tree_) menu->FreeNotification(tree_);
}

void TVTHeader::componentFreed(rtl::TComponent* c) {
    if (c == popupMenu_) popupMenu_ = nullptr;
}

std::vector<TColumnIndex> TVTHeader::ColumnsByPosition() const {
    std::vector<TColumnIndex> out(columns_.size());
    // The output is indexed by position, so every position must be in 0..count-1 exactly once.
    for (const auto& c : columns_)
        out[static_cast<std::size_t>(c->position_)] = c->index_;
    return out;
}

std::vector<TColumnIndex> TVTHeader::VisibleColumns() const {
    std::vector<TColumnIndex> out;
    for (TColumnIndex i : ColumnsByPosition())
        if (Column(i)->Visible()) out.push_back(i);
    return out;
}

void TVTHeader::MoveColumn(TColumnIndex column, int position) {
    TVirtualTreeColumn* moved = Column(column);
    if (!moved) return;
    // The column is taken out of display order, reinserted at the clamped position, and every
    // position is rewritten. Moving 2 to 0 in {0,1,2} gives {2,0,1}.
    position = std::clamp(position, 0, ColumnCount() - 1);
    std::vector<TColumnIndex> order = ColumnsByPosition();
    order.erase(std::find(order.begin(), order.end(), column));
    order.insert(order.begin() + position, column);
    for (std::size_t p = 0; p < order.size(); ++p)
        Column(order[p])->position_ = static_cast<int>(p);
    changed();
}

int TVTHeader::TotalWidth() const {
    int w = 0;
    for (const auto& c : columns_)
        if (c->Visible()) w += c->width_;
    return w;
}

int TVTHeader::ColumnLeft(TColumnIndex column) const {
    int x = 0;
    // Widths of the visible columns before it are summed in display order; with widths 50 and 80,
    // the third column starts at 130.
    for (TColumnIndex i : VisibleColumns()) {
        if (i == column) return x;
        x += Column(i)->width_;
    }
    return -1;
}

TColumnIndex TVTHeader::ColumnAt(int x) const {
    int left = 0;
    for (TColumnIndex i : VisibleColumns()) {
        const int right = left + Column(i)->width_;
        // Ranges are half-open: x on a boundary belongs to the column on its right.
        if (x >= left && x < right) return i;
        left = right;
    }
    return -1;
}

TColumnIndex TVTHeader::ResizeEdgeAt(int x) const {
    if (!options_.has(TVTHeaderOption::hoColumnResize)) return -1;
    int right = 0;
    for (TColumnIndex i : VisibleColumns()) {
        // The first resizable column, in display order, whose right edge is within the grip wins.
        right += Column(i)->width_;
        if (std::abs(x - right) <= kResizeGrip &&
            Column(i)->Options().has(TVTColumnOption::coResizable))
            return i;
    }
    return -1;
}

void TVTHeader::SetHeight(int h) {
    height_ = std::max(0, h);
    changed();
}

void TVTHeader::SetOptions(TVTHeaderOptions o) {
    options_ = o;
    changed();
}

bool TVTHeader::Shown() const {
    return options_.has(TVTHeaderOption::hoVisible) && !columns_.empty();
}

void TVTHeader::SetMainColumn(TColumnIndex c) {
    mainColumn_ = c;
    changed();
}

void TVTHeader::SetSortColumn(TColumnIndex c) {
    sortColumn_ = c;
    changed();
}

void TVTHeader::SetSortDirection(TSortDirection d) {
    sortDirection_ = d;
    changed();
}

void TVTHeader::changed() {
    // With no tree, only the header's own state changes.
    if (tree_) tree_->headerChanged();
}

vcl::TPopupMenu* TVTHeader::BuildColumnsMenu(rtl::TComponent* owner) {
    auto* menu = new vcl::TPopupMenu(owner);
    for (TColumnIndex i : ColumnsByPosition()) {
        auto* item = new vcl::TMenuItem(menu);
        item->SetCaption(Column(i)->Text());
        item->SetChecked(Column(i)->Visible());
        // The click looks the index up again, so an index no longer in range gives nullptr and
        // does nothing.
        item->SetOnClick(rtl::TNotifyEvent([this, i](rtl::TObject*) {
            TVirtualTreeColumn* c = Column(i);
            if (!c) return;
            // The last visible column stays: a header without columns
            // could never get them back.
            if (c->Visible() && VisibleColumns().size() <= 1) return;
            c->SetVisible(!c->Visible());
        }));
        menu->Items()->Add(item);
    }
    return menu;
}

void TVTHeader::FitColumnsToText() {
    // Without a GUI there are no font metrics, so widths stay as they are.
    if (!win::haveGui()) return;
    const QFontMetrics fm(tree_->Font()->toQFont());
    for (TColumnIndex i = 0; i < ColumnCount(); ++i) {
        TVirtualTreeColumn* col = Column(i);
        // Caption advance, plus both margins and the separator pixel, plus glyph and 2-pixel gap
        // when sort glyphs show. This only widens, and SetWidth may cap the result at MaxWidth.
        int need = fm.horizontalAdvance(col->text_) + 2 * kTextMargin + 1;
        if (options_.has(TVTHeaderOption::hoShowSortGlyphs)) need += kGlyphSize + 2;
        if (col->Width() < need) col->SetWidth(need);
    }
}

void TVTHeader::Paint(vcl::TCanvas* c, const TRect& area, int scrollX) {
    c->Brush()->SetColor(vcl::clBtnFace);
    c->FillRect(area);
    // The scroll offset shifts every column left, so scrolled-off columns get negative x.
    int left = area.Left - scrollX;
    for (TColumnIndex i : VisibleColumns()) {
        const TVirtualTreeColumn* col = Column(i);
        const TRect r{left, area.Top, left + col->width_, area.Bottom};
        left = r.Right;
        // left advances before this check, so columns outside the area still push later ones
        // along.
        if (r.Right <= area.Left || r.Left >= area.Right) continue;
        c->Brush()->SetColor(vcl::clBtnShadow);
        // One-pixel shadow lines on the right and bottom separate columns from each other and from
        // the rows.
        c->FillRect(TRect{r.Right - 1, r.Top, r.Right, r.Bottom});
        c->FillRect(TRect{r.Left, r.Bottom - 1, r.Right, r.Bottom});
        TRect text{r.Left + kTextMargin, r.Top, r.Right - kTextMargin - 1, r.Bottom - 1};
        const bool glyph = options_.has(TVTHeaderOption::hoShowSortGlyphs) && sortColumn_ == i;
        if (glyph) {
            // A small triangle at the right: up for ascending, down for descending.
            const int gx = text.Right - kGlyphSize;
            // The 4-row triangle is centred vertically. Ascending insets run 3..0 (point on top,
            // row 0 spans gx+3..gx+4); descending insets run 0..3.
            const int gy = r.Top + (r.Height() - (kGlyphSize + 1) / 2) / 2;
            for (int row = 0; row < (kGlyphSize + 1) / 2; ++row) {
                const int inset = sortDirection_ == TSortDirection::sdAscending
                                      ? (kGlyphSize + 1) / 2 - 1 - row
                                      : row;
                c->FillRect(TRect{gx + inset, gy + row, gx + kGlyphSize - inset, gy + row + 1});
            }
            text.Right = gx - 2;
        }
        // Columns too narrow for a caption still get their lines and glyph.
        if (text.IsEmpty()) continue;
        QString caption = col->text_;
        vcl::TTextFormat format{vcl::TTextFormats::tfSingleLine,
                                vcl::TTextFormats::tfVerticalCenter,
                                vcl::TTextFormats::tfEndEllipsis, vcl::TTextFormats::tfNoPrefix};
        if (col->alignment_ == vcl::TAlignment::taCenter)
            format.include(vcl::TTextFormats::tfCenter);
        else if (col->alignment_ == vcl::TAlignment::taRightJustify)
            format.include(vcl::TTextFormats::tfRight);
        c->Brush()->SetStyle(vcl::TBrushStyle::bsClear);
        c->Font()->SetColor(col->Options().has(TVTColumnOption::coEnabled) ? vcl::clBtnText
                                                                           : vcl::clGrayText);
        c->TextRect(text, caption, format);
        c->Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    }
}

} // namespace vtree
