#pragma once
// A wait clock for tests of deadlines and rates: it stands still until the
// test's server moves it, and it moves only once the client has taken all
// that was sent before. A case then plays out the same on a fast machine
// and under a slow sanitizer run: the client sees the same bytes at the
// same clock readings, so the bound it hits and the time it reads are
// exact.
//
//   ManualClock clock;                 // installed for its lifetime
//   ... server: send a byte; if (!clock.advanceWhenIdle(50ms)) return;
//   ... client: run the request, then clock.finish();

#include "platform/net/blocksocket.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace net::testing {

class ManualClock final : public TWaitClock {
public:
    using Ms = std::chrono::milliseconds;

    ManualClock() { SetWaitClockForTests(this); }
    ~ManualClock() override {
        finish();
        SetWaitClockForTests(nullptr);
    }
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    std::chrono::steady_clock::time_point Now() override {
        std::lock_guard lock(mutex_);
        return start_ + elapsed_;
    }
    // A client's wait found nothing ready: count it and give the server a
    // moment to move the clock.
    void Idle() override {
        std::unique_lock lock(mutex_);
        ++idles_;
        changed_.notify_all();
        const auto moves = moves_;
        changed_.wait_for(lock, Ms(1), [&] { return moves_ != moves; });
    }
    // Waits until the client has found nothing to read twice since the call
    // (the second wait began after everything sent before the call had
    // arrived, so the client has taken it), then moves the clock on by step.
    // False once finish() was called: the client is done. A client that
    // stops waiting without finish() (a test fault) lets it go after a
    // minute so that a failing test ends.
    bool advanceWhenIdle(Ms step) {
        std::unique_lock lock(mutex_);
        const auto target = idles_ + 2;
        if (!changed_.wait_for(lock, std::chrono::minutes(1),
                               [&] { return finished_ || idles_ >= target; }) ||
            finished_)
            return false;
        elapsed_ += step;
        ++moves_;
        changed_.notify_all();
        return true;
    }
    // The client is done: the server's next advance returns false.
    void finish() {
        std::lock_guard lock(mutex_);
        finished_ = true;
        changed_.notify_all();
    }
    // How far the clock has moved.
    Ms elapsed() {
        std::lock_guard lock(mutex_);
        return elapsed_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    Ms elapsed_{0};
    long long idles_ = 0, moves_ = 0;
    bool finished_ = false;
};

} // namespace net::testing
