/*
 * Keeps a scroll bar's Min, Max, Position and PageSize consistent and hands each change to the
 * widget through the scroll-state aspect. SetParams is where the position is clamped, and the
 * header's Min, Max, Position and PageSize setters all reach it. Change fires only when the
 * position really moved. widgetScroll is the path from the widget: OnScroll may adjust the
 * proposed position before it is applied.
 */
#include "platform/vcl/scrollbar.h"

#include "platform/rtl/exceptions.h"
#include "platform/vcl/scrollbarbackend.h"

namespace vcl {

namespace {
const QString kRangeError = QStringLiteral("Scroll bar property out of range");
} // namespace

TScrollBar::TScrollBar(rtl::TComponent* owner) : TWinControl(owner) {
    SetBounds(0, 0, 121, 16);
    SetTabStop(true);
}

void TScrollBar::SetKind(TScrollBarKind k) {
    if (k == kind_) return;
    kind_ = k;
    // The platform's bar turns with its kind: width and height swap.
    SetBounds(Left(), Top(), Height(), Width());
    pushAspect(ScrollBarBackend::kAspectScrollState);
}

void TScrollBar::SetParams(int position, int min, int max) {
    if (max < min) throw rtl::EInvalidOperation(kRangeError);
    // The highest position leaves room for one page: Min 0, Max 100, PageSize 10 gives 91.
    // PageSize 0 or 1 gives Max itself.
    const int top = std::max(min, max - std::max(0, pageSize_ - 1));
    position = std::clamp(position, min, top);
    const bool moved = position != position_;
    min_ = min;
    max_ = max;
    position_ = position;
    pushAspect(ScrollBarBackend::kAspectScrollState);
    if (moved) Change();
}

void TScrollBar::SetPageSize(int v) {
    if (v == pageSize_) return;
    // A page may span at most the whole range, 101 for 0..100; SetParams then clamps the position
    // for the new page.
    if (v < 0 || v > max_ - min_ + 1) throw rtl::EInvalidOperation(kRangeError);
    pageSize_ = v;
    SetParams(position_, min_, max_);
}

void TScrollBar::SetLargeChange(std::int16_t v) {
    // Steps below 1 become 1.
    largeChange_ = std::max<std::int16_t>(1, v);
    pushAspect(ScrollBarBackend::kAspectScrollState);
}

void TScrollBar::SetSmallChange(std::int16_t v) {
    smallChange_ = std::max<std::int16_t>(1, v);
    pushAspect(ScrollBarBackend::kAspectScrollState);
}

void TScrollBar::Change() {
    if (onChange_) onChange_(this);
}

int TScrollBar::widgetScroll(TScrollCode code, int position) {
    int pos = position;
    // The weak reference shows whether the bar still exists after OnScroll; if it does not, the
    // handler's value is returned untouched.
    rtl::TWeak<TScrollBar> self(this);
    if (onScroll_) onScroll_(this, code, pos);
    // scEndScroll only reports; its position is not applied. Otherwise the returned value is the
    // clamped position_.
    if (self.get() && code != TScrollCode::scEndScroll) SetPosition(pos);
    return self.get() ? position_ : pos;
}

} // namespace vcl
