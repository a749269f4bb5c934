#pragma once
// TGraphic: the base of bitmaps and icons: a picture with a size that can
// be drawn on a canvas and read from and written to files and streams.
// Damaged input raises EInvalidGraphic and leaves the picture as it was.

#include "platform/rtl/persistent.h"
#include "platform/rtl/stream.h"
#include "platform/vcl/graphicerror.h"
#include "platform/vcl/types.h"

#include <QImage>
#include <QPainter>

namespace vcl {

enum class TProgressStage : std::uint8_t { psStarting, psRunning, psEnding };
using TProgressEvent =
    rtl::TEvent<void(rtl::TObject* sender, TProgressStage stage, std::uint8_t percentDone,
                     bool redrawNow, const TRect& r, const QString& msg)>;

class TGraphic : public rtl::TPersistent {
    KS_RTL_CLASS(TGraphic, "TGraphic", rtl::TPersistent)
public:
    TGraphic() = default;

    virtual bool Empty() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void SetWidth(int w) { SetSize(w, Height()); }
    virtual void SetHeight(int h) { SetSize(Width(), h); }
    virtual void SetSize(int width, int height) = 0;
    bool Modified() const noexcept { return modified_; }
    void SetModified(bool v);
    bool PaletteModified() const noexcept { return paletteModified_; }
    void SetPaletteModified(bool v) { paletteModified_ = v; }
    virtual bool Transparent() const { return transparent_; }
    virtual void SetTransparent(bool v);

    // Files are read and written through the streams (paths may use "\").
    void LoadFromFile(const QString& fileName);
    void SaveToFile(const QString& fileName);
    virtual void LoadFromStream(rtl::TStream* stream) = 0;
    virtual void SaveToStream(rtl::TStream* stream) = 0;

    // Draws the picture into r.
    virtual void DrawOn(QPainter& painter, const TRect& r) = 0;
    // The picture as an image (a copy).
    virtual QImage toImage() const = 0;

    const rtl::TNotifyEvent& OnChange() const noexcept { return onChange_; }
    void SetOnChange(rtl::TNotifyEvent e) { onChange_ = std::move(e); }
    const TProgressEvent& OnProgress() const noexcept { return onProgress_; }
    void SetOnProgress(TProgressEvent e) { onProgress_ = std::move(e); }
    // The owner's hook (a picture holding this graphic), told after OnChange.
    void setOwnerNotify(std::function<void()> fn) { ownerNotify_ = std::move(fn); }

protected:
    void Changed();

private:
    bool modified_ = false;
    bool paletteModified_ = false;
    bool transparent_ = false;
    rtl::TNotifyEvent onChange_;
    TProgressEvent onProgress_;
    std::function<void()> ownerNotify_;
};

} // namespace vcl
