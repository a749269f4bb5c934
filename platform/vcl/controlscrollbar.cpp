/*
 * Holds one scroll bar's range, position, increment and visibility for a TScrollingWinControl and
 * tells that control whenever they change. Every position change goes through SetPosition, which
 * clamps it, moves the children by the difference through scrolledBy and then calls
 * scrollBarsChanged.
 */
#include "platform/vcl/controlscrollbar.h"

#include "platform/win/messages.h"

#include "platform/vcl/scrollingwincontrol.h"

#include <algorithm>

namespace vcl {

int TControlScrollBar::clientExtent() const {
    const TRect r = control_->ClientRect();
    return kind_ == TScrollBarKind::sbHorizontal ? r.Width() : r.Height();
}

int TControlScrollBar::ScrollPos() const {
    return IsScrollBarVisible() ? position_ : 0;
}

void TControlScrollBar::SetPosition(int v) {
    // The upper bound is range minus client extent, never below 0: range 1000 with a client height
    // of 300 allows 0..700, so 800 becomes 700; a range under the client extent pins the position
    // at 0.
    v = std::clamp(v, 0, std::max(0, range_ - clientExtent()));
    if (v == position_) return;
    const int delta = v - position_;
    position_ = v;
    control_->scrolledBy(kind_, delta);
    control_->scrollBarsChanged();
}

void TControlScrollBar::SetRange(int v) {
    // An explicit range turns AutoScroll off, so the range is no longer computed from the
    // children.
    control_->SetAutoScroll(false);
    setAutoRange(v);
}

void TControlScrollBar::setAutoRange(int v) {
    v = std::max(0, v);
    if (v == range_) return;
    range_ = v;
    control_->scrollBarsChanged();
    // A shorter range may leave the position beyond it.
    SetPosition(position_);
}

void TControlScrollBar::SetVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    control_->scrollBarsChanged();
}

bool TControlScrollBar::IsScrollBarVisible() const {
    return visible_ && range_ > clientExtent();
}

void TControlScrollBar::Assign(rtl::TPersistent* source) {
    if (auto* s = dynamic_cast<TControlScrollBar*>(source)) {
        if (s == this) return;
        visible_ = s->visible_;
        // The range is taken before the position so that the position is clamped against the
        // source's range.
        setAutoRange(s->range_);
        SetPosition(s->position_);
        increment_ = s->increment_;
        return;
    }
    rtl::TPersistent::Assign(source);
}

void TControlScrollBar::ScrollMessage(int code, int thumbPosition) {
    switch (code) {
    case win::SB_LINEUP:
        SetPosition(position_ - increment_);
        break;
    case win::SB_LINEDOWN:
        SetPosition(position_ + increment_);
        break;
    case win::SB_PAGEUP:
        SetPosition(position_ - clientExtent());
        break;
    case win::SB_PAGEDOWN:
        SetPosition(position_ + clientExtent());
        break;
    case win::SB_THUMBPOSITION:
    case win::SB_THUMBTRACK:
        SetPosition(thumbPosition);
        break;
    case win::SB_TOP:
        SetPosition(0);
        break;
    case win::SB_BOTTOM:
        // SetPosition clamps this to range minus client extent, which shows the last page.
        SetPosition(range_);
        break;
    default:
        break;
    }
}

} // namespace vcl
