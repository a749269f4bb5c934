/*
 * Lends the canvas a QPainter, opened on the bitmap's image at the first draw and kept until
 * closePainter ends it. A null image gives no painter, and canvas changes are passed on to the
 * bitmap.
 */
#include "platform/vcl/bitmapcanvas.h"

#include "platform/vcl/bitmap.h"

namespace vcl {

TBitmapCanvas::~TBitmapCanvas() {
    closePainter();
}

QPainter* TBitmapCanvas::openPainter() {
    if (painter_) return painter_.get();
    QImage& img = bitmap_->image_;
    if (img.isNull()) return nullptr;
    painter_ = std::make_unique<QPainter>(&img);
    // If the painter cannot begin on the image, it is dropped, so the next call tries again.
    if (!painter_->isActive()) {
        painter_.reset();
        return nullptr;
    }
    return painter_.get();
}

QImage* TBitmapCanvas::image() {
    return bitmap_->image_.isNull() ? nullptr : &bitmap_->image_;
}

void TBitmapCanvas::closePainter() {
    if (painter_) {
        painter_->end();
        painter_.reset();
    }
}

void TBitmapCanvas::ownerChanged() {
    bitmap_->canvasChanged();
}

} // namespace vcl
