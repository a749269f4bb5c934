/*
 * Runs OnTimer through a QTimer that is made the first time the timer should run, and is started
 * or stopped by update(). Every setter calls update() after it changes its state. Each tick
 * reaches Timer() through a weak reference and the guarded() wrapper. The firing_ flag makes a
 * tick return at once while an earlier handler call has not yet returned.
 */
#include "platform/vcl/timer.h"

#include "platform/vcl/eventguard.h"

#include <QCoreApplication>
#include <QTimer>

namespace vcl {

TTimer::TTimer(rtl::TComponent* owner) : rtl::TComponent(owner) {}

TTimer::~TTimer() {
    if (!timer_) return;
    timer_->stop();
    // Freed by its own handler: the QTimer is still sending its signal.
    if (firing_) timer_.release()->deleteLater();
}

void TTimer::SetEnabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    update();
}

void TTimer::SetInterval(unsigned ms) {
    if (ms == interval_) return;
    interval_ = ms;
    update();
}

void TTimer::SetOnTimer(rtl::TNotifyEvent e) {
    onTimer_ = std::move(e);
    update();
}

bool TTimer::running() const {
    return timer_ && timer_->isActive();
}

void TTimer::update() {
    const bool run = enabled_ && interval_ != 0 && static_cast<bool>(onTimer_) &&
                     QCoreApplication::instance() != nullptr;
    // The QTimer is only stopped, not freed, so enabling the timer again reuses it.
    if (!run) {
        if (timer_) timer_->stop();
        return;
    }
    if (!timer_) {
        timer_ = std::make_unique<QTimer>();
        timer_->setTimerType(Qt::CoarseTimer);
        rtl::TWeak<TTimer> self(this);
        QObject::connect(timer_.get(), &QTimer::timeout, [self] {
            TTimer* t = self.get();
            // A handler that waits in a nested loop is not entered again.
            if (!t || t->firing_) return;
            t->firing_ = true;
            guarded(t, [t] { t->Timer(); });
            // The handler may have freed the timer, so the flag is cleared only when the weak
            // reference still resolves.
            if (TTimer* still = self.get()) still->firing_ = false;
        });
    }
    // QTimer takes an int, so an interval above 0x7FFFFFFF ms is capped there; start() also
    // restarts a running count.
    timer_->start(static_cast<int>(std::min<unsigned>(interval_, 0x7FFFFFFF)));
}

void TTimer::Timer() {
    if (onTimer_) onTimer_(this);
}

} // namespace vcl
