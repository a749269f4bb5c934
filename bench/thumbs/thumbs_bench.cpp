// Thumbnails of 2-megapixel JPEGs (made by the bench itself): the image
// list's requests on one worker and on every core, against FreeImage's own
// reduced-size JPEG load plus bilinear rescale of the same files in the
// same run, and the user-interface thread's longest stall while the
// thumbnails arrive (the longest gap between ticks of a 1 ms timer on it).
//
//   bench_thumbs [--count N] [--reps R] [--dir DIR]
//
// DIR keeps the pictures between runs (they are made when missing); without
// it they go to a temporary folder. Making them is timed apart.

#include "media/imageslist.h"
#include "platform/listview/threadrequest.h"
#include "platform/rtl/widestringlist.h"
#include "platform/vcl/form.h"
#include "platform/vcl/vclsetup.h"

#include <FreeImage.h>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <thread>
#include <vector>

#include <sys/resource.h>

namespace {

// Times each event the user-interface thread handles at the outermost level,
// so a stall the heartbeat sees can be put down to what caused it.
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        if (depth_++ > 0 || !timing_) {
            const bool r = QApplication::notify(receiver, event);
            --depth_;
            return r;
        }
        QElapsedTimer t;
        t.start();
        const int type = event->type();
        const char* cls = receiver->metaObject()->className();
        const bool r = QApplication::notify(receiver, event);
        const double ms = t.nsecsElapsed() / 1e6;
        if (ms > longestMs) {
            longestMs = ms;
            longestType = type;
            longestClass = cls;
        }
        --depth_;
        return r;
    }
    void startTiming() {
        longestMs = 0;
        longestType = 0;
        longestClass = "";
        timing_ = true;
    }
    void stopTiming() { timing_ = false; }
    double longestMs = 0;
    int longestType = 0;
    const char* longestClass = "";

private:
    int depth_ = 0;
    bool timing_ = false;
};

// Processor time of the whole process (every thread), in milliseconds: on a
// machine shared with other work it says what each side cost, where wall
// time also says how long it waited for a processor.
double cpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
           (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

constexpr int kWidth = 1632, kHeight = 1224; // 1.998 megapixels

// A picture with detail, so that decoding costs what a photo's would: a
// gradient, noise and stripes that differ per file.
QImage picture(int seed) {
    QImage img(kWidth, kHeight, QImage::Format_RGB32);
    QRandomGenerator rng(static_cast<quint32>(seed) * 2654435761u + 1);
    for (int y = 0; y < kHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            const int n = static_cast<int>(rng.generate() & 63);
            const int r = (x * 255 / kWidth + n + seed * 7) & 255;
            const int g = (y * 255 / kHeight + n) & 255;
            const int b = (((x / 37 + y / 23 + seed) & 1) ? 200 : 60) + (n >> 2);
            line[x] = qRgb(r, g, std::min(b, 255));
        }
    }
    return img;
}

QStringList makePictures(const QString& dir, int count) {
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << dir + QStringLiteral("/photo%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
    std::atomic<int> next{0};
    std::vector<std::thread> workers;
    const int threads = std::max(1, QThread::idealThreadCount());
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            for (int i = next++; i < count; i = next++)
                if (!QFile::exists(names[i])) picture(i).save(names[i], "JPEG", 90);
        });
    for (auto& w : workers)
        w.join();
    return names;
}

// FreeImage by itself: the reduced-size JPEG load and the bilinear rescale
// into the inner area, as the worker asks for them, then 24 bits.
double freeImageOnly(const QStringList& files, int innerW, int innerH) {
    QElapsedTimer t;
    t.start();
    for (const QString& f : files) {
        const QByteArray name = QFile::encodeName(f);
        FIBITMAP* bmp = FreeImage_Load(FIF_JPEG, name.constData(),
                                       JPEG_FAST | (std::max(innerW, innerH) << 16));
        if (!bmp) continue;
        const double w = FreeImage_GetWidth(bmp), h = FreeImage_GetHeight(bmp);
        const double s = std::max({w / innerW, h / innerH, 1.0});
        const int nw = std::max(1, static_cast<int>(w / s)),
                  nh = std::max(1, static_cast<int>(h / s));
        FIBITMAP* small = FreeImage_Rescale(bmp, nw, nh, FILTER_BILINEAR);
        FreeImage_Unload(bmp);
        if (small && FreeImage_GetBPP(small) != 24) {
            FIBITMAP* c = FreeImage_ConvertTo24Bits(small);
            FreeImage_Unload(small);
            small = c;
        }
        if (small) FreeImage_Unload(small);
    }
    return t.nsecsElapsed() / 1e6;
}

// The longest gap of a 1 ms heartbeat on this (the user-interface) thread
// while FreeImage alone runs on another: what the machine and the system
// cost the thread with a worker busy and no list at all, the floor under
// the list's own figure.
double freeImageBesideHeartbeat(const QStringList& files, int innerW, int innerH, double& stallMs) {
    double ms = 0;
    std::atomic<bool> finished{false};
    QEventLoop loop;
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    heartbeat.setInterval(1);
    QElapsedTimer beat;
    beat.start();
    qint64 last = 0;
    stallMs = 0;
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const qint64 now = beat.nsecsElapsed();
        stallMs = std::max(stallMs, (now - last) / 1e6);
        last = now;
        if (finished.load()) loop.quit();
    });
    std::thread worker([&] {
        ms = freeImageOnly(files, innerW, innerH);
        finished = true;
    });
    last = beat.nsecsElapsed();
    heartbeat.start();
    loop.exec();
    worker.join();
    return ms;
}

struct ListRun {
    double ms = 0;             // first request to last thumbnail in its item
    double stallMs = 0;        // longest gap between heartbeat ticks
    double longestEventMs = 0; // the longest single event the thread handled
    QString longestEvent;      // its type and receiver
    int made = 0;
};

// The image list's own path: one request per item on a manager of threads
// workers, results delivered on this thread while it keeps ticking.
ListRun listRun(const QStringList& files, int threads) {
    listview::TEasyThreadManager manager(threads);
    vcl::TForm form(nullptr);
    form.SetBounds(0, 0, 1280, 800);
    auto* list = new media::TImagesList(&form);
    list->setThreadManager(&manager);
    list->SetParent(&form);
    list->SetBounds(0, 0, 1280, 800);
    rtl::TWideStringList names;
    for (const QString& f : files)
        names.Add(f);
    list->AddImagesFromFiles(&names);
    list->SetThumbnailSize(150, 140);
    form.Show();
    QCoreApplication::processEvents();
    const int count = list->Items()->Count();

    ListRun run;
    QElapsedTimer clock, beat;
    QEventLoop loop;
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    heartbeat.setInterval(1);
    qint64 last = 0;
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const qint64 now = beat.nsecsElapsed();
        run.stallMs = std::max(run.stallMs, (now - last) / 1e6);
        last = now;
        // Counting the items only once the workers have nothing left keeps
        // the tick itself from costing what it measures.
        if (manager.pending() > 0 && clock.elapsed() <= 600000) return;
        int done = 0;
        for (int i = 0; i < count; ++i)
            done += static_cast<media::TImageItem*>(list->Items()->Items(i))->Extracted();
        if (done == count || clock.elapsed() > 600000) {
            run.made = done;
            loop.quit();
        }
    });
    clock.start();
    beat.start();
    // Initialising an item queues its request, as painting it would.
    for (int i = 0; i < count; ++i)
        list->Items()->Items(i)->SetInitialized(true);
    last = beat.nsecsElapsed();
    heartbeat.start();
    auto* app = static_cast<TimedApplication*>(QCoreApplication::instance());
    app->startTiming();
    loop.exec();
    app->stopTiming();
    run.ms = clock.nsecsElapsed() / 1e6;
    run.longestEventMs = app->longestMs;
    run.longestEvent =
        QStringLiteral("%1 to %2").arg(app->longestType).arg(QLatin1String(app->longestClass));
    return run;
}

double load1() {
    std::ifstream f("/proc/loadavg");
    double l = 0;
    f >> l;
    return l;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    TimedApplication app(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    int count = 1000, reps = 3;
    QString dir;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--count")) count = std::max(1, args[i + 1].toInt());
        if (args[i] == QLatin1String("--reps")) reps = std::max(1, args[i + 1].toInt());
        if (args[i] == QLatin1String("--dir")) dir = args[i + 1];
    }
    QTemporaryDir temp;
    if (dir.isEmpty()) dir = temp.path();
    QDir().mkpath(dir);
    vcl::initialize();
    FreeImage_Initialise(FALSE);

    QElapsedTimer setup;
    setup.start();
    const QStringList files = makePictures(dir, count);
    std::printf("set-up: %d pictures of %dx%d in %.0f ms (not timed below)\n", count, kWidth,
                kHeight, setup.nsecsElapsed() / 1e6);
    std::fflush(stdout);

    // The inner area the list measures for 150 x 140 cells.
    int innerW = 0, innerH = 0;
    {
        media::TImagesList probe;
        probe.SetThumbnailSize(150, 140);
        innerW = probe.innerWidth();
        innerH = probe.innerHeight();
    }
    const int cores = std::max(1, QThread::idealThreadCount());
    std::printf("inner thumbnail area %dx%d, %d cores, load before %.1f\n", innerW, innerH, cores,
                load1());

    std::vector<double> fi, one, all, stallFi, stallOne, stallAll, fiCpu, oneCpu, allCpu;
    int madeOne = 0, madeAll = 0;
    for (int r = 0; r < reps; ++r) {
        double c0 = cpuMs();
        double floor = 0;
        fi.push_back(freeImageBesideHeartbeat(files, innerW, innerH, floor));
        stallFi.push_back(floor);
        fiCpu.push_back(cpuMs() - c0);
        c0 = cpuMs();
        const ListRun a = listRun(files, 1);
        oneCpu.push_back(cpuMs() - c0);
        one.push_back(a.ms);
        stallOne.push_back(a.stallMs);
        madeOne = a.made;
        c0 = cpuMs();
        const ListRun b = listRun(files, 0);
        allCpu.push_back(cpuMs() - c0);
        all.push_back(b.ms);
        stallAll.push_back(b.stallMs);
        madeAll = b.made;
        std::printf("rep %d: FreeImage %.0f ms (cpu %.0f), one worker %.0f ms (cpu %.0f, stall "
                    "%.1f ms), %d workers %.0f ms (cpu %.0f, stall %.1f ms), load %.1f\n",
                    r + 1, fi.back(), fiCpu.back(), one.back(), oneCpu.back(), a.stallMs, cores,
                    all.back(), allCpu.back(), b.stallMs, load1());
        std::printf("  heartbeat beside FreeImage alone: longest gap %.1f ms; longest event: "
                    "%.1f ms (%s) one worker, %.1f ms (%s) all cores\n",
                    floor, a.longestEventMs, qPrintable(a.longestEvent), b.longestEventMs,
                    qPrintable(b.longestEvent));
        std::fflush(stdout);
    }
    const auto best = [](const std::vector<double>& v) {
        return *std::min_element(v.begin(), v.end());
    };
    const auto worst = [](const std::vector<double>& v) {
        return *std::max_element(v.begin(), v.end());
    };
    std::printf("\nthumbnails made: %d / %d (one worker), %d / %d (all cores)\n", madeOne, count,
                madeAll, count);
    std::printf("best of %d: FreeImage alone %.0f ms, one worker %.0f ms (%.2fx FreeImage), "
                "all cores %.0f ms (%.2fx faster than one worker; %d cores)\n",
                reps, best(fi), best(one), best(one) / best(fi), best(all), best(one) / best(all),
                cores);
    std::printf("processor time, best of %d: FreeImage alone %.0f ms, one worker %.0f ms "
                "(%.2fx), all cores %.0f ms\n",
                reps, best(fiCpu), best(oneCpu), best(oneCpu) / best(fiCpu), best(allCpu));
    std::printf("longest UI stall: %.1f ms (one worker), %.1f ms (all cores); with no list "
                "(FreeImage alone on a thread) %.1f ms\n",
                worst(stallOne), worst(stallAll), worst(stallFi));
    FreeImage_DeInitialise();
    vcl::finalize();
    return madeOne == count && madeAll == count ? 0 : 1;
}
