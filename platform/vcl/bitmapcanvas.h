#pragma once
// TBitmapCanvas: the canvas of a bitmap. It opens a painter on the bitmap's
// image when drawing starts and closes it before anyone else reads or
// changes the image.

#include "platform/vcl/canvas.h"

#include <memory>

namespace vcl {

class TBitmap;

class TBitmapCanvas : public TCanvas {
    KS_RTL_CLASS(TBitmapCanvas, "TCanvas", TCanvas)
public:
    explicit TBitmapCanvas(TBitmap* bitmap) : bitmap_(bitmap) {}
    ~TBitmapCanvas() override;

    void close() { closePainter(); }
    // True while a painter is open on the bitmap's image.
    bool painting() const noexcept { return painter_ != nullptr; }

protected:
    QPainter* openPainter() override;
    QImage* image() override;
    void closePainter() override;
    void ownerChanged() override;

private:
    TBitmap* bitmap_;
    std::unique_ptr<QPainter> painter_;
};

} // namespace vcl
