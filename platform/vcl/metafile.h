#pragma once
// TMetafile: a picture recorded as drawing commands (a QPicture), replayed
// at any size; TMetafileCanvas records into one and hands the recording to
// the metafile when it is freed, as the platform's metafile canvas does.
// Streams and files hold Qt's picture data; damaged data raises
// EInvalidGraphic "Metafile is not valid" and keeps the picture.

#include "platform/rtl/handles.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/graphic.h"

#include <QPicture>
#include <memory>

namespace vcl {

class TMetafile : public TGraphic {
    KS_RTL_CLASS(TMetafile, "TMetafile", TGraphic)
public:
    TMetafile() = default;
    ~TMetafile() override;

    bool Empty() const override { return width_ <= 0 || height_ <= 0; }
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void SetSize(int width, int height) override;

    void Clear();
    const QString& CreatedBy() const noexcept { return createdBy_; }
    const QString& Description() const noexcept { return description_; }
    bool Enhanced() const noexcept { return enhanced_; }
    void SetEnhanced(bool v) { enhanced_ = v; }
    // Hundredths of a millimetre at 96 pixels per inch.
    int MMWidth() const { return width_ * 2540 / 96; }
    int MMHeight() const { return height_ * 2540 / 96; }
    void SetMMWidth(int v) { SetSize(v * 96 / 2540, height_); }
    void SetMMHeight(int v) { SetSize(width_, v * 96 / 2540); }
    int Inch() const noexcept { return inch_; }
    void SetInch(int v) { inch_ = v; }

    // A metafile handle of the process-wide table (the object itself).
    rtl::Handle Handle();
    // Copies the metafile behind another metafile handle; 0 clears, any
    // other handle raises EInvalidOperation "Invalid metafile handle %d".
    void SetHandle(rtl::Handle h);
    bool HandleAllocated() const noexcept { return handle_ != rtl::kNoHandle; }
    rtl::Handle ReleaseHandle() { return Handle(); }

    void LoadFromStream(rtl::TStream* stream) override;
    void SaveToStream(rtl::TStream* stream) override;
    void DrawOn(QPainter& painter, const TRect& r) override;
    QImage toImage() const override;
    void Assign(rtl::TPersistent* source) override;

    // What a metafile canvas recorded, with its comment.
    void setRecording(const QPicture& picture, const QString& createdBy,
                      const QString& description);

private:
    QPicture picture_;
    int width_ = 0, height_ = 0;
    QString createdBy_, description_;
    bool enhanced_ = true;
    int inch_ = 0;
    rtl::Handle handle_ = rtl::kNoHandle;
};

class TMetafileCanvas : public TCanvas {
    KS_RTL_CLASS(TMetafileCanvas, "TMetafileCanvas", TCanvas)
public:
    // The recording goes to metafile when the canvas is freed (unless the
    // metafile is gone by then).
    TMetafileCanvas(TMetafile* metafile, const QString& createdBy = QString(),
                    const QString& description = QString());
    ~TMetafileCanvas() override;

protected:
    QPainter* openPainter() override;
    void closePainter() override;

private:
    rtl::TWeak<rtl::TObject> metafile_;
    QString createdBy_, description_;
    QPicture picture_;
    std::unique_ptr<QPainter> painter_;
};

} // namespace vcl
