/*
 * Builds image thumbnails off the user-interface thread for a list view. MakeThumbnail loads,
 * scales, composites and flattens a picture into TImageInfo and TImageBits, using
 * ThumbnailLoadFlags and ThumbnailSize. ThumbnailRequest copies what the worker needs from the
 * list and item when it is created, runs MakeThumbnail in HandleRequest, and moves the result into
 * the item in Deliver. Items ask for a thumbnail when initialised; RebuildThumbs,
 * SetThumbnailSize, SetEnlargeThumbs and ColorChanged invalidate thumbnails. paintItemImage draws
 * the stored bits, or falls back to the base painting until they exist.
 */
#include "media/imageslist.h"

#include "codelib/extlist.h"
#include "codelib/fibitmap.h"
#include "codelib/fiinformer.h"
#include "codelib/fimemoryio.h"
#include "codelib/fitag.h"
#include "codelib/pathnames.h"
#include "codelib/systemimages.h"
#include "codelib/wstrings.h"
#include "platform/listview/threadrequest.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/color.h"
#include "platform/vcl/customimagelist.h"

#include "codelib/fiapi.h"
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace media {

using listview::TListStyle;

// --- the worker's pure parts ------------------------------------------------------

int ThumbnailLoadFlags(codelib::FIFormat format, int innerWidth, int innerHeight) {
    switch (format) {
    case FIF_GIF:
        return GIF_PLAYBACK;
    case FIF_JPEG:
        // The larger inner side rides in the upper 16 bits: a 120 x 90 area gives JPEG_FAST | (120
        // << 16).
        return JPEG_FAST | (std::max(innerWidth, innerHeight) << 16);
    case FIF_PCD:
        // 128 x 128 picks PCD_BASEDIV16; 200 x 100 fails the first test and picks PCD_BASEDIV4;
        // 300 x 200 falls through to PCD_BASE.
        if (innerWidth <= 128 && innerHeight <= 128) return PCD_BASEDIV16;
        if (innerWidth <= 256 && innerHeight <= 256) return PCD_BASEDIV4;
        return PCD_BASE;
    default:
        return 0;
    }
}

void ThumbnailSize(int width, int height, int innerWidth, int innerHeight, bool enlarge,
                   int& newWidth, int& newHeight) {
    // The inner sides are raised to at least 1 to avoid dividing by zero. Example: 800 x 600 into
    // 160 x 120 gives s = 5 and 160 x 120; a 100 x 50 picture gets s = 0.625.
    const long double s = std::max(static_cast<long double>(width) / std::max(1, innerWidth),
                                   static_cast<long double>(height) / std::max(1, innerHeight));
    // Without enlarge the scale is at least 1, so that 100 x 50 stays 100 x 50; with enlarge it
    // becomes 160 x 80.
    const long double scale = enlarge ? s : std::max<long double>(1, s);
    // Both sides keep at least one pixel, however thin the picture.
    newWidth = std::max(1, static_cast<int>(std::trunc(width / scale)));
    // Truncation can reach 0: 1000 x 3 into 100 x 100 gives s = 10 and a height of 0.3, which is
    // raised to 1.
    newHeight = std::max(1, static_cast<int>(std::trunc(height / scale)));
}

QImage TImageBits::toImage() const {
    if (Empty() || Width <= 0 || Height <= 0) return {};
    // Rows bottom first, blue-green-red.
    QImage img(reinterpret_cast<const uchar*>(Pixels.constData()), Width, Height, Pitch,
               QImage::Format_BGR888);
    // The image built above reads Pixels in place; flipping it vertically yields a separate,
    // top-row-first image that no longer depends on Pixels.
    return img.mirrored(false, true);
}

bool MakeThumbnail(const QString& fileName, const QByteArray* data, int innerWidth, int innerHeight,
                   bool enlarge, std::uint32_t background, TImageInfo& info, TImageBits& bits) {
    codelib::TFIBitmap bitmap;
    codelib::TFIInformer informer;
    std::unique_ptr<codelib::TFIMemoryIO> memory;
    codelib::FIFormat format = codelib::kFIFormatUnknown;
    if (data) {
        // An empty array counts as no picture before any reader is made over it.
        if (data->isEmpty()) return false;
        memory = std::make_unique<codelib::TFIMemoryIO>(
            reinterpret_cast<std::uint8_t*>(const_cast<char*>(data->constData())),
            static_cast<std::uint32_t>(data->size()));
        format = memory->Format();
    } else {
        // The file's content decides first; the file name's extension is used only when the
        // content is not recognised.
        format = informer.GetFileTypeFromFile(fileName);
        if (format == codelib::kFIFormatUnknown) format = informer.GetFIFFromFileName(fileName);
    }
    if (format == codelib::kFIFormatUnknown) return false;
    // The flags may make a JPEG load already reduced, which is why its own size is read back from
    // the comments below.
    const int flags = ThumbnailLoadFlags(format, innerWidth, innerHeight);
    const bool loaded =
        memory ? bitmap.LoadFromMemory(memory.get(), flags) : bitmap.LoadFromFile(fileName, flags);
    if (!loaded || bitmap.IsEmpty()) return false;
    info.Format = format;
    info.ImageType = bitmap.ImageType();
    info.ColorType = bitmap.ColorType();
    info.Width = bitmap.Width();
    info.Height = bitmap.Height();
    if (format == FIF_JPEG) {
        // A reduced load tells the picture's own size in its comments.
        const auto original = [&bitmap](const char* key, std::uint32_t fallback) {
            codelib::TFITag* tag = nullptr;
            // The loaded size is kept when the tag is missing or its text is no unsigned number;
            // the tag is deleted once read.
            if (!bitmap.GetMetadata(FIMD_COMMENTS, key, tag) || !tag) return fallback;
            bool ok = false;
            const unsigned v = QString::fromStdString(tag->ToString(FIMD_COMMENTS)).toUInt(&ok);
            delete tag;
            return ok ? static_cast<std::uint32_t>(v) : fallback;
        };
        info.Width = original("OriginalJPEGWidth", info.Width);
        info.Height = original("OriginalJPEGHeight", info.Height);
    } else if (format == FIF_PCD) {
        // PCD pictures record a fixed 768 x 512 as their size, whichever base the flags loaded.
        info.Width = 768;
        info.Height = 512;
    }
    info.BitsPerPixel = bitmap.BitsPerPixel();
    info.ColorsUsed = bitmap.ColorsUsed();
    // Without a header the resolution fields stay as the caller passed them.
    if (const BITMAPINFOHEADER* h = bitmap.InfoHeader()) {
        info.DotsPerMeterX = static_cast<std::uint32_t>(h->biXPelsPerMeter);
        info.DotsPerMeterY = static_cast<std::uint32_t>(h->biYPelsPerMeter);
    }
    info.Transparent = bitmap.Transparent();
    info.GrayScale = bitmap.IsGrayScale();
    int w = 0, h = 0;
    // Scales from the bitmap as loaded, not from info's original size, so a reduced JPEG needs
    // less rescaling.
    ThumbnailSize(static_cast<int>(bitmap.Width()), static_cast<int>(bitmap.Height()), innerWidth,
                  innerHeight, enlarge, w, h);
    // ThumbWidth and ThumbHeight are read after Rescale, so they hold the size actually produced.
    if (!bitmap.Rescale(w, h, FILTER_BILINEAR)) return false;
    info.ThumbWidth = bitmap.Width();
    info.ThumbHeight = bitmap.Height();
    if (bitmap.ImageType() != codelib::kFIImageBitmap && !bitmap.ConvertToStandartType(true))
        return false;
    // background is 0xRRGGBB split into channels, e.g. 0xF0F0F0 gives 240 for each, fully opaque.
    if (bitmap.Transparent()) {
        codelib::TRGBQuad bg{};
        bg.rgbRed = static_cast<std::uint8_t>(background >> 16);
        bg.rgbGreen = static_cast<std::uint8_t>(background >> 8);
        bg.rgbBlue = static_cast<std::uint8_t>(background);
        bg.rgbReserved = 255;
        if (!bitmap.Composite(bg, false, nullptr)) return false;
    }
    // Everything ends at 24 bits so toImage can read three bytes per pixel as BGR888.
    if (bitmap.BitsPerPixel() != 24 && !bitmap.ConvertTo24Bits()) return false;
    bits.Width = static_cast<int>(bitmap.Width());
    bits.Height = static_cast<int>(bitmap.Height());
    bits.Pitch = static_cast<int>(bitmap.Pitch());
    bits.Info = QByteArray(reinterpret_cast<const char*>(bitmap.Info()), 44);
    // Pitch times height bytes: 160 pixels wide is 480 bytes a row, so 120 rows copy 57600 bytes.
    bits.Pixels = QByteArray(reinterpret_cast<const char*>(bitmap.Bits()),
                             static_cast<qsizetype>(bits.Pitch) * bits.Height);
    return true;
}

// --- the request ---------------------------------------------------------------------

namespace {

class ThumbnailRequest : public listview::TEasyThreadRequest {
public:
    // Copies the inner size, the enlarge flag, the file name and, for an item with a stream, the
    // stream's bytes, all on the creating thread. HandleRequest then reads only the request's own
    // members.
    ThumbnailRequest(TImagesList* list, TImageItem* item, std::uint32_t background)
        : list_(list), item_(item), width_(list->innerWidth()), height_(list->innerHeight()),
          enlarge_(list->EnlargeThumbs()), background_(background),
          virtual_(item->ItemType == TItemType::itVirtual), fileName_(item->FileName),
          image_(item->Image ? QByteArray(item->Image->Memory(),
                                          static_cast<qsizetype>(item->Image->Size()))
                             : QByteArray()) {
        Priority = 40;
        Window = list;
        // Ties the request to the item's current request token, the one RebuildThumbs and
        // SetEnlargeThumbs outdate before asking again.
        setTarget(item->requestToken());
    }
    bool HandleRequest() override {
        // A stream item passes its copied bytes; a file item passes nullptr, so the file is read
        // by name.
        return MakeThumbnail(fileName_, virtual_ ? &image_ : nullptr, width_, height_, enlarge_,
                             background_, info_, bits_);
    }
    void Deliver() override {
        item_->ImageInfo = info_;
        // The pixels are moved, not copied. SetExtracted(true) keeps them, since only false clears
        // the bits.
        item_->ImageBits = std::move(bits_);
        item_->SetExtracted(true);
        list_->invalidateItem(item_);
    }

private:
    TImagesList* list_;
    TImageItem* item_;
    int width_, height_;
    bool enlarge_;
    std::uint32_t background_;
    bool virtual_;
    QString fileName_;
    QByteArray image_; // a copy shared with the item (implicitly)
    TImageInfo info_;
    TImageBits bits_;
};

// BGR as TColor keeps it; the worker wants 0xRRGGBB.
std::uint32_t toRgb(std::int32_t bgr) {
    // Swaps the outer bytes: 0x00332211 gives 0x110000 | 0x2200 | 0x33 = 0x112233.
    return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

} // namespace

// --- TImageItem ----------------------------------------------------------------------

TImageItem::TImageItem(listview::TEasyItems* owner) : listview::TEasyItemVirtual(owner) {}
TImageItem::~TImageItem() = default;

void TImageItem::SetExtracted(bool v) {
    // Bits are cleared only on a change from true to false, but every false repaints, even a
    // repeated one.
    if (!v && extracted_) ImageBits.Clear();
    extracted_ = v;
    if (!v) Invalidate();
}

QString TImageItem::GetCaption(int column) const {
    switch (column) {
    case 0:
        return caption_;
    case 1:
        return QString::fromStdString(codelib::FormatFileSize(FileSize, true));
    case 2:
        return ExtIndex >= 0 ? codelib::ExtList()->FileTypeI(ExtIndex) : QString();
    case 3:
        // Empty until a thumbnail exists. The width and height are the picture's own (for a JPEG,
        // its original size), e.g. 800, 600 and 24 give "800x600   24b".
        if (!extracted_) return {};
        return QStringLiteral("%1x%2   %3b")
            .arg(ImageInfo.Width)
            .arg(ImageInfo.Height)
            .arg(ImageInfo.BitsPerPixel);
    default:
        return {};
    }
}

void TImageItem::SetCaption(int column, const QString& text) {
    if (column == 0) caption_ = text;
    listview::TEasyItemVirtual::SetCaption(column, text);
}

int TImageItem::GetDetail(int line) const {
    static const int columns[4] = {0, 2, 1, 3};
    return line >= 0 && line < 4 ? columns[line] : 0;
}

int TImageItem::GetImageIndex(int column, listview::TImageKind kind) const {
    // Only column 0's normal image has an icon, the system index kept for the item's extension.
    if (column != 0 || kind != listview::TImageKind::ikNormal || ExtIndex < 0) return -1;
    return codelib::ExtList()->SysIndexI(ExtIndex);
}

// --- TImagesList ----------------------------------------------------------------------

TImagesList::TImagesList(rtl::TComponent* owner) : TListView(owner) {
    // Every item the list adds is a TImageItem; the static_casts in this file rely on it.
    SetItemFactory([](listview::TEasyItems* items) -> std::unique_ptr<listview::TEasyItem> {
        return std::make_unique<TImageItem>(items);
    });
    HotTrack()->Enabled = false;
    Selection()->UseFocusRect = false;
    Themed = true;
    SetView(TListStyle::lsThumbnail);
    struct Col {
        const char* caption;
        vcl::TAlignment alignment;
        int width;
    };
    static const Col cols[] = {{"Название", vcl::TAlignment::taLeftJustify, 200},
                               {"Размер", vcl::TAlignment::taRightJustify, 100},
                               {"Тип", vcl::TAlignment::taLeftJustify, 200},
                               {"Свойства", vcl::TAlignment::taLeftJustify, 150}};
    for (const Col& c : cols) {
        listview::TEasyColumn* col = Header()->Columns()->Add();
        col->SetCaption(QString::fromUtf8(c.caption));
        col->SetAlignment(c.alignment);
        col->SetWidth(c.width);
    }
    Header()->SetVisible(true);
    // The system's file-type icons by size.
    ImagesSmall = codelib::SystemImages();
    auto* large = new codelib::TSystemImages(this);
    large->SetImageSize(1);
    ImagesLarge = large;
    auto* extraLarge = new codelib::TSystemImages(this);
    extraLarge->SetImageSize(2);
    ImagesExLarge = extraLarge;
    // The thumbnail background starts as the window colour; ColorChanged keeps it current.
    background_ = toRgb(vcl::ColorToRGB(Color()));
}

TImagesList::~TImagesList() {
    // Flushes the thread manager for this list before the base destructor takes the items down.
    threadManager()->Flush(this);
}

TImageItem* TImagesList::AddImageFromFile(const QString& fileName) {
    rtl::TWideStringList one;
    one.Add(fileName);
    FilterFiles(&one);
    // FilterFiles may drop the single name; then nothing is added.
    if (one.Count() == 0) return nullptr;
    auto* item = static_cast<TImageItem*>(Items()->Add());
    item->ItemType = TItemType::itNormal;
    item->FileName = fileName;
    item->SetItemCaption(QFileInfo(fileName).fileName());
    item->FileSize = QFileInfo(fileName).size();
    item->ExtIndex = codelib::ExtList()->Add(codelib::ExtractFileExt(fileName));
    invalidateItem(item);
    return item;
}

listview::TEasyItemArray TImagesList::AddImagesFromFiles(rtl::TWideStrings* files) {
    listview::TEasyItemArray added;
    if (!files) return added;
    // Rejected names leave the caller's list here. Each name left is filtered once more by
    // AddImageFromFile, and a nullptr result is skipped.
    FilterFiles(files);
    BeginUpdate();
    for (int i = 0; i < files->Count(); ++i)
        if (TImageItem* item = AddImageFromFile(files->Strings(i))) added.push_back(item);
    EndUpdate();
    return added;
}

TImageItem* TImagesList::AddImageFromStream(rtl::TStream* stream, const QString& onlyFileName,
                                            std::int64_t size) {
    if (!stream) throw listview::EListViewError(QStringLiteral("No stream to add an image from"));
    // -1: the whole stream from its start; any other size from the position.
    // A size beyond what remains (or below -1) is the stream's read error,
    // and nothing is added.
    auto image = std::make_unique<rtl::TMemoryStream>();
    if (size == -1) {
        stream->SetPosition(0);
        image->CopyFrom(stream, 0);
    } else if (size != 0) {
        image->CopyFrom(stream, size);
    }
    // Rewinds the copy so reading it starts at its first byte.
    image->SetPosition(0);
    auto* item = static_cast<TImageItem*>(Items()->Add());
    item->ItemType = TItemType::itVirtual;
    item->Image = std::move(image);
    item->SetItemCaption(onlyFileName);
    // Records the whole source stream's size, whatever part of it was copied.
    item->FileSize = stream->Size();
    item->ExtIndex = codelib::ExtList()->Add(codelib::ExtractFileExt(onlyFileName));
    invalidateItem(item);
    return item;
}

void TImagesList::RebuildThumbs() {
    if (LockoutRebuild) return;
    // Flushes pending work first, then outdates each item's token so a request still delivering
    // does not count as current.
    threadManager()->Flush(this);
    BeginUpdate();
    for (listview::TEasyItem* i = Groups()->FirstItem(); i; i = Groups()->NextItem(i)) {
        auto* item = static_cast<TImageItem*>(i);
        item->outdateRequests();
        item->SetExtracted(false);
        // Made again when the item is next initialised (painted).
        item->SetInitialized(false);
    }
    EndUpdate();
}

void TImagesList::SetThumbnailSize(int width, int height) {
    const TListStyle view = View();
    listview::TEasyItem* temporary = nullptr;
    // Without items there is no cell to measure, so a temporary one is added; restore deletes it
    // and resets the view both on success and on an exception.
    if (Items()->Count() == 0) {
        temporary = Items()->Add();
        static_cast<TImageItem*>(temporary)->SetItemCaption(QStringLiteral("123"));
    }
    const auto restore = [&] {
        if (temporary) Groups()->DeleteItem(temporary);
        SetView(view);
    };
    try {
        CellSizes()->Thumbnail()->SetSize(width, height);
        CellSizes()->FilmStrip()->SetSize(width, height);
        SetView(TListStyle::lsThumbnail);
        listview::TEasyItem* first = Items()->Items(0);
        listview::TRectArrayObject r;
        first->ItemRectArray(nullptr, nullptr, r);
        // The inner area is the icon rectangle less the item border on each side: 128 x 128 with a
        // border of 4 gives 120 x 120, never below 0.
        innerWidth_ = std::max(0, r.IconRect.Width() - 2 * first->Border());
        innerHeight_ = std::max(0, r.IconRect.Height() - 2 * first->Border());
        RebuildThumbs();
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

void TImagesList::SetEnlargeThumbs(bool v) {
    if (enlarge_ == v) return;
    enlarge_ = v;
    for (listview::TEasyItem* i = Groups()->FirstItem(); i; i = Groups()->NextItem(i)) {
        auto* item = static_cast<TImageItem*>(i);
        if (!item->Extracted()) continue;
        // Only pictures smaller than the area on a side are asked for again, since one at least as
        // large as the area both ways shrinks to the same size either way. The old thumbnail stays
        // shown until the new one arrives.
        if (static_cast<int>(item->ImageInfo.Width) < innerWidth_ ||
            static_cast<int>(item->ImageInfo.Height) < innerHeight_) {
            item->outdateRequests();
            requestThumbnail(item);
        }
    }
}

void TImagesList::requestThumbnail(TImageItem* item) {
    // Without an area there is nothing to scale to: nothing is queued
    // before the first SetThumbnailSize.
    if (!item || innerWidth_ <= 0 || innerHeight_ <= 0) return;
    // A file item needs an existing regular file, a stream item a non-empty stream; otherwise
    // nothing is queued and the item keeps its type icon.
    const bool file = item->ItemType == TItemType::itNormal && QFileInfo(item->FileName).isFile();
    const bool stream =
        item->ItemType == TItemType::itVirtual && item->Image && item->Image->Size() > 0;
    if (!file && !stream) return;
    // The background colour at the time of asking travels with the request.
    threadManager()->AddRequest(std::make_unique<ThumbnailRequest>(this, item, background_));
}

void TImagesList::initializeItem(listview::TEasyItem* item) {
    TListView::initializeItem(item);
    auto* image = dynamic_cast<TImageItem*>(item);
    // Items of another type only get the base initialisation.
    if (image && !image->Extracted()) requestThumbnail(image);
}

bool TImagesList::paintItemImage(vcl::TCanvas* canvas, listview::TEasyItem* item, int column,
                                 const vcl::TRect& r) {
    auto* image = dynamic_cast<TImageItem*>(item);
    if (!image || !image->Extracted() || image->ImageBits.Empty() || !IsThumbnailView()) {
        // The larger icon lists are this list's own: they learn of file
        // types the system list gained since (the shared small one does so
        // itself).
        for (vcl::TCustomImageList* list : {ImagesLarge, ImagesExLarge})
            if (auto* system = dynamic_cast<codelib::TSystemImages*>(list)) system->Update();
        return TListView::paintItemImage(canvas, item, column, r);
    }
    QPainter* p = canvas->painter();
    if (!p) return false;
    // The bits are turned into an image anew on every paint.
    const QImage img = image->ImageBits.toImage();
    // Centred in the rectangle: 128 wide with a 120-pixel image gives x = Left + 4.
    const int x = r.Left + (r.Width() - img.width()) / 2;
    const int y = r.Top + (r.Height() - img.height()) / 2;
    p->drawImage(x, y, img);
    // The file type's small icon in the bottom-right corner, when the
    // rectangle has room for it (wider than four icons, higher than three).
    vcl::TCustomImageList* small = ImagesSmall;
    const int index = image->GetImageIndex(0, listview::TImageKind::ikNormal);
    // With 16 x 16 icons the rectangle must be wider than 64 and higher than 48.
    if (small && index >= 0 && index < small->Count() && r.Width() > 4 * small->Width() &&
        r.Height() > 3 * small->Height())
        small->Draw(canvas, r.Right - item->Border() - small->Width(),
                    r.Bottom - item->Border() - small->Height(), index);
    return true;
}

void TImagesList::ColorChanged() {
    TListView::ColorChanged();
    const std::uint32_t rgb = toRgb(vcl::ColorToRGB(Color()));
    // The colour is compared after resolving to RGB, so a change that resolves to the same colour
    // rebuilds nothing.
    if (rgb == background_) return;
    background_ = rgb;
    // Thumbnails are put on the window colour: made again.
    RebuildThumbs();
}

std::unique_ptr<QMimeData> TImagesList::dragData(const listview::TEasyItemArray& items) const {
    QList<QUrl> urls;
    for (listview::TEasyItem* item : items) {
        auto* image = dynamic_cast<TImageItem*>(item);
        if (image && image->ItemType == TItemType::itNormal && !image->FileName.isEmpty())
            urls.push_back(QUrl::fromLocalFile(image->FileName));
    }
    // nullptr when none of the items is a file item with a name, so no drag data is made.
    if (urls.isEmpty()) return nullptr;
    auto data = std::make_unique<QMimeData>();
    data->setUrls(urls);
    return data;
}

} // namespace media
