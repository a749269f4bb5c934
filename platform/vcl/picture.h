#pragma once
// TPicture: a holder of one graphic (a bitmap or an icon), chosen by the
// file extension when loading. Scripts see it as TPicture; it runs as the
// Unicode control set's "TTntPicture" (UTF-16 file names). Further formats
// are registered by the program (RegisterFileFormat).

#include "platform/rtl/persistent.h"
#include "platform/vcl/graphic.h"

#include <functional>
#include <memory>

namespace vcl {

class TBitmap;
class TIcon;

class TPicture : public rtl::TPersistent {
    KS_RTL_CLASS(TPicture, "TTntPicture", rtl::TPersistent)
public:
    TPicture();
    ~TPicture() override;

    TGraphic* Graphic() const noexcept { return graphic_.get(); }
    // Holds a copy of graphic (nullptr empties the picture).
    void SetGraphic(TGraphic* graphic);
    // The bitmap, made (from the current graphic) when the picture holds none.
    TBitmap* Bitmap();
    void SetBitmap(TBitmap* bitmap);
    TIcon* Icon();
    void SetIcon(TIcon* icon);
    int Width() const;
    int Height() const;

    // Raises EInvalidGraphic "Unknown picture file extension (.%s)" for an
    // extension no format claims.
    void LoadFromFile(const QString& fileName);
    void SaveToFile(const QString& fileName);
    void Assign(rtl::TPersistent* source) override;

    const rtl::TNotifyEvent& OnChange() const noexcept { return onChange_; }
    void SetOnChange(rtl::TNotifyEvent e) { onChange_ = std::move(e); }
    const TProgressEvent& OnProgress() const noexcept { return onProgress_; }
    void SetOnProgress(TProgressEvent e) { onProgress_ = std::move(e); }
    void setOwnerNotify(std::function<void()> fn) { ownerNotify_ = std::move(fn); }

    using GraphicFactory = std::function<std::unique_ptr<TGraphic>()>;
    // Makes files with that extension (no dot, any letter case) load as the
    // factory's graphic.
    static void RegisterFileFormat(const QString& extension, const QString& description,
                                   GraphicFactory factory);
    static void UnregisterFileFormat(const QString& extension);
    // Makes a picture given a graphic of that class hold a copy of the same
    // class (graphic classes of other layers; bitmaps and icons are known).
    static void RegisterGraphicClass(const rtl::ClassInfo& info, GraphicFactory factory);

private:
    void take(std::unique_ptr<TGraphic> graphic);
    void changed();

    std::unique_ptr<TGraphic> graphic_;
    rtl::TNotifyEvent onChange_;
    TProgressEvent onProgress_;
    std::function<void()> ownerNotify_;
};

} // namespace vcl
