/*
 * Runs the pop-up notice: a worker thread dissolves a scaled picture in over 50 paced steps of
 * random 2 x 2 blocks, holds it for the show time, then dissolves it out to transparent, handing a
 * copy of every frame to a Present callback. By default that callback queues each frame to the
 * user-interface thread, where TMorpheus draws it on an overlay at the main window's lower right.
 * A generation number, raised by every Show and Close, lets that side drop the frames and end
 * handlers of notices already replaced. The clock and presenter are process-wide and replaceable,
 * so tests can drive timing and capture frames.
 */
#include "host/animationnotice.h"

#include "codelib/fibitmap.h"
#include "codelib/fibitmapexchange.h"
#include "host/resourcelibrary.h"
#include "platform/vcl/application.h"
#include "platform/vcl/bitmap.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/form.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include "codelib/fiapi.h"
#include <cmath>
#include <thread>

Q_LOGGING_CATEGORY(lcNotice, "kestrune.host.notice")

namespace host {

namespace {

// The overlay a notice shows its frames on: a child of the main window's
// widget at its lower right corner, drawn over whatever lies below.
class NoticeOverlay final : public QWidget {
public:
    // Without a system background the area is not cleared, so transparent parts of a frame show
    // the window below; clicks pass through until setClick gives a handler.
    explicit NoticeOverlay(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_TransparentForMouseEvents, true);
    }
    void setFrame(const QImage& frame) {
        // place runs after each resize because the anchored corner depends on the overlay's own
        // size.
        if (frame.size() != size()) {
            resize(frame.size());
            place();
        }
        frame_ = frame;
        update();
    }
    void setClick(std::function<void()> click) {
        click_ = std::move(click);
        setAttribute(Qt::WA_TransparentForMouseEvents, !click_);
        setCursor(click_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    void place() {
        if (!parentWidget()) return;
        constexpr int margin = 4;
        // In an 800 x 600 window a 200 x 100 frame goes to (596, 496).
        move(parentWidget()->width() - width() - margin,
             parentWidget()->height() - height() - margin);
        raise();
        show();
    }
    const QImage& frame() const { return frame_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.drawImage(0, 0, frame_);
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && click_) {
            const std::function<void()> click = click_; // the handler may close us
            click();
        }
    }

private:
    QImage frame_;
    std::function<void()> click_;
};

// Rises in each TMorphThread constructor and falls in its destructor.
std::atomic<int> runningThreads{0};

} // namespace

int TMorphThread::Running() {
    return runningThreads.load();
}

// Blocks are numbered row by row: on a 5 x 3 picture (3 columns), block 5 starts at (4, 2) and is
// clipped to 1 x 1.
BlockGrid::Rect BlockGrid::Block(int b) const {
    const int cols = Cols();
    const int x = 2 * (b % cols), y = 2 * (b / cols);
    return {x, y, std::min(2, Width - x), std::min(2, Height - y)};
}

// A pick of the same position twice makes a swap that changes nothing; a count of zero or less
// gives an empty order. The same seed repeats the order.
std::vector<int32_t> MorphOrder(int count, std::mt19937& random) {
    std::vector<int32_t> order(size_t(std::max(0, count)));
    for (int i = 0; i < count; ++i)
        order[size_t(i)] = i;
    if (count <= 0) return order;
    std::uniform_int_distribution<int> pick(0, count - 1);
    for (int64_t i = 0; i < int64_t(4) * count; ++i)
        std::swap(order[size_t(pick(random))], order[size_t(pick(random))]);
    return order;
}

TSimpleDIB::TSimpleDIB() : section_(std::make_unique<vcl::TBitmap>()) {
    section_->SetPixelFormat(vcl::TPixelFormat::pf32bit);
}

TSimpleDIB::~TSimpleDIB() = default;

QImage& TSimpleDIB::pixels() const {
    // The section's own picture, premultiplied: written in place.
    return section_->image();
}

void TSimpleDIB::SetSize(int width, int height) {
    QImage& p = pixels();
    // Negative sizes become 0.
    p = QImage(std::max(0, width), std::max(0, height), QImage::Format_ARGB32_Premultiplied);
    p.fill(Qt::transparent);
}

void TSimpleDIB::Clear() {
    pixels().fill(Qt::transparent);
}

void TSimpleDIB::CopyTo(TSimpleDIB& dest) const {
    dest.pixels() = pixels().copy();
}

rtl::Handle TSimpleDIB::Handle() const {
    return section_->Handle();
}

rtl::Handle TSimpleDIB::GetDC() {
    return section_->Canvas()->Handle();
}

TBitmapInfoHeader TSimpleDIB::Info() const {
    TBitmapInfoHeader info;
    info.biWidth = Width();
    info.biHeight = Height();
    return info;
}

void TSimpleDIB::CopyRect(TSimpleDIB& dest, int x, int y, int cols, int rows) const {
    const int endY = std::min(y + rows, Height());
    const int n = std::min(cols, Width() - x);
    // A negative x or y, or a start past the right edge, copies nothing.
    if (n <= 0 || x < 0 || y < 0) return;
    for (int r = y; r < endY; ++r)
        std::copy_n(Row(r) + x, n, dest.Row(r) + x);
}

void SteadyNoticeClock::sleepUntil(time_point deadline, const std::function<bool()>& stop) {
    for (;;) {
        const time_point t = now();
        if (t >= deadline || (stop && stop())) return;
        std::this_thread::sleep_until(std::min(deadline, t + std::chrono::milliseconds(50)));
    }
}

void THiResTimer::Delay(double msecs, const std::function<bool()>& stop) {
    if (next_ == NoticeClock::time_point{}) next_ = clock_.now();
    // Deadlines add up from the previous one: after Start at t, five Delay(5.0) calls end at t+5 …
    // t+25 ms even if each step took 3 ms; an overrun leaves the next deadline already past, so
    // that Delay returns at once.
    next_ += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double, std::milli>(msecs));
    clock_.sleepUntil(next_, stop);
}

// Only shrinks, keeping the aspect ratio: 300 x 100 into 200 x 200 gives s = 1.5 and 200 x 67; a
// zero maximum or a picture that already fits keeps its size.
void MorphScaledSize(int width, int height, int maxWidth, int maxHeight, int& outWidth,
                     int& outHeight) {
    outWidth = width;
    outHeight = height;
    if (maxWidth == 0 || maxHeight == 0) return;
    const double s = std::max(double(width) / maxWidth, double(height) / maxHeight);
    if (s < 1) return;
    // Nearest whole number, halves to even (the default rounding mode).
    outWidth = std::max(1, int(std::nearbyint(width / s)));
    outHeight = std::max(1, int(std::nearbyint(height / s)));
}

// Any failure, or a std::exception, gives an empty image, which Execute treats as nothing to show.
QImage MorphPicture(const QString& imageName, int maxWidth, int maxHeight) {
    try {
        std::unique_ptr<codelib::TFIBitmap> png = LoadResourcePNG(imageName);
        if (!png || !png->IsValid()) return {};
        int w = 0, h = 0;
        MorphScaledSize(int(png->Width()), int(png->Height()), maxWidth, maxHeight, w, h);
        if ((w != int(png->Width()) || h != int(png->Height())) &&
            !png->Rescale(w, h, FILTER_LANCZOS3))
            return {};
        if (png->BitsPerPixel() != 32 && !png->ConvertTo32Bits()) return {};
        const std::unique_ptr<vcl::TBitmap> bitmap = codelib::ToTBitmap(png.get());
        if (!bitmap) return {};
        // Premultiplied here, once.
        return bitmap->toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    } catch (const std::exception& e) {
        qCWarning(lcNotice, "no notice picture: %s", e.what());
        return {};
    }
}

// clock_ is declared before timer_, so it is already set when timer_ binds to *clock_.
TMorphThread::TMorphThread(QImage picture, int showTime, std::shared_ptr<NoticeClock> clock,
                           Present present, uint32_t seed)
    : rtl::TThread(true), clock_(std::move(clock)), timer_(*clock_), present_(std::move(present)),
      showTime_(showTime), seed_(seed) {
    image_.image() = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    SetFreeOnTerminate(true);
    SetPriority(-1);
    ++runningThreads;
}

TMorphThread::~TMorphThread() {
    --runningThreads;
}

// Steps 0 … 48 copy PerStep blocks each, in order_; the last copies the whole picture, covering
// what rounding down left out. A 200 x 100 picture has 5000 blocks, 100 a step; below 50 blocks
// PerStep is 0 and the picture appears only at the last step.
bool TMorphThread::dissolve() {
    const BlockGrid grid{image_.Width(), image_.Height()};
    const int p = grid.PerStep();
    const auto stop = [this] { return Terminated(); };
    // Anchors the deadlines, so the 50 steps take about 250 ms.
    timer_.Start();
    for (int k = 0; k < kMorphSteps; ++k) {
        if (k < kMorphSteps - 1) {
            for (int i = k * p; i < k * p + p; ++i) {
                const BlockGrid::Rect r = grid.Block(order_[size_t(i)]);
                image_.CopyRect(canvas_, r.x, r.y, r.w, r.h);
            }
        } else {
            image_.CopyTo(canvas_);
        }
        // Copied because the next step writes canvas_ while a queued frame may still be waiting to
        // be drawn.
        if (present_) present_(canvas_.image().copy());
        ++presents_;
        if (Terminated()) return false;
        timer_.Delay(kMorphStepMs, stop);
    }
    return !Terminated();
}

void TMorphThread::Execute() {
    if (Terminated() || image_.Width() == 0 || image_.Height() == 0) return;
    canvas_.SetSize(image_.Width(), image_.Height());
    std::mt19937 random(seed_);
    // One order serves both dissolves.
    order_ = MorphOrder(BlockGrid{image_.Width(), image_.Height()}.Count(), random);
    if (!dissolve()) return;
    // The show time; a Close meanwhile ends it at once.
    clock_->sleepUntil(clock_->now() + std::chrono::milliseconds(showTime_),
                       [this] { return Terminated(); });
    if (Terminated()) return;
    // The source is now transparent, so the second dissolve blanks the shown picture block by
    // block.
    image_.Clear();
    dissolve();
}

// Empty by default, which selects the overlay path; a set factory gets each notice's generation.
TMorpheus::PresenterFactory& TMorpheus::Presenter() {
    static PresenterFactory factory;
    return factory;
}

std::shared_ptr<NoticeClock>& TMorpheus::Clock() {
    static std::shared_ptr<NoticeClock> clock = std::make_shared<SteadyNoticeClock>();
    return clock;
}

TMorpheus& Morpheus() {
    static TMorpheus morpheus;
    return morpheus;
}

void ShowMorphImage(const QString& imageName, int showTime, int maxWidth, int maxHeight,
                    std::function<void()> onClick) {
    Morpheus().Show(imageName, showTime, maxWidth, maxHeight, std::move(onClick));
}

// Frames of an ended or replaced notice carry an old generation and are dropped.
void TMorpheus::presentFrame(uint64_t generation, const QImage& frame) {
    if (generation != generation_) return;
    // Made on a notice's first frame; with no main window the frame is dropped.
    if (!overlay_) {
        QWidget* parent = vcl::Application && vcl::Application->MainForm()
                              ? vcl::Application->MainForm()->widget()
                              : nullptr;
        if (!parent) return;
        auto* overlay = new NoticeOverlay(parent);
        overlay->setClick(onClick_);
        overlay_ = overlay;
    }
    static_cast<NoticeOverlay*>(overlay_)->setFrame(frame);
}

void TMorpheus::Show(const QString& imageName, int showTime, int maxWidth, int maxHeight,
                     std::function<void()> onClick) {
    // Close raises the generation and so does the increment below: from 3, Close makes 4 and this
    // notice gets 5.
    Close();
    onClick_ = std::move(onClick);
    const uint64_t generation = ++generation_;
    TMorphThread::Present present;
    if (const PresenterFactory& factory = Presenter()) {
        present = factory(generation);
    } else {
        // Each frame goes to the user-interface thread without waiting for
        // it, so a busy window never slows the pace; a late frame of an
        // ended notice is dropped there.
        present = [this, generation](const QImage& frame) {
            if (QCoreApplication* app = QCoreApplication::instance())
                QMetaObject::invokeMethod(
                    app, [this, generation, frame] { presentFrame(generation, frame); },
                    Qt::QueuedConnection);
        };
    }
    auto* thread = new TMorphThread(MorphPicture(imageName, maxWidth, maxHeight), showTime, Clock(),
                                    std::move(present), std::random_device{}());
    thread_ = thread;
    // Only the end of the current notice clears thread_ and removes the overlay; a thread ended by
    // Close or by a newer Show sees another generation.
    thread->SetOnTerminate(rtl::TNotifyEvent([this, generation](rtl::TObject*) {
        if (generation == generation_) {
            thread_ = nullptr;
            Close();
        }
    }));
    thread->Start();
}

void TMorpheus::Close() {
    if (thread_) {
        // Its end handler sees the new generation and leaves us alone.
        thread_->Terminate();
        thread_ = nullptr;
    }
    ++generation_;
    delete overlay_;
    overlay_ = nullptr;
}

void TMorpheus::UpdatePosition() {
    if (overlay_) static_cast<NoticeOverlay*>(overlay_)->place();
}

} // namespace host
