/*
 * Keeps a list of same-sized ARGB images. Images come from bitmaps cut into Width-wide pieces,
 * from icons or other lists' images scaled to size, or from a strip loaded from a file or
 * resource. Masks are folded into each image's alpha when it is added, either from a mask bitmap
 * or from a key colour, so drawing only composites the stored image. Drawing goes through styled,
 * which applies the background, blend and disabled effects, and then through paint. Edits to the
 * images or the size call Changed, which drops the cached strip and mask bitmaps so GetImageBitmap
 * and GetMaskBitmap rebuild them, and then fires OnChange.
 */
#include "platform/vcl/customimagelist.h"

#include "platform/vcl/graphichandles.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/streamfile.h"
#include "platform/vcl/bitmap.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/icon.h"
#include "platform/vcl/resources.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>

namespace vcl {

namespace {
const QString kIndexError = QStringLiteral("Invalid ImageList Index");
const QString kInsertError = QStringLiteral("Unable to insert an image");

// Bitmap bytes go through TBitmap::withFileHeader and are then decoded as BMP; cursor and icon
// bytes are read by Qt's CUR or ICO reader. A failed decode gives a null image, which loadStrip
// reports as false.
QImage fromBytes(const QByteArray& bytes, TResType type) {
    QImage img;
    if (type == TResType::rtBitmap) {
        img.loadFromData(TBitmap::withFileHeader(bytes), "BMP");
        return img;
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, type == TResType::rtCursor ? "CUR" : "ICO");
    return reader.read();
}
} // namespace

TCustomImageList::TCustomImageList(rtl::TComponent* owner) : rtl::TComponent(owner) {}

// Both sizes are kept at 1 or more, so the division by width_ in cut never divides by zero.
TCustomImageList::TCustomImageList(int width, int height) : rtl::TComponent(nullptr) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

// A table entry exists only once Handle() has issued one.
TCustomImageList::~TCustomImageList() {
    if (handle_) rtl::HandleTable::global().remove(handle_, rtl::HandleKind::Other);
}

// The cached strips are dropped before the handler runs, so a handler that asks for them gets
// bitmaps built from the current images.
void TCustomImageList::Changed() {
    strip_.reset();
    stripMask_.reset();
    // AddIcon and AddImage answer the count after it: a handler that frees
    // the list stops them.
    rtl::raiseGuarded(this, onChange_, this);
}

// Valid indexes are 0 to Count()-1, so an empty list rejects every index.
void TCustomImageList::check(int index) const {
    if (index < 0 || index >= Count()) throw rtl::EInvalidOperation(kIndexError);
}

// The stored images have the old size, so a real change of width or height empties the list; the
// same value, or one clamped to the same value, fires no OnChange.
void TCustomImageList::SetWidth(int w) {
    w = std::max(1, w);
    if (w == width_) return;
    width_ = w;
    images_.clear();
    Changed();
}

void TCustomImageList::SetHeight(int h) {
    h = std::max(1, h);
    if (h == height_) return;
    height_ = h;
    images_.clear();
    Changed();
}

void TCustomImageList::SetBkColor(TColor c) {
    if (c == bkColor_) return;
    bkColor_ = c;
    Changed();
}

// The piece count is the strip width divided by width_, and at least 1. A 48-wide strip with width
// 16 gives 3 pieces. A 40-wide strip gives 2, and its last 8 columns are dropped. A 10-wide
// picture gives 1 piece with transparent padding. Rows past height_ are cropped. Source mode
// copies the strip's alpha as it is instead of blending it onto the transparent fill.
std::vector<QImage> TCustomImageList::cut(const QImage& strip) const {
    std::vector<QImage> out;
    if (strip.isNull()) return out;
    const QImage src = strip.convertToFormat(QImage::Format_ARGB32);
    const int n = std::max(1, src.width() / width_);
    for (int i = 0; i < n; ++i) {
        QImage piece(width_, height_, QImage::Format_ARGB32);
        piece.fill(Qt::transparent);
        QPainter p(&piece);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, src, i * width_, 0, width_, height_);
        p.end();
        out.push_back(piece);
    }
    return out;
}

// Only the area covered by both the image and the mask is masked; pixels outside the mask keep
// their own alpha.
QImage TCustomImageList::withMask(const QImage& image, const QImage* mask) {
    QImage img = image.convertToFormat(QImage::Format_ARGB32);
    if (!mask || mask->isNull()) return img;
    // White mask pixels are transparent, as the system's masks are.
    for (int y = 0; y < std::min(img.height(), mask->height()); ++y)
        for (int x = 0; x < std::min(img.width(), mask->width()); ++x)
            if (qGray(mask->pixel(x, y)) > 127) img.setPixel(x, y, 0);
    return img;
}

// With clDefault the key is the bottom-left pixel. Both the key and each pixel have their alpha
// forced to opaque before they are compared, so 0x80FF00FF matches a key of 0xFFFF00FF. Matching
// pixels become fully transparent black.
QImage TCustomImageList::withMaskColor(const QImage& image, TColor color) {
    QImage img = image.convertToFormat(QImage::Format_ARGB32);
    if (img.isNull()) return img;
    const QRgb key = color == clDefault ? (img.pixel(0, img.height() - 1) | 0xFF000000u)
                                        : (toQColor(color).rgb() | 0xFF000000u);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if ((line[x] | 0xFF000000u) == key) line[x] = 0;
    }
    return img;
}

// Returns the index of the first piece. A 48-wide strip added to an empty list of width 16 returns
// 0 and leaves Count at 3. A null image cuts to no pieces and raises.
int TCustomImageList::addImage(const QImage& image) {
    std::vector<QImage> pieces = cut(image);
    if (pieces.empty()) throw rtl::EInvalidOperation(kInsertError);
    const int first = Count();
    images_.insert(images_.end(), pieces.begin(), pieces.end());
    Changed();
    return first;
}

int TCustomImageList::Add(TBitmap* image, TBitmap* mask) {
    if (!image || image->Empty()) throw rtl::EInvalidOperation(kInsertError);
    QImage m;
    if (mask && !mask->Empty()) m = mask->toImage();
    return addImage(withMask(image->toImage(), m.isNull() ? nullptr : &m));
}

// Scaling to exactly Width by Height, ignoring the aspect ratio, always adds one image, whatever
// the icon's size.
int TCustomImageList::AddIcon(TIcon* image) {
    if (!image || image->Empty()) throw rtl::EInvalidOperation(kInsertError);
    QImage scaled =
        image->toImage().scaled(width_, height_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    images_.push_back(scaled.convertToFormat(QImage::Format_ARGB32));
    Changed();
    return Count() - 1;
}

// A null source answers -1 without raising. A bad index in the source raises through that list's
// own check.
int TCustomImageList::AddImage(TCustomImageList* from, int index) {
    if (!from) return -1;
    from->check(index);
    images_.push_back(from->images_[static_cast<std::size_t>(index)].scaled(
        width_, height_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    Changed();
    return Count() - 1;
}

// Adding a list to itself is ignored. An empty source still fires OnChange.
void TCustomImageList::AddImages(TCustomImageList* from) {
    if (!from || from == this) return;
    for (const QImage& img : from->images_)
        images_.push_back(
            img.scaled(width_, height_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    Changed();
}

int TCustomImageList::AddMasked(TBitmap* image, TColor maskColor) {
    if (!image || image->Empty()) throw rtl::EInvalidOperation(kInsertError);
    return addImage(withMaskColor(image->toImage(), maskColor));
}

// An already empty list returns before the overlays are reset and without firing OnChange.
void TCustomImageList::Clear() {
    if (images_.empty()) return;
    images_.clear();
    overlays_.fill(-1);
    Changed();
}

// Overlay slots follow the images. With slots {2, 5}, deleting index 2 gives {-1, 4}: the slot on
// the deleted image is unset and later indexes move down by one.
void TCustomImageList::Delete(int index) {
    if (index == -1) {
        Clear();
        return;
    }
    check(index);
    images_.erase(images_.begin() + index);
    for (int& o : overlays_)
        if (o == index)
            o = -1;
        else if (o > index)
            --o;
    Changed();
}

// The index is checked against the count before adding, so index == Count() appends. Add appends
// the pieces and rotate moves them to index. With Count 4, inserting a 32-wide bitmap at 1 with
// width 16 gives at = 4 and added = 2; the new pieces land at 1 and 2, and the old images 1 to 3
// move to 3 to 5. OnChange fires twice, once from Add and once here.
void TCustomImageList::Insert(int index, TBitmap* image, TBitmap* mask) {
    if (index < 0 || index > Count()) throw rtl::EInvalidOperation(kIndexError);
    const int at = Add(image, mask);
    const int added = Count() - at;
    std::rotate(images_.begin() + index, images_.begin() + at, images_.begin() + at + added);
    Changed();
}

// When index equals the old count, Move sees two equal indexes, so the icon stays at the end.
void TCustomImageList::InsertIcon(int index, TIcon* image) {
    if (index < 0 || index > Count()) throw rtl::EInvalidOperation(kIndexError);
    AddIcon(image);
    Move(Count() - 1, index);
}

void TCustomImageList::InsertMasked(int index, TBitmap* image, TColor maskColor) {
    if (index < 0 || index > Count()) throw rtl::EInvalidOperation(kIndexError);
    const int at = AddMasked(image, maskColor);
    const int added = Count() - at;
    std::rotate(images_.begin() + index, images_.begin() + at, images_.begin() + at + added);
    Changed();
}

// Both indexes must already exist. The image is erased and then inserted, so it ends up exactly at
// newIndex.
void TCustomImageList::Move(int curIndex, int newIndex) {
    check(curIndex);
    check(newIndex);
    if (curIndex == newIndex) return;
    QImage img = images_[static_cast<std::size_t>(curIndex)];
    images_.erase(images_.begin() + curIndex);
    images_.insert(images_.begin() + newIndex, img);
    Changed();
}

// Only the first Width-wide piece replaces the image; the rest of a wider bitmap is discarded.
void TCustomImageList::Replace(int index, TBitmap* image, TBitmap* mask) {
    check(index);
    if (!image || image->Empty()) throw rtl::EInvalidOperation(kInsertError);
    QImage m;
    if (mask && !mask->Empty()) m = mask->toImage();
    std::vector<QImage> pieces = cut(withMask(image->toImage(), m.isNull() ? nullptr : &m));
    images_[static_cast<std::size_t>(index)] = pieces.front();
    Changed();
}

void TCustomImageList::ReplaceIcon(int index, TIcon* image) {
    check(index);
    if (!image || image->Empty()) throw rtl::EInvalidOperation(kInsertError);
    images_[static_cast<std::size_t>(index)] =
        image->toImage()
            .scaled(width_, height_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_ARGB32);
    Changed();
}

void TCustomImageList::ReplaceMasked(int index, TBitmap* image, TColor maskColor) {
    check(index);
    if (!image || image->Empty()) throw rtl::EInvalidOperation(kInsertError);
    images_[static_cast<std::size_t>(index)] =
        cut(withMaskColor(image->toImage(), maskColor)).front();
    Changed();
}

// Unlike Draw, an index out of range answers a null image instead of raising.
QImage TCustomImageList::image(int index) const {
    if (index < 0 || index >= Count()) return QImage();
    return images_[static_cast<std::size_t>(index)];
}

QIcon TCustomImageList::icon(int index) const {
    const QImage img = image(index);
    return img.isNull() ? QIcon() : QIcon(QPixmap::fromImage(img));
}

// No bounds check is made here; DrawEx, GetIconEx and DrawOverlayEx check the index first.
QImage TCustomImageList::styled(int index, TDrawingStyle style, TImageType type,
                                bool enabled) const {
    QImage img = images_[static_cast<std::size_t>(index)];
    // The mask is white where the alpha is below 128 and black elsewhere, the same convention
    // withMask reads.
    if (type == TImageType::itMask) {
        QImage mask(img.size(), QImage::Format_ARGB32);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                mask.setPixel(x, y, qAlpha(img.pixel(x, y)) < 128 ? 0xFFFFFFFFu : 0xFF000000u);
        return mask;
    }
    // A set background colour fills behind the image for every style except dsTransparent.
    if (bkColor_ != clNone && style != TDrawingStyle::dsTransparent) {
        QImage bg(img.size(), QImage::Format_ARGB32);
        bg.fill(toQColor(bkColor_));
        QPainter p(&bg);
        p.drawImage(0, 0, img);
        p.end();
        img = bg;
    }
    if (style == TDrawingStyle::dsFocus || style == TDrawingStyle::dsSelected) {
        // Blended with the blend colour (a quarter for focus, half for selected).
        const QColor blend = toQColor(blendColor_ == clNone ? clHighlight : blendColor_);
        QPainter p(&img);
        // SourceAtop keeps the image's alpha, so only its visible pixels are tinted.
        p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        p.setOpacity(style == TDrawingStyle::dsFocus ? 0.25 : 0.5);
        p.fillRect(img.rect(), blend);
        p.end();
    }
    // Disabled pixels are lightened into the range 128 to 255 and made half as opaque. An opaque
    // black pixel becomes gray 128 with alpha 127.
    if (!enabled) {
        for (int y = 0; y < img.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x) {
                const int g = 128 + qGray(line[x]) / 2;
                line[x] = qRgba(g, g, g, qAlpha(line[x]) / 2);
            }
        }
    }
    return img;
}

// A null canvas, or a canvas without a painter, draws nothing and raises nothing. SourceOver
// blends the image's alpha onto what is already on the canvas.
void TCustomImageList::paint(TCanvas* canvas, int x, int y, const QImage& img) {
    if (!canvas) return;
    QPainter* p = canvas->painter();
    if (!p) return;
    canvas->Changing();
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->drawImage(x, y, img);
    canvas->Changed();
}

void TCustomImageList::Draw(TCanvas* canvas, int x, int y, int index, bool enabled) {
    DrawEx(canvas, x, y, index, drawingStyle_, imageType_, enabled);
}

void TCustomImageList::DrawEx(TCanvas* canvas, int x, int y, int index, TDrawingStyle style,
                              TImageType type, bool enabled) {
    check(index);
    paint(canvas, x, y, styled(index, style, type, enabled));
}

bool TCustomImageList::drawIfHeld(TCanvas* canvas, int x, int y, int index, bool enabled) {
    if (index < 0 || index >= Count()) return false;
    Draw(canvas, x, y, index, enabled);
    return true;
}

void TCustomImageList::DrawOverlay(TCanvas* canvas, int x, int y, int imageIndex, TOverlay overlay,
                                   bool enabled) {
    DrawOverlayEx(canvas, x, y, imageIndex, overlay, drawingStyle_, imageType_, enabled);
}

// The base image raises for a bad index. An overlay slot that is out of range or unset draws the
// base alone. The overlay is always drawn dsTransparent, so the background colour cannot cover the
// base image.
void TCustomImageList::DrawOverlayEx(TCanvas* canvas, int x, int y, int imageIndex,
                                     TOverlay overlay, TDrawingStyle style, TImageType type,
                                     bool enabled) {
    DrawEx(canvas, x, y, imageIndex, style, type, enabled);
    if (overlay < 0 || overlay >= static_cast<int>(overlays_.size())) return;
    const int o = overlays_[static_cast<std::size_t>(overlay)];
    if (o >= 0 && o < Count())
        paint(canvas, x, y, styled(o, TDrawingStyle::dsTransparent, type, enabled));
}

// Answers false for a bad slot or image, and changes nothing. A successful call fires no OnChange.
bool TCustomImageList::Overlay(int imageIndex, TOverlay overlay) {
    if (overlay < 0 || overlay >= static_cast<int>(overlays_.size())) return false;
    if (imageIndex < 0 || imageIndex >= Count()) return false;
    overlays_[static_cast<std::size_t>(overlay)] = imageIndex;
    return true;
}

// The result has no alpha: the image is flattened onto the background colour, or onto clWindow
// when none is set.
bool TCustomImageList::GetBitmap(int index, TBitmap* image) {
    if (!image || index < 0 || index >= Count()) return false;
    QImage img(width_, height_, QImage::Format_RGB32);
    img.fill(toQColor(bkColor_ == clNone ? clWindow : bkColor_));
    QPainter p(&img);
    p.drawImage(0, 0, images_[static_cast<std::size_t>(index)]);
    p.end();
    image->setImage(img);
    return true;
}

void TCustomImageList::GetIcon(int index, TIcon* image) {
    GetIconEx(index, image, drawingStyle_, imageType_);
}

// Icons are always built in the enabled look.
void TCustomImageList::GetIconEx(int index, TIcon* image, TDrawingStyle style, TImageType type) {
    if (!image) return;
    check(index);
    image->setImage(styled(index, style, type, true));
}

// Built once and kept until Changed drops it. Three 16-wide images give a 48 by 16 strip; an empty
// list gets a 1-pixel-wide strip so the bitmap is never zero-sized.
rtl::Handle TCustomImageList::GetImageBitmap() {
    if (!strip_) {
        strip_ = std::make_unique<TBitmap>();
        QImage img(std::max(1, width_ * Count()), height_, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        QPainter p(&img);
        for (int i = 0; i < Count(); ++i)
            p.drawImage(i * width_, 0, images_[static_cast<std::size_t>(i)]);
        p.end();
        strip_->SetPixelFormat(TPixelFormat::pf32bit);
        strip_->setImage(img);
    }
    return strip_->Handle();
}

// Black marks pixels with alpha of 128 or more and white marks the rest, which is the reverse of
// their opacity.
rtl::Handle TCustomImageList::GetMaskBitmap() {
    if (!stripMask_) {
        stripMask_ = std::make_unique<TBitmap>();
        QImage img(std::max(1, width_ * Count()), height_, QImage::Format_RGB32);
        img.fill(Qt::white);
        for (int i = 0; i < Count(); ++i) {
            const QImage& src = images_[static_cast<std::size_t>(i)];
            for (int y = 0; y < src.height(); ++y)
                for (int x = 0; x < src.width(); ++x)
                    if (qAlpha(src.pixel(x, y)) >= 128)
                        img.setPixel(i * width_ + x, y, 0xFF000000u);
        }
        stripMask_->setImage(img);
    }
    return stripMask_->Handle();
}

// A width above 0 takes that width and the picture's height, so a 64 by 16 strip with width 16
// gives 4 images; width 0 keeps the current size. A failed decode leaves the list untouched.
// Otherwise all images and overlays are replaced. clNone skips colour keying.
bool TCustomImageList::loadStrip(const QByteArray& bytes, TResType type, int width,
                                 TColor maskColor) {
    const QImage img = fromBytes(bytes, type);
    if (img.isNull()) return false;
    if (width > 0) {
        width_ = width;
        height_ = img.height();
    }
    images_.clear();
    overlays_.fill(-1);
    const QImage masked = maskColor == clNone ? img.convertToFormat(QImage::Format_ARGB32)
                                              : withMaskColor(img, maskColor);
    std::vector<QImage> pieces = cut(masked);
    images_ = pieces;
    Changed();
    return true;
}

// The width is 0, so the current image size is kept; any rtl::Exception from opening or reading
// the file answers false.
bool TCustomImageList::FileLoad(TResType type, const QString& name, TColor maskColor) {
    try {
        rtl::TFileStream stream(name, rtl::fmOpenRead | rtl::fmShareDenyWrite);
        return loadStrip(stream.readRemaining(), type, 0, maskColor);
    } catch (const rtl::Exception&) {
        return false;
    }
}

// Of the flags, only lrFromFile is read: it makes name a file path. Otherwise the resource type
// name is chosen from kTypes by the TResType order rtBitmap, rtCursor, rtIcon.
bool TCustomImageList::GetInstRes(rtl::Handle instance, TResType type, const QString& name,
                                  int width, TLoadResources flags, TColor maskColor) {
    if (flags.has(TLoadResource::lrFromFile)) {
        try {
            rtl::TFileStream stream(name, rtl::fmOpenRead | rtl::fmShareDenyWrite);
            return loadStrip(stream.readRemaining(), type, width, maskColor);
        } catch (const rtl::Exception&) {
            return false;
        }
    }
    static const char* const kTypes[] = {"BITMAP", "CURSOR", "ICON"};
    try {
        const QByteArray bytes =
            loadResource(instance, name, QString::fromLatin1(kTypes[static_cast<int>(type)]));
        return loadStrip(bytes, type, width, maskColor);
    } catch (const rtl::Exception&) {
        return false;
    }
}

// A numeric id is looked up by the name "#" followed by its digits, so 101 becomes "#101".
bool TCustomImageList::GetInstRes(rtl::Handle instance, TResType type, std::uint32_t resId,
                                  int width, TLoadResources flags, TColor maskColor) {
    return GetInstRes(instance, type, QStringLiteral("#%1").arg(resId), width, flags, maskColor);
}

bool TCustomImageList::GetResource(TResType type, const QString& name, int width,
                                   TLoadResources flags, TColor maskColor) {
    return GetInstRes(rtl::kNoHandle, type, name, width, flags, maskColor);
}

bool TCustomImageList::ResourceLoad(TResType type, const QString& name, TColor maskColor) {
    return GetInstRes(rtl::kNoHandle, type, name, 0, {}, maskColor);
}

bool TCustomImageList::ResInstLoad(rtl::Handle instance, TResType type, const QString& name,
                                   TColor maskColor) {
    return GetInstRes(instance, type, name, 0, {}, maskColor);
}

// Issued on first use and kept until the destructor removes it from the table.
rtl::Handle TCustomImageList::Handle() {
    if (!handle_) handle_ = issueGraphicHandle(rtl::HandleKind::Other, this);
    return handle_;
}

// The other list's content is copied; this list keeps its own handle.
void TCustomImageList::SetHandle(rtl::Handle h) {
    if (h == handle_) return;
    if (auto* other =
            resolveGraphicHandle<TCustomImageList>(h, rtl::HandleKind::Other, "image list"))
        Assign(other);
    else
        Clear(); // 0: no images
}

// Copies the images, size, overlays, colours and styles, but not the handle, ShareImages, AllocBy
// or OnChange. Changed then drops the cached strips. Any source that is not an image list goes to
// the base class.
void TCustomImageList::Assign(rtl::TPersistent* source) {
    if (auto* other = dynamic_cast<TCustomImageList*>(source)) {
        if (other == this) return;
        width_ = other->width_;
        height_ = other->height_;
        images_ = other->images_;
        overlays_ = other->overlays_;
        bkColor_ = other->bkColor_;
        blendColor_ = other->blendColor_;
        drawingStyle_ = other->drawingStyle_;
        imageType_ = other->imageType_;
        masked_ = other->masked_;
        Changed();
        return;
    }
    rtl::TComponent::Assign(source);
}

} // namespace vcl
