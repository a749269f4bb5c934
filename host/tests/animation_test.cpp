// The busy animations and the pop-up notice: the block tables, the scaled
// size, frame strips, the waiting tree's background, and the notice's 50 +
// 50 frames against a frame sink and a fake clock.
#include "host/animation.h"
#include "host/animationnotice.h"

#include "codelib/fibitmap.h"
#include "codelib/fibitmapexchange.h"
#include "host/tests/hosttesting.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streamresource.h"
#include "platform/vcl/bitmap.h"
#include "platform/vcl/customimagelist.h"
#include "platform/vcl/timer.h"
#include "platform/vcl/vclsetup.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFont>
#include <gtest/gtest.h>

#include <mutex>

namespace {

using host::BlockGrid;

// For each size, the grid's block count and blocks per step are checked, then that its blocks tile
// the picture. The expected counts fit 2 x 2 blocks with edges rounded up (11 x 7 gives 6 x 4 =
// 24) and per-step values of count / 50 truncated: 4096 gives 81, 256 gives 5, 25 gives 0.
TEST(NoticeBlocks, Tables) {
    struct Case {
        const char* name;
        int w, h;
        int count, perStep;
    };
    const Case cases[] = {
        {"128 x 128", 128, 128, 4096, 81},  {"10 x 10", 10, 10, 25, 0},
        {"11 x 7 rounds up", 11, 7, 24, 0}, {"1 x 8, one pixel wide", 1, 8, 4, 0},
        {"255 x 3", 255, 3, 256, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BlockGrid grid{c.w, c.h};
        EXPECT_EQ(grid.Count(), c.count);
        EXPECT_EQ(grid.PerStep(), c.perStep);
        // Every pixel lies in exactly one block.
        std::vector<int> hits(size_t(c.w * c.h), 0);
        for (int b = 0; b < grid.Count(); ++b) {
            const BlockGrid::Rect r = grid.Block(b);
            ASSERT_GT(r.w, 0);
            ASSERT_GT(r.h, 0);
            for (int y = r.y; y < r.y + r.h; ++y)
                for (int x = r.x; x < r.x + r.w; ++x)
                    ++hits[size_t(y * c.w + x)];
        }
        EXPECT_TRUE(std::all_of(hits.begin(), hits.end(), [](int n) { return n == 1; }));
    }
    // A fixed seed makes the order the same on every run.
    std::mt19937 random(7);
    std::vector<int32_t> order = host::MorphOrder(4096, random);
    std::vector<int32_t> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    // Sorted, the order must be exactly 0 to 4095, so it is a permutation of all the blocks.
    for (int i = 0; i < 4096; ++i)
        ASSERT_EQ(sorted[size_t(i)], i);
    // And it must differ from that identity order, so it was shuffled.
    EXPECT_NE(order, sorted);
}

TEST(NoticeBlocks, ScaledSize) {
    struct Case {
        const char* name;
        int w, h, maxW, maxH, outW, outH;
    };
    // The expected sizes divide both sides by the larger of w / maxW and h / maxH: 256 x 64 into
    // 128 x 128 divides by 2, giving 128 x 32. A size already inside is left alone, and a zero
    // maxW leaves 500 x 500 as it is.
    const Case cases[] = {
        {"wide, scaled down", 256, 64, 128, 128, 128, 32},
        {"small, never enlarged", 64, 64, 128, 128, 64, 64},
        {"no limit", 500, 500, 0, 128, 500, 500},
        {"exactly the limit", 128, 128, 128, 128, 128, 128},
        {"below a half, down", 5, 3, 2, 2, 2, 1}, // 5/2.5 = 2, 3/2.5 = 1.2
        {"halves to even", 4, 5, 2, 3, 2, 2},     // 5/2 = 2.5 gives 2
        {"halves to even, up", 4, 7, 2, 4, 2, 4}, // 7/2 = 3.5 gives 4
        {"tall", 30, 300, 128, 128, 13, 128},     // 30 / 2.34375 = 12.8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int w = 0, h = 0;
        host::MorphScaledSize(c.w, c.h, c.maxW, c.maxH, w, h);
        EXPECT_EQ(w, c.outW);
        EXPECT_EQ(h, c.outH);
    }
}

// A strip as the resource loaders give it: a 32-bit picture with alpha.
std::unique_ptr<codelib::TFIBitmap> strip(int w, int h, QColor colour = QColor(255, 0, 0, 128)) {
    // Straight (not premultiplied) ARGB, half-transparent red unless told otherwise.
    QImage s(w, h, QImage::Format_ARGB32);
    s.fill(colour);
    vcl::TBitmap bitmap;
    bitmap.setImage(s);
    auto fi = std::make_unique<codelib::TFIBitmap>();
    // The conversion must succeed, or the frame counts checked later say nothing.
    EXPECT_TRUE(codelib::FromTBitmap(fi.get(), &bitmap));
    return fi;
}

QByteArray pngOf(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A module that holds one picture under one resource type.
class OneResource final : public rtl::IResourceProvider {
public:
    OneResource(QString type, QString name, QByteArray bytes)
        : type_(std::move(type)), name_(std::move(name)), bytes_(std::move(bytes)) {}
    // Only the exact name and type match; the test below expects LoadFromResource to throw
    // EResNotFound for any other pair.
    std::optional<QByteArray> findResource(const QString& name, const QString& type) override {
        if (name != name_ || type != type_) return std::nullopt;
        return bytes_;
    }

private:
    QString type_, name_;
    QByteArray bytes_;
};

TEST(AnimatedImage, FramesAndTheirCycle) {
    hosttest::ensureApp();
    vcl::initialize();
    struct Case {
        const char* name;
        int w, h, frameCount, frames, frameWidth;
    };
    // With -1 the frames are square, as wide as the strip is high (80 / 16 gives 5 of 16); a count
    // of 4 gives frames 80 / 4 = 20 wide; a strip narrower than its height or a count of 0 gives
    // none.
    const Case cases[] = {
        {"square frames", 80, 16, -1, 5, 16},
        {"counted frames", 80, 16, 4, 4, 20},
        {"narrower than a frame", 10, 16, -1, 0, 0},
        {"no count", 80, 16, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::TAnimatedImage image;
        image.LoadFromBitmap(strip(c.w, c.h).get(), false, c.frameCount);
        EXPECT_EQ(image.FrameCount(), c.frames);
        EXPECT_EQ(image.Width(), c.frameWidth);
    }
    host::TAnimatedImage image;
    int changes = 0;
    image.OnChange = [&] { ++changes; };
    image.LoadFromBitmap(strip(80, 16).get(), false, -1);
    image.Start();
    // Start must signal a change exactly once.
    EXPECT_EQ(changes, 1);
    std::vector<int> seen;
    // Five frames from index 0: seven steps give 1 to 4, wrap to 0, then 1 and 2.
    for (int i = 0; i < 7; ++i) {
        image.NextFrame();
        seen.push_back(image.FrameIndex());
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 0, 1, 2}));
    // Premultiplied once: a half-transparent red stays half red.
    const QRgb px = image.Frame()->pixel(0, 0);
    EXPECT_NEAR(qAlpha(px), 128, 1);
    EXPECT_NEAR(qRed(image.Frame()->convertToFormat(QImage::Format_ARGB32).pixel(0, 0)), 255, 2);
    image.SetInterval(75);
    EXPECT_TRUE(image.Running());
    // Clearing must both drop the frames and stop the animation.
    image.Clear();
    EXPECT_EQ(image.FrameCount(), 0);
    EXPECT_FALSE(image.Running());
}

TEST(AnimatedImage, ResourcesOfTheTypeAsked) {
    hosttest::ensureApp();
    vcl::initialize();
    // 48 x 16 makes three square frames of 16.
    QImage picture(48, 16, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    OneResource module(QStringLiteral("RCDATA"), QStringLiteral("SPIN"), pngOf(picture));
    host::TAnimatedImage image;
    image.LoadFromResource(module, QStringLiteral("RCDATA"), QStringLiteral("SPIN"), false, -1);
    EXPECT_EQ(image.FrameCount(), 3);
    EXPECT_EQ(image.Width(), 16);
    // The same name under another type is another resource.
    EXPECT_THROW(
        image.LoadFromResource(module, QStringLiteral("PNG"), QStringLiteral("SPIN"), false, -1),
        rtl::EResNotFound);
    // A library file that cannot be opened changes nothing.
    image.LoadFromBitmap(strip(80, 16).get(), false, -1);
    // A throw here would fail the test; the five frames loaded just before must still be there.
    image.LoadFromResourceFile(QStringLiteral("/nowhere/Resources.dll"), QStringLiteral("PNG"),
                               QStringLiteral("SPIN"), false, -1);
    EXPECT_EQ(image.FrameCount(), 5);
    // A null bitmap empties the image.
    image.LoadFromBitmap(nullptr, false, -1);
    EXPECT_EQ(image.FrameCount(), 0);
}

TEST(NoticeBlocks, TheSimpleDibIsABitmapSectionWithADeviceContext) {
    hosttest::ensureApp();
    vcl::initialize();
    host::TSimpleDIB dib;
    dib.SetSize(6, 4);
    const host::TBitmapInfoHeader info = dib.Info();
    // 40 is the size of a bitmap info header; a positive height, one plane, 32 bits and
    // compression 0 describe an uncompressed 6 x 4 picture.
    EXPECT_EQ(info.biSize, 40u);
    EXPECT_EQ(info.biWidth, 6);
    EXPECT_EQ(info.biHeight, 4);
    EXPECT_EQ(info.biPlanes, 1);
    EXPECT_EQ(info.biBitCount, 32);
    EXPECT_EQ(info.biCompression, 0u);
    EXPECT_EQ(info.biSizeImage, 0u);
    // The handle names the section itself: what is written shows through it.
    dib.Row(1)[2] = 0xFF00FF00u;
    const rtl::Handle h = dib.Handle();
    EXPECT_EQ(rtl::HandleTable::kindOf(h), rtl::HandleKind::Bitmap);
    auto* section = static_cast<vcl::TBitmap*>(
        static_cast<rtl::TObject*>(rtl::HandleTable::global().lookup(h, rtl::HandleKind::Bitmap)));
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->image().pixel(2, 1), 0xFF00FF00u);
    // Asking again gives the same handle, not a new one.
    EXPECT_EQ(dib.Handle(), h);
    const rtl::Handle dc = dib.GetDC();
    EXPECT_EQ(rtl::HandleTable::kindOf(dc), rtl::HandleKind::DeviceContext);
    EXPECT_EQ(dib.GetDC(), dc) << "made once";
}

TEST(AnimatedTree, WaitingAnimationAndText) {
    hosttest::ensureApp();
    vcl::initialize();
    auto images = std::make_unique<vcl::TCustomImageList>(nullptr);
    host::TAnimatedStringTree tree(nullptr, 100, QStringLiteral("Ждём"), QStringLiteral("WAIT"));
    tree.SetImages(images.get());
    tree.SetBounds(0, 0, 400, 200);
    tree.StartAnimation();
    ASSERT_TRUE(tree.Animating());
    EXPECT_EQ(tree.FrameCount(), 12); // the strip: 12 frames of 24 px
    EXPECT_EQ(tree.Timer()->Interval(), 100u);
    // Thirteen steps over 12 frames from index 0 wrap round to 1.
    for (int i = 0; i < 13; ++i)
        tree.NextFrame();
    EXPECT_EQ(tree.FrameIndex(), 1);
    tree.ShowText(QStringLiteral("Обновления не найдены"), 5);
    // Showing text must stop the animation and drop its frames.
    EXPECT_FALSE(tree.Animating());
    EXPECT_EQ(tree.FrameCount(), 0);
    EXPECT_EQ(tree.ShownText(), QStringLiteral("Обновления не найдены"));

    // The picture: one line and centred when it fits, else wrapped.
    bool oneLine = false;
    const QFont font;
    QImage shortText = host::TAnimatedStringTree::TextPicture(QStringLiteral("коротко"), QImage(),
                                                              16, 300, font, &oneLine);
    EXPECT_TRUE(oneLine);
    // For the 16 passed, one line gives a picture 16 + 2 * 4 high.
    EXPECT_EQ(shortText.height(), 16 + 2 * 4);
    // 81 characters with one space cannot fit in 100 pixels, so the text must wrap.
    QImage longText = host::TAnimatedStringTree::TextPicture(
        QString(40, QLatin1Char('w')) + QStringLiteral(" ") + QString(40, QLatin1Char('w')),
        QImage(), 16, 100, font, &oneLine);
    EXPECT_FALSE(oneLine);
}

// A clock whose waits return at once and move its time to the deadline.
class FakeClock final : public host::NoticeClock {
public:
    time_point now() override {
        // Locked because the morph thread reads and moves the time while the test thread reads it
        // too.
        std::lock_guard lock(mutex);
        return t;
    }
    void sleepUntil(time_point deadline, const std::function<bool()>&) override {
        std::lock_guard lock(mutex);
        // Time never goes back, and the wake predicate is ignored, so a whole animation runs
        // without real waiting and the clock ends at the sum of its waits.
        if (deadline > t) t = deadline;
    }
    std::mutex mutex;
    time_point t{};
};

int opaquePixels(const QImage& frame) {
    int n = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            n += qAlpha(frame.pixel(x, y)) == 255;
    return n;
}

bool waitFor(const std::function<bool()>& done, int ms = 10000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        // The event loop is pumped in 5 ms slices until done holds, giving false once ms have
        // passed.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

TEST(Notice, FiftyStepsInAndFiftyOut) {
    hosttest::ensureApp();
    struct Case {
        const char* name;
        int w, h;
    };
    const Case cases[] = {{"128 x 128", 128, 128}, {"10 x 10", 10, 10}, {"1 x 8", 1, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto clock = std::make_shared<FakeClock>();
        const auto start = clock->now();
        std::mutex m;
        std::vector<QImage> frames;
        QImage picture(c.w, c.h, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::red);
        // Show time 3000 ms on the fake clock; the sink is called from the worker, hence the lock
        // around frames.
        auto* thread = new host::TMorphThread(
            picture, 3000, clock,
            [&](const QImage& f) {
                std::lock_guard lock(m);
                frames.push_back(f);
            },
            1);
        thread->Start();
        ASSERT_TRUE(waitFor([] { return host::TMorphThread::Running() == 0; }));
        ASSERT_EQ(frames.size(), 100u);
        const BlockGrid grid{c.w, c.h};
        const int p = grid.PerStep();
        // In: each step shows its share of blocks more (whole 2 x 2 blocks
        // here, or none), step 49 all of it.
        for (int k = 0; k < 49; ++k)
            EXPECT_EQ(opaquePixels(frames[size_t(k)]), 4 * (k + 1) * p) << k;
        EXPECT_EQ(opaquePixels(frames[49]), c.w * c.h);
        // Out: the same order copies transparency; the last frame is empty.
        EXPECT_EQ(opaquePixels(frames[50]), c.w * c.h - 4 * p);
        EXPECT_EQ(opaquePixels(frames[99]), 0);
        // 50 + 50 steps of 5 ms and the show time between.
        EXPECT_EQ(
            std::chrono::duration_cast<std::chrono::milliseconds>(clock->now() - start).count(),
            5 * 50 + 3000 + 5 * 50);
    }
}

TEST(Notice, ShowStopsARunningOne) {
    hosttest::ensureApp();
    vcl::initialize();
    std::mutex m;
    std::map<uint64_t, int> presents;
    // Each generation gets its own counting sink, so frames of the first notice and the second are
    // told apart.
    host::TMorpheus::Presenter() = [&](uint64_t generation) {
        return [&, generation](const QImage&) {
            std::lock_guard lock(m);
            ++presents[generation];
        };
    };
    auto count = [&](uint64_t g) {
        std::lock_guard lock(m);
        return presents[g];
    };
    host::TMorpheus& morpheus = host::Morpheus();
    morpheus.Show(QStringLiteral("UPDATE"), 3000, 128, 128, {});
    const uint64_t first = morpheus.Generation();
    EXPECT_TRUE(morpheus.IsRunning());
    // Fifty frames means the first notice has faded in and is in its show time.
    ASSERT_TRUE(waitFor([&] { return count(first) >= 50; })); // in, now showing
    // A second Show while the first is showing must stop it and start anew with a new generation.
    morpheus.Show(QStringLiteral("UPDATE"), 100, 128, 128, {});
    const uint64_t second = morpheus.Generation();
    EXPECT_NE(first, second);
    ASSERT_TRUE(waitFor([&] { return !morpheus.IsRunning(); }));
    // The first stopped at its 50 fade-in frames; the second ran all 100.
    EXPECT_EQ(count(first), 50); // stopped in its show time, never faded out
    EXPECT_EQ(count(second), 100);
    ASSERT_TRUE(waitFor([] { return host::TMorphThread::Running() == 0; }));
    // The presenter is put back to empty so later tests get the default.
    host::TMorpheus::Presenter() = {};
}

} // namespace
