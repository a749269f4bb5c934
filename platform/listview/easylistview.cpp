/*
 * A list control that owns one helper object for each concern (groups, header, footer, scrolling,
 * selection, editing, dragging, hot tracking, search, sorting, checks) and connects them through
 * hook methods. Model changes arrive through structureChanged, columnsChanged and layoutChanged.
 * These mark the layout dirty and then fire events and repaint at once, or, between BeginUpdate
 * and EndUpdate, record pending flags that the outermost EndUpdate replays a single time. Layout
 * is lazy: geometry queries call ensureLayout, which rebuilds each group's visible items, places
 * the groups one after another along the scroll direction and settles which scroll bars are
 * needed. Item geometry is kept in viewport coordinates. The scroll manager clamps offsets against
 * the laid-out view and reports changes to the widget through pushScroll.
 */
#include "platform/listview/easylistview.h"

#include "platform/listview/lvwidget.h"
#include "platform/listview/threadrequest.h"
#include "platform/vcl/bitmap.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/edit.h"
#include "platform/vcl/font.h"
#include "platform/vcl/hintwindow.h"
#include "platform/vcl/widgetbackend.h"

#include <QMimeData>
#include <QTimer>
#include <algorithm>

namespace listview {

namespace {

// Cell sizes each view style starts with (width, height).
constexpr int kCellSizes[kListStyleCount][2] = {
    {75, 75},   // lsIcon
    {200, 17},  // lsSmallIcon
    {200, 17},  // lsList
    {75, 17},   // lsReport
    {125, 143}, // lsThumbnail
    {218, 58},  // lsTile
    {125, 143}, // lsFilmStrip
    {200, 100}, // lsGrid
};

// The band is the strip above a group's items and exists only when grouped, since bandHeight
// returns 0 otherwise. The bottom margin likewise adds space after each group only when grouped.
constexpr int kBandHeight = 24;
constexpr int kGroupBottomMargin = 8;

} // namespace

// --- helpers of the managers' settings -------------------------------------------

void TEasyCellSize::SetSize(int w, int h) {
    // Both sides are kept at least 1, which also keeps layout's divisions by cell width and height
    // from dividing by zero.
    w = std::max(1, w);
    h = std::max(1, h);
    // Setting the size it already has returns without asking the owner to lay out again.
    if (w == width_ && h == height_) return;
    width_ = w;
    height_ = h;
    if (owner_) owner_->layoutChanged();
}

// Creates one cell size per view style, seeded from kCellSizes in TListStyle order.
TEasyCellSizes::TEasyCellSizes(TCustomEasyListview* owner) : TEasyOwnedPersistent(owner) {
    for (int i = 0; i < kListStyleCount; ++i)
        sizes_[i] = std::make_unique<TEasyCellSize>(owner, kCellSizes[i][0], kCellSizes[i][1]);
}
TEasyCellSizes::~TEasyCellSizes() = default;

// --- construction -----------------------------------------------------------------

TCustomEasyListview::TCustomEasyListview(rtl::TComponent* owner)
    : vcl::TCustomControl(owner), items_(std::make_unique<TEasyGlobalItems>(this)),
      groups_(std::make_unique<TEasyGroups>(this)), header_(std::make_unique<TEasyHeader>(this)),
      footer_(std::make_unique<TEasyFooter>(this)),
      background_(std::make_unique<TEasyBackgroundManager>(this)),
      cellSizes_(std::make_unique<TEasyCellSizes>(this)),
      check_(std::make_unique<TEasyCheckManager>(this)),
      drag_(std::make_unique<TEasyOLEDragManager>(this)),
      edit_(std::make_unique<TEasyEditManager>(this)),
      hotTrack_(std::make_unique<TEasyHotTrackManager>(this)),
      search_(std::make_unique<TEasyIncrementalSearchManager>(this)),
      scroll_(std::make_unique<TEasyScrollbarManager>(this)),
      selection_(std::make_unique<TEasySelectionManager>(this)),
      sort_(std::make_unique<TEasySortManager>(this)),
      blender_(std::make_unique<TEasyAlphaBlender>()), groupFont_(std::make_unique<vcl::TFont>()),
      collapseButton_(std::make_unique<vcl::TBitmap>()),
      expandButton_(std::make_unique<vcl::TBitmap>()) {
    registerListBackend();
    SetTabStop(true);
    SetBounds(Left(), Top(), 200, 200);
    groupFont_->SetStyle(vcl::TFontStyles{vcl::TFontStyle::fsBold});
}

// Outstanding thread requests are flushed first. freeing_ is then set, so the itemFreeing and
// groupFreeing hooks that Clear triggers skip the user's events and every repaint.
TCustomEasyListview::~TCustomEasyListview() {
    // Requests still out for this list are dropped before the items go.
    if (threadManager_) threadManager_->Flush(this);
    freeing_ = true;
    groups_->Clear();
    header_->Columns()->Clear();
}

// Does the same flush and sets the same flag before the base class's BeforeDestruction runs.
void TCustomEasyListview::BeforeDestruction() {
    if (threadManager_) threadManager_->Flush(this);
    freeing_ = true;
    vcl::TCustomControl::BeforeDestruction();
}

// Binds to the global thread manager on first use. Until then threadManager_ stays null, so the
// destructor and itemFreeing skip the flush and cancel steps for a list that never asked for any.
TEasyThreadManager* TCustomEasyListview::threadManager() const {
    if (!threadManager_)
        const_cast<TCustomEasyListview*>(this)->threadManager_ = &TEasyThreadManager::global();
    return threadManager_;
}

// --- updates and hooks of the model ---------------------------------------------

void TCustomEasyListview::BeginUpdate() {
    ++updateCount_;
}

// An EndUpdate without a matching BeginUpdate is ignored, and only the outermost call acts. Each
// pending structure event fires once however many changes came in, then OnEndUpdate fires, and
// there is one repaint if one was asked for or deferred. The flags are cleared before the events
// fire, so a change made inside a handler is reported directly.
void TCustomEasyListview::EndUpdate(bool invalidate) {
    if (updateCount_ == 0) return;
    if (--updateCount_ > 0) return;
    const bool items = pendingItems_, groups = pendingGroups_;
    pendingItems_ = pendingGroups_ = false;
    if (items && OnItemStructureChange) OnItemStructureChange(this);
    if (groups && OnGroupStructureChange) OnGroupStructureChange(this);
    if (OnEndUpdate) OnEndUpdate(this);
    if (invalidate || pendingPaint_) invalidateAll();
    pendingPaint_ = false;
}

void TCustomEasyListview::structureChanged(bool items, bool groups) {
    // The layout is marked dirty even while the list is being freed.
    layoutDirty_ = true;
    if (freeing_) return;
    if (updating()) {
        pendingItems_ |= items;
        pendingGroups_ |= groups;
        pendingPaint_ = true;
        return;
    }
    if (items && OnItemStructureChange) OnItemStructureChange(this);
    if (groups && OnGroupStructureChange) OnGroupStructureChange(this);
    invalidateAll();
}

// A column change made during an update fires no event at all and is not replayed by EndUpdate;
// only its repaint is deferred, through invalidateAll.
void TCustomEasyListview::columnsChanged() {
    layoutDirty_ = true;
    if (freeing_) return;
    if (OnColumnStructureChange && !updating()) OnColumnStructureChange(this);
    invalidateAll();
}

void TCustomEasyListview::layoutChanged() {
    layoutDirty_ = true;
    if (!freeing_) invalidateAll();
}

// Clears every pointer the helpers hold to the dying item so none dangles. If the item was
// selected, the selection count drops by one, never below zero.
void TCustomEasyListview::itemFreeing(TEasyItem* item) {
    if (!freeing_ && OnItemFreeing) OnItemFreeing(this, item);
    if (item->selected_) selection_->count_ = std::max(0, selection_->count_ - 1);
    if (selection_->focused_ == item) selection_->focused_ = nullptr;
    if (selection_->AnchorItem == item) selection_->AnchorItem = nullptr;
    if (hotTrack_->hotItem_ == item) hotTrack_->hotItem_ = nullptr;
    if (search_->lastHit_ == item) search_->lastHit_ = nullptr;
    if (drag_->dragItem_ == item) drag_->dragItem_ = nullptr;
    if (drag_->dropTarget_ == item) drag_->dropTarget_ = nullptr;
    if (pressItem_ == item) pressItem_ = nullptr;
    if (hintItem_ == item) HideHint();
    if (edit_->editItem_ == item) endEdit(false);
    // Removes every occurrence of the item from bandBase_.
    std::erase(selection_->bandBase_, item);
    // The item's token dies with it: a request still out for it is dropped.
    if (item->token_) {
        item->token_->alive.store(false);
        if (threadManager_) threadManager_->Cancel(item->token_.get());
    }
    layoutDirty_ = true;
}

void TCustomEasyListview::groupFreeing(TEasyGroup* group) {
    if (!freeing_ && OnGroupFreeing) OnGroupFreeing(this, group);
    if (selection_->FocusedGroup == group) selection_->FocusedGroup = nullptr;
    if (hotTrack_->hotGroup_ == group) hotTrack_->hotGroup_ = nullptr;
}

void TCustomEasyListview::initializeItem(TEasyItem* item) {
    if (OnItemInitialize) OnItemInitialize(this, item);
}

// The count is floored at zero, so an excess negative delta cannot drive it below 0.
void TCustomEasyListview::selectionCountChanged(int delta) {
    selection_->count_ = std::max(0, selection_->count_ + delta);
}

// Inside a multi-change, which is when multiChange_ is above zero, this only records that a change
// happened and fires no event.
void TCustomEasyListview::selectionChanged() {
    if (selection_->multiChange_ > 0) {
        selection_->changedInMulti_ = true;
        return;
    }
    if (OnItemSelectionsChanged) OnItemSelectionsChanged(this);
}

int TCustomEasyListview::columnCount() const {
    return header_->Columns()->Count();
}

// --- view style ------------------------------------------------------------------

void TCustomEasyListview::SetView(TListStyle v) {
    // A new view starts scrolled to the origin. OnViewChange fires before the repaint and before
    // the scroll state is pushed.
    if (view_ == v) return;
    view_ = v;
    layoutDirty_ = true;
    scroll_->offsetX_ = scroll_->offsetY_ = 0;
    if (OnViewChange) OnViewChange(this);
    invalidateAll();
    pushScroll();
}

// Grouping is nothing more than the show-group-margins setting.
bool TCustomEasyListview::IsGrouped() const {
    return showGroupMargins_;
}

void TCustomEasyListview::SetShowGroupMargins(bool v) {
    if (showGroupMargins_ == v) return;
    showGroupMargins_ = v;
    layoutChanged();
}

bool TCustomEasyListview::IsThumbnailView() const {
    return view_ == TListStyle::lsThumbnail || view_ == TListStyle::lsFilmStrip;
}

bool TCustomEasyListview::IsVertView() const {
    // Vertical views stack rows downward. lsList and lsFilmStrip instead run columns left to right
    // and scroll sideways.
    return view_ != TListStyle::lsList && view_ != TListStyle::lsFilmStrip;
}

bool TCustomEasyListview::ScrollHeaderHorz() const {
    return view_ == TListStyle::lsReport;
}

int TCustomEasyListview::bandHeight() const {
    return IsGrouped() ? kBandHeight : 0;
}

int TCustomEasyListview::labelHeight() const {
    // The label height is the text height of "Wg", which covers both ascender and descender, plus
    // 4 pixels.
    return const_cast<TCustomEasyListview*>(this)->Canvas()->TextHeight(QStringLiteral("Wg")) + 4;
}

int TCustomEasyListview::headerHeightShown() const {
    return header_->Showing() ? header_->Height() : 0;
}

int TCustomEasyListview::footerHeightShown() const {
    return footer_->Showing() ? footer_->Height() : 0;
}

// --- layout ---------------------------------------------------------------------------

namespace {
int scrollExtent() {
    return vcl::widgetops::scrollBarExtent();
}
} // namespace

int TCustomEasyListview::viewportWidth() const {
    ensureLayout();
    // The viewport width leaves out the vertical bar when the layout decided it needs one.
    return std::max(0, ClientWidth() - (scroll_->vbar_ ? scrollExtent() : 0));
}

int TCustomEasyListview::viewportHeight() const {
    ensureLayout();
    // The viewport height leaves out the header and footer when shown, and the horizontal bar when
    // needed.
    return std::max(0, ClientHeight() - headerHeightShown() - footerHeightShown() -
                           (scroll_->hbar_ ? scrollExtent() : 0));
}

void TCustomEasyListview::ensureLayout() const {
    if (layoutDirty_) layout();
}

// Places group g at pos along the scroll axis and moves pos past it. Example, grouped lsIcon: with
// a usable width of 400, 75x75 cells and 10 items, perLine is 5, there are 2 rows and the client
// height is 150. Adding the 24-pixel band and the 8-pixel margin makes the group 182 high, and pos
// grows by 182.
void TCustomEasyListview::layoutGroup(TEasyGroup* g, int& pos) const {
    const int cw = cellSize()->Width(), ch = cellSize()->Height();
    const int band = bandHeight();
    const int n = static_cast<int>(g->visibleItems_.size());
    // The widths use the scroll-bar flags of the current layout pass.
    const int vw = std::max(0, ClientWidth() - (scroll_->vbar_ ? scrollExtent() : 0));
    const int vh = std::max(0, ClientHeight() - headerHeightShown() - footerHeightShown() -
                                   (scroll_->hbar_ ? scrollExtent() : 0));
    if (IsVertView()) {
        int rowWidth = vw;
        // Report view puts one item per row. The row is as wide as the header's columns, or, with
        // no column width, the wider of the viewport and a cell.
        if (view_ == TListStyle::lsReport) {
            const int columns = header_->ViewWidth();
            rowWidth = columns > 0 ? columns : std::max(vw, cw);
            g->perLine_ = 1;
        } else {
            g->perLine_ = std::max(1, vw / cw);
            rowWidth = std::max(vw, cw);
        }
        // The row count is a ceiling division: 10 items at 5 per line give 2 rows, and 11 give 3.
        const int rows = (n + g->perLine_ - 1) / g->perLine_;
        const int width = view_ == TListStyle::lsReport ? std::max(rowWidth, vw) : rowWidth;
        g->bounds_ = TRect{0, pos, width, pos};
        g->client_ =
            TRect{0, pos + band, view_ == TListStyle::lsReport ? rowWidth : g->perLine_ * cw,
                  pos + band + rows * ch};
        g->bounds_.Bottom = g->client_.Bottom + (IsGrouped() ? kGroupBottomMargin : 0);
        pos = g->bounds_.Bottom;
    } else {
        // Horizontal views fill each column from top to bottom, fitting as many cells as the
        // height below the band allows; a film strip keeps to one row. Example: a viewport height
        // of 300, no band and 17-pixel cells give 17 items per column.
        g->perLine_ = view_ == TListStyle::lsFilmStrip ? 1 : std::max(1, (vh - band) / ch);
        const int cols = (n + g->perLine_ - 1) / g->perLine_;
        // When grouped, a horizontal group is at least 100 wide even if it has no items.
        const int width = std::max(cols * cw, IsGrouped() ? 100 : 0);
        g->bounds_ = TRect{pos, 0, pos + width + (IsGrouped() ? kGroupBottomMargin : 0),
                           std::max(vh, band + g->perLine_ * ch)};
        g->client_ = TRect{pos, band, pos + cols * cw, band + g->perLine_ * ch};
        pos = g->bounds_.Right;
    }
}

// A hidden group is rebuilt with a throwaway counter, so its items use up no visible indices. Its
// visible list is then emptied and each of its items gets -1, which itemCell treats as having no
// cell.
void TCustomEasyListview::layout() const {
    layoutDirty_ = false;
    int visibleIndex = 0;
    for (auto& g : groups_->groups_) {
        if (g->Visible()) {
            g->Rebuild(nullptr, visibleIndex);
        } else {
            int dummy = visibleIndex;
            g->Rebuild(nullptr, dummy);
            g->visibleItems_.clear();
            for (auto& item : g->Items()->all())
                item->visibleInGroup_ = -1;
        }
    }
    // Two passes: the first without scroll bars tells which bars the
    // content needs; the second lays out in the space they leave.
    scroll_->vbar_ = scroll_->hbar_ = false;
    // Within one layout the bar flags are only ever switched on, never off. Example: content
    // slightly taller than the viewport turns the vertical bar on in pass 0. The narrower width
    // may then need the horizontal bar in pass 1, and pass 2 lays out with both bars.
    for (int pass = 0; pass < 3; ++pass) {
        int pos = 0;
        for (auto& g : groups_->groups_)
            if (g->Visible())
                layoutGroup(g.get(), pos);
            else
                g->bounds_ = g->client_ = TRect{};
        const int vw = std::max(0, ClientWidth() - (scroll_->vbar_ ? scrollExtent() : 0));
        const int vh = std::max(0, ClientHeight() - headerHeightShown() - footerHeightShown() -
                                       (scroll_->hbar_ ? scrollExtent() : 0));
        int right = 0, bottom = 0;
        for (auto& g : groups_->groups_) {
            right = std::max(right, g->bounds_.Right);
            bottom = std::max(bottom, g->bounds_.Bottom);
        }
        if (view_ == TListStyle::lsReport) right = std::max(right, header_->ViewWidth());
        // The view rectangle is never smaller than the viewport.
        viewRect_ = TRect{0, 0, std::max(right, vw), std::max(bottom, vh)};
        const bool needV = scroll_->VertEnabled && bottom > vh;
        const bool needH = scroll_->HorzEnabled && right > vw;
        if (needV == scroll_->vbar_ && needH == scroll_->hbar_) break;
        scroll_->vbar_ = needV || scroll_->vbar_;
        scroll_->hbar_ = needH || scroll_->hbar_;
    }
    // Offsets are clamped to the new extent, so content that has shrunk pulls the scroll position
    // back.
    int x = scroll_->offsetX_, y = scroll_->offsetY_;
    scroll_->ValidateOffsets(x, y);
    scroll_->offsetX_ = x;
    scroll_->offsetY_ = y;
}

TRect TCustomEasyListview::viewRect() const {
    ensureLayout();
    return viewRect_;
}

bool TCustomEasyListview::vertBarNeeded() const {
    ensureLayout();
    return scroll_->vbar_;
}

bool TCustomEasyListview::horzBarNeeded() const {
    ensureLayout();
    return scroll_->hbar_;
}

// Viewport coordinates start at the content's top-left, and window Y also counts the header.
// Example: with a 20-pixel header and offsetY 100, window (5, 30) becomes viewport (5, 110).
TPoint TCustomEasyListview::WindowToViewport(TPoint p) const {
    return TPoint{p.X + scroll_->offsetX_, p.Y - headerHeightShown() + scroll_->offsetY_};
}

TPoint TCustomEasyListview::ViewportToWindow(TPoint p) const {
    return TPoint{p.X - scroll_->offsetX_, p.Y + headerHeightShown() - scroll_->offsetY_};
}

TRect TCustomEasyListview::ViewportToWindow(TRect r) const {
    const TPoint a = ViewportToWindow(TPoint{r.Left, r.Top});
    return TRect{a.X, a.Y, a.X + r.Width(), a.Y + r.Height()};
}

TRect TCustomEasyListview::ClientInViewportCoords() const {
    return scroll_->ViewableViewportRect();
}

// Works out the cell from the item's visible index. Example: in a vertical view with 5 per line
// and 75-pixel cells, index 7 is column 2, row 1, so the cell sits at client.Left+150 and
// client.Top+75.
TRect TCustomEasyListview::itemCell(const TEasyItem* item) const {
    ensureLayout();
    const int i = item->visibleInGroup_;
    const TEasyGroup* g = item->OwnerGroup();
    if (i < 0 || !g) return TRect{};
    const int cw = cellSize()->Width(), ch = cellSize()->Height();
    const int per = std::max(1, g->perLine_);
    if (view_ == TListStyle::lsReport) {
        const int top = g->client_.Top + i * ch;
        return TRect{g->client_.Left, top, g->client_.Right, top + ch};
    }
    int col, row;
    if (IsVertView()) {
        col = i % per;
        row = i / per;
    } else {
        // In horizontal views the index runs down each column first.
        row = i % per;
        col = i / per;
    }
    const int left = g->client_.Left + col * cw, top = g->client_.Top + row * ch;
    return TRect{left, top, left + cw, top + ch};
}

std::vector<TEasyItem*> TCustomEasyListview::itemsInRect(TRect r) const {
    ensureLayout();
    std::vector<TEasyItem*> found;
    const int cw = cellSize()->Width(), ch = cellSize()->Height();
    const bool vert = IsVertView();
    // Groups lie one after another along the scroll direction: find the
    // first that reaches into r by bisection.
    const auto& gs = groups_->groups_;
    // A hidden group counts as lying before r, so the search skips it.
    auto first = std::partition_point(gs.begin(), gs.end(), [&](const auto& g) {
        return !g->Visible() || (vert ? g->bounds_.Bottom <= r.Top : g->bounds_.Right <= r.Left);
    });
    for (auto it = first; it != gs.end(); ++it) {
        const TEasyGroup* g = it->get();
        if (!g->Visible()) continue;
        if (vert ? g->bounds_.Top >= r.Bottom : g->bounds_.Left >= r.Right) break;
        const TRect c = g->client_;
        const int n = static_cast<int>(g->visibleItems_.size());
        if (n == 0 || !intersects(c, r)) continue;
        const int per = std::max(1, g->perLine_);
        if (view_ == TListStyle::lsReport) {
            // Report rows come straight from r's top and bottom, clamped to the item count.
            const int r0 = std::max(0, (r.Top - c.Top) / ch);
            const int r1 = std::min(n - 1, (r.Bottom - 1 - c.Top) / ch);
            for (int k = r0; k <= r1; ++k)
                found.push_back(g->visibleItems_[static_cast<std::size_t>(k)]);
            continue;
        }
        // The column and row ranges are not clamped to the group here; the per-line breaks and the
        // k < n test below drop cells outside it. Example: with 75-pixel cells and 5 per line, a
        // point 160 right and 80 down from the client origin gives k = 1*5 + 2 = 7.
        const int c0 = std::max(0, (r.Left - c.Left) / cw);
        const int c1 = (r.Right - 1 - c.Left) / cw;
        const int r0 = std::max(0, (r.Top - c.Top) / ch);
        const int r1 = (r.Bottom - 1 - c.Top) / ch;
        for (int row = r0; row <= r1; ++row)
            for (int col = c0; col <= c1; ++col) {
                if (vert && col >= per) break;
                if (!vert && row >= per) break;
                const int k = vert ? row * per + col : col * per + row;
                if (k >= 0 && k < n) found.push_back(g->visibleItems_[static_cast<std::size_t>(k)]);
            }
    }
    return found;
}

void TCustomEasyListview::itemRects(const TEasyItem* item, TEasyColumn* column,
                                    TRectArrayObject& rects) const {
    rects = TRectArrayObject{};
    const TRect cell = itemCell(item);
    if (cell.IsEmpty()) return;
    rects.BoundsRect = cell;
    const int b = item->Border();
    const int label = labelHeight();
    TRect content = cell;
    const bool hasCheck = item->CheckType() != TCheckType::ctNone;
    // checkSpace is the room the check box takes including its indent on both sides.
    // ctNoneWithSpace reserves this room but draws no box, so CheckRect stays empty.
    const int checkSpace = hasCheck ? item->CheckSize() + 2 * item->CheckIndent() : 0;
    switch (view_) {
    case TListStyle::lsIcon:
    case TListStyle::lsThumbnail:
    case TListStyle::lsFilmStrip:
    case TListStyle::lsGrid: {
        // Image rectangle: the cell less the item's border on every side
        // and the label line at the bottom.
        if (hasCheck && item->CheckType() != TCheckType::ctNoneWithSpace)
            rects.CheckRect = TRect{cell.Left + item->CheckIndent(), cell.Top + item->CheckIndent(),
                                    cell.Left + item->CheckIndent() + item->CheckSize(),
                                    cell.Top + item->CheckIndent() + item->CheckSize()};
        // The icon's bottom never rises above its top, even when the cell is shorter than the
        // label.
        rects.IconRect = TRect{cell.Left + b, cell.Top + b, cell.Right - b,
                               std::max(cell.Top + b, cell.Bottom - b - label)};
        rects.LabelRect =
            TRect{cell.Left + b, rects.IconRect.Bottom, cell.Right - b, cell.Bottom - b};
        rects.TextRect = rects.LabelRect;
        rects.TextRects = {rects.LabelRect};
        break;
    }
    case TListStyle::lsTile: {
        if (hasCheck && item->CheckType() != TCheckType::ctNoneWithSpace)
            rects.CheckRect = TRect{cell.Left + item->CheckIndent(),
                                    cell.Top + (cell.Height() - item->CheckSize()) / 2,
                                    cell.Left + item->CheckIndent() + item->CheckSize(),
                                    cell.Top + (cell.Height() + item->CheckSize()) / 2};
        // The tile icon is a square whose side is the cell height less the border on both edges.
        const int side = cell.Height() - 2 * b;
        rects.IconRect = TRect{cell.Left + checkSpace + b, cell.Top + b,
                               cell.Left + checkSpace + b + side, cell.Bottom - b};
        rects.LabelRect = TRect{rects.IconRect.Right + item->CaptionIndent(), cell.Top + b,
                                cell.Right - b, cell.Bottom - b};
        rects.TextRect = rects.LabelRect;
        const int lines = std::max(1, item->DetailCount());
        // Only whole lines: a detail line cut through the middle is shown
        // not at all (the caption line always is).
        for (int i = 0; i < lines; ++i) {
            // Each line is label-2 high. Example: a 58-high label area, a border of 0 and a label
            // of 17 put the lines at 0, 15, 30 and 45. The fourth line would end at 60, past 58,
            // so it is dropped.
            const int top = rects.LabelRect.Top + i * (label - 2);
            if (i > 0 && top + label - 2 > rects.LabelRect.Bottom) break;
            rects.TextRects.push_back(TRect{rects.LabelRect.Left, top, rects.LabelRect.Right,
                                            std::min(rects.LabelRect.Bottom, top + label - 2)});
        }
        break;
    }
    case TListStyle::lsSmallIcon:
    case TListStyle::lsList:
    case TListStyle::lsReport: {
        TRect first = cell;
        // There is one text rectangle per visible column, in display order. Column index 0 holds
        // the check, icon and caption wherever it has been moved.
        if (view_ == TListStyle::lsReport && columnCount() > 0) {
            for (TEasyColumn* c : header_->Columns()->byPosition()) {
                if (!c->Visible()) continue;
                const TRect d = c->DisplayRect();
                const TRect r{d.Left, cell.Top, d.Right, cell.Bottom};
                rects.TextRects.push_back(r);
                if (c->Index() == 0) first = r;
            }
        }
        if (hasCheck && item->CheckType() != TCheckType::ctNoneWithSpace)
            rects.CheckRect = TRect{first.Left + item->CheckIndent(),
                                    first.Top + (first.Height() - item->CheckSize()) / 2,
                                    first.Left + item->CheckIndent() + item->CheckSize(),
                                    first.Top + (first.Height() + item->CheckSize()) / 2};
        // The small icon is at most 16 pixels and is centred vertically in the row.
        const int side = std::min(16, first.Height());
        const int imgLeft = first.Left + checkSpace + item->ImageIndent();
        rects.IconRect = TRect{imgLeft, first.Top + (first.Height() - side) / 2, imgLeft + side,
                               first.Top + (first.Height() + side) / 2};
        rects.LabelRect = TRect{rects.IconRect.Right + item->CaptionIndent(), first.Top,
                                first.Right, first.Bottom};
        rects.TextRect = rects.LabelRect;
        // Without columns the label is the only text area. With columns, the rectangle that starts
        // where the first column does is narrowed to begin at the caption, clear of the icon.
        if (rects.TextRects.empty())
            rects.TextRects = {rects.LabelRect};
        else
            for (TRect& r : rects.TextRects)
                if (r.Left == first.Left) r.Left = rects.LabelRect.Left;
        content = first;
        break;
    }
    }
    (void)column;
    (void)content;
    rects.FullTextRect = rects.LabelRect;
    rects.EditRect = rects.LabelRect;
    rects.SelectionRect = rects.LabelRect;
    const bool fullRow = view_ == TListStyle::lsReport && selection_->FullRowSelect;
    // Full-row selection applies only in report view, while FullCellPaint selects the whole cell
    // in any view.
    if (fullRow || selection_->FullCellPaint) rects.SelectionRect = cell;
    rects.FullFocusSelRect = fullRow ? cell : rects.LabelRect;
    rects.FocusChangeInvalidRect = cell;
    // The click and drag bounds are the union of the icon and label rectangles, or the whole row
    // under full-row selection.
    TRect click{std::min(rects.IconRect.Left, rects.LabelRect.Left),
                std::min(rects.IconRect.Top, rects.LabelRect.Top),
                std::max(rects.IconRect.Right, rects.LabelRect.Right),
                std::max(rects.IconRect.Bottom, rects.LabelRect.Bottom)};
    if (fullRow) click = cell;
    rects.ClickSelectBoundsRect = click;
    rects.DragSelectBoundsRect = click;
}

// p is in viewport coordinates. The first item found in a 1x1 rectangle at p is taken, and in
// report view the last visible column spanning p.X is reported.
THitInfoItem TCustomEasyListview::hitTestItem(TPoint p) const {
    THitInfoItem hit;
    const auto found = itemsInRect(TRect{p.X, p.Y, p.X + 1, p.Y + 1});
    if (found.empty()) return hit;
    TEasyItem* item = found.front();
    hit.Item = item;
    hit.Group = item->OwnerGroup();
    TRectArrayObject r;
    itemRects(item, nullptr, r);
    if (r.CheckRect.Contains(p)) hit.HitInfo.include(TItemHitTestInfo::htOnCheck);
    if (r.IconRect.Contains(p)) hit.HitInfo.include(TItemHitTestInfo::htOnIcon);
    if (r.LabelRect.Contains(p)) {
        hit.HitInfo.include(TItemHitTestInfo::htOnLabel);
        hit.HitInfo.include(TItemHitTestInfo::htOnText);
    }
    if (r.ClickSelectBoundsRect.Contains(p))
        hit.HitInfo.include(TItemHitTestInfo::htOnClickSelectBounds);
    if (r.DragSelectBoundsRect.Contains(p))
        hit.HitInfo.include(TItemHitTestInfo::htOnDragSelectBounds);
    if (view_ == TListStyle::lsReport)
        for (TEasyColumn* c : header_->Columns()->byPosition()) {
            const TRect d = c->DisplayRect();
            if (c->Visible() && p.X >= d.Left && p.X < d.Right) hit.Column = c;
        }
    return hit;
}

// Takes the first visible group whose bounds contain p. In the band, the leftmost 18 pixels count
// as the expand button and the rest as the label.
THitInfoGroup TCustomEasyListview::hitTestGroup(TPoint p) const {
    ensureLayout();
    THitInfoGroup hit;
    for (auto& g : groups_->groups_) {
        if (!g->Visible() || !g->bounds_.Contains(p)) continue;
        hit.Group = g.get();
        if (IsGrouped() && p.Y < g->bounds_.Top + bandHeight() && p.Y >= g->bounds_.Top) {
            hit.HitInfo.include(TGroupHitTestInfo::gtOnBand);
            hit.HitInfo.include(TGroupHitTestInfo::gtOnHeader);
            if (p.X < g->bounds_.Left + 18)
                hit.HitInfo.include(TGroupHitTestInfo::gtOnExpandButton);
            else {
                hit.HitInfo.include(TGroupHitTestInfo::gtOnLabel);
                hit.HitInfo.include(TGroupHitTestInfo::gtOnText);
            }
        } else if (p.Y >= g->client_.Bottom) {
            // Everything below the items counts as the footer area, and this includes the bottom
            // margin.
            hit.HitInfo.include(TGroupHitTestInfo::gtOnFooter);
        } else if (p.X < g->client_.Left) {
            hit.HitInfo.include(TGroupHitTestInfo::gtOnLeftMargin);
        } else if (p.X >= g->client_.Right && !IsVertView()) {
            hit.HitInfo.include(TGroupHitTestInfo::gtOnRightMargin);
        }
        break;
    }
    return hit;
}

TEasyColumn* TCustomEasyListview::columnAtWindow(TPoint w) const {
    if (!header_->Showing() || w.Y < 0 || w.Y >= header_->Height()) return nullptr;
    // The header scrolls sideways with the content only in report view, so only there is the
    // offset added to x.
    const int x = w.X + (ScrollHeaderHorz() ? scroll_->offsetX_ : 0);
    for (TEasyColumn* c : header_->Columns()->byPosition()) {
        const TRect d = c->DisplayRect();
        if (c->Visible() && x >= d.Left && x < d.Right) return c;
    }
    return nullptr;
}

TEasyItem* TCustomEasyListview::TopItem() const {
    const auto found = itemsInRect(scroll_->ViewableViewportRect());
    return found.empty() ? nullptr : found.front();
}

// Report view ignores the caption width and sizes each column instead. Other views set the cell
// width to the widest caption plus 28, so a widest caption of 100 gives a width of 128.
void TCustomEasyListview::AutoFitAllCells(bool) {
    // Widest caption of the items that show sets the cell width of the
    // row-like styles.
    int widest = 0;
    for (TEasyItem* item = groups_->FirstVisibleItem(); item; item = groups_->NextVisibleItem(item))
        widest = std::max(widest, Canvas()->TextWidth(item->Caption()));
    if (view_ == TListStyle::lsReport) {
        for (int i = 0; i < columnCount(); ++i)
            header_->Columns()->Columns(i)->AutoSizeToFit();
        return;
    }
    if (widest > 0) cellSize()->SetWidth(widest + 16 + 2 * 4 + 4);
}

// Vertical views pick y according to pos and move x only as far as needed to bring the cell into
// view, not scrolling right when the cell is wider than the view. Horizontal views ignore pos.
// Example: mvMiddle with a 300-high view and a 75-high cell whose top is at 600 gives y = 600 -
// 112 = 488, which SetOffsetY then clamps.
void TCustomEasyListview::MakeItemVisible(const TEasyItem* item, TMakeVisiblePos pos) {
    const TRect cell = itemCell(item);
    if (cell.IsEmpty()) return;
    const TRect view = scroll_->ViewableViewportRect();
    int x = scroll_->offsetX_, y = scroll_->offsetY_;
    if (IsVertView()) {
        switch (pos) {
        case TMakeVisiblePos::mvTop:
            y = cell.Top;
            break;
        case TMakeVisiblePos::mvMiddle:
            y = cell.Top - (view.Height() - cell.Height()) / 2;
            break;
        case TMakeVisiblePos::mvBottom:
            y = cell.Bottom - view.Height();
            break;
        case TMakeVisiblePos::mvAuto:
            if (cell.Top < view.Top)
                y = cell.Top;
            else if (cell.Bottom > view.Bottom)
                y = cell.Bottom - view.Height();
            break;
        }
        if (cell.Left < view.Left)
            x = cell.Left;
        else if (cell.Right > view.Right && cell.Width() <= view.Width())
            x = cell.Right - view.Width();
    } else {
        if (cell.Left < view.Left)
            x = cell.Left;
        else if (cell.Right > view.Right)
            x = cell.Right - view.Width();
    }
    scroll_->SetOffsetX(x);
    scroll_->SetOffsetY(y);
}

// --- scrolling ----------------------------------------------------------------------

bool TEasyScrollbarManager::HorzBarVisible() const {
    return owner_->horzBarNeeded();
}
bool TEasyScrollbarManager::VertBarVisible() const {
    return owner_->vertBarNeeded();
}
TRect TEasyScrollbarManager::ViewRect() const {
    return owner_->viewRect();
}
int TEasyScrollbarManager::MaxOffsetX() const {
    return std::max(0, owner_->viewRect().Width() - owner_->viewportWidth());
}
int TEasyScrollbarManager::MaxOffsetY() const {
    return std::max(0, owner_->viewRect().Height() - owner_->viewportHeight());
}
// Reads the cached viewRect_ and the bar flags as they stand, without calling ensureLayout, so
// layout can use it at its end. SetOffsetX and SetOffsetY lay out before calling it.
void TEasyScrollbarManager::ValidateOffsets(int& x, int& y) const {
    const TRect v = owner_->viewRect_;
    const int vw = std::max(0, owner_->ClientWidth() - (vbar_ ? scrollExtent() : 0));
    const int vh = std::max(0, owner_->ClientHeight() - owner_->headerHeightShown() -
                                   owner_->footerHeightShown() - (hbar_ ? scrollExtent() : 0));
    x = std::clamp(x, 0, std::max(0, v.Width() - vw));
    y = std::clamp(y, 0, std::max(0, v.Height() - vh));
}
TRect TEasyScrollbarManager::ViewableViewportRect() const {
    const int w = owner_->viewportWidth(), h = owner_->viewportHeight();
    return TRect{offsetX_, offsetY_, offsetX_ + w, offsetY_ + h};
}
// OnScroll receives the change after clamping. Example: with a maximum of 200 and an offset of
// 180, asking for 250 moves the offset by 20. A request that clamps to the current offset does
// nothing and fires nothing.
void TEasyScrollbarManager::SetOffsetX(int x) {
    owner_->ensureLayout();
    owner_->HideHint();
    int y = offsetY_;
    ValidateOffsets(x, y);
    if (x == offsetX_) return;
    const int dx = x - offsetX_;
    offsetX_ = x;
    if (owner_->OnScroll) owner_->OnScroll(owner_, dx, 0);
    owner_->invalidateAll();
    owner_->pushScroll();
}
void TEasyScrollbarManager::SetOffsetY(int y) {
    owner_->ensureLayout();
    owner_->HideHint();
    int x = offsetX_;
    ValidateOffsets(x, y);
    if (y == offsetY_) return;
    const int dy = y - offsetY_;
    offsetY_ = y;
    if (owner_->OnScroll) owner_->OnScroll(owner_, 0, dy);
    owner_->invalidateAll();
    owner_->pushScroll();
}
// The two axes are set by separate calls, so moving both fires OnScroll twice.
void TEasyScrollbarManager::Scroll(int dx, int dy) {
    if (dx) SetOffsetX(offsetX_ + dx);
    if (dy) SetOffsetY(offsetY_ + dy);
}
// rebuilding_ stays set only while the layout runs, and force makes that layout happen even when
// nothing is marked dirty.
void TEasyScrollbarManager::ReCalculateScrollbars(bool redraw, bool force) {
    rebuilding_ = true;
    if (force) owner_->layoutDirty_ = true;
    owner_->ensureLayout();
    rebuilding_ = false;
    owner_->pushScroll();
    if (redraw) owner_->invalidateAll();
}
// The requested rectangle is ignored.
void TEasyScrollbarManager::SetViewRect(TRect, bool invalidateWindow) {
    // The view's size follows the layout; asking for another one lays out.
    ReCalculateScrollbars(invalidateWindow, true);
}

// The value coming from the widget's scroll bar still passes through the offset clamping.
void TCustomEasyListview::scrollBarMoved(bool horizontal, int value) {
    if (horizontal)
        scroll_->SetOffsetX(value);
    else
        scroll_->SetOffsetY(value);
}

void TCustomEasyListview::pushScroll() {
    if (widgetExists()) pushAspect(kAspectListScroll);
}

// The viewport size feeds the per-line counts, so a resize marks the layout dirty.
void TCustomEasyListview::Resize() {
    layoutDirty_ = true;
    vcl::TCustomControl::Resize();
    pushScroll();
}

// Does nothing while the list is being freed. During an update it only notes that a repaint is
// owed, and the outermost EndUpdate then paints once.
void TCustomEasyListview::invalidateAll() {
    if (freeing_) return;
    if (updating()) {
        pendingPaint_ = true;
        return;
    }
    pushScroll();
    Invalidate();
}

// A change to a single item repaints the whole list.
void TCustomEasyListview::invalidateItem(const TEasyItem*) {
    invalidateAll();
}

} // namespace listview
