/*
 * Builds the QScrollBar for a TScrollBar and keeps the two in step. A user action on the bar
 * becomes a scroll code passed to widgetScroll, and the answer is written back to the slider.
 * Releasing the thumb sends scPosition and then scEndScroll. In the other direction, push copies
 * the control's orientation, range, steps and position onto the bar with its signals blocked, so
 * that the copy is not taken for a user action.
 */
#include "platform/vcl/scrollbarbackend.h"

#include "platform/vcl/eventguard.h"
#include "platform/vcl/scrollbar.h"

#include <QScrollBar>

namespace vcl {

namespace {
bool codeOf(int action, TScrollCode& code) {
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        code = TScrollCode::scLineUp;
        return true;
    case QAbstractSlider::SliderSingleStepAdd:
        code = TScrollCode::scLineDown;
        return true;
    case QAbstractSlider::SliderPageStepSub:
        code = TScrollCode::scPageUp;
        return true;
    case QAbstractSlider::SliderPageStepAdd:
        code = TScrollCode::scPageDown;
        return true;
    case QAbstractSlider::SliderToMinimum:
        code = TScrollCode::scTop;
        return true;
    case QAbstractSlider::SliderToMaximum:
        code = TScrollCode::scBottom;
        return true;
    case QAbstractSlider::SliderMove:
        code = TScrollCode::scTrack;
        return true;
    // Actions without a scroll code, such as SliderNoAction, are ignored.
    default:
        return false;
    }
}
} // namespace

QWidget* ScrollBarBackend::createWidget(TControl& control, QWidget* parent) const {
    auto* bar = new QScrollBar(parent);
    // The lambdas hold the link rather than the control, and look up link->control on each signal;
    // a null or non-scroll-bar control makes the signal do nothing.
    std::shared_ptr<ControlLink> link = control.link();
    QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [link, bar](int action) {
        auto* c = dynamic_cast<TScrollBar*>(link->control);
        TScrollCode code;
        if (!c || !codeOf(action, code)) return;
        int pos = bar->sliderPosition();
        guarded(c, [&] { pos = c->widgetScroll(code, pos); });
        // The slider takes the position widgetScroll returned, which OnScroll or clamping may have
        // changed.
        bar->setSliderPosition(pos);
    });
    QObject::connect(bar, &QAbstractSlider::sliderReleased, bar, [link, bar] {
        auto* c = dynamic_cast<TScrollBar*>(link->control);
        if (!c) return;
        guarded(c, [&] {
            c->widgetScroll(TScrollCode::scPosition, bar->sliderPosition());
            // link->control is checked again so scEndScroll is sent only while the link still
            // names a control after the first call.
            if (link->control) c->widgetScroll(TScrollCode::scEndScroll, c->Position());
        });
    });
    return bar;
}

void ScrollBarBackend::push(TControl& control, QWidget& widget, int aspect) const {
    auto* bar = qobject_cast<QScrollBar*>(&widget);
    if (!bar || aspect != kAspectScrollState) return WidgetBackend::push(control, widget, aspect);
    auto& s = static_cast<TScrollBar&>(control);
    const QSignalBlocker block(bar);
    bar->setOrientation(s.Kind() == TScrollBarKind::sbHorizontal ? Qt::Horizontal : Qt::Vertical);
    // The bar's maximum is the highest position, as TScrollBar::SetParams computes it: 0..100 with
    // PageSize 10 gives 0..91. It is never below Min.
    bar->setRange(s.Min(), std::max(s.Min(), s.Max() - std::max(0, s.PageSize() - 1)));
    // The page step is PageSize when set, else LargeChange, and at least 1.
    bar->setPageStep(std::max<int>(s.PageSize() > 0 ? s.PageSize() : s.LargeChange(), 1));
    bar->setSingleStep(s.SmallChange());
    bar->setValue(s.Position());
}

void ScrollBarBackend::pushAll(TControl& control, QWidget& widget) const {
    WidgetBackend::pushAll(control, widget);
    push(control, widget, kAspectScrollState);
}

} // namespace vcl
