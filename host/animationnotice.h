#pragma once
// The pop-up notice: a picture that dissolves in at the lower right corner
// of the main window, stays a while and dissolves out. A worker thread
// (TMorphThread) builds the frames, block by block in a random order, at a
// steady pace; the user-interface thread presents each on a translucent
// overlay of the main window (a window cannot place itself on every
// desktop, an overlay inside the main window can).

#include "platform/rtl/handles.h"
#include "platform/rtl/thread.h"

#include <QImage>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>

class QWidget;
namespace vcl {
class TBitmap;
}

namespace host {

// The 2 x 2 blocks a picture is dissolved in. The grid rounds up, so an odd
// width or height still maps every pixel (the last column or row of blocks
// is one pixel wide or high).
struct BlockGrid {
    int Width = 0, Height = 0;
    int Cols() const { return (Width + 1) / 2; }
    int Rows() const { return (Height + 1) / 2; }
    int Count() const { return Cols() * Rows(); }
    // Blocks per step of the 50 (the last step copies what is left).
    int PerStep() const { return int(Count() * 0.02); }
    // The pixels of block b, clipped at the picture's edges.
    struct Rect {
        int x, y, w, h;
    };
    Rect Block(int b) const;
};
inline constexpr int kMorphSteps = 50;
inline constexpr double kMorphStepMs = 5.0;

// The random block order: 0 … count-1, then 4·count random swaps.
std::vector<int32_t> MorphOrder(int count, std::mt19937& random);

// The header of a device-independent bitmap, as the platform lays it out.
struct TBitmapInfoHeader {
    uint32_t biSize = 40;
    int32_t biWidth = 0;
    int32_t biHeight = 0;
    uint16_t biPlanes = 1;
    uint16_t biBitCount = 32;
    uint32_t biCompression = 0; // BI_RGB
    uint32_t biSizeImage = 0;
    int32_t biXPelsPerMeter = 0;
    int32_t biYPelsPerMeter = 0;
    uint32_t biClrUsed = 0;
    uint32_t biClrImportant = 0;
};
static_assert(sizeof(TBitmapInfoHeader) == 40);

// A 32-bit premultiplied picture with alpha: a bitmap section (Handle, a
// bitmap handle of the handle table) with a memory device context (GetDC)
// made on first use. Row(y) counts from the top row, as the picture does.
class TSimpleDIB {
public:
    TSimpleDIB();
    ~TSimpleDIB();
    TSimpleDIB(const TSimpleDIB&) = delete;
    TSimpleDIB& operator=(const TSimpleDIB&) = delete;
    void SetSize(int width, int height); // all pixels transparent black
    int Width() const { return pixels().width(); }
    int Height() const { return pixels().height(); }
    uint32_t* Row(int y) { return reinterpret_cast<uint32_t*>(pixels().scanLine(y)); }
    const uint32_t* Row(int y) const {
        return reinterpret_cast<const uint32_t*>(pixels().constScanLine(y));
    }
    void Clear();
    void CopyTo(TSimpleDIB& dest) const;
    // Rows y … min(y + rows, Height) - 1, cols pixels from column x (clipped
    // at the right edge), into the same place of dest.
    void CopyRect(TSimpleDIB& dest, int x, int y, int cols, int rows) const;
    QImage& image() { return pixels(); }
    const QImage& image() const { return pixels(); }

    // The bitmap section's handle; valid while this object lives.
    rtl::Handle Handle() const;
    // The memory device context with the section selected into it, made on
    // the first call (on the user-interface thread, as drawing is).
    rtl::Handle GetDC();
    // The header: Width, a positive Height, 1 plane, 32 bits, no compression.
    TBitmapInfoHeader Info() const;

private:
    QImage& pixels() const;
    std::unique_ptr<vcl::TBitmap> section_;
};

// The pace of the dissolve: waits on the steady clock for a deadline,
// sleeping, never spinning. Tests put a clock of their own in its place.
class NoticeClock {
public:
    using time_point = std::chrono::steady_clock::time_point;
    virtual ~NoticeClock() = default;
    virtual time_point now() = 0;
    // Returns at deadline, or earlier when stop() turns true (checked at
    // least every 50 ms).
    virtual void sleepUntil(time_point deadline, const std::function<bool()>& stop) = 0;
};
class SteadyNoticeClock final : public NoticeClock {
public:
    time_point now() override { return std::chrono::steady_clock::now(); }
    void sleepUntil(time_point deadline, const std::function<bool()>& stop) override;
};

// THiResTimer: a delay on the steady clock. Delay(ms) waits until ms after
// the previous deadline (or now, for the first), so steps keep an even pace
// whatever each step's work took, without spinning a core.
class THiResTimer {
public:
    explicit THiResTimer(NoticeClock& clock) : clock_(clock) {}
    bool Available() const { return true; }
    double Frequency() const { return 1e9; }
    void Start() { next_ = clock_.now(); }
    void Delay(double msecs, const std::function<bool()>& stop = {});

private:
    NoticeClock& clock_;
    NoticeClock::time_point next_{};
};

// Makes the notice's picture: the PNG scaled down (Lanczos-3, rounded to
// the nearest whole number, halves to even) to fit maxWidth x maxHeight
// when both are set and it is larger, premultiplied once. Empty when the
// picture is missing.
QImage MorphPicture(const QString& imageName, int maxWidth, int maxHeight);
// The size the picture gets.
void MorphScaledSize(int width, int height, int maxWidth, int maxHeight, int& outWidth,
                     int& outHeight);

class TMorphThread : public rtl::TThread {
    KS_RTL_CLASS(TMorphThread, "TMorphThread", rtl::TThread)
public:
    // present gets each frame (on this thread; the caller hands it on).
    using Present = std::function<void(const QImage& frame)>;
    TMorphThread(QImage picture, int showTime, std::shared_ptr<NoticeClock> clock, Present present,
                 uint32_t seed);
    ~TMorphThread() override;

    int Presents() const { return presents_; }
    // Notice threads alive in the process (tests wait for 0).
    static int Running();

protected:
    void Execute() override;

private:
    // One dissolve (in or out); false when told to stop.
    bool dissolve();
    std::shared_ptr<NoticeClock> clock_;
    THiResTimer timer_;
    Present present_;
    TSimpleDIB image_, canvas_;
    std::vector<int32_t> order_;
    int showTime_ = 0;
    uint32_t seed_ = 0;
    std::atomic<int> presents_{0};
};

class TMorpheus {
public:
    // Stops a running notice and shows a new one. onClick: what a click on
    // the notice does (none: the notice ignores the mouse).
    void Show(const QString& imageName, int showTime, int maxWidth, int maxHeight,
              std::function<void()> onClick);
    void Close();
    // Moves the overlay to the main window's lower right corner.
    void UpdatePosition();
    bool IsRunning() const { return thread_ != nullptr; }

    // Where frames go; by default the overlay on the main window.
    using PresenterFactory = std::function<TMorphThread::Present(uint64_t generation)>;
    static PresenterFactory& Presenter();
    static std::shared_ptr<NoticeClock>& Clock();
    QWidget* Overlay() const { return overlay_; }
    uint64_t Generation() const { return generation_; }

private:
    void presentFrame(uint64_t generation, const QImage& frame);
    TMorphThread* thread_ = nullptr;
    QWidget* overlay_ = nullptr;
    std::function<void()> onClick_;
    uint64_t generation_ = 0;
};

TMorpheus& Morpheus();
void ShowMorphImage(const QString& imageName, int showTime, int maxWidth, int maxHeight,
                    std::function<void()> onClick);

} // namespace host
