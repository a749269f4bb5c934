#pragma once
// TAnimatedStringTree: a string tree that paints a waiting animation (a PNG
// strip of square frames beside a caption) or a static icon and text as its
// background while it loads. The update trees derive from it.

#include "platform/vtree/virtualstringtree.h"

#include <QImage>
#include <QString>

#include <functional>
#include <memory>

#include <vector>

namespace codelib {
class TFIBitmap;
}
namespace rtl {
class IResourceProvider;
}
namespace vcl {
class TCanvas;
class TTimer;
} // namespace vcl

namespace host {

class TAnimatedStringTree : public vtree::TVirtualStringTree {
    KS_RTL_CLASS(TAnimatedStringTree, "TAnimatedStringTree", vtree::TVirtualStringTree)
public:
    TAnimatedStringTree(rtl::TComponent* owner, int interval, const QString& caption,
                        const QString& imageName);
    ~TAnimatedStringTree() override;

    // Loads the strip and starts the timer; any failure leaves the tree
    // without animation, silently.
    void StartAnimation();
    void StopAnimation();
    // The icon of the shared list and a text as a static background.
    void ShowText(const QString& text, int imageIndex);
    // One timer tick.
    void NextFrame();

    bool Animating() const;
    int FrameIndex() const noexcept { return frameIndex_; }
    int FrameCount() const noexcept { return frameCount_; }
    const QString& Caption() const noexcept { return caption_; }
    // The text ShowText shows last (empty while animating or after a stop).
    const QString& ShownText() const noexcept { return shownText_; }
    vcl::TTimer* Timer() const noexcept { return timer_; }

    // The background picture as ShowText makes it, and where it draws the
    // text: for tests.
    static QImage TextPicture(const QString& text, const QImage& icon, int iconWidth,
                              int availableWidth, const QFont& font, bool* oneLine = nullptr);

private:
    void setBackground(const QImage& image);

    QString imageName_;
    QString caption_;
    QString shownText_;
    vcl::TTimer* timer_ = nullptr;
    int frameIndex_ = 0;
    int frameCount_ = 0;
    int frameSize_ = 0;
    QImage strip_;
    QImage captionPicture_;
};

// TAnimatedImage: frames cut from a strip, advanced by a timer on the
// user-interface thread and drawn on any canvas.
class TAnimatedImage {
public:
    TAnimatedImage();
    ~TAnimatedImage();
    TAnimatedImage(const TAnimatedImage&) = delete;
    TAnimatedImage& operator=(const TAnimatedImage&) = delete;

    // Frame width: the strip's height for frameCount -1, else its width
    // divided by frameCount. Colours are premultiplied once; with blend
    // and transparency the strip is composited onto Color. An empty strip
    // (or none) leaves no frames.
    void LoadFromBitmap(const codelib::TFIBitmap* strip, bool blend, int frameCount);
    // The picture resource resName of type resType ("PNG") of an open
    // resource library, its format found from its bytes; a missing
    // resource raises EResNotFound.
    void LoadFromResource(rtl::IResourceProvider& module, const QString& resType,
                          const QString& resName, bool blend, int frameCount);
    // LoadFromResource on the library file libFile, opened for this call
    // only; nothing changes when it cannot be opened.
    void LoadFromResourceFile(const QString& libFile, const QString& resType,
                              const QString& resName, bool blend, int frameCount);
    void Draw(vcl::TCanvas* canvas, int x, int y) const;
    void NextFrame();
    void Start();
    void Stop();
    void Clear();
    int FrameCount() const { return int(frames_.size()); }
    int Width() const { return frames_.empty() ? 0 : frames_[0].width(); }
    int Height() const { return frames_.empty() ? 0 : frames_[0].height(); }
    int FrameIndex() const noexcept { return frameIndex_; }
    void SetFrameIndex(int value);
    int Interval() const noexcept { return interval_; }
    void SetInterval(int value);
    bool Running() const;
    const QImage* Frame() const;

    QColor Color;
    std::function<void()> OnChange;

private:
    void cutFrames(const QImage& strip, bool blend, int frameCount);
    void changed() {
        if (OnChange) OnChange();
    }
    int interval_ = 50;
    int frameIndex_ = 0;
    std::vector<QImage> frames_;
    std::unique_ptr<vcl::TTimer> timer_;
};

} // namespace host
