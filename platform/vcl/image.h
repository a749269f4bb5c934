#pragma once
// TImage: a graphic control that shows its Picture: at its size in the top
// left corner, in the middle (Center), stretched to the control (Stretch),
// keeping its proportions (Proportional: a stretched picture fits inside,
// a larger one shrinks to fit), transparent (Transparent, for bitmaps),
// with the control taking the picture's size (AutoSize). Its Canvas draws
// on the picture's bitmap; an empty picture first gets a bitmap of the
// control's size, and a picture of another graphic raises EInvalidOperation
// "Can only modify an image if it contains a bitmap". The picture's
// progress reports reach OnProgress (and repaint at once with
// IncrementalDisplay when they ask to). It runs as the Unicode control set's
// "TTntImage".

#include "platform/vcl/graphic.h"
#include "platform/vcl/graphiccontrol.h"

#include <memory>

namespace vcl {

class TPicture;

class TImage : public TGraphicControl {
    KS_RTL_CLASS(TImage, "TTntImage", TGraphicControl)
public:
    explicit TImage(rtl::TComponent* owner = nullptr);
    ~TImage() override;

    TPicture* Picture() const noexcept { return picture_.get(); }
    void SetPicture(TPicture* picture);
    // The picture's bitmap canvas (see above); hides the control's own.
    TCanvas* Canvas();

    bool Center() const noexcept { return center_; }
    void SetCenter(bool v);
    bool Stretch() const noexcept { return stretch_; }
    void SetStretch(bool v);
    bool Proportional() const noexcept { return proportional_; }
    void SetProportional(bool v);
    bool Transparent() const noexcept { return transparent_; }
    void SetTransparent(bool v);
    bool IncrementalDisplay() const noexcept { return incrementalDisplay_; }
    void SetIncrementalDisplay(bool v) { incrementalDisplay_ = v; }
    const TProgressEvent& OnProgress() const noexcept { return onProgress_; }
    void SetOnProgress(TProgressEvent e) { onProgress_ = std::move(e); }

    // Where the picture is drawn, in client coordinates.
    TRect DestRect() const;

protected:
    void Paint() override;
    bool CanAutoSize(int& width, int& height) override;

private:
    void pictureChanged();
    void progress(rtl::TObject* sender, TProgressStage stage, std::uint8_t percent, bool redrawNow,
                  const TRect& r, const QString& msg);

    std::unique_ptr<TPicture> picture_;
    bool center_ = false;
    bool stretch_ = false;
    bool proportional_ = false;
    bool transparent_ = false;
    bool incrementalDisplay_ = false;
    TProgressEvent onProgress_;
};

} // namespace vcl
