// One side of the notice benchmark: RUNS dissolves of a 128 x 128 picture by
// the program's TMorphThread, paced either as the program paces them
// (sleeping to 5 ms deadlines) or by the busy wait on the clock the
// dissolve was first written with. Each run's fade-in time (first frame to
// the first frame after the 50 steps) is printed, one line a run, in
// milliseconds.
//   bench_app_notice startup | sleep RUNS | spin RUNS
#include "host/animationnotice.h"

#include <QGuiApplication>
#include <QImage>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The busy wait: the counter is read again and again until the time is up.
class SpinClock final : public host::NoticeClock {
public:
    time_point now() override { return Clock::now(); }
    void sleepUntil(time_point deadline, const std::function<bool()>& stop) override {
        while (Clock::now() < deadline)
            if (stop && stop()) return;
    }
};

QImage picture() {
    QImage image(128, 128, QImage::Format_ARGB32);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            image.setPixel(x, y, qRgba(x * 2, y * 2, 128, (x + y) % 256));
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv); // as the program: QtGui set up
    if (argc < 2 || std::strcmp(argv[1], "startup") == 0) return 0;
    const bool spin = std::strcmp(argv[1], "spin") == 0;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 10;
    std::shared_ptr<host::NoticeClock> clock;
    if (spin)
        clock = std::make_shared<SpinClock>();
    else
        clock = std::make_shared<host::SteadyNoticeClock>();
    const QImage image = picture();
    for (int r = 0; r < runs; ++r) {
        std::mutex m;
        std::vector<Clock::time_point> at;
        std::atomic<int> frames{0};
        auto* thread = new host::TMorphThread(
            image, 0, clock,
            [&](const QImage& frame) {
                // What the window's side gets: a frame to keep and show.
                static QImage shown;
                shown = frame;
                std::lock_guard lock(m);
                at.push_back(Clock::now());
                ++frames;
            },
            uint32_t(r + 1));
        thread->Start();
        while (host::TMorphThread::Running() > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (at.size() < 51) return 1;
        const double ms = std::chrono::duration<double, std::milli>(at[50] - at[0]).count();
        std::printf("%.2f\n", ms);
    }
    return 0;
}
