#pragma once
// TAnimatedStringTree: a string tree that paints a waiting animation (a PNG
// strip of square frames beside a caption) or a static icon and text as its
// background while it loads. The update trees derive from it.

#include "platform/vtree/virtualstringtree.h"

#include <QImage>
#include <QString>

namespace vcl {
class TTimer;
}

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

} // namespace host
