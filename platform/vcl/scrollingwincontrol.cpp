/*
 * Implements a window whose children can reach past its client area, scrolled by two
 * TControlScrollBars whose private fields are read here directly. CalcAutoRange derives each bar's
 * range from the visible children, and ClientRect subtracts whichever bars are needed. scrolledBy
 * moves the children for a bar's new position. Win32 scroll messages arriving through Perform are
 * handed to the matching bar.
 */
#include "platform/vcl/scrollingwincontrol.h"

#include "platform/vcl/widgetbackend.h"
#include "platform/win/gui.h"
#include "platform/win/messages.h"

#include <algorithm>

namespace vcl {

TScrollingWinControl::TScrollingWinControl(rtl::TComponent* owner)
    : TWinControl(owner),
      horz_(std::make_unique<TControlScrollBar>(this, TScrollBarKind::sbHorizontal)),
      vert_(std::make_unique<TControlScrollBar>(this, TScrollBarKind::sbVertical)) {}

TScrollingWinControl::~TScrollingWinControl() = default;

int TScrollingWinControl::scrollBarExtent() {
    // When win::haveWidgets is false, a fixed 16 pixels is used.
    if (win::haveWidgets()) return widgetops::scrollBarExtent();
    return 16;
}

TRect TScrollingWinControl::ClientRect() const {
    const TRect full = TWinControl::ClientRect();
    const int sb = scrollBarExtent();
    bool h = horz_->visible_ && horz_->range_ > full.Width();
    bool v = vert_->visible_ && vert_->range_ > full.Height();
    // One bar narrows the other direction by its thickness, which can make the other bar needed
    // too. Take a 200x100 client, sb 16, horizontal range 300 and vertical range 90: the
    // horizontal bar leaves 84 pixels of height, so the vertical bar shows as well.
    if (h && !v) v = vert_->visible_ && vert_->range_ > full.Height() - sb;
    if (v && !h) h = horz_->visible_ && horz_->range_ > full.Width() - sb;
    return Rect(0, 0, std::max(0, full.Width() - (v ? sb : 0)),
                std::max(0, full.Height() - (h ? sb : 0)));
}

TRect TScrollingWinControl::AdjustClientRect(TRect r) const {
    // Aligned children are laid out in the whole scrolled area, shifted by the positions. At
    // horizontal position 50 with range 400, the area starts at x=-50 and is 400 wide.
    r = Bounds(-horz_->position_, -vert_->position_, std::max(horz_->range_, r.Width()),
               std::max(vert_->range_, r.Height()));
    return TWinControl::AdjustClientRect(r);
}

void TScrollingWinControl::SetAutoScroll(bool v) {
    if (v == autoScroll_) return;
    autoScroll_ = v;
    if (v) CalcAutoRange();
}

void TScrollingWinControl::EnableAutoRange() {
    if (autoRangeLevel_ > 0 && --autoRangeLevel_ == 0) CalcAutoRange();
}

void TScrollingWinControl::CalcAutoRange() {
    // calculating_ keeps a nested call, made while the ranges are being set, from starting over.
    if (!autoScroll_ || autoRangeLevel_ > 0 || calculating_) return;
    calculating_ = true;
    int h = 0, v = 0;
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        if (!c->Visible()) continue;
        // A child aligned to the top or bottom spans the width it is given,
        // one aligned to the left or right the height: neither sets that range.
        if (c->Align() != TAlign::alTop && c->Align() != TAlign::alBottom &&
            c->Align() != TAlign::alClient)
            h = std::max(h, horz_->position_ + c->Left() + c->Width());
        if (c->Align() != TAlign::alLeft && c->Align() != TAlign::alRight &&
            c->Align() != TAlign::alClient)
            v = std::max(v, vert_->position_ + c->Top() + c->Height());
    }
    horz_->setAutoRange(h);
    vert_->setAutoRange(v);
    calculating_ = false;
}

void TScrollingWinControl::AlignControls(TControl* initiator) {
    TWinControl::AlignControls(initiator);
    CalcAutoRange();
}

void TScrollingWinControl::ScrollInView(TControl* control) {
    if (!control || control->Parent() != this) return;
    const TRect client = ClientRect();
    // A control left of the view scrolls back by its overhang, and one past the right edge scrolls
    // forward until its right edge meets the client's. With client width 200, a control at Left
    // 180 and Width 50 moves the position from 0 to 30.
    if (control->Left() < 0)
        horz_->SetPosition(horz_->position_ + control->Left());
    else if (control->Left() + control->Width() > client.Width())
        horz_->SetPosition(horz_->position_ + control->Left() + control->Width() - client.Width());
    if (control->Top() < 0)
        vert_->SetPosition(vert_->position_ + control->Top());
    else if (control->Top() + control->Height() > client.Height())
        vert_->SetPosition(vert_->position_ + control->Top() + control->Height() - client.Height());
}

void TScrollingWinControl::scrolledBy(TScrollBarKind kind, int delta) {
    // Auto range is held off while the children move. The level is then lowered directly rather
    // than through EnableAutoRange, so no recalculation follows.
    DisableAutoRange();
    if (kind == TScrollBarKind::sbHorizontal)
        ScrollBy(-delta, 0);
    else
        ScrollBy(0, -delta);
    --autoRangeLevel_;
}

void TScrollingWinControl::scrollBarsChanged() {
    pushAspect(kAspectFamily);
}

std::int32_t TScrollingWinControl::Perform(std::uint32_t msg, std::int32_t wParam,
                                           std::int32_t lParam) {
    if (msg == win::WM_VSCROLL || msg == win::WM_HSCROLL) {
        TControlScrollBar* bar = msg == win::WM_VSCROLL ? vert_.get() : horz_.get();
        // The thumb position in the high word is read as a signed 16-bit value.
        bar->ScrollMessage(wParam & 0xFFFF, static_cast<std::int16_t>((wParam >> 16) & 0xFFFF));
        return 0;
    }
    return TWinControl::Perform(msg, wParam, lParam);
}

} // namespace vcl
