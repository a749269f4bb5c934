/*
 * Shows a picture scaled into a control and, on a click on the picture, opens a borderless window
 * that fades in, shows the picture larger, and fades out and closes on a click or on Return,
 * Escape or Space. The control and the zoom window both draw through a TScaledImageCache, which
 * keeps the source image and one scaled copy, so repeated paints at one size scale only once. The
 * control reloads its cache each time the picture reports a change, while the zoom window copies
 * the control's source once, when it is created. openZoom runs the window modally and frees it
 * afterwards.
 */
#include "media/imageex.h"

#include "codelib/fibitmap.h"
#include "platform/vcl/brush.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/color.h"
#include "platform/vcl/keymap.h"
#include "platform/vcl/monitor.h"
#include "platform/vcl/mouse.h"
#include "platform/vcl/pen.h"
#include "platform/vcl/screen.h"
#include "platform/win/dibbridge.h"

#include <QPainter>
#include <QVariantAnimation>

namespace media {

// --- TScaledImageCache -------------------------------------------------------

void TScaledImageCache::SetSource(QImage source) {
    source_ = std::move(source);
    // Dropping the old scaled copy makes the next Scaled call rescale from the new source, even at
    // the size last asked for.
    scaled_ = QImage();
    scaledSize_ = {};
}

const QImage& TScaledImageCache::Scaled(TImageSize size) {
    static const QImage none;
    // Callers get an empty image for a missing source or a size of zero or less, and test it with
    // isNull.
    if (source_.isNull() || size.Width <= 0 || size.Height <= 0) return none;
    // At the source's own size the source is returned as is, and scaleCount_ stays unchanged.
    if (size.Width == source_.width() && size.Height == source_.height()) return source_;
    // Only a change of size rescales. Painting 200x100 twice scales once (scaleCount_ 1), and a
    // later 300x150 scales again (scaleCount_ 2).
    if (scaled_.isNull() || !(scaledSize_ == size)) {
        scaled_ = source_.scaled(size.Width, size.Height, Qt::IgnoreAspectRatio,
                                 Qt::SmoothTransformation);
        scaledSize_ = size;
        ++scaleCount_;
    }
    return scaled_;
}

namespace {

// Draws the cached picture into rect, scaled smoothly.
void drawScaled(vcl::TCanvas* canvas, TScaledImageCache& cache, const vcl::TRect& rect) {
    QPainter* painter = canvas->painter();
    if (!painter) return;
    // The image already has the rect's exact size, so it is drawn at the rect's top-left corner
    // without further scaling by the painter.
    const QImage& image = cache.Scaled({rect.Width(), rect.Height()});
    if (image.isNull()) return;
    painter->drawImage(rect.Left, rect.Top, image);
}

} // namespace

// --- TImageExZoom ------------------------------------------------------------

TImageExZoom::TImageExZoom(TImageEx* image, const vcl::TRect& bounds)
    : vcl::TForm(image), image_(image) {
    using namespace vcl;
    SetBorderStyle(TFormBorderStyle::bsNone);
    SetCursor(crHandPoint);
    SetPopupParent(Screen ? Screen->ActiveForm() : nullptr);
    SetPosition(TPosition::poDesigned);
    SetKeyPreview(true);
    SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    cache_.SetSource(image->SourceImage());
    SetAlphaBlend(true);
    // The window starts fully transparent, and DoShow fades it in to 255.
    SetAlphaBlendValue(0);
}

TImageExZoom::~TImageExZoom() {
    // The fade's handlers point at this window: it must not run on.
    delete animation_;
}

void TImageExZoom::DoShow() {
    vcl::TForm::DoShow();
    fade(0, 255, false);
}

void TImageExZoom::fade(int from, int to, bool closing) {
    // Only one animation drives the alpha at a time. Its connections use the animation as their
    // context, so deleting it also drops the handlers of the earlier fade.
    if (animation_) animation_->stop();
    delete animation_;
    animation_ = new QVariantAnimation;
    animation_->setDuration(FadeMs);
    animation_->setStartValue(from);
    animation_->setEndValue(to);
    QObject::connect(
        animation_, &QVariantAnimation::valueChanged, animation_,
        [this](const QVariant& v) { SetAlphaBlendValue(static_cast<std::uint8_t>(v.toInt())); });
    // Only the closing fade hides the window and sets a modal result, and that result ends
    // ShowModal in openZoom.
    if (closing)
        QObject::connect(animation_, &QVariantAnimation::finished, animation_, [this] {
            Hide();
            SetModalResult(vcl::mrOk);
        });
    animation_->start();
}

void TImageExZoom::CloseZoom() {
    // Further clicks or keys during the fade-out are ignored. The fade starts from the current
    // alpha, so a close during the fade-in goes down from wherever it had reached.
    if (closing_) return;
    closing_ = true;
    fade(AlphaBlendValue(), 0, true);
}

void TImageExZoom::Paint() {
    const TImageSize client{ClientWidth(), ClientHeight()};
    const QImage& source = cache_.Source();
    // The picture is fitted into the client area and then drawn within the rect that PictureRect
    // gives for that fit.
    const TImageSize fitted = FittedSize(client, {source.width(), source.height()});
    drawScaled(Canvas(), cache_, PictureRect(client, fitted));
}

void TImageExZoom::Click() {
    vcl::TForm::Click();
    CloseZoom();
}

void TImageExZoom::KeyDown(std::uint16_t& key, vcl::TShiftState shift) {
    if (key == vcl::VK_RETURN || key == vcl::VK_ESCAPE || key == vcl::VK_SPACE) {
        // Clearing the key consumes it, so TForm::KeyDown never sees it. KeyPreview gives the form
        // the key first.
        key = 0;
        CloseZoom();
        return;
    }
    vcl::TForm::KeyDown(key, shift);
}

// --- TImageEx ----------------------------------------------------------------

TImageEx::TImageEx(rtl::TComponent* owner)
    : vcl::TGraphicControl(owner), picture_(std::make_unique<codelib::TFIBitmap>()) {
    picture_->SetOnChange(rtl::TNotifyEvent([this](rtl::TObject*) { pictureChanged(); }));
}

TImageEx::~TImageEx() {
    // The picture's change handler points at this control.
    picture_->SetOnChange({});
}

void TImageEx::pictureChanged() {
    // An empty picture leaves the cache with a null source, so nothing is drawn.
    if (picture_->IsEmpty())
        cache_.SetSource(QImage());
    else
        cache_.SetSource(win::packedDibToImage(picture_->ToPackedDIB()));
    Invalidate();
}

void TImageEx::LoadFromFile(const QString& FileName) {
    picture_->Clear(true);
    if (!FileName.isEmpty() && picture_->LoadFromFile(FileName, 0)) {
        if (picture_->Transparent()) {
            // The colour's red is in the low byte, green in the next and blue in the third:
            // 0x00D8E9EC gives red 0xEC, green 0xE9 and blue 0xD8.
            const std::int32_t face = vcl::ColorToRGB(vcl::clBtnFace);
            codelib::TRGBQuad bg;
            bg.rgbRed = static_cast<std::uint8_t>(face & 0xFF);
            bg.rgbGreen = static_cast<std::uint8_t>((face >> 8) & 0xFF);
            bg.rgbBlue = static_cast<std::uint8_t>((face >> 16) & 0xFF);
            bg.rgbReserved = 255;
            picture_->Composite(bg, false, nullptr);
        }
    }
    // This runs even when the load fails, so a failed load leaves a cleared picture and an empty
    // cache.
    pictureChanged();
}

void TImageEx::Clear() {
    picture_->Clear(true);
    pictureChanged();
}

void TImageEx::SetDrawFrame(bool v) {
    if (drawFrame_ == v) return;
    drawFrame_ = v;
    Invalidate();
}

TImageSize TImageEx::PictureSize() const {
    if (picture_->IsEmpty()) return {};
    return {static_cast<int>(picture_->Width()), static_cast<int>(picture_->Height())};
}

vcl::TRect TImageEx::MonitorBounds() const {
    if (!vcl::Screen) return {};
    // A control without a parent is taken to sit at the screen origin.
    const vcl::TPoint origin = Parent() ? ClientToScreen(vcl::TPoint{0, 0}) : vcl::TPoint{0, 0};
    const vcl::TRect onScreen = vcl::Bounds(origin.X, origin.Y, Width(), Height());
    vcl::TMonitor* monitor =
        vcl::Screen->MonitorFromRect(onScreen, vcl::TMonitorDefaultTo::mdNearest);
    // When no monitor is found, the bounds of the whole screen are used instead.
    if (!monitor) return vcl::Bounds(0, 0, vcl::Screen->Width(), vcl::Screen->Height());
    return monitor->BoundsRect();
}

TImageSize TImageEx::ZoomSizeNow() const {
    const vcl::TRect m = MonitorBounds();
    // The zoom size is worked out anew on each call, from whichever monitor the control is on at
    // that moment.
    return ZoomSize(ZoomArea({m.Width(), m.Height()}), PictureSize());
}

bool TImageEx::Zoomable() const {
    return IsZoomable(clickable_, picture_->IsEmpty(), ControlSize(), PictureSize(), ZoomSizeNow());
}

vcl::TRect TImageEx::ZoomBoundsNow() const {
    const vcl::TPoint origin = Parent() ? ClientToScreen(vcl::TPoint{0, 0}) : vcl::TPoint{0, 0};
    return ZoomBounds(vcl::Bounds(origin.X, origin.Y, Width(), Height()), ZoomSizeNow(),
                      MonitorBounds());
}

void TImageEx::Paint() {
    vcl::TCanvas* canvas = Canvas();
    if (!picture_->IsEmpty()) drawScaled(canvas, cache_, PictureRectNow());
    if (drawFrame_) {
        canvas->Brush()->SetStyle(vcl::TBrushStyle::bsClear);
        canvas->Pen()->SetStyle(vcl::TPenStyle::psDashDot);
        canvas->Pen()->SetColor(vcl::clWindowText);
        canvas->Rectangle(ClientRect());
    }
}

void TImageEx::MouseMove(vcl::TShiftState shift, int x, int y) {
    // The hand cursor appears only over the drawn picture, and only while the picture is zoomable.
    const bool hand = Zoomable() && OnPicture(PictureRectNow(), x, y);
    SetCursor(hand ? vcl::crHandPoint : vcl::crDefault);
    vcl::TGraphicControl::MouseMove(shift, x, y);
}

void TImageEx::Click() {
    vcl::TGraphicControl::Click();
    if (!vcl::Mouse || !Parent()) return;
    // Click carries no coordinates, so the position comes from the mouse cursor, mapped into the
    // control.
    const vcl::TPoint p = ScreenToClient(vcl::Mouse->CursorPos());
    if (Zoomable() && OnPicture(PictureRectNow(), p.X, p.Y)) openZoom();
}

void TImageEx::openZoom() {
    // While a zoom window is open, a further click opens no second one.
    if (zoom_) return;
    auto* zoom = new TImageExZoom(this, ZoomBoundsNow());
    zoom_ = zoom;
    // The control (and with it the zoom window it owns) may be freed while
    // the modal loop runs: neither is touched again then.
    rtl::TWeak<TImageEx> self(this);
    rtl::TWeak<TImageExZoom> window(zoom);
    // done runs both on a normal return and when ShowModal throws, so the window is deleted and
    // zoom_ is cleared either way.
    const auto done = [&] {
        delete window.get();
        if (TImageEx* image = self.get()) image->zoom_ = nullptr;
    };
    try {
        zoom->ShowModal();
    } catch (...) {
        done();
        throw;
    }
    done();
}

} // namespace media
