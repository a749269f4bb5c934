#pragma once
// TImagesList: the thumbnail list scripts use to let the user pick and
// order pictures. Each TImageItem is an image file or an image held in a
// stream; its thumbnail is made on a worker thread (the list view's
// thread-request manager) by loading the picture with FreeImage, scaling
// it into the thumbnail area and keeping the pixels as a 24-bit
// device-independent bitmap (TImageBits).
//
// A request owns what it makes: the worker fills the request's own image
// information and bits, and only on the user-interface thread, while the
// item lives and the request is current, do they move into the item. A
// delete, the list's end, RebuildThumbs or EnlargeThumbs therefore never
// meets a worker writing into the item.

#include "codelib/fitypes.h"
#include "media/listview.h"
#include "platform/rtl/stream.h"
#include "platform/rtl/streammemory.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <memory>

namespace media {

// What the worker learns of a picture.
struct TImageInfo {
    codelib::FIFormat Format = codelib::kFIFormatUnknown;
    codelib::FIImageType ImageType = 0;
    codelib::FIColorType ColorType = 0;
    std::uint32_t Width = 0, Height = 0;           // the picture itself
    std::uint32_t ThumbWidth = 0, ThumbHeight = 0; // after scaling
    std::uint32_t BitsPerPixel = 0, ColorsUsed = 0, DotsPerMeterX = 0, DotsPerMeterY = 0;
    bool GrayScale = false, Transparent = false;
};

// A thumbnail's pixels: the 44-byte BITMAPINFO (the 40-byte header and one
// palette entry) and pitch x height bytes of 24-bit rows, bottom row first.
struct TImageBits {
    QByteArray Info;
    QByteArray Pixels;
    int Width = 0, Height = 0, Pitch = 0;
    bool Empty() const { return Pixels.isEmpty(); }
    void Clear() { *this = TImageBits{}; }
    // The pixels as an image (a copy, top row first).
    QImage toImage() const;
};

enum class TItemType : std::uint8_t { itNormal, itVirtual };

// FreeImage's load flags for a thumbnail of an inner area: GIF plays back,
// JPEG loads fast at a reduced size of the larger side, PCD picks its base
// by the area, others 0.
int ThumbnailLoadFlags(codelib::FIFormat format, int innerWidth, int innerHeight);
// The size a width x height picture gets in the inner area: shrunk to fit
// keeping its proportions, enlarged too with enlarge; never below 1 x 1.
void ThumbnailSize(int width, int height, int innerWidth, int innerHeight, bool enlarge,
                   int& newWidth, int& newHeight);
// The worker's work: loads a file (fileName) or bytes (data, for a stream
// item), fills info and bits; false when the format is unknown or the
// picture does not load. background is the window colour as 0xRRGGBB that
// transparent pictures are put on. Touches nothing else.
bool MakeThumbnail(const QString& fileName, const QByteArray* data, int innerWidth, int innerHeight,
                   bool enlarge, std::uint32_t background, TImageInfo& info, TImageBits& bits);

class TImagesList;

class TImageItem : public listview::TEasyItemVirtual {
    KS_RTL_CLASS(TImageItem, "TImageItem", listview::TEasyItemVirtual)
public:
    explicit TImageItem(listview::TEasyItems* owner);
    ~TImageItem() override;

    TItemType ItemType = TItemType::itNormal;
    QString FileName;
    std::int64_t FileSize = 0;
    int ExtIndex = -1;
    TImageInfo ImageInfo;
    TImageBits ImageBits;
    // The image bytes of a stream item, the item's own stream (null for a
    // file item). Its thumbnail is made from what it holds when asked.
    std::unique_ptr<rtl::TMemoryStream> Image;

    bool Extracted() const noexcept { return extracted_; }
    // False clears the bits; whenever it is false afterwards the item is
    // repainted.
    void SetExtracted(bool v);
    QString ItemCaption() const { return caption_; }
    void SetItemCaption(const QString& c) { caption_ = c; }

    // Cell texts: 0 the caption, 1 the size, 2 the type name, 3 the
    // properties ("800x600   24b").
    QString GetCaption(int column) const override;
    void SetCaption(int column, const QString& text) override;
    using listview::TEasyItem::SetCaption;
    // Tile lines show columns 0, 2, 1, 3.
    int GetDetail(int line) const override;
    int GetDetailCount() const override { return 4; }
    int GetImageIndex(int column, listview::TImageKind kind) const override;

private:
    QString caption_;
    bool extracted_ = false;
};

class TImagesList : public TListView {
    KS_RTL_CLASS(TImagesList, "TImagesList", TListView)
public:
    explicit TImagesList(rtl::TComponent* owner = nullptr);
    ~TImagesList() override;

    // nullptr when the name does not pass Filter.
    TImageItem* AddImageFromFile(const QString& fileName);
    // Filters files itself (the caller's list loses the rejected names),
    // then adds one item per name in one update.
    listview::TEasyItemArray AddImagesFromFiles(rtl::TWideStrings* files);
    // Size -1: the whole stream from position 0; 0 up to what remains from
    // the position: that many bytes. Anything else raises
    // EListViewError and adds nothing. The size recorded is the bytes
    // copied.
    TImageItem* AddImageFromStream(rtl::TStream* stream, const QString& onlyFileName,
                                   std::int64_t size);
    // Unless LockoutRebuild: drops the requests out for this list, clears
    // every thumbnail and repaints (they are made again as items show).
    void RebuildThumbs();
    void SetThumbnailSize(int width, int height);
    bool EnlargeThumbs() const noexcept { return enlarge_; }
    void SetEnlargeThumbs(bool v);
    bool LockoutRebuild = false;
    // Kept for scripts; has no effect.
    bool ShowDetails() const noexcept { return showDetails_; }
    void SetShowDetails(bool) {}
    int innerWidth() const noexcept { return innerWidth_; }
    int innerHeight() const noexcept { return innerHeight_; }

    // Queues a thumbnail request for an item (as initialising it does).
    void requestThumbnail(TImageItem* item);

protected:
    // A drag of items carries the files of the file items (as URLs, the
    // pressed item first); stream items name no file and stay behind.
    std::unique_ptr<QMimeData> dragData(const listview::TEasyItemArray& items) const override;
    void initializeItem(listview::TEasyItem* item) override;
    bool paintItemImage(vcl::TCanvas* canvas, listview::TEasyItem* item, int column,
                        const vcl::TRect& windowRect) override;
    void ColorChanged() override;

private:
    bool enlarge_ = false;
    bool showDetails_ = false;
    std::uint32_t background_ = 0;
    int innerWidth_ = 0, innerHeight_ = 0;
};

} // namespace media
