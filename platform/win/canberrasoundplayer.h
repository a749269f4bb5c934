#pragma once
// The sound seam over libcanberra. The calls into libcanberra (connecting
// to the sound server, loading the theme's file, starting it) can take
// long where the server is slow or absent, so they run on a worker thread
// of the player's own; play only queues the request. The context is opened
// on the first request; when it cannot be opened (no server, no device)
// the player stays silent from then on.

#include "platform/win/soundplayer.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace win {

class CanberraSoundPlayer final : public SoundPlayer {
public:
    CanberraSoundPlayer();
    ~CanberraSoundPlayer() override;
    void play(const QString& eventId, const QString& file) override;

    // For tests: waits until every queued request was handed to libcanberra
    // (or dropped); false when that did not happen within timeoutMs.
    bool waitIdle(int timeoutMs);
    // For tests: the thread that made the calls into libcanberra (the
    // default id before the first request).
    std::thread::id workerThread() const;

private:
    void run();

    mutable std::mutex lock_;
    std::condition_variable wake_, idle_;
    std::deque<std::pair<QString, QString>> queue_;
    bool busy_ = false, stop_ = false;
    std::thread::id workerId_;
    std::thread worker_;
};

} // namespace win
