#pragma once
// TBitmap: a picture held as a QImage, with a canvas that draws on it, a
// bitmap handle in the process-wide table, and the platform's BMP format in
// streams and files. The image is always kept in a format a painter can
// draw on; PixelFormat says what depth the bitmap has and is written.

#include "platform/rtl/handles.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/color.h"
#include "platform/vcl/graphic.h"

#include <QImage>
#include <memory>

namespace vcl {

enum class TPixelFormat : std::uint8_t {
    pfDevice,
    pf1bit,
    pf4bit,
    pf8bit,
    pf15bit,
    pf16bit,
    pf24bit,
    pf32bit,
    pfCustom
};
enum class TBitmapHandleType : std::uint8_t { bmDIB, bmDDB };
enum class TTransparentMode : std::uint8_t { tmAuto, tmFixed };

class TBitmapCanvas;

class TBitmap : public TGraphic {
    KS_RTL_CLASS(TBitmap, "TBitmap", TGraphic)
public:
    TBitmap();
    ~TBitmap() override;

    bool Empty() const override { return image_.isNull() || image_.width() == 0; }
    // A bitmap with no area still keeps the side that was set, so that
    // Width and then Height (or the other way round) make the full size.
    int Width() const override { return image_.isNull() ? emptyWidth_ : image_.width(); }
    int Height() const override { return image_.isNull() ? emptyHeight_ : image_.height(); }
    // Keeps the picture at the top left; new area is white.
    void SetSize(int width, int height) override;

    TCanvas* Canvas();
    // The picture (drawing still pending on the canvas is finished first).
    QImage& image();
    void setImage(const QImage& image);

    TPixelFormat PixelFormat() const noexcept { return pixelFormat_; }
    void SetPixelFormat(TPixelFormat f);
    bool Monochrome() const noexcept { return pixelFormat_ == TPixelFormat::pf1bit; }
    // On: the picture becomes black and white.
    void SetMonochrome(bool v);
    TBitmapHandleType HandleType() const noexcept { return handleType_; }
    void SetHandleType(TBitmapHandleType t) { handleType_ = t; }
    bool IgnorePalette() const noexcept { return ignorePalette_; }
    void SetIgnorePalette(bool v) { ignorePalette_ = v; }
    // tmAuto: the bottom-left pixel's colour; tmFixed: the colour set.
    TColor TransparentColor();
    void SetTransparentColor(TColor c);
    TTransparentMode TransparentMode() const noexcept { return transparentMode_; }
    void SetTransparentMode(TTransparentMode m);

    // The bitmap handle; valid while this bitmap lives.
    rtl::Handle Handle();
    // Copies the bitmap behind another handle (nothing for an unknown one).
    void SetHandle(rtl::Handle h);
    bool HandleAllocated() const noexcept { return handle_ != rtl::kNoHandle; }
    // The handle stays this bitmap's (the table keeps objects, not
    // separate system bitmaps), so releasing it only hands it out.
    rtl::Handle ReleaseHandle() { return Handle(); }
    // A handle to a black-and-white mask: white where the picture has its
    // transparent colour.
    rtl::Handle MaskHandle();
    void SetMaskHandle(rtl::Handle h);
    rtl::Handle ReleaseMaskHandle() { return MaskHandle(); }
    // Turns the picture into its mask for that colour.
    void Mask(TColor transparentColor);
    void Dormant() {}
    void FreeImage() {}

    // A bitmap resource of a module (resources.h); raises EResNotFound.
    void LoadFromResourceName(rtl::Handle instance, const QString& resName);
    void LoadFromResourceID(rtl::Handle instance, int resId);

    // BMP data; a damaged one raises EInvalidGraphic "Bitmap image is not
    // valid" and keeps the picture.
    void LoadFromStream(rtl::TStream* stream) override;
    void SaveToStream(rtl::TStream* stream) override;

    void DrawOn(QPainter& painter, const TRect& r) override;
    QImage toImage() const override;
    // BMP file bytes for a bitmap resource (which carries no file header);
    // bytes that have one already are returned as they are.
    static QByteArray withFileHeader(const QByteArray& bytes);
    void Assign(rtl::TPersistent* source) override;

private:
    friend class TBitmapCanvas;
    void closeCanvas();
    void canvasChanged() { Changed(); }
    void loadBmpBytes(const QByteArray& bytes);

    QImage image_;
    int emptyWidth_ = 0, emptyHeight_ = 0; // the size set while image_ has no area
    std::unique_ptr<TBitmapCanvas> canvas_;
    std::unique_ptr<TBitmap> mask_;
    TPixelFormat pixelFormat_ = TPixelFormat::pfDevice;
    TBitmapHandleType handleType_ = TBitmapHandleType::bmDIB;
    bool ignorePalette_ = false;
    TColor transparentColor_ = clDefault;
    TTransparentMode transparentMode_ = TTransparentMode::tmAuto;
    rtl::Handle handle_ = rtl::kNoHandle;
};

} // namespace vcl
