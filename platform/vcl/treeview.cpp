/*
 * Draws the tree's visible nodes as rows of one height, scrolls them with two child scroll bars,
 * and turns mouse and keys into selection, expansion and in-place editing. The rows are the
 * GetNextVisible walk from the first node, cached until the node notifications (nodeAdded,
 * nodeDeleting, nodesChanged) clear rowsValid_; widest_ caches the widest row and is dropped when
 * the rows are rebuilt or a layout setting changes. syncBars works out which bars show, clamps
 * topRow_ and left_, and resets the bar ranges only when the layout changed; ClientRect, Paint and
 * the bar accessors run it first. Selection is a primary node, selected_, plus selection_ for
 * multi-select; setPrimary asks OnChanging before a change and reports OnChange after. Handlers
 * that could free the view are followed by a check of a weak reference before the view is touched
 * again.
 */
#include "platform/vcl/treeview.h"

#include "platform/vcl/brush.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/color.h"
#include "platform/vcl/customimagelist.h"
#include "platform/vcl/edit.h"
#include "platform/vcl/font.h"
#include "platform/vcl/keymap.h"
#include "platform/vcl/pen.h"
#include "platform/vcl/scrollbar.h"
#include "platform/vcl/scrollingwincontrol.h"
#include "platform/win/gui.h"

#include <QFontMetrics>

#include <algorithm>
#include <array>
#include <optional>

namespace vcl {

namespace {
// Pixels between indent, state image, image and text, and padding on each side of the text;
// widestRow, nodeRect and paintNode all add it the same way, so measured widths and hit areas
// match what is painted.
constexpr int kTextGap = 2;
} // namespace

TTreeView::TTreeView(rtl::TComponent* owner)
    : TCustomControl(owner), items_(std::make_unique<TTreeNodes>(this)) {
    // The default size of a new view.
    SetBounds(0, 0, 121, 97);
    SetTabStop(true);
    SetColor(clWindow);
    // The bars are the standard scroll bar control, children of the view that
    // sit in the strips ClientRect leaves; the view keeps them in step.
    for (TScrollBarKind kind : {TScrollBarKind::sbVertical, TScrollBarKind::sbHorizontal}) {
        auto* bar = new TScrollBar(this);
        bar->SetKind(kind);
        bar->SetVisible(false);
        bar->SetTabStop(false);
        bar->SetParent(this);
        // The lambda captures the bar so barScrolled can tell which direction moved; changes the
        // view makes itself while syncing_ is set are ignored there.
        bar->SetOnChange(TNotifyEvent([this, bar](rtl::TObject*) { barScrolled(bar); }));
        (kind == TScrollBarKind::sbVertical ? vbar_ : hbar_) = bar;
    }
}

TTreeView::~TTreeView() {
    // The nodes go first, while the view they report to is whole; no events.
    vbar_ = hbar_ = nullptr; // no more bar work while the parts go
    // With these cleared, the node deletions that items_.reset() sets off reach no script handler.
    OnDeletion_ = {};
    OnChange_ = {};
    OnChanging_ = {};
    items_.reset();
}

void TTreeView::SetItems(TTreeNodes* v) {
    // The view always keeps its own list: another list's nodes are copied in by Assign, and nil or
    // the view's own list leaves it as it is.
    if (v && v != items_.get()) items_->Assign(v);
}

// --- rows -----------------------------------------------------------------------------------

int TTreeView::rowHeight() const {
    // A negative font height stands for the character height, so its magnitude is used, at least
    // 8. For a height of -11 and a 16-pixel image list the row is max(11 + 5, 16 + 2) = 18.
    const int text = std::max(Font()->Height() < 0 ? -Font()->Height() : Font()->Height(), 8);
    const int image = images_ ? images_->Height() : 0;
    return std::max(text + 5, image + 2);
}

const std::vector<TTreeNode*>& TTreeView::rows() const {
    // Rebuilt only after a notification cleared rowsValid_; the walk skips the children of
    // collapsed nodes.
    if (!rowsValid_) {
        rows_.clear();
        for (TTreeNode* n = items_->GetFirstNode(); n; n = n->GetNextVisible())
            rows_.push_back(n);
        rowsValid_ = true;
        // The row set changed, so the cached width no longer holds.
        widest_ = -1;
    }
    return rows_;
}

int TTreeView::rowOf(const TTreeNode* node) const {
    // A hidden node (under a collapsed parent) is rejected before the linear search over all rows.
    if (!node || !node->IsVisible()) return -1;
    const auto& r = rows();
    const auto it = std::find(r.begin(), r.end(), node);
    return it == r.end() ? -1 : static_cast<int>(it - r.begin());
}

TTreeNode* TTreeView::TopItem() const {
    const auto& r = rows();
    // Nil when the tree is empty or topRow_ lies past the last row.
    return topRow_ >= 0 && topRow_ < static_cast<int>(r.size()) ? r[topRow_] : nullptr;
}

void TTreeView::SetTopItem(TTreeNode* node) {
    const int row = rowOf(node);
    // A node with no row (nil or hidden) leaves the scroll position as it was.
    if (row < 0) return;
    topRow_ = row;
    clampTop();
    Invalidate();
}

void TTreeView::clampTop() {
    // The bars follow the rows first: showing one narrows the client area.
    syncBars();
}

int TTreeView::widestRow() const {
    const auto& r = rows();
    // Read only after rows(), because a rebuild there resets widest_ and the stale width would
    // otherwise be returned.
    if (widest_ >= 0) return widest_;
    // One metrics object for the walk: the canvas makes one per text, which
    // for a long flat tree costs more than the rest of a change together.
    // The widths are the canvas's own (the same font, the same metrics).
    // Each node keeps its text's width, measured once per text and font:
    // shaping a text costs more than the rest of a change of a long tree.
    std::optional<QFontMetrics> fm;
    // Without a GUI there are no font metrics and every text counts as 0 pixels wide.
    if (win::haveGui()) {
        const QFont font = Font()->toQFont();
        const QString key = font.toString();
        // A different font makes every cached width wrong, so the walk uses GetNext and clears the
        // hidden nodes too, not only the rows.
        if (key != widthFont_) {
            for (TTreeNode* n = items_->GetFirstNode(); n; n = n->GetNext())
                n->cold_->textWidth_ = -1;
            widthFont_ = key;
        }
        fm.emplace(font);
    }
    auto textWidth = [&](const TTreeNode* n) {
        if (!fm) return 0;
        if (n->cold_->textWidth_ < 0) n->cold_->textWidth_ = fm->horizontalAdvance(n->Text());
        return n->cold_->textWidth_;
    };
    const int images = images_ ? images_->Width() + kTextGap : 0;
    const int states = stateImages_ ? stateImages_->Width() : 0;
    int widest = 0;
    for (const TTreeNode* n : r) {
        const int level = n->Level() + (showRoot_ ? 1 : 0);
        // For level 2, indent 19, a 16-pixel image list, no state image and a 40-pixel text: 38 +
        // 2 + 18 + 0 + 40 + 4 = 102.
        const int right = level * indent_ + kTextGap + images +
                          (n->StateIndex() >= 0 ? states : 0) + textWidth(n) + 2 * kTextGap;
        widest = std::max(widest, right);
    }
    widest_ = widest;
    return widest_;
}

TRect TTreeView::ClientRect() const {
    // vShown_ and hShown_ must be current before the bar strips are taken off the base area.
    syncBars();
    const TRect full = TCustomControl::ClientRect();
    const int sb = TScrollingWinControl::scrollBarExtent();
    return Rect(0, 0, std::max(0, full.Width() - (vShown_ ? sb : 0)),
                std::max(0, full.Height() - (hShown_ ? sb : 0)));
}

TScrollBar* TTreeView::vertScrollBar() const {
    // Synced first so a caller reads the bar's current range and position.
    syncBars();
    return vbar_;
}

TScrollBar* TTreeView::horzScrollBar() const {
    syncBars();
    return hbar_;
}

void TTreeView::syncBars() const {
    // Reentry is blocked because setting a bar can report back through barScrolled; the view also
    // stops here while the destructor has nulled the bars or dropped the list.
    if (syncing_ || !vbar_ || !hbar_ || !items_) return;
    auto* self = const_cast<TTreeView*>(this);
    syncing_ = true;
    // The base class's rectangle, not this class's ClientRect, which would call back into
    // syncBars.
    const TRect full = TCustomControl::ClientRect();
    const int sb = TScrollingWinControl::scrollBarExtent();
    const int h = rowHeight();
    const int count = static_cast<int>(rows().size());
    const int wide = widestRow();
    // A view too small to hold a bar shows none; otherwise each bar that
    // shows takes room from the other direction, so the test runs twice.
    bool v = false, hz = false;
    // Example: a 200 x 100 area, 17-pixel bars, 16-pixel rows, 6 rows (96 px) and a 210-pixel
    // widest row: no vertical bar at first, the width needs a horizontal bar, which leaves 83
    // pixels, so the vertical bar is needed after all.
    if (full.Width() > sb && full.Height() > sb) {
        v = count * h > full.Height();
        hz = wide > full.Width() - (v ? sb : 0);
        if (hz && !v) v = count * h > full.Height() - sb;
    }
    vShown_ = v;
    hShown_ = hz;
    const int clientW = std::max(0, full.Width() - (v ? sb : 0));
    const int clientH = std::max(0, full.Height() - (hz ? sb : 0));
    // At least one row, so a view shorter than a row still scrolls one row at a time.
    const int visibleRows = std::max(1, clientH / h);
    // No empty room below the last row while rows above are scrolled away;
    // likewise on the right.
    self->topRow_ = std::clamp(topRow_, 0, std::max(0, count - visibleRows));
    // Without a horizontal bar the rows are never shifted sideways.
    self->left_ = hz ? std::clamp(left_, 0, std::max(0, wide - clientW)) : 0;
    // Only the position moved (a drag, the wheel, a key): the ranges stay, so
    // a bar being dragged is not reset under the pointer.
    const std::array<int, 6> shape{count, wide, full.Width(), full.Height(), h, indent_};
    if (shape == barShape_) {
        if (vbar_->Position() != topRow_) vbar_->SetPosition(topRow_);
        if (hbar_->Position() != left_) hbar_->SetPosition(left_);
        syncing_ = false;
        return;
    }
    auto set = [](TScrollBar* bar, int max, int page, int pos, bool shown) {
        // Dropping the page size first means the old page never meets the new range while
        // SetParams runs.
        bar->SetPageSize(0);
        bar->SetParams(pos, 0, std::max(0, max));
        // The page never exceeds the range size: 10 rows with 20 visible gives max 9 and page 10.
        bar->SetPageSize(std::min(std::max(1, page), std::max(0, max) + 1));
        // LargeChange takes a 16-bit value, hence the clamp.
        bar->SetLargeChange(static_cast<std::int16_t>(std::clamp(page, 1, 32767)));
        bar->SetVisible(shown);
    };
    set(vbar_, count - 1, visibleRows, topRow_, v);
    set(hbar_, wide - 1, clientW, left_, hz);
    vbar_->SetSmallChange(1);
    hbar_->SetSmallChange(static_cast<std::int16_t>(std::max(1, indent_)));
    // Each bar sits in the strip outside the client area; the horizontal one stops short of the
    // corner under the vertical one.
    if (v) vbar_->SetBounds(clientW, 0, sb, clientH);
    if (hz) hbar_->SetBounds(0, clientH, clientW, sb);
    barShape_ = shape;
    syncing_ = false;
}

void TTreeView::barScrolled(TScrollBar* bar) {
    // Position writes from syncBars itself are not user scrolling.
    if (syncing_) return;
    if (bar == vbar_)
        topRow_ = bar->Position();
    else
        left_ = bar->Position();
    // The new position is clamped and written back to the bar, so a position past the last page
    // snaps back.
    clampTop();
    Invalidate();
}

void TTreeView::Resize() {
    TCustomControl::Resize();
    // A new size changes which bars show and how many rows fit.
    clampTop();
    Invalidate();
}

void TTreeView::scrollIntoView(const TTreeNode* node) {
    const int row = rowOf(node);
    // A view not laid out yet has no rows to scroll.
    if (row < 0 || ClientHeight() < rowHeight()) return;
    const int visibleRows = std::max(1, ClientHeight() / rowHeight());
    // Example with 5 visible rows and topRow_ 0: row 7 makes topRow_ 3, so row 7 becomes the last
    // visible row; a row above the top becomes the top row.
    if (row < topRow_)
        topRow_ = row;
    else if (row >= topRow_ + visibleRows)
        topRow_ = row - visibleRows + 1;
    clampTop();
}

TRect TTreeView::nodeRect(const TTreeNode* node, bool textOnly) const {
    const int row = rowOf(node);
    if (row < 0) return {};
    const int h = rowHeight();
    // Relative to the top visible row, so a row scrolled above the top gets a negative top.
    const int top = (row - topRow_) * h;
    // The whole-row rectangle spans the client width and is not shifted by the horizontal scroll.
    if (!textOnly) return {0, top, ClientWidth(), top + h};
    const int level = node->Level() + (showRoot_ ? 1 : 0);
    // Shifted left by the horizontal scroll, as paintNode draws it.
    int left = level * indent_ + kTextGap - left_;
    if (images_) left += images_->Width() + kTextGap;
    if (stateImages_ && node->StateIndex() >= 0) left += stateImages_->Width();
    TCanvas* c = const_cast<TTreeView*>(this)->Canvas();
    c->Font()->Assign(Font());
    // Measured on the canvas each call, not from the widths widestRow caches on the nodes.
    const int w = c->TextWidth(node->Text()) + 2 * kTextGap;
    return {left, top, left + w, top + h};
}

TTreeNode* TTreeView::GetNodeAt(int x, int y) const {
    (void)x;
    // The horizontal bar's strip holds no row.
    if (y < 0 || y >= ClientHeight()) return nullptr;
    // Any x inside a row gives that row's node; only y picks the row.
    const int row = topRow_ + y / rowHeight();
    const auto& r = rows();
    return row < static_cast<int>(r.size()) ? r[row] : nullptr;
}

THitTests TTreeView::GetHitTestInfoAt(int x, int y) const {
    THitTests t;
    if (y < 0) t.include(THitTest::htAbove);
    if (y >= ClientHeight()) t.include(THitTest::htBelow);
    if (x < 0) t.include(THitTest::htToLeft);
    if (x >= ClientWidth()) t.include(THitTest::htToRight);
    // A point outside the client area gets only its direction flags.
    if (!t.empty()) return t;
    TTreeNode* n = GetNodeAt(x, y);
    if (!n) return THitTests{THitTest::htNowhere};
    const int level = n->Level() + (showRoot_ ? 1 : 0);
    const TRect text = nodeRect(n, true);
    // The indent tests use the unscrolled x, while text.Left from nodeRect is already scrolled, so
    // the icon and label tests use x as given. With indent 19 and level 2: cx below 19 is indent,
    // below 38 is the button (if the node has children and buttons show), then icon, label, and
    // the space right of the text.
    const int cx = x + left_; // in the unscrolled row
    if (cx < (level - 1) * indent_) {
        t.include(THitTest::htOnIndent);
    } else if (cx < level * indent_) {
        t.include(n->HasChildren() && showButtons_ ? THitTest::htOnButton : THitTest::htOnIndent);
    } else if (x < text.Left) {
        t.include(THitTest::htOnIcon);
        t.include(THitTest::htOnItem);
    } else if (x < text.Right) {
        t.include(THitTest::htOnLabel);
        t.include(THitTest::htOnItem);
    } else {
        t.include(THitTest::htOnRight);
    }
    return t;
}

// --- selection ------------------------------------------------------------------------------

bool TTreeView::isSelected(const TTreeNode* node) const noexcept {
    if (!node) return false;
    // In single-select mode the list is not consulted at all.
    if (!multiSelect_) return node == selected_;
    return std::find(selection_.begin(), selection_.end(), node) != selection_.end();
}

TTreeNode* TTreeView::Selections(int index) const {
    if (index < 0 || index >= static_cast<int>(selection_.size()))
        throw rtl::EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return selection_[index];
}

void TTreeView::setPrimary(TTreeNode* node, bool keepSelection) {
    // The same node again with nothing to drop from the list fires no event; it only makes sure
    // the list holds the node.
    if (node == selected_ && (keepSelection || selection_.size() <= 1)) {
        if (node && selection_.empty()) selection_.push_back(node);
        return;
    }
    if (node != selected_) {
        bool allow = true;
        // OnChanging may veto or free the view, hence the weak reference checked after it. It is
        // asked only when the primary node changes.
        rtl::TWeak<TTreeView> self(this);
        if (OnChanging_) OnChanging_(this, node, allow);
        if (!self.get() || !allow) return;
    }
    // When the same node is chosen while others are selected too, this drops the others and
    // OnChange still fires below, without OnChanging.
    if (!keepSelection) selection_.clear();
    selected_ = node;
    if (node && std::find(selection_.begin(), selection_.end(), node) == selection_.end())
        selection_.push_back(node);
    if (node) {
        // Ancestors are expanded first so the node has a row to scroll to.
        node->MakeVisible();
        scrollIntoView(node);
    }
    Invalidate();
    if (OnChange_) OnChange_(this, node);
}

void TTreeView::SetSelected(TTreeNode* node) {
    setPrimary(node, false);
}

void TTreeView::Select(TTreeNode* node, TShiftState shift) {
    // Without multi-select, or without modifiers, a click replaces the selection.
    if (!multiSelect_ || shift.empty()) return setPrimary(node, false);
    if (shift.has(TShiftStateE::ssCtrl)) {
        // Ctrl on a selected node that is not the primary removes it; otherwise the node joins and
        // becomes the primary.
        if (isSelected(node) && node != selected_) {
            Deselect(node);
            return;
        }
        return setPrimary(node, true);
    }
    if (shift.has(TShiftStateE::ssShift) && selected_ && node) {
        const auto& r = rows();
        int a = rowOf(selected_), b = rowOf(node);
        // If either end is hidden there is no row range, so the click falls back to a plain
        // selection.
        if (a < 0 || b < 0) return setPrimary(node, false);
        TTreeNode* anchor = selected_;
        selection_.clear();
        // From row 5 to row 2 this selects rows 2 to 5, four nodes; the primary stays the anchor
        // and no OnChanging or OnChange fires.
        if (a > b) std::swap(a, b);
        for (int i = a; i <= b; ++i)
            selection_.push_back(r[i]);
        selected_ = anchor;
        Invalidate();
        return;
    }
    setPrimary(node, false);
}

void TTreeView::Select(std::span<TTreeNode* const> nodes) {
    if (nodes.empty()) return ClearSelection(false);
    setPrimary(nodes.front(), false);
    if (!multiSelect_) return;
    // Nil and already selected nodes are skipped, so no node appears twice.
    for (TTreeNode* n : nodes.subspan(1))
        if (n && !isSelected(n)) selection_.push_back(n);
    Invalidate();
}

void TTreeView::Deselect(TTreeNode* node) {
    if (!node) return;
    selection_.erase(std::remove(selection_.begin(), selection_.end(), node), selection_.end());
    if (node == selected_) {
        // The first remaining node becomes the primary; OnChange fires only when the primary was
        // the node removed.
        selected_ = selection_.empty() ? nullptr : selection_.front();
        if (OnChange_) OnChange_(this, selected_);
    }
    Invalidate();
}

void TTreeView::Subselect(TTreeNode* node, bool validate) {
    if (!node || !multiSelect_) return;
    // With msSiblingOnly and validate set, a node under a different parent from the primary is
    // refused.
    if (validate && multiSelectStyle_.has(TMultiSelectStyles::msSiblingOnly) && selected_ &&
        node->Parent() != selected_->Parent())
        return;
    if (!isSelected(node)) selection_.push_back(node);
    Invalidate();
}

void TTreeView::ClearSelection(bool keepPrimary) {
    // Keeping the primary fires no event; dropping it reports nil through OnChange.
    TTreeNode* keep = keepPrimary ? selected_ : nullptr;
    selection_.clear();
    if (keep) {
        selection_.push_back(keep);
    } else if (selected_) {
        selected_ = nullptr;
        if (OnChange_) OnChange_(this, nullptr);
    }
    Invalidate();
}

TTreeNode* TTreeView::FindNextToSelect() {
    // The next sibling, then the previous one, then the parent; nil for a lone root.
    if (!selected_) return nullptr;
    if (TTreeNode* n = selected_->GetNextSibling()) return n;
    if (TTreeNode* n = selected_->GetPrevSibling()) return n;
    return selected_->Parent();
}

void TTreeView::SetDropTarget(TTreeNode* node) {
    dropTarget_ = node;
    Invalidate();
}

void TTreeView::FullCollapse() {
    // Walks a copy, so roots added or removed by handlers during the collapse do not shift the
    // loop.
    for (TTreeNode* n : std::vector<TTreeNode*>(items_->roots()))
        n->Collapse(true);
}

void TTreeView::FullExpand() {
    for (TTreeNode* n : std::vector<TTreeNode*>(items_->roots()))
        n->Expand(true);
}

// --- from the nodes -------------------------------------------------------------------------

bool TTreeView::canExpand(TTreeNode* node, bool expand) {
    bool allow = true;
    const TTVChangingEvent& e = expand ? OnExpanding_ : OnCollapsing_;
    // Without a handler the change is allowed.
    if (e) e(this, node, allow);
    return allow;
}

void TTreeView::expanded(TTreeNode* node, bool expand) {
    // A collapsed branch gives its selection to the node that closes.
    if (!expand && selected_ && selected_->HasAsParent(node)) setPrimary(node, false);
    const TTVExpandedEvent& e = expand ? OnExpanded_ : OnCollapsed_;
    // Fires after the node's state changed and the selection moved.
    if (e) e(this, node);
}

void TTreeView::nodeAdded(TTreeNode* node) {
    // The bars follow at the next paint or look at them; a node at a time
    // would walk every row per add.
    rowsValid_ = false;
    rtl::raiseGuarded(this, OnAddition_, this, node); // the handler may free the view
    // Inside BeginUpdate/EndUpdate only the rows are marked stale.
    if (items_->UpdateCount() == 0) Invalidate();
}

void TTreeView::nodeDeleting(TTreeNode* node) {
    // A handler that frees the view (and so every node) stops the deletion.
    rtl::raiseGuarded(this, OnDeletion_, this, node);
    // The edit is dropped with the node, so a later endEdit cannot write into a freed node.
    if (node == editing_) {
        editing_ = nullptr;
        if (editor_) editor_->SetVisible(false);
    }
    if (node == dropTarget_) dropTarget_ = nullptr;
    selection_.erase(std::remove(selection_.begin(), selection_.end(), node), selection_.end());
    // A deleted primary leaves no primary; the next one is not chosen here.
    if (node == selected_) {
        selected_ = nullptr;
        rtl::raiseGuarded(this, OnChange_, this, nullptr);
    }
    rowsValid_ = false;
}

void TTreeView::nodesChanged() {
    rowsValid_ = false;
    // During an update block the scroll and repaint wait for the end.
    if (items_ && items_->UpdateCount() > 0) return;
    clampTop();
    Invalidate();
}

std::int32_t TTreeView::compareNodes(TTreeNode* a, TTreeNode* b) {
    std::int32_t result = 0;
    // Without OnCompare every pair compares equal.
    if (OnCompare_) OnCompare_(this, a, b, 0, result);
    return result;
}

// --- editing --------------------------------------------------------------------------------

bool TTreeView::editNode(TTreeNode* node) {
    // A read-only view or a nil node starts no edit and returns false.
    if (!node || readOnly_) return false;
    // An edit already open is committed, not cancelled.
    if (editing_) endEdit(false);
    bool allow = true;
    rtl::TWeak<TTreeView> self(this);
    if (OnEditing_) OnEditing_(this, node, allow);
    if (!self.get() || !allow) return false;
    // One editor is made on first use and reused for later edits.
    if (!editor_) {
        editor_ = new TEdit(this);
        editor_->SetParent(this);
        editor_->SetOnKeyDown(TKeyEvent([this](rtl::TObject*, std::uint16_t& key, TShiftState) {
            if (key == VK_RETURN || key == VK_ESCAPE) {
                const bool cancel = key == VK_ESCAPE;
                // Zeroed so the edit control does no further work with Enter or Escape.
                key = 0;
                endEdit(cancel);
            }
        }));
        // Leaving the editor commits the text.
        editor_->SetOnExit(TNotifyEvent([this](rtl::TObject*) {
            if (editing_) endEdit(false);
        }));
    }
    editing_ = node;
    node->MakeVisible();
    scrollIntoView(node);
    TRect r = nodeRect(node, true);
    // At least 60 pixels wide and 20 past the text: a text from 100 to 140 gives a right edge of
    // max(160, 160) = 160.
    r.Right = std::max(r.Right + 20, r.Left + 60);
    // Clipped so the editor does not run past the client area's right edge.
    editor_->SetBounds(r.Left, r.Top, std::min(r.Width(), ClientWidth() - r.Left), r.Height());
    editor_->SetText(node->Text());
    editor_->SetVisible(true);
    if (editor_->CanFocus()) editor_->SetFocus();
    editor_->SelectAll();
    return true;
}

void TTreeView::endEdit(bool cancel) {
    TTreeNode* node = editing_;
    if (!node) return;
    // Cleared before the editor is hidden, so an OnExit raised by hiding it finds no edit and does
    // not commit twice.
    editing_ = nullptr;
    QString text = editor_->Text();
    // OnEdited may delete the node; the text is written only if the node still exists.
    rtl::TWeak<TTreeNode> alive(node);
    editor_->SetVisible(false);
    if (!cancel) {
        if (OnEdited_) OnEdited_(this, node, text);
        if (alive.get()) node->SetText(text);
    }
    // Focus returns to the view once the editor is gone.
    if (CanFocus()) SetFocus();
}

// --- appearance -----------------------------------------------------------------------------

void TTreeView::SetBorderStyle(TBorderStyle v) {
    borderStyle_ = v;
    Invalidate();
}
void TTreeView::SetHideSelection(bool v) {
    hideSelection_ = v;
    Invalidate();
}
// Free notification lets Notification clear the pointer when the list is freed; image width counts
// in every row's width, so the widest row is measured again.
void TTreeView::SetImages(TCustomImageList* v) {
    if (images_) images_->RemoveFreeNotification(this);
    images_ = v;
    if (v) v->FreeNotification(this);
    widest_ = -1;
    clampTop();
    Invalidate();
}
void TTreeView::SetStateImages(TCustomImageList* v) {
    if (stateImages_) stateImages_->RemoveFreeNotification(this);
    stateImages_ = v;
    if (v) v->FreeNotification(this);
    widest_ = -1;
    clampTop();
    Invalidate();
}
void TTreeView::SetIndent(int v) {
    indent_ = std::max(0, v);
    widest_ = -1;
    clampTop();
    Invalidate();
}
void TTreeView::SetMultiSelect(bool v) {
    multiSelect_ = v;
    // Turning multi-select off keeps only the primary node.
    if (!v) ClearSelection(true);
}
void TTreeView::SetRowSelect(bool v) {
    rowSelect_ = v;
    Invalidate();
}
void TTreeView::SetShowButtons(bool v) {
    showButtons_ = v;
    Invalidate();
}
void TTreeView::SetShowLines(bool v) {
    showLines_ = v;
    Invalidate();
}
void TTreeView::SetShowRoot(bool v) {
    showRoot_ = v;
    widest_ = -1;
    clampTop();
    Invalidate();
}
void TTreeView::SetSortType(TSortType v) {
    sortType_ = v;
    // Only the text sort types sort the nodes at once.
    if (v == TSortType::stText || v == TSortType::stBoth) items_->AlphaSort(true);
}

void TTreeView::Notification(rtl::TComponent* component, rtl::TOperation operation) {
    TCustomControl::Notification(component, operation);
    // Only removals matter: each pointer to a component being freed is cleared so it is never used
    // afterwards.
    if (operation != rtl::TOperation::opRemove) return;
    if (component == images_) images_ = nullptr;
    if (component == stateImages_) stateImages_ = nullptr;
    if (component == editor_) editor_ = nullptr;
    if (component == vbar_) vbar_ = nullptr;
    if (component == hbar_) hbar_ = nullptr;
}

// --- painting -------------------------------------------------------------------------------

TCustomDrawState TTreeView::drawState(const TTreeNode* node) const {
    TCustomDrawState s;
    if (isSelected(node)) s.include(TCustomDrawStateE::cdsSelected);
    // The focus mark goes only to the primary node and only while the view has focus.
    if (node == selected_ && Focused()) s.include(TCustomDrawStateE::cdsFocused);
    if (!Enabled()) s.include(TCustomDrawStateE::cdsDisabled);
    if (node == dropTarget_) s.include(TCustomDrawStateE::cdsMarked);
    if (node->Cut()) s.include(TCustomDrawStateE::cdsGrayed);
    return s;
}

void TTreeView::Paint() {
    TCanvas* c = Canvas();
    // The bars must be in step before the row loop reads topRow_.
    syncBars();
    const TRect client = ClientRect();
    c->Font()->Assign(Font());
    c->Brush()->SetColor(Color());
    rtl::TWeak<TTreeView> self(this);
    bool defaultDraw = true;
    // Either custom-draw handler can clear defaultDraw to skip the rows and background, or free
    // the view.
    if (OnCustomDraw_) OnCustomDraw_(this, client, defaultDraw);
    if (OnAdvancedCustomDraw_ && self.get())
        OnAdvancedCustomDraw_(this, client, TCustomDrawStage::cdPrePaint, defaultDraw);
    if (!self.get()) return;
    if (defaultDraw) {
        c->Brush()->SetColor(Color());
        c->FillRect(client);
        const auto& r = rows();
        const int h = rowHeight();
        // Rows from the top one until the client area is filled; the last may be cut off at the
        // bottom.
        for (int row = topRow_, y = 0; row < static_cast<int>(r.size()) && y < client.Bottom;
             ++row, y += h) {
            paintNode(r[row], row, TRect{0, y, client.Right, y + h});
            if (!self.get()) return;
        }
    }
    bool after = true;
    if (OnAdvancedCustomDraw_)
        OnAdvancedCustomDraw_(this, client, TCustomDrawStage::cdPostPaint, after);
}

void TTreeView::paintNode(TTreeNode* node, int row, const TRect& rowRect) {
    (void)row;
    TCanvas* c = Canvas();
    const TCustomDrawState state = drawState(node);
    // The highlight shows unless the view lacks focus and hideSelection_ is set.
    const bool selected =
        state.has(TCustomDrawStateE::cdsSelected) && (Focused() || !hideSelection_);
    c->Font()->Assign(Font());
    c->Brush()->SetColor(Color());
    if (selected) {
        c->Brush()->SetColor(clHighlight);
        c->Font()->SetColor(clHighlightText);
    }
    bool defaultDraw = true, paintImages = true;
    if (OnCustomDrawItem_) OnCustomDrawItem_(this, node, state, defaultDraw);
    if (OnAdvancedCustomDrawItem_ && defaultDraw)
        OnAdvancedCustomDrawItem_(this, node, state, TCustomDrawStage::cdPrePaint, paintImages,
                                  defaultDraw);
    // A custom-draw handler that cleared defaultDraw has painted the row itself.
    if (!defaultDraw) return;
    const int level = node->Level() + (showRoot_ ? 1 : 0);
    const int mid = (rowRect.Top + rowRect.Bottom) / 2;
    const int ox = -left_; // the horizontal bar's offset
    // Lines and the expand button.
    if (showLines_ && level > 0) {
        c->Pen()->SetColor(clGrayText);
        // The centre of the indent column just left of the node's own indent.
        const int x = (level - 1) * indent_ + indent_ / 2 + ox;
        c->MoveTo(x, rowRect.Top);
        // The last sibling's line stops at the middle, so the branch ends at this row.
        c->LineTo(x, node->GetNextSibling() ? rowRect.Bottom : mid);
        c->MoveTo(x, mid);
        c->LineTo(level * indent_ + ox, mid);
        // Each ancestor that has a later sibling gets a line straight through this row, joining
        // that sibling below.
        for (TTreeNode* p = node->Parent(); p; p = p->Parent()) {
            const int pl = p->Level() + (showRoot_ ? 1 : 0);
            if (pl > 0 && p->GetNextSibling()) {
                const int px = (pl - 1) * indent_ + indent_ / 2 + ox;
                c->MoveTo(px, rowRect.Top);
                c->LineTo(px, rowRect.Bottom);
            }
        }
    }
    if (showButtons_ && node->HasChildren() && level > 0) {
        const int x = (level - 1) * indent_ + indent_ / 2 + ox;
        // A 9-pixel box centred on the connector line.
        const TRect box{x - 4, mid - 4, x + 5, mid + 5};
        const TColor keep = c->Brush()->Color();
        c->Brush()->SetColor(clWindow);
        c->Pen()->SetColor(clGrayText);
        c->Rectangle(box);
        c->Pen()->SetColor(clWindowText);
        c->MoveTo(x - 2, mid);
        c->LineTo(x + 3, mid);
        // A vertical stroke turns the minus into a plus while the node is collapsed.
        if (!node->Expanded()) {
            c->MoveTo(x, mid - 2);
            c->LineTo(x, mid + 3);
        }
        c->Brush()->SetColor(keep);
    }
    int x = level * indent_ + kTextGap + ox;
    if (stateImages_ && node->StateIndex() >= 0) {
        stateImages_->drawIfHeld(c, x,
                                 rowRect.Top + (rowRect.Height() - stateImages_->Height()) / 2,
                                 node->StateIndex(), Enabled());
        x += stateImages_->Width();
    }
    if (images_) {
        // The image index handlers run before the indices are read, so they can set them for this
        // paint.
        if (OnGetImageIndex_) OnGetImageIndex_(this, node);
        if (OnGetSelectedIndex_) OnGetSelectedIndex_(this, node);
        const int image = isSelected(node) && node->SelectedIndex() >= 0 ? node->SelectedIndex()
                                                                         : node->ImageIndex();
        if (paintImages)
            images_->drawIfHeld(c, x, rowRect.Top + (rowRect.Height() - images_->Height()) / 2,
                                image, Enabled());
        x += images_->Width() + kTextGap;
    }
    const int w = c->TextWidth(node->Text()) + 2 * kTextGap;
    // With row select the highlight spans the full row, not only the text.
    const TRect text = rowSelect_ ? TRect{0, rowRect.Top, rowRect.Right, rowRect.Bottom}
                                  : TRect{x, rowRect.Top, x + w, rowRect.Bottom};
    if (selected || node == dropTarget_) {
        if (node == dropTarget_) c->Brush()->SetColor(clHighlight);
        c->FillRect(text);
    }
    if (!Enabled() || node->Cut()) c->Font()->SetColor(clGrayText);
    // A clear brush keeps the highlight behind the text.
    c->Brush()->SetStyle(TBrushStyle::bsClear);
    c->TextOut(x + kTextGap, rowRect.Top + (rowRect.Height() - c->TextHeight(node->Text())) / 2,
               node->Text());
    c->Brush()->SetStyle(TBrushStyle::bsSolid);
    if (OnAdvancedCustomDrawItem_) {
        bool after = true;
        OnAdvancedCustomDrawItem_(this, node, state, TCustomDrawStage::cdPostPaint, paintImages,
                                  after);
    }
}

// --- input ----------------------------------------------------------------------------------

void TTreeView::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    // Focus first, so the selection paints as focused.
    if (CanFocus() && !Focused()) SetFocus();
    rtl::TWeak<TTreeView> self(this);
    TTreeNode* node = GetNodeAt(x, y);
    const THitTests hit = GetHitTestInfoAt(x, y);
    if (node && button == TMouseButton::mbLeft) {
        // A click on the button toggles expansion and leaves the selection as it is.
        if (hit.has(THitTest::htOnButton)) {
            node->SetExpanded(!node->Expanded());
        } else {
            // Only Ctrl and Shift reach Select; other modifiers are dropped.
            TShiftState sel;
            if (shift.has(TShiftStateE::ssCtrl)) sel.include(TShiftStateE::ssCtrl);
            if (shift.has(TShiftStateE::ssShift)) sel.include(TShiftStateE::ssShift);
            Select(node, sel);
        }
    } else if (node && button == TMouseButton::mbRight && rightClickSelect_) {
        Select(node, {});
    }
    // The base handler runs only if no event above freed the view.
    if (self.get()) TCustomControl::MouseDown(button, shift, x, y);
}

void TTreeView::DblClick() {
    rtl::TWeak<TTreeView> self(this);
    TCustomControl::DblClick();
    // The base OnDblClick runs first; then the selected node opens or closes if it has or claims
    // children.
    if (self.get() && selected_ && selected_->HasChildren())
        selected_->SetExpanded(!selected_->Expanded());
}

void TTreeView::KeyDown(std::uint16_t& key, TShiftState shift) {
    // The base handler runs OnKeyDown first; a handler that zeroes key stops the built-in
    // navigation.
    TCustomControl::KeyDown(key, shift);
    if (key == 0) return;
    const auto& r = rows();
    if (r.empty()) return;
    const int row = selected_ ? rowOf(selected_) : -1;
    // A page moves one row less than fit, so one row stays in view.
    const int page = std::max(1, ClientHeight() / rowHeight() - 1);
    auto go = [&](int to) {
        // Out-of-range targets clamp: with no selection row is -1, so Down goes to row 0; Page Up
        // from row 3 with a page of 9 goes to row 0.
        to = std::clamp(to, 0, static_cast<int>(r.size()) - 1);
        TShiftState sel;
        // Shift extends a range only in multi-select mode.
        if (multiSelect_ && shift.has(TShiftStateE::ssShift)) sel.include(TShiftStateE::ssShift);
        Select(r[to], sel);
        key = 0;
    };
    switch (key) {
    case VK_UP:
        return go(row < 0 ? 0 : row - 1);
    case VK_DOWN:
        return go(row + 1);
    case VK_HOME:
        return go(0);
    case VK_END:
        return go(static_cast<int>(r.size()) - 1);
    case VK_PRIOR:
        return go(row - page);
    case VK_NEXT:
        return go(row + page);
    case VK_LEFT:
        if (!selected_) return;
        if (selected_->Expanded())
            selected_->SetExpanded(false);
        else if (selected_->Parent())
            Select(selected_->Parent(), {});
        key = 0;
        return;
    case VK_RIGHT:
        if (!selected_) return;
        if (!selected_->Expanded() && selected_->HasChildren())
            selected_->SetExpanded(true);
        else if (TTreeNode* c = selected_->GetFirstChild())
            Select(c, {});
        key = 0;
        return;
    case VK_ADD:
        if (selected_) selected_->SetExpanded(true);
        key = 0;
        return;
    case VK_SUBTRACT:
        if (selected_) selected_->SetExpanded(false);
        key = 0;
        return;
    // The virtual key after F1 is F2.
    case VK_F1 + 1: // F2
        if (selected_) editNode(selected_);
        key = 0;
        return;
    default:
        return;
    }
}

bool TTreeView::DoMouseWheel(TShiftState shift, int delta, TPoint mousePos) {
    if (TCustomControl::DoMouseWheel(shift, delta, mousePos)) return true;
    // A standard wheel notch of 120 scrolls 3 rows; a positive delta scrolls up.
    topRow_ -= delta / 40;
    clampTop();
    Invalidate();
    return true;
}

} // namespace vcl
