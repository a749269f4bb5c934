/*
 * Implements tab sheets and the page control that shows one of them at a time under a tab bar it
 * draws itself. A sheet joins or leaves a control through SetParent, which calls insertPage and
 * removePage, keeping pages_ and each sheet's pageControl_ in step. Switching shows the new active
 * sheet before hiding the previous one; user-driven switches go through userSelect, which asks
 * OnChanging and fires OnChange. Tab boxes are recomputed from font and captions on every paint,
 * hit test and size query.
 */
#include "platform/vcl/pagecontrol.h"

#include "platform/rtl/exceptions.h"
#include "platform/vcl/brush.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/color.h"
#include "platform/vcl/customimagelist.h"
#include "platform/vcl/font.h"
#include "platform/vcl/keymap.h"
#include "platform/vcl/pen.h"

#include <algorithm>

namespace vcl {

namespace {
constexpr int kBarMargin = 2;  // between the control's edge and the tabs
constexpr int kFrame = 2;      // the frame around the sheets
constexpr int kTabPadding = 8; // on each side of a tab's caption
} // namespace

// --- TTabSheet ------------------------------------------------------------------------------

TTabSheet::TTabSheet(rtl::TComponent* owner) : TWinControl(owner) {
    // A sheet fills the control's client area, which AdjustClientRect narrows to the inside of the
    // frame beside the tab bar; it stays hidden until it becomes the active page.
    SetAlign(TAlign::alClient);
    SetVisible(false);
    SetParentColor(true);
}

TTabSheet::~TTabSheet() {
    // A sheet freed before its control leaves the page list, so the list holds no freed sheet; if
    // it was active a neighbour takes its place.
    if (pageControl_) pageControl_->removePage(this);
}

void TTabSheet::SetPageControl(TPageControl* pc) {
    SetParent(pc);
}

void TTabSheet::SetParent(TWinControl* parent) {
    auto* pc = dynamic_cast<TPageControl*>(parent);
    // The old control drops the sheet before the reparent and the new one adds it only after
    // TWinControl::SetParent; a parent that is not a page control leaves the sheet in none, and
    // the same control again changes nothing.
    if (pageControl_ && pageControl_ != pc) pageControl_->removePage(this);
    TWinControl::SetParent(parent);
    if (pc && pageControl_ != pc) pc->insertPage(this);
}

int TTabSheet::PageIndex() const {
    if (!pageControl_) return -1;
    const auto& p = pageControl_->pages();
    // pageControl_ is set only by insertPage together with the list entry, so find locates this
    // sheet.
    return static_cast<int>(std::find(p.begin(), p.end(), this) - p.begin());
}

void TTabSheet::SetPageIndex(int index) {
    if (pageControl_) pageControl_->movePage(this, index);
}

int TTabSheet::TabIndex() const {
    // Counts only visible tabs before this sheet: with pages A, B (tab hidden) and C, C has tab
    // index 1 and page index 2. A hidden tab has no index.
    if (!pageControl_ || !tabVisible_) return -1;
    int i = 0;
    for (TTabSheet* p : pageControl_->pages()) {
        if (p == this) return i;
        if (p->tabVisible_) ++i;
    }
    return -1;
}

void TTabSheet::SetTabVisible(bool v) {
    if (v == tabVisible_) return;
    tabVisible_ = v;
    if (pageControl_) pageControl_->tabsChanged();
}

void TTabSheet::SetHighlighted(bool v) {
    highlighted_ = v;
    if (pageControl_) pageControl_->tabsChanged();
}

void TTabSheet::SetImageIndex(int v) {
    imageIndex_ = v;
    if (pageControl_) pageControl_->tabsChanged();
}

void TTabSheet::TextChanged() {
    TWinControl::TextChanged();
    if (pageControl_) pageControl_->tabsChanged();
}

// --- TPageControl ---------------------------------------------------------------------------

TPageControl::TPageControl(rtl::TComponent* owner) : TCustomControl(owner) {
    SetBounds(0, 0, 289, 193);
    SetTabStop(true);
    SetParentColor(true);
}

TPageControl::~TPageControl() {
    // Clearing each sheet's back pointer keeps sheets freed later from calling removePage on a
    // destroyed control.
    for (TTabSheet* p : pages_)
        p->pageControl_ = nullptr;
    pages_.clear();
}

TTabSheet* TPageControl::Pages(int index) const {
    if (index < 0 || index >= PageCount())
        throw rtl::EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return pages_[index];
}

void TPageControl::insertPage(TTabSheet* page) {
    page->pageControl_ = this;
    pages_.push_back(page);
    // The first page a page control gets is the one it shows.
    if (!active_) SetActivePage(page);
    tabsChanged();
}

void TPageControl::removePage(TTabSheet* page) {
    const auto it = std::find(pages_.begin(), pages_.end(), page);
    if (it == pages_.end()) return;
    const int index = static_cast<int>(it - pages_.begin());
    pages_.erase(it);
    page->pageControl_ = nullptr;
    // active_ is cleared first, so showActive neither hides nor sends OnHide to the removed page.
    // The page now at the removed index takes over, or the new last one: removing index 2 of 3
    // pages activates index 1. With no pages left SetActivePage(nullptr) does nothing.
    if (page == active_) {
        active_ = nullptr;
        TTabSheet* next = nullptr;
        if (!pages_.empty()) next = pages_[std::min<int>(index, PageCount() - 1)];
        SetActivePage(next);
    }
    tabsChanged();
}

void TPageControl::movePage(TTabSheet* page, int index) {
    const auto it = std::find(pages_.begin(), pages_.end(), page);
    if (it == pages_.end()) return;
    pages_.erase(it);
    // The index is clamped after the page is taken out: moving a page to 10 among 4 pages puts it
    // last.
    index = std::clamp(index, 0, PageCount());
    pages_.insert(pages_.begin() + index, page);
    tabsChanged();
}

void TPageControl::tabsChanged() {
    // Realign lays the sheets out again inside displayRect, which depends on the tab bar's size;
    // Invalidate repaints the tabs.
    Realign();
    Invalidate();
}

void TPageControl::SetActivePage(TTabSheet* page) {
    // Only this control's pages can become active; any other page is ignored. Neither OnChanging
    // nor OnChange is involved here; userSelect adds them.
    if (page && page->pageControl_ != this) return;
    if (page == active_) return;
    TTabSheet* previous = active_;
    active_ = page;
    showActive(previous);
}

void TPageControl::showActive(TTabSheet* previous) {
    // OnShow and OnHide handlers may free the control; the weak pointer is checked after them so a
    // freed control is not touched.
    rtl::TWeak<TPageControl> self(this);
    if (active_) {
        active_->BringToFront();
        active_->SetVisible(true);
        if (active_->onShow_) active_->onShow_(active_);
    }
    if (!self.get()) return;
    if (previous && previous != active_) {
        previous->SetVisible(false);
        if (previous->onHide_) previous->onHide_(previous);
    }
    if (self.get()) Invalidate();
}

int TPageControl::ActivePageIndex() const {
    return active_ ? active_->PageIndex() : -1;
}

void TPageControl::SetActivePageIndex(int index) {
    // Out-of-range indices, -1 included, leave no page active.
    SetActivePage(index >= 0 && index < PageCount() ? pages_[index] : nullptr);
}

std::vector<TTabSheet*> TPageControl::visibleTabs() const {
    std::vector<TTabSheet*> v;
    for (TTabSheet* p : pages_)
        if (p->tabVisible_) v.push_back(p);
    return v;
}

int TPageControl::TabIndex() const {
    return active_ ? active_->TabIndex() : -1;
}

void TPageControl::SetTabIndex(int index) {
    const auto tabs = visibleTabs();
    // Out-of-range tab indices are ignored, unlike SetActivePageIndex, which clears the active
    // page.
    if (index >= 0 && index < static_cast<int>(tabs.size())) SetActivePage(tabs[index]);
}

TTabSheet* TPageControl::FindNextPage(TTabSheet* curPage, bool goForward,
                                      bool checkTabVisible) const {
    if (pages_.empty()) return nullptr;
    const int count = PageCount();
    // Without a usable start, the search starts just past the far end so the first step lands on
    // the first page going forward or the last going back: with 4 pages forward, start 3 steps to
    // 0.
    int start = curPage ? curPage->PageIndex() : -1;
    if (start < 0 || start >= count) start = goForward ? count - 1 : 0;
    int i = start;
    // count steps with wrap-round make the current page the last candidate, so it comes back when
    // no other page qualifies; nullptr only when no tab is visible.
    for (int n = 0; n < count; ++n) {
        i = goForward ? (i + 1) % count : (i - 1 + count) % count;
        if (!checkTabVisible || pages_[i]->tabVisible_) return pages_[i];
    }
    return nullptr;
}

bool TPageControl::CanChange() {
    bool allow = true;
    // The handler refuses the change by setting allow to false.
    if (onChanging_) onChanging_(this, allow);
    return allow;
}

void TPageControl::Change() {
    if (onChange_) onChange_(this);
}

bool TPageControl::userSelect(TTabSheet* page) {
    if (!page || page == active_) return false;
    rtl::TWeak<TPageControl> self(this);
    // The OnChanging handler may refuse or free the control; either way nothing is switched.
    if (!CanChange() || !self.get()) return false;
    // The handler may have freed the page.
    if (std::find(pages_.begin(), pages_.end(), page) == pages_.end()) return false;
    SetActivePage(page);
    // OnChange follows only a switch the user asked for, and only while the control still exists.
    if (self.get()) Change();
    return true;
}

void TPageControl::SelectNextPage(bool goForward, bool checkTabVisible) {
    userSelect(FindNextPage(active_, goForward, checkTabVisible));
}

// --- the tab bar ----------------------------------------------------------------------------

std::vector<TPageControl::TabBox> TPageControl::layoutTabs() const {
    std::vector<TabBox> boxes;
    // Only visible tabs get boxes, in page order, so a box's position in the result is the tab
    // index.
    const auto tabs = visibleTabs();
    if (tabs.empty()) return boxes;
    // Measuring needs the canvas with the control's font, so the const method borrows the canvas
    // and copies the font in.
    TCanvas* c = const_cast<TPageControl*>(this)->Canvas();
    c->Font()->Assign(Font());
    const int imageW = images_ ? images_->Width() + 4 : 0;
    // A zero tab height means the text height of a sample string or the image height, whichever is
    // larger, plus 6.
    const int h =
        tabHeight_ > 0
            ? tabHeight_
            : std::max(c->TextHeight(QStringLiteral("Wg")), images_ ? images_->Height() : 0) + 6;
    const bool vertical =
        tabPosition_ == TTabPosition::tpLeft || tabPosition_ == TTabPosition::tpRight;
    auto widthOf = [&](TTabSheet* p) {
        // A zero tab width sizes each tab to its caption plus padding on both sides and room for
        // an image: a 40-pixel caption with 16-pixel images gives 40 + 16 + 20 = 76.
        return tabWidth_ > 0 ? int(tabWidth_)
                             : c->TextWidth(p->Caption()) + 2 * kTabPadding + imageW;
    };
    // Vertical tabs form one column as wide as the widest tab, shifted by scroll_; multiLine_ has
    // no effect on them.
    if (vertical) {
        int w = 0;
        for (TTabSheet* p : tabs)
            w = std::max(w, widthOf(p));
        int y = kBarMargin - scroll_;
        const int x = tabPosition_ == TTabPosition::tpLeft ? kBarMargin : Width() - kBarMargin - w;
        for (TTabSheet* p : tabs) {
            boxes.push_back({p, {x, y, x + w, y + h}});
            y += h;
        }
        return boxes;
    }
    const int limit = Width() - 2 * kBarMargin;
    // Single-line tabs shift left by scroll_; multi-line tabs never scroll.
    int x = kBarMargin - (multiLine_ ? 0 : scroll_), row = 0;
    std::vector<int> rowOf;
    for (TTabSheet* p : tabs) {
        const int w = widthOf(p);
        // A new row starts only when the tab would pass the limit and the row already holds a tab,
        // so a tab wider than the control still gets placed, alone on its row.
        if (multiLine_ && x > kBarMargin && x + w > limit + kBarMargin) {
            ++row;
            x = kBarMargin;
        }
        boxes.push_back({p, {x, 0, x + w, 0}});
        rowOf.push_back(row);
        x += w;
    }
    const int rows = row + 1;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        // Rows stack away from the sheets; the last row touches them.
        const int fromSheets = rows - 1 - rowOf[i];
        int top;
        // With 3 rows at the top, row 0 (fromSheets 2) sits at the margin and row 2 (fromSheets 0)
        // at margin plus 2h, next to the sheets; at the bottom the order is mirrored from the
        // bottom edge.
        if (tabPosition_ == TTabPosition::tpTop)
            top = kBarMargin + (rows - 1 - fromSheets) * h;
        else
            top = Height() - kBarMargin - (fromSheets + 1) * h;
        boxes[i].rect.Top = top;
        boxes[i].rect.Bottom = top + h;
    }
    return boxes;
}

int TPageControl::barExtent() const {
    const auto boxes = layoutTabs();
    if (boxes.empty()) return 0;
    if (tabPosition_ == TTabPosition::tpLeft || tabPosition_ == TTabPosition::tpRight)
        return boxes.front().rect.Width() + kBarMargin;
    int top = boxes.front().rect.Top, bottom = boxes.front().rect.Bottom;
    for (const TabBox& b : boxes) {
        top = std::min(top, b.rect.Top);
        bottom = std::max(bottom, b.rect.Bottom);
    }
    // The bar spans all rows: two rows 20 high give 40 + 2 = 42.
    return bottom - top + kBarMargin;
}

TRect TPageControl::displayRect() const {
    TRect r{0, 0, Width(), Height()};
    const int bar = barExtent();
    switch (tabPosition_) {
    case TTabPosition::tpTop:
        r.Top += bar;
        break;
    case TTabPosition::tpBottom:
        r.Bottom -= bar;
        break;
    case TTabPosition::tpLeft:
        r.Left += bar;
        break;
    case TTabPosition::tpRight:
        r.Right -= bar;
        break;
    }
    // The frame comes off each side, and max keeps right from falling below left and bottom below
    // top when the control is smaller than bar plus frame.
    return {r.Left + kFrame, r.Top + kFrame, std::max(r.Left + kFrame, r.Right - kFrame),
            std::max(r.Top + kFrame, r.Bottom - kFrame)};
}

TRect TPageControl::AdjustClientRect(TRect rect) const {
    (void)rect;
    return displayRect();
}

int TPageControl::IndexOfTabAt(int x, int y) const {
    const auto boxes = layoutTabs();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const TRect& r = boxes[i].rect;
        // The result is a tab index into the visible tabs, not a page index.
        if (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom) return static_cast<int>(i);
    }
    return -1;
}

THitTests TPageControl::GetHitTestInfoAt(int x, int y) const {
    THitTests t;
    if (y < 0) t.include(THitTest::htAbove);
    if (y >= Height()) t.include(THitTest::htBelow);
    if (x < 0) t.include(THitTest::htToLeft);
    if (x >= Width()) t.include(THitTest::htToRight);
    // Points outside the control report only their direction, never a tab.
    if (!t.empty()) return t;
    if (IndexOfTabAt(x, y) >= 0) {
        t.include(THitTest::htOnItem);
        t.include(THitTest::htOnLabel);
    } else {
        t.include(THitTest::htNowhere);
    }
    return t;
}

TRect TPageControl::TabRect(int index) const {
    const auto boxes = layoutTabs();
    if (index < 0 || index >= static_cast<int>(boxes.size())) return {};
    return boxes[index].rect;
}

int TPageControl::RowCount() const {
    const auto boxes = layoutTabs();
    if (boxes.empty()) return 0;
    if (tabPosition_ == TTabPosition::tpLeft || tabPosition_ == TTabPosition::tpRight) return 1;
    // Rows are counted as distinct tab tops, matching how layoutTabs gives each row one top.
    std::vector<int> tops;
    for (const TabBox& b : boxes)
        if (std::find(tops.begin(), tops.end(), b.rect.Top) == tops.end())
            tops.push_back(b.rect.Top);
    return static_cast<int>(tops.size());
}

void TPageControl::ScrollTabs(int delta) {
    // Multi-line tabs all fit, so there is nothing to scroll.
    if (multiLine_) return;
    const auto boxes = layoutTabs();
    if (boxes.empty()) return;
    int total = 0;
    for (const TabBox& b : boxes)
        total += b.rect.Width();
    const int h = boxes.front().rect.Height();
    const int step = tabPosition_ == TTabPosition::tpLeft || tabPosition_ == TTabPosition::tpRight
                         ? h
                         : boxes.front().rect.Width();
    // The limit is how far the summed tab widths pass the bar's inner width: tabs totalling 300 in
    // a 204-wide control can scroll up to 100; each step is one tab height for side bars or the
    // first tab's width otherwise.
    const int maxScroll = std::max(0, total - (Width() - 2 * kBarMargin));
    scroll_ = std::clamp(scroll_ + delta * step, 0, maxScroll);
    Invalidate();
}

void TPageControl::SetImages(TCustomImageList* v) {
    // The old list stops notifying this control and the new one starts, so Notification can clear
    // images_ when the list is freed.
    if (images_) images_->RemoveFreeNotification(this);
    images_ = v;
    if (v) v->FreeNotification(this);
    tabsChanged();
}
void TPageControl::SetMultiLine(bool v) {
    multiLine_ = v;
    tabsChanged();
}
void TPageControl::SetOwnerDraw(bool v) {
    ownerDraw_ = v;
    Invalidate();
}
void TPageControl::SetRaggedRight(bool v) {
    raggedRight_ = v;
    Invalidate();
}
void TPageControl::SetStyle(TTabStyle v) {
    style_ = v;
    Invalidate();
}
void TPageControl::SetTabHeight(std::int16_t v) {
    // Negative values are stored as 0, which layoutTabs takes as automatic sizing.
    tabHeight_ = std::max<std::int16_t>(0, v);
    tabsChanged();
}
void TPageControl::SetTabWidth(std::int16_t v) {
    tabWidth_ = std::max<std::int16_t>(0, v);
    tabsChanged();
}
void TPageControl::SetTabPosition(TTabPosition v) {
    tabPosition_ = v;
    tabsChanged();
}

void TPageControl::Notification(rtl::TComponent* component, rtl::TOperation operation) {
    TCustomControl::Notification(component, operation);
    if (operation == rtl::TOperation::opRemove && component == images_) images_ = nullptr;
}

void TPageControl::Resize() {
    TCustomControl::Resize();
    // The tab bar and frame follow the size, so the whole control repaints.
    Invalidate();
}

void TPageControl::Paint() {
    TCanvas* c = Canvas();
    c->Brush()->SetColor(Color());
    c->FillRect(TRect{0, 0, Width(), Height()});
    const TRect d = displayRect();
    if (style_ == TTabStyle::tsTabs) {
        c->Pen()->SetColor(clBtnShadow);
        c->Brush()->SetStyle(TBrushStyle::bsClear);
        // The frame is drawn kFrame outside the sheet area, in the gap displayRect leaves for it.
        c->Rectangle(TRect{d.Left - kFrame, d.Top - kFrame, d.Right + kFrame, d.Bottom + kFrame});
        c->Brush()->SetStyle(TBrushStyle::bsSolid);
    }
    const auto boxes = layoutTabs();
    rtl::TWeak<TPageControl> self(this);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const TabBox& b = boxes[i];
        const bool active = b.page == active_;
        TRect r = b.rect;
        // Inactive tabs lose 2 pixels on the side away from the sheets so the active one stands
        // out; only top and bottom bars do this.
        if (!active && style_ == TTabStyle::tsTabs) {
            if (tabPosition_ == TTabPosition::tpTop) r.Top += 2;
            if (tabPosition_ == TTabPosition::tpBottom) r.Bottom -= 2;
        }
        c->Font()->Assign(Font());
        c->Brush()->SetColor(active || b.page->Highlighted() ? clWindow : clBtnFace);
        // With owner draw and a handler, the handler draws the whole tab on the prepared canvas;
        // it may free the control, so painting stops if it did.
        if (ownerDraw_ && onDrawTab_) {
            onDrawTab_(this, static_cast<int>(i), r, active);
            if (!self.get()) return;
            continue;
        }
        c->Pen()->SetColor(style_ == TTabStyle::tsFlatButtons ? Color() : clBtnShadow);
        c->Rectangle(r);
        int x = r.Left + kTabPadding;
        if (images_) {
            int image = b.page->ImageIndex();
            // The handler can replace the sheet's image index for this tab, given the tab index i.
            if (onGetImageIndex_) onGetImageIndex_(this, static_cast<int>(i), image);
            if (!self.get()) return;
            images_->drawIfHeld(c, x - kTabPadding / 2,
                                r.Top + (r.Height() - images_->Height()) / 2, image,
                                Enabled() && b.page->Enabled());
            x += images_->Width() + 4;
        }
        if (!Enabled() || !b.page->Enabled()) c->Font()->SetColor(clGrayText);
        c->Brush()->SetStyle(TBrushStyle::bsClear);
        c->TextOut(x, r.Top + (r.Height() - c->TextHeight(b.page->Caption())) / 2,
                   b.page->Caption());
        c->Brush()->SetStyle(TBrushStyle::bsSolid);
        if (active && Focused())
            c->DrawFocusRect(TRect{r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2});
    }
}

void TPageControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    rtl::TWeak<TPageControl> self(this);
    if (button == TMouseButton::mbLeft) {
        const int tab = IndexOfTabAt(x, y);
        if (tab >= 0) {
            // tab is an index into the visible tabs, as IndexOfTabAt returns.
            const auto tabs = visibleTabs();
            // A refused change leaves the focus where it was.
            if (userSelect(tabs[tab]) && self.get() && CanFocus()) SetFocus();
        }
    }
    // The base handler runs only if selecting did not free the control.
    if (self.get()) TCustomControl::MouseDown(button, shift, x, y);
}

void TPageControl::KeyDown(std::uint16_t& key, TShiftState shift) {
    TCustomControl::KeyDown(key, shift);
    // Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PgDn and Ctrl+PgUp step through visible tabs with wrap-round;
    // plain arrows move one tab without wrapping. Handled keys are set to 0 so they go no further.
    const bool ctrl = shift.has(TShiftStateE::ssCtrl);
    if (key == VK_TAB && ctrl) {
        SelectNextPage(!shift.has(TShiftStateE::ssShift), true);
        key = 0;
    } else if ((key == VK_NEXT || key == VK_PRIOR) && ctrl) {
        SelectNextPage(key == VK_NEXT, true);
        key = 0;
    } else if ((key == VK_RIGHT || key == VK_LEFT || key == VK_DOWN || key == VK_UP) && !ctrl) {
        const auto tabs = visibleTabs();
        const int i = TabIndex();
        // Right and Down go to the next tab, Left and Up to the previous; at either end nothing
        // changes but the key is still consumed. With no active page, Right goes to tab 0.
        const int to = i + (key == VK_RIGHT || key == VK_DOWN ? 1 : -1);
        if (to >= 0 && to < static_cast<int>(tabs.size())) userSelect(tabs[to]);
        key = 0;
    }
}

void HidePageTabs(TPageControl* pageControl) {
    if (!pageControl) return;
    // Loops over a copy, so any change to the page list during the calls doesn't disturb the
    // iteration.
    for (TTabSheet* p : std::vector<TTabSheet*>(pageControl->pages()))
        p->SetTabVisible(false);
}

} // namespace vcl
