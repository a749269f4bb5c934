#pragma once
// TImageEx: a picture control that shows one image file fitted into its box
// (shrunk, never enlarged, centred) and, when the picture had to be reduced
// and Clickable is on, opens a borderless zoom window over it on a click.
// Smooth scaling stands in for the platform's HALFTONE stretch mode: the
// picture is scaled once per size and the result kept until the picture or
// the size changes, so repaints only copy pixels.

#include "media/imageexgeometry.h"
#include "platform/vcl/form.h"
#include "platform/vcl/graphiccontrol.h"

#include <QImage>
#include <QString>
#include <memory>

class QVariantAnimation;

namespace codelib {
class TFIBitmap;
}

namespace media {

// A smoothly scaled copy of a picture, made again only for another size.
class TScaledImageCache {
public:
    void SetSource(QImage source);
    const QImage& Source() const noexcept { return source_; }
    // The source scaled to size (the source itself at its own size); null
    // for a null source or an empty size.
    const QImage& Scaled(TImageSize size);
    // How many times a scaled copy was made (a repaint at the same size
    // makes none).
    int ScaleCount() const noexcept { return scaleCount_; }

private:
    QImage source_;
    QImage scaled_;
    TImageSize scaledSize_;
    int scaleCount_ = 0;
};

class TImageEx;

// The zoom window: the picture fitted into its client area, shown and
// hidden with 100 ms fades; a click, Enter, Esc or Space closes it.
class TImageExZoom : public vcl::TForm {
    KS_RTL_CLASS(TImageExZoom, "TImageExZoom", vcl::TForm)
public:
    static constexpr int FadeMs = 100;
    TImageExZoom(TImageEx* image, const vcl::TRect& bounds);
    ~TImageExZoom() override;
    // Starts the closing fade; the modal loop ends with mrOk when it is over.
    void CloseZoom();
    bool Closing() const noexcept { return closing_; }
    // The fade that runs now (or ran last), nullptr before the first one.
    QVariantAnimation* Fade() const noexcept { return animation_; }

protected:
    void Paint() override;
    void Click() override;
    void KeyDown(std::uint16_t& key, vcl::TShiftState shift) override;
    void DoShow() override;

private:
    void fade(int from, int to, bool closing);

    TImageEx* image_;
    TScaledImageCache cache_;
    QVariantAnimation* animation_ = nullptr;
    bool closing_ = false;
};

class TImageEx : public vcl::TGraphicControl {
    KS_RTL_CLASS(TImageEx, "TImageEx", vcl::TGraphicControl)
public:
    explicit TImageEx(rtl::TComponent* owner = nullptr);
    ~TImageEx() override;

    // Clears the picture; then, for a name, loads the file (flags 0) and puts
    // a transparent picture on the button-face colour. A file that is no
    // picture leaves the control empty.
    void LoadFromFile(const QString& FileName);
    void Clear();
    bool Clickable() const noexcept { return clickable_; }
    void SetClickable(bool v) { clickable_ = v; }
    bool DrawFrame() const noexcept { return drawFrame_; }
    void SetDrawFrame(bool v);
    codelib::TFIBitmap* Picture() const noexcept { return picture_.get(); }

    // The geometry of the moment: the picture's size, the size it is drawn
    // at, its rectangle, the zoom size on the control's own monitor.
    TImageSize PictureSize() const;
    TImageSize ControlSize() const { return {Width(), Height()}; }
    TImageSize Fitted() const { return FittedSize(ControlSize(), PictureSize()); }
    vcl::TRect PictureRectNow() const { return PictureRect(ControlSize(), Fitted()); }
    // The bounds of the monitor the control is on (the nearest one).
    vcl::TRect MonitorBounds() const;
    TImageSize ZoomSizeNow() const;
    bool Zoomable() const;
    // The zoom window's bounds for the control where it is now.
    vcl::TRect ZoomBoundsNow() const;
    // The zoom window while it is open (tests look at it).
    TImageExZoom* ZoomWindow() const noexcept { return zoom_; }
    // The picture as the control paints from it (null when empty).
    const QImage& SourceImage() const { return cache_.Source(); }
    TScaledImageCache& Cache() noexcept { return cache_; }

protected:
    void Paint() override;
    void Click() override;
    void MouseMove(vcl::TShiftState shift, int x, int y) override;

private:
    void pictureChanged();
    void openZoom();

    bool clickable_ = false;
    bool drawFrame_ = false;
    std::unique_ptr<codelib::TFIBitmap> picture_;
    TScaledImageCache cache_;
    TImageExZoom* zoom_ = nullptr;
};

} // namespace media
