#pragma once
// TTimer: raises OnTimer every Interval milliseconds while it is Enabled,
// has a non-zero Interval and a handler. A handler's exception goes to the
// application's exception handling and the timer keeps running. A tick
// that comes while the handler still runs (waiting in a nested loop) is
// skipped.

#include "platform/rtl/component.h"

#include <memory>

class QTimer;

namespace vcl {

class TTimer : public rtl::TComponent {
    KS_RTL_CLASS(TTimer, "TTimer", rtl::TComponent)
public:
    explicit TTimer(rtl::TComponent* owner = nullptr);
    ~TTimer() override;

    bool Enabled() const noexcept { return enabled_; }
    void SetEnabled(bool v);
    unsigned Interval() const noexcept { return interval_; }
    // Restarts the count.
    void SetInterval(unsigned ms);
    const rtl::TNotifyEvent& OnTimer() const noexcept { return onTimer_; }
    void SetOnTimer(rtl::TNotifyEvent e);
    // True while the timer counts.
    bool running() const;

protected:
    virtual void Timer();

private:
    void update();

    bool enabled_ = true;
    bool firing_ = false;
    unsigned interval_ = 1000;
    rtl::TNotifyEvent onTimer_;
    std::unique_ptr<QTimer> timer_;
};

} // namespace vcl
