/*
 * Keeps a bitmap's pixels in a QImage that is always converted to a drawable 32-bit format, with
 * the nominal depth stored separately in pixelFormat_. The canvas is created on demand, and every
 * direct read or write of image_ closes it first. An empty bitmap keeps its requested size in
 * emptyWidth_ and emptyHeight_. Loading checks and parses BMP bytes, and saving converts to the
 * nominal depth before writing BMP. A handle from the global table is issued on first request and
 * removed when the bitmap is destroyed.
 */
#include "platform/vcl/bitmap.h"

#include "platform/vcl/bitmapcanvas.h"
#include "platform/vcl/graphichandles.h"
#include "platform/vcl/resources.h"
#include "platform/win/dib.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <cstring>

namespace vcl {

namespace {

// Reads little-endian and returns 0 when fewer than four bytes remain, so a truncated header reads
// as size 0.
std::uint32_t le32(const QByteArray& b, int at) {
    if (b.size() < at + 4) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData() + at);
    // p[3] is widened before the shift by 24, so it never shifts into the sign bit of an int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t le16(const QByteArray& b, int at) {
    if (b.size() < at + 2) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData() + at);
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// The least significant byte goes first (little-endian).
void put32(QByteArray& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void put16(QByteArray& b, std::uint16_t v) {
    b.append(static_cast<char>(v & 0xFF));
    b.append(static_cast<char>(v >> 8));
}

// A 32-bit BMP (BI_RGB, bottom-up rows of blue, green, red, alpha).
QByteArray bmp32(const QImage& source) {
    const QImage img = source.convertToFormat(QImage::Format_ARGB32);
    // Four bytes per pixel: a 2 by 1 image has 8 pixel bytes, giving a file of 62 bytes.
    const std::uint32_t pixels = static_cast<std::uint32_t>(img.width()) * img.height() * 4;
    QByteArray b;
    // 54 is the 14-byte file header plus the 40-byte info header.
    b.reserve(static_cast<int>(54 + pixels));
    b.append("BM");
    // The file size, a zero reserved field, and the offset of the pixel data, which starts right
    // after both headers.
    put32(b, 54 + pixels);
    put32(b, 0);
    put32(b, 54);
    // The info header's size, then the width and a positive height; a positive height marks the
    // rows as bottom-up.
    put32(b, 40);
    put32(b, static_cast<std::uint32_t>(img.width()));
    put32(b, static_cast<std::uint32_t>(img.height()));
    // One plane and 32 bits per pixel.
    put16(b, 1);
    put16(b, 32);
    put32(b, 0); // BI_RGB
    put32(b, pixels);
    put32(b, 3780); // 96 dots per inch
    put32(b, 3780);
    // The zero colour counts mean there is no palette.
    put32(b, 0);
    put32(b, 0);
    // A QRgb is 0xAARRGGBB, so writing it little-endian gives the bytes blue, green, red, alpha.
    for (int y = img.height() - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            put32(b, line[x]);
    }
    return b;
}

// A null image stays null; an image with alpha becomes ARGB32, and any other becomes RGB32.
QImage paintable(const QImage& img) {
    if (img.isNull()) return img;
    if (img.hasAlphaChannel()) return img.convertToFormat(QImage::Format_ARGB32);
    return img.convertToFormat(QImage::Format_RGB32);
}

} // namespace

TBitmap::TBitmap() = default;

TBitmap::~TBitmap() {
    // The canvas is released before the bitmap it was made for.
    canvas_.reset();
    if (handle_) rtl::HandleTable::global().remove(handle_, rtl::HandleKind::Bitmap);
}

void TBitmap::closeCanvas() {
    if (canvas_) canvas_->close();
}

// Callers may change the returned image, but that does not raise Changed; Mask raises it itself
// afterwards.
QImage& TBitmap::image() {
    closeCanvas();
    return image_;
}

void TBitmap::setImage(const QImage& image) {
    closeCanvas();
    image_ = paintable(image);
    // The size now comes from the image, so the stored empty size is cleared.
    emptyWidth_ = emptyHeight_ = 0;
    Changed();
}

TCanvas* TBitmap::Canvas() {
    if (!canvas_) canvas_ = std::make_unique<TBitmapCanvas>(this);
    return canvas_.get();
}

void TBitmap::SetSize(int width, int height) {
    // Negative sizes are clamped to 0. If either side is 0, the image is dropped and the requested
    // size is kept, so 10 by 0 keeps 10 and 0.
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == Width() && height == Height()) return;
    if (width == 0 || height == 0) {
        closeCanvas();
        image_ = QImage();
        emptyWidth_ = width;
        emptyHeight_ = height;
    } else {
        QImage next(width, height,
                    pixelFormat_ == TPixelFormat::pf32bit ? QImage::Format_ARGB32
                                                          : QImage::Format_RGB32);
        // A size no memory can hold leaves the bitmap as it was (the
        // platform's bitmaps are limited to 2 GB as well).
        if (next.isNull() || next.sizeInBytes() > 0x7FFFFFFF)
            throw rtl::EOutOfResources(QStringLiteral("Out of system resources"));
        closeCanvas();
        emptyWidth_ = emptyHeight_ = 0;
        // New area is white. The Source composition mode copies the old pixels, alpha included,
        // without blending; growing keeps the top-left content and shrinking crops it.
        next.fill(Qt::white);
        if (!image_.isNull()) {
            QPainter p(&next);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(0, 0, image_);
        }
        image_ = next;
    }
    Changed();
}

void TBitmap::SetPixelFormat(TPixelFormat f) {
    if (f == pixelFormat_) return;
    closeCanvas();
    pixelFormat_ = f;
    if (!image_.isNull()) {
        QImage converted;
        // pf4bit converts just as pf8bit does, to an 8-bit palette.
        switch (f) {
        case TPixelFormat::pf1bit:
            converted = image_.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
            break;
        case TPixelFormat::pf4bit:
        case TPixelFormat::pf8bit:
            converted = image_.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
            break;
        case TPixelFormat::pf15bit:
            converted = image_.convertToFormat(QImage::Format_RGB555);
            break;
        case TPixelFormat::pf16bit:
            converted = image_.convertToFormat(QImage::Format_RGB16);
            break;
        case TPixelFormat::pf32bit:
            converted = image_.convertToFormat(QImage::Format_ARGB32);
            break;
        default:
            // Every other format, pf24bit and pfDevice among them, keeps the colours and only
            // normalises the image to RGB32.
            converted = image_.convertToFormat(QImage::Format_RGB32);
            break;
        }
        // The colours the depth can hold, kept in a format that can be drawn on.
        image_ = f == TPixelFormat::pf32bit ? converted
                                            : converted.convertToFormat(QImage::Format_RGB32);
    }
    Changed();
}

void TBitmap::SetMonochrome(bool v) {
    if (v == Monochrome()) return;
    // Turning monochrome off sets pfDevice; the colours lost at 1 bit do not come back.
    SetPixelFormat(v ? TPixelFormat::pf1bit : TPixelFormat::pfDevice);
}

TColor TBitmap::TransparentColor() {
    // Only tmFixed with an explicit colour skips the automatic colour. Otherwise the colour is the
    // bottom-left pixel: (0, 15) for a 16 by 16 bitmap.
    if (transparentMode_ == TTransparentMode::tmFixed && transparentColor_ != clDefault)
        return transparentColor_;
    if (Empty()) return clDefault;
    // Read without closing the canvas: this runs while the bitmap may be
    // drawn on its own canvas.
    return fromQColor(QColor(image_.pixel(0, Height() - 1)));
}

void TBitmap::SetTransparentColor(TColor c) {
    transparentColor_ = c;
    // clDefault switches to automatic mode; any other colour fixes it.
    transparentMode_ = c == clDefault ? TTransparentMode::tmAuto : TTransparentMode::tmFixed;
    Changed();
}

void TBitmap::SetTransparentMode(TTransparentMode m) {
    if (m == transparentMode_) return;
    transparentMode_ = m;
    // Going automatic forgets the fixed colour.
    if (m == TTransparentMode::tmAuto) transparentColor_ = clDefault;
    Changed();
}

rtl::Handle TBitmap::Handle() {
    // The handle is issued once, then reused.
    if (!handle_) handle_ = issueGraphicHandle(rtl::HandleKind::Bitmap, this);
    return handle_;
}

void TBitmap::SetHandle(rtl::Handle h) {
    // The bitmap's own nonzero handle is a no-op. Another bitmap's handle copies that bitmap
    // through Assign.
    if (h == handle_ && h) return;
    if (auto* other = resolveGraphicHandle<TBitmap>(h, rtl::HandleKind::Bitmap, "bitmap"))
        Assign(other);
    else
        Assign(nullptr); // 0: an empty bitmap
}

rtl::Handle TBitmap::MaskHandle() {
    // The mask is rebuilt on every call from the current pixels into a separately owned bitmap.
    if (!mask_) mask_ = std::make_unique<TBitmap>();
    mask_->setImage(image());
    mask_->Mask(TransparentColor());
    return mask_->Handle();
}

void TBitmap::SetMaskHandle(rtl::Handle h) {
    auto* other = resolveGraphicHandle<TBitmap>(h, rtl::HandleKind::Bitmap, "bitmap");
    // A handle that resolves to no bitmap drops the owned mask.
    if (!other) { // 0: no mask
        mask_.reset();
        return;
    }
    // An empty bitmap ignores the mask, and only the area the two images share is processed.
    if (Empty()) return;
    // The mask's white pixels become transparent.
    QImage img = image().convertToFormat(QImage::Format_ARGB32);
    const QImage m = other->toImage();
    for (int y = 0; y < std::min(img.height(), m.height()); ++y)
        for (int x = 0; x < std::min(img.width(), m.width()); ++x)
            if (qGray(m.pixel(x, y)) > 127) img.setPixel(x, y, 0);
    // The mask ends up in this bitmap's alpha channel, not in mask_, so the nominal format becomes
    // pf32bit.
    pixelFormat_ = TPixelFormat::pf32bit;
    setImage(img);
}

void TBitmap::Mask(TColor transparentColor) {
    if (Empty()) return;
    QImage& img = image();
    // Alpha is forced to opaque on both sides, so pixels match on RGB alone. Matching pixels
    // become white and all others black.
    const QRgb key = toQColor(transparentColor).rgb() | 0xFF000000u;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, (img.pixel(x, y) | 0xFF000000u) == key ? 0xFFFFFFFFu : 0xFF000000u);
    // The pixels stay 32-bit; only the nominal format says 1 bit.
    pixelFormat_ = TPixelFormat::pf1bit;
    Changed();
}

void TBitmap::LoadFromResourceName(rtl::Handle instance, const QString& resName) {
    // A BITMAP resource is passed through withFileHeader so that it starts with the BM file header
    // loadBmpBytes requires.
    loadBmpBytes(withFileHeader(loadResource(instance, resName, QStringLiteral("BITMAP"))));
}

QByteArray TBitmap::withFileHeader(const QByteArray& bytes) {
    return win::dibWithFileHeader(bytes);
}

void TBitmap::LoadFromResourceID(rtl::Handle instance, int resId) {
    // A numeric id becomes a "#" name, so 101 is looked up as "#101".
    LoadFromResourceName(instance, QStringLiteral("#%1").arg(resId));
}

void TBitmap::loadBmpBytes(const QByteArray& bytes) {
    QImage img;
    // Bad input throws before the canvas is closed or any field changes, so the bitmap keeps its
    // content.
    if (bytes.size() < 26 || !bytes.startsWith("BM") || !img.loadFromData(bytes, "BMP") ||
        img.isNull())
        throw EInvalidGraphic(QStringLiteral("Bitmap image is not valid"));
    closeCanvas();
    // Offset 28 is the info header's bit count (14-byte file header plus 14). It sets the nominal
    // format, and unknown counts give pfCustom.
    switch (le16(bytes, 28)) {
    case 1:
        pixelFormat_ = TPixelFormat::pf1bit;
        break;
    case 4:
        pixelFormat_ = TPixelFormat::pf4bit;
        break;
    case 8:
        pixelFormat_ = TPixelFormat::pf8bit;
        break;
    case 16:
        pixelFormat_ = TPixelFormat::pf16bit;
        break;
    case 24:
        pixelFormat_ = TPixelFormat::pf24bit;
        break;
    case 32:
        pixelFormat_ = TPixelFormat::pf32bit;
        break;
    default:
        pixelFormat_ = TPixelFormat::pfCustom;
        break;
    }
    image_ = paintable(img);
    emptyWidth_ = emptyHeight_ = 0;
    Changed();
}

void TBitmap::LoadFromStream(rtl::TStream* stream) {
    if (!stream) return;
    const std::int64_t start = stream->Position();
    QByteArray header(14, '\0');
    const std::int64_t got = stream->Read(header.data(), 14);
    header.truncate(static_cast<int>(std::max<std::int64_t>(0, got)));
    // Reading starts at the stream's current position; bytes 2 to 5 of the header give the file
    // size.
    std::int64_t total = le32(header, 2);
    const std::int64_t available = stream->Size() - start;
    // A file size the header gets wrong is read to the end of the stream.
    if (total < 26 || total > available) total = available;
    QByteArray rest(static_cast<int>(std::max<std::int64_t>(0, total - header.size())), '\0');
    const std::int64_t read = stream->Read(rest.data(), rest.size());
    // Short reads truncate the buffers, so they hold only the bytes actually read.
    rest.truncate(static_cast<int>(std::max<std::int64_t>(0, read)));
    loadBmpBytes(header + rest);
}

void TBitmap::SaveToStream(rtl::TStream* stream) {
    if (!stream) return;
    QImage img = image();
    // An empty bitmap writes nothing.
    if (img.isNull()) return;
    switch (pixelFormat_) {
    case TPixelFormat::pf1bit:
        img = img.convertToFormat(QImage::Format_Mono);
        break;
    case TPixelFormat::pf4bit:
    case TPixelFormat::pf8bit:
        img = img.convertToFormat(QImage::Format_Indexed8);
        // A full palette keeps the depth (a short one is written with 4 bits).
        if (pixelFormat_ == TPixelFormat::pf8bit && img.colorCount() < 256) img.setColorCount(256);
        break;
    case TPixelFormat::pf24bit:
        img = img.convertToFormat(QImage::Format_RGB888);
        break;
    case TPixelFormat::pf15bit:
    case TPixelFormat::pf16bit:
        // 15- and 16-bit bitmaps are written with 24 bits.
        img = img.convertToFormat(QImage::Format_RGB888);
        break;
    default: {
        // Qt writes true colour with 24 bits; 32-bit bitmaps (and the
        // device format, which is 32 bits deep here) are written here.
        const QByteArray bytes = bmp32(img);
        stream->WriteBuffer(bytes.constData(), bytes.size());
        return;
    }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A failed encode throws before anything is written to the stream.
    if (!img.save(&buffer, "BMP"))
        throw EInvalidGraphic(QStringLiteral("Bitmap image is not valid"));
    stream->WriteBuffer(bytes.constData(), bytes.size());
}

void TBitmap::DrawOn(QPainter& painter, const TRect& r) {
    if (Empty()) return;
    QImage img = toImage();
    // Pixels matching the transparent colour, compared on RGB alone, become fully transparent;
    // drawImage then scales the result to r.
    if (Transparent()) {
        // The transparent colour lets the background show through.
        img = img.convertToFormat(QImage::Format_ARGB32);
        const QRgb key = toQColor(TransparentColor()).rgb() | 0xFF000000u;
        for (int y = 0; y < img.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x)
                if ((line[x] | 0xFF000000u) == key) line[x] = 0;
        }
    }
    painter.drawImage(r.toQRect(), img);
}

QImage TBitmap::toImage() const {
    // While the canvas paints (the bitmap drawn on itself, or used as its own
    // canvas's brush), the painter must stay open for the caller that holds
    // it; a raster painter writes straight into the image, so a deep copy
    // has every pixel drawn so far and does not change with later drawing.
    if (canvas_ && canvas_->painting()) return image_.copy();
    return image_;
}

void TBitmap::Assign(rtl::TPersistent* source) {
    if (source == this) return;
    if (auto* b = dynamic_cast<TBitmap*>(source)) {
        closeCanvas();
        // toImage gives a deep copy while the source is painting, so later drawing on it does not
        // reach this copy.
        image_ = b->toImage();
        emptyWidth_ = b->emptyWidth_;
        emptyHeight_ = b->emptyHeight_;
        pixelFormat_ = b->pixelFormat_;
        transparentColor_ = b->transparentColor_;
        transparentMode_ = b->transparentMode_;
        SetTransparent(b->Transparent());
        Changed();
        return;
    }
    if (auto* g = dynamic_cast<TGraphic*>(source)) {
        // Other graphics give only their pixels; the nominal format and the transparency settings
        // stay as they were.
        setImage(g->toImage());
        return;
    }
    if (!source) {
        // Assigning nullptr empties the bitmap but keeps its pixel format and transparency
        // settings.
        closeCanvas();
        image_ = QImage();
        emptyWidth_ = emptyHeight_ = 0;
        Changed();
        return;
    }
    TGraphic::Assign(source);
}

} // namespace vcl
