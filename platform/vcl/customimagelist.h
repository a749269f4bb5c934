#pragma once
// TCustomImageList: a list of same-sized images (16 x 16 by default), each
// with its transparency, drawn on canvases and shown by menus, buttons and
// lists. A bitmap wider than one image adds one image per Width pixels, as
// the system's image lists cut strips. Its Handle is an entry of the
// process-wide table.

#include "platform/rtl/component.h"
#include "platform/rtl/handles.h"
#include "platform/vcl/color.h"
#include "platform/vcl/types.h"

#include <QIcon>
#include <QImage>
#include <array>
#include <memory>
#include <vector>

namespace vcl {

class TBitmap;
class TCanvas;
class TIcon;

enum class TDrawingStyle : std::uint8_t { dsFocus, dsSelected, dsNormal, dsTransparent };
enum class TImageType : std::uint8_t { itImage, itMask };
enum class TResType : std::uint8_t { rtBitmap, rtCursor, rtIcon };
enum class TLoadResource : std::uint8_t {
    lrDefaultColor,
    lrDefaultSize,
    lrFromFile,
    lrMap3DColors,
    lrTransparent,
    lrMonoChrome
};
using TLoadResources = rtl::TSet<TLoadResource>;
using TOverlay = int;
using TImageIndex = int;

class TCustomImageList : public rtl::TComponent {
    KS_RTL_CLASS(TCustomImageList, "TCustomImageList", rtl::TComponent)
public:
    explicit TCustomImageList(rtl::TComponent* owner = nullptr);
    // The platform's CreateSize.
    TCustomImageList(int width, int height);
    ~TCustomImageList() override;

    int Count() const noexcept { return static_cast<int>(images_.size()); }
    int Width() const noexcept { return width_; }
    int Height() const noexcept { return height_; }
    // A new size empties the list.
    void SetWidth(int w);
    void SetHeight(int h);

    // Each returns the index of the (first) image added; raise
    // EInvalidOperation "Unable to insert an image" for an empty picture.
    int Add(TBitmap* image, TBitmap* mask);
    int AddIcon(TIcon* image);
    int AddImage(TCustomImageList* from, int index);
    void AddImages(TCustomImageList* from);
    int AddMasked(TBitmap* image, TColor maskColor);
    // Adds a picture directly (the program's loaders use this).
    int addImage(const QImage& image);
    void Clear();
    // Index errors raise EInvalidOperation "Invalid ImageList Index".
    void Delete(int index);
    void Insert(int index, TBitmap* image, TBitmap* mask);
    void InsertIcon(int index, TIcon* image);
    void InsertMasked(int index, TBitmap* image, TColor maskColor);
    void Move(int curIndex, int newIndex);
    void Replace(int index, TBitmap* image, TBitmap* mask);
    void ReplaceIcon(int index, TIcon* image);
    void ReplaceMasked(int index, TBitmap* image, TColor maskColor);

    void Draw(TCanvas* canvas, int x, int y, int index, bool enabled = true);
    void DrawEx(TCanvas* canvas, int x, int y, int index, TDrawingStyle style, TImageType type,
                bool enabled);
    // Draws image index when the list holds it and answers whether it did.
    // Controls draw their items' pictures this way, so an index the list
    // lacks (an empty list, a strip with fewer frames than the control asks
    // for) leaves the item without its picture; Draw raises for it.
    bool drawIfHeld(TCanvas* canvas, int x, int y, int index, bool enabled = true);
    void DrawOverlay(TCanvas* canvas, int x, int y, int imageIndex, TOverlay overlay,
                     bool enabled = true);
    void DrawOverlayEx(TCanvas* canvas, int x, int y, int imageIndex, TOverlay overlay,
                       TDrawingStyle style, TImageType type, bool enabled);
    // Makes image number imageIndex overlay number overlay (0..3).
    bool Overlay(int imageIndex, TOverlay overlay);

    bool GetBitmap(int index, TBitmap* image);
    void GetIcon(int index, TIcon* image);
    void GetIconEx(int index, TIcon* image, TDrawingStyle style, TImageType type);
    TPoint GetHotSpot() const { return TPoint{}; }
    // Bitmap handles of the whole strip and of its mask (kept by the list).
    rtl::Handle GetImageBitmap();
    rtl::Handle GetMaskBitmap();

    // Resources and files: the list is emptied and refilled from the strip.
    bool FileLoad(TResType type, const QString& name, TColor maskColor);
    bool GetResource(TResType type, const QString& name, int width, TLoadResources flags,
                     TColor maskColor);
    bool GetInstRes(rtl::Handle instance, TResType type, const QString& name, int width,
                    TLoadResources flags, TColor maskColor);
    bool GetInstRes(rtl::Handle instance, TResType type, std::uint32_t resId, int width,
                    TLoadResources flags, TColor maskColor);
    bool ResourceLoad(TResType type, const QString& name, TColor maskColor);
    bool ResInstLoad(rtl::Handle instance, TResType type, const QString& name, TColor maskColor);

    rtl::Handle Handle();
    void SetHandle(rtl::Handle h);
    bool HandleAllocated() const noexcept { return handle_ != rtl::kNoHandle; }

    int AllocBy() const noexcept { return allocBy_; }
    void SetAllocBy(int v) { allocBy_ = v; }
    TColor BlendColor() const noexcept { return blendColor_; }
    void SetBlendColor(TColor c) { blendColor_ = c; }
    TColor BkColor() const noexcept { return bkColor_; }
    void SetBkColor(TColor c);
    TDrawingStyle DrawingStyle() const noexcept { return drawingStyle_; }
    void SetDrawingStyle(TDrawingStyle s) { drawingStyle_ = s; }
    TImageType ImageType() const noexcept { return imageType_; }
    void SetImageType(TImageType t) { imageType_ = t; }
    bool Masked() const noexcept { return masked_; }
    void SetMasked(bool v) { masked_ = v; }
    bool ShareImages() const noexcept { return shareImages_; }
    void SetShareImages(bool v) { shareImages_ = v; }
    const rtl::TNotifyEvent& OnChange() const noexcept { return onChange_; }
    void SetOnChange(rtl::TNotifyEvent e) { onChange_ = std::move(e); }
    void Assign(rtl::TPersistent* source) override;

    // The image (with transparency) and its icon, for widgets.
    QImage image(int index) const;
    QIcon icon(int index) const;

protected:
    void Changed();

private:
    void check(int index) const;
    std::vector<QImage> cut(const QImage& strip) const;
    static QImage withMask(const QImage& image, const QImage* mask);
    static QImage withMaskColor(const QImage& image, TColor color);
    QImage styled(int index, TDrawingStyle style, TImageType type, bool enabled) const;
    void paint(TCanvas* canvas, int x, int y, const QImage& img);
    bool loadStrip(const QByteArray& bytes, TResType type, int width, TColor maskColor);

    int width_ = 16, height_ = 16;
    std::vector<QImage> images_;
    std::array<int, 4> overlays_{-1, -1, -1, -1};
    std::unique_ptr<TBitmap> strip_, stripMask_;
    rtl::Handle handle_ = rtl::kNoHandle;
    int allocBy_ = 4;
    TColor blendColor_ = clNone;
    TColor bkColor_ = clNone;
    TDrawingStyle drawingStyle_ = TDrawingStyle::dsNormal;
    TImageType imageType_ = TImageType::itImage;
    bool masked_ = true;
    bool shareImages_ = false;
    rtl::TNotifyEvent onChange_;
};

} // namespace vcl
