/*
 * Displays a picture owned by the control and lets callers draw on the picture's bitmap. The
 * constructor routes the picture's change and progress callbacks to pictureChanged and progress.
 * pictureChanged first makes the bitmap's transparency match the control, then resizes and
 * repaints. DestRect works out where the picture goes from the Center, Stretch and Proportional
 * flags, and Paint draws the graphic into that rectangle.
 */
#include "platform/vcl/image.h"

#include "platform/rtl/exceptions.h"
#include "platform/vcl/bitmap.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/picture.h"

namespace vcl {

TImage::TImage(rtl::TComponent* owner)
    : TGraphicControl(owner), picture_(std::make_unique<TPicture>()) {
    SetBounds(0, 0, 105, 105);
    // This lambda captures this. The destructor clears it because picture_, as a member, is
    // destroyed only after the destructor body has run.
    picture_->setOwnerNotify([this] { pictureChanged(); });
    picture_->SetOnProgress(
        TProgressEvent([this](rtl::TObject* sender, TProgressStage stage, std::uint8_t percent,
                              bool redrawNow, const TRect& r, const QString& msg) {
            progress(sender, stage, percent, redrawNow, r, msg);
        }));
}

TImage::~TImage() {
    picture_->setOwnerNotify({});
}

void TImage::SetPicture(TPicture* picture) {
    // Assigning the control's own picture is skipped. Otherwise the contents are copied and
    // picture_ keeps the same object.
    if (picture != picture_.get()) picture_->Assign(picture);
}

TCanvas* TImage::Canvas() {
    TGraphic* graphic = picture_->Graphic();
    if (!graphic || graphic->Empty()) {
        // An empty graphic that is not a bitmap still raises the error. Only a missing or empty
        // bitmap picture gets a fresh bitmap.
        if (graphic && !dynamic_cast<TBitmap*>(graphic))
            throw rtl::EInvalidOperation(
                QStringLiteral("Can only modify an image if it contains a bitmap"));
        TBitmap* bitmap = picture_->Bitmap();
        // The bitmap is sized only while it is empty, so an existing drawing keeps its size.
        if (bitmap->Empty()) bitmap->SetSize(Width(), Height());
        return bitmap->Canvas();
    }
    if (auto* bitmap = dynamic_cast<TBitmap*>(graphic)) return bitmap->Canvas();
    throw rtl::EInvalidOperation(
        QStringLiteral("Can only modify an image if it contains a bitmap"));
}

void TImage::SetCenter(bool v) {
    if (v == center_) return;
    center_ = v;
    Invalidate();
}

void TImage::SetStretch(bool v) {
    if (v == stretch_) return;
    stretch_ = v;
    Invalidate();
}

void TImage::SetProportional(bool v) {
    if (v == proportional_) return;
    proportional_ = v;
    Invalidate();
}

void TImage::SetTransparent(bool v) {
    if (v == transparent_) return;
    transparent_ = v;
    // Goes through pictureChanged rather than Invalidate because the flag must also reach the
    // bitmap.
    pictureChanged();
}

void TImage::pictureChanged() {
    // The image decides whether its bitmap is drawn transparent.
    if (auto* bitmap = dynamic_cast<TBitmap*>(picture_->Graphic());
        bitmap && bitmap->Transparent() != transparent_) {
        bitmap->SetTransparent(transparent_); // tells the picture again, which lands here
        // On the second pass the flags already match, so AdjustSize and Invalidate run once, not
        // twice.
        return;
    }
    if (AutoSize()) AdjustSize();
    Invalidate();
}

void TImage::progress(rtl::TObject* sender, TProgressStage stage, std::uint8_t percent,
                      bool redrawNow, const TRect& r, const QString& msg) {
    // With IncrementalDisplay, a progress report that asks to redraw repaints immediately, before
    // OnProgress sees the report.
    if (incrementalDisplay_ && redrawNow) {
        Invalidate();
        Update();
    }
    if (onProgress_) onProgress_(sender, stage, percent, redrawNow, r, msg);
}

bool TImage::CanAutoSize(int& width, int& height) {
    // A picture without a positive size leaves the control's size unchanged.
    if (picture_->Width() <= 0 || picture_->Height() <= 0) return false;
    width = picture_->Width();
    height = picture_->Height();
    return true;
}

TRect TImage::DestRect() const {
    int w = picture_->Width(), h = picture_->Height();
    const int cw = ClientWidth(), ch = ClientHeight();
    // Proportional alone scales only a picture larger than the client area. A smaller one keeps
    // its own size.
    if (stretch_ || (proportional_ && (w > cw || h > ch))) {
        if (proportional_ && w > 0 && h > 0) {
            // As large as fits, the picture's sides in their ratio.
            if (static_cast<qint64>(cw) * h > static_cast<qint64>(ch) * w) {
                w = static_cast<int>(static_cast<qint64>(w) * ch / h);
                h = ch;
            } else {
                h = static_cast<int>(static_cast<qint64>(h) * cw / w);
                w = cw;
            }
        } else {
            w = cw;
            h = ch;
        }
    }
    int x = 0, y = 0;
    if (center_) {
        // Centering the example gives y = (100-50)/2 = 25. A picture larger than the client gets a
        // negative offset.
        x = (cw - w) / 2;
        y = (ch - h) / 2;
    }
    return TRect{x, y, x + w, y + h};
}

void TImage::Paint() {
    TGraphic* graphic = picture_->Graphic();
    QPainter* p = TGraphicControl::Canvas()->painter();
    // Nothing is drawn without a graphic, with an empty graphic, or when the canvas has no
    // painter.
    if (!graphic || graphic->Empty() || !p) return;
    graphic->DrawOn(*p, DestRect());
}

} // namespace vcl
