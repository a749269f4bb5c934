/*
 * Two animations driven by a timer. TAnimatedStringTree paints a single picture as the tree's
 * background. StartAnimation loads a strip of square frames and draws the first frame beside the
 * caption, and each timer tick repaints only the frame's square. ShowText puts an icon and wrapped
 * text there instead, and StopAnimation clears the picture. TAnimatedImage cuts a strip into
 * frames, advances frameIndex_ on each tick and reports every change through changed(), leaving
 * the drawing to Draw.
 */
#include "host/animation.h"

#include "codelib/fibitmap.h"
#include "codelib/fibitmapexchange.h"
#include "host/appservices.h"
#include "host/resourcelibrary.h"
#include "platform/rtl/streamresource.h"
#include "platform/vcl/bitmap.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/color.h"
#include "platform/vcl/customimagelist.h"
#include "platform/vcl/font.h"
#include "platform/vcl/timer.h"

#include <QFontMetrics>
#include <QLoggingCategory>
#include <QPainter>

Q_LOGGING_CATEGORY(lcAnimation, "kestrune.host.animation")

namespace host {

namespace {

// The picture drawn once with this offset from the top-left corner of the
// rows (the tree's tiling would repeat an animation over the whole tree).
constexpr int kBackgroundOffset = 10;

// Returns a null image on every failure (missing resource, failed 32-bit conversion or failed
// bitmap exchange), which StartAnimation treats as no animation.
QImage stripImage(const QString& name, const QColor& background) {
    std::unique_ptr<codelib::TFIBitmap> png = LoadResourcePNG(name);
    if (!png || !png->IsValid()) return {};
    if (png->BitsPerPixel() != 32 && !png->ConvertTo32Bits()) return {};
    const std::unique_ptr<vcl::TBitmap> bitmap = codelib::ToTBitmap(png.get());
    if (!bitmap) return {};
    QImage image = bitmap->toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.hasAlphaChannel()) {
        // Composited once onto the tree's colour: each frame is then a
        // plain copy.
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(background);
        QPainter p(&flat);
        p.drawImage(0, 0, image);
        p.end();
        return flat;
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

TAnimatedStringTree::TAnimatedStringTree(rtl::TComponent* owner, int interval,
                                         const QString& caption, const QString& imageName)
    : vtree::TVirtualStringTree(owner), imageName_(imageName), caption_(caption) {
    // The timer stays off until StartAnimation.
    timer_ = new vcl::TTimer(this);
    timer_->SetEnabled(false);
    timer_->SetInterval(unsigned(interval));
    timer_->SetOnTimer(rtl::TNotifyEvent([this](rtl::TObject*) { NextFrame(); }));
    OnPaintBackground = vtree::TVTBackgroundPaintEvent(
        [this](vtree::TBaseVirtualTree*, vcl::TCanvas* canvas, vcl::TRect area, bool& handled) {
            // handled is set before the null check, so it is set even when no picture is shown.
            handled = true;
            const QImage& picture = captionPicture_;
            if (picture.isNull()) return;
            if (QPainter* p = canvas->painter())
                p->drawImage(area.Left + kBackgroundOffset, RowAreaTop() + kBackgroundOffset,
                             picture);
        });
}

TAnimatedStringTree::~TAnimatedStringTree() {
    // The timer and the paint handler both capture this, so both are switched off before the
    // members they use go away.
    timer_->SetEnabled(false);
    OnPaintBackground = {};
}

bool TAnimatedStringTree::Animating() const {
    return timer_->Enabled();
}

void TAnimatedStringTree::setBackground(const QImage& image) {
    captionPicture_ = image;
    Invalidate();
}

void TAnimatedStringTree::StartAnimation() {
    StopAnimation();
    try {
        const QColor colour = vcl::toQColor(Color());
        strip_ = stripImage(imageName_, colour);
        const int h = strip_.height();
        // Frames are square, with the strip's height as side, so an empty strip or one narrower
        // than tall means no animation. Example: a 160×32 strip gives frameSize_ 32 and
        // frameCount_ 5.
        if (h <= 0 || strip_.width() < h) {
            strip_ = {};
            return;
        }
        frameIndex_ = 0;
        frameSize_ = h;
        frameCount_ = strip_.width() / h;
        const QFont font = Font()->toQFont();
        const QFontMetrics fm(font);
        const int cx = fm.horizontalAdvance(caption_), cy = fm.height();
        // With h = 32 the picture is 48 plus the caption's width wide and at least 32 high. The
        // caption starts at x = 42, centred vertically, and frame 0 fills the top-left 32×32
        // square.
        QImage picture(3 * h / 2 + cx, std::max(h, cy), QImage::Format_RGB32);
        picture.fill(colour);
        QPainter p(&picture);
        p.setFont(font);
        p.setPen(vcl::toQColor(Font()->Color()));
        p.drawText(4 * h / 3, (picture.height() - cy) / 2 + fm.ascent(), caption_);
        p.drawImage(QPoint(0, 0), strip_, QRect(0, 0, h, h));
        p.end();
        shownText_.clear();
        setBackground(picture);
        timer_->SetEnabled(true);
    } catch (const std::exception& e) {
        qCDebug(lcAnimation, "no waiting animation: %s", e.what());
        strip_ = {};
        captionPicture_ = {};
        frameCount_ = 0;
    }
}

void TAnimatedStringTree::NextFrame() {
    if (frameCount_ <= 0) return;
    // The index wraps, e.g. from 4 of 5 back to 0, whose source square starts at x = 0.
    frameIndex_ = (frameIndex_ + 1) % frameCount_;
    if (strip_.isNull() || captionPicture_.isNull()) return;
    const int h = frameSize_;
    QPainter p(&captionPicture_);
    // Only the left h×h square is refilled with the tree's colour and redrawn; the caption beside
    // it stays.
    p.fillRect(0, 0, h, h, vcl::toQColor(Color()));
    p.drawImage(QPoint(0, 0), strip_, QRect(h * frameIndex_, 0, h, h));
    p.end();
    Invalidate();
}

void TAnimatedStringTree::StopAnimation() {
    timer_->SetEnabled(false);
    frameIndex_ = 0;
    frameCount_ = 0;
    frameSize_ = 0;
    strip_ = {};
    shownText_.clear();
    // setBackground invalidates the tree, so it repaints without the picture.
    setBackground({});
}

QImage TAnimatedStringTree::TextPicture(const QString& text, const QImage& icon, int w,
                                        int availableWidth, const QFont& font, bool* oneLine) {
    // Example with w = 16: q = 4, the icon is drawn at (0, 4), the text area starts at x = 20 and
    // the picture is at least 24 high.
    const int q = w / 4;
    const QFontMetrics fm(font);
    const QRect wrapped =
        fm.boundingRect(QRect(0, 0, std::max(1, availableWidth), 100000), Qt::TextWordWrap, text);
    const int height = std::max(w + 2 * q, wrapped.height());
    const int width = w + q + wrapped.width();
    QImage picture(std::max(1, width), std::max(1, height), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    if (!icon.isNull()) p.drawImage(0, q, icon);
    p.setFont(font);
    const QRect r(w + q, 0, picture.width() - (w + q), picture.height());
    // The text area is exactly as wide as the wrapped text, so single is true only when the text
    // fits unwrapped. A single line is centred vertically; several lines are wrapped from the top.
    const bool single = fm.horizontalAdvance(text) <= r.width();
    if (oneLine) *oneLine = single;
    p.drawText(r, single ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::TextWordWrap), text);
    p.end();
    return picture;
}

void TAnimatedStringTree::ShowText(const QString& text, int imageIndex) {
    StopAnimation();
    const int w = Images() ? Images()->Width() : 16;
    const QImage icon = Images() ? Images()->image(imageIndex) : QImage();
    // Without an image list the icon side is 16. Example: a 300-wide tree leaves 300 - 20 - 16 - 4
    // = 260 for the text.
    const int available = Width() - 20 - w - w / 4;
    setBackground(TextPicture(text, icon, w, available, Font()->toQFont()));
    // Set after setBackground because StopAnimation above cleared it.
    shownText_ = text;
}

TAnimatedImage::TAnimatedImage() : Color(vcl::toQColor(vcl::clBtnFace)), timer_(new vcl::TTimer) {
    timer_->SetEnabled(false);
    timer_->SetInterval(unsigned(interval_));
    timer_->SetOnTimer(rtl::TNotifyEvent([this](rtl::TObject*) { NextFrame(); }));
}

TAnimatedImage::~TAnimatedImage() {
    // OnChange is cleared first, so Clear's changed() reaches no listener during destruction.
    OnChange = {};
    Clear();
}

void TAnimatedImage::LoadFromBitmap(const codelib::TFIBitmap* strip, bool blend, int frameCount) {
    // Frames are cleared before any check, so a failed load leaves none; frameIndex_ keeps its
    // value.
    frames_.clear();
    if (!strip || !strip->IsValid()) return;
    // A working copy: the caller's strip stays as it is.
    codelib::TFIBitmap copy;
    copy.Assign(strip);
    if (copy.BitsPerPixel() != 32 && !copy.ConvertTo32Bits()) return;
    const std::unique_ptr<vcl::TBitmap> bitmap = codelib::ToTBitmap(&copy);
    if (bitmap) cutFrames(bitmap->toImage(), blend, frameCount);
}

void TAnimatedImage::cutFrames(const QImage& strip, bool blend, int frameCount) {
    if (strip.isNull() || strip.height() <= 0) return;
    // -1 gives square frames as wide as the strip is high, and a positive count divides the width;
    // 0 or another negative value cuts nothing. Example: a 100×20 strip gives five 20-wide frames
    // with -1, and three 33-wide frames with 3, with the last column dropped.
    const int frameWidth = frameCount == -1 ? strip.height()
                           : frameCount > 0 ? strip.width() / frameCount
                                            : 0;
    if (frameWidth <= 0) return;
    const int n = strip.width() / frameWidth;
    // Premultiplied once, here, for every later draw.
    QImage source = strip.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // With blend, transparency is composited onto Color, so each frame comes out opaque.
    if (blend && source.hasAlphaChannel()) {
        QImage flat(source.size(), QImage::Format_ARGB32_Premultiplied);
        flat.fill(Color);
        QPainter p(&flat);
        p.drawImage(0, 0, source);
        p.end();
        source = flat;
    }
    for (int i = 0; i < n; ++i)
        frames_.push_back(source.copy(frameWidth * i, 0, frameWidth, source.height()));
}

void TAnimatedImage::LoadFromResource(rtl::IResourceProvider& module, const QString& resType,
                                      const QString& resName, bool blend, int frameCount) {
    rtl::TResourceStream stream(module, resName, resType);
    codelib::TFIBitmap strip;
    strip.LoadFromStream(&stream);
    LoadFromBitmap(&strip, blend, frameCount);
}

void TAnimatedImage::LoadFromResourceFile(const QString& libFile, const QString& resType,
                                          const QString& resName, bool blend, int frameCount) {
    ResourceLibrary library(libFile);
    // A library that did not open returns before LoadFromBitmap, so the frames already held stay.
    if (!library.IsOpen()) return;
    LoadFromResource(library, resType, resName, blend, frameCount);
}

const QImage* TAnimatedImage::Frame() const {
    // SetFrameIndex stores any value, so an index outside the frames yields null here.
    if (frameIndex_ < 0 || frameIndex_ >= int(frames_.size())) return nullptr;
    return &frames_[size_t(frameIndex_)];
}

void TAnimatedImage::Draw(vcl::TCanvas* canvas, int x, int y) const {
    QPainter* p = canvas ? canvas->painter() : nullptr;
    if (!p) return;
    if (const QImage* frame = Frame()) {
        p->drawImage(x, y, *frame);
        return;
    }
    // Without a frame, a Width()×Height() rectangle of Color stands in. No painter means nothing
    // is drawn.
    if (Width() > 0 && Height() > 0) p->fillRect(x, y, Width(), Height(), Color);
}

void TAnimatedImage::NextFrame() {
    // changed() is reported on each tick, even when there are no frames.
    frameIndex_ = frames_.empty() ? 0 : (frameIndex_ + 1) % int(frames_.size());
    changed();
}

void TAnimatedImage::Start() {
    // Frame 0 is announced before the timer starts, so the first tick shows frame 1.
    frameIndex_ = 0;
    changed();
    timer_->SetEnabled(true);
}

void TAnimatedImage::Stop() {
    timer_->SetEnabled(false);
}

bool TAnimatedImage::Running() const {
    return timer_->Enabled();
}

void TAnimatedImage::Clear() {
    frames_.clear();
    // The notification comes while frames_ is already empty, so Frame() gives null whatever the
    // index.
    changed();
    frameIndex_ = 0;
    timer_->SetEnabled(false);
}

void TAnimatedImage::SetFrameIndex(int value) {
    if (value == frameIndex_) return;
    frameIndex_ = value;
    changed();
}

void TAnimatedImage::SetInterval(int value) {
    if (value == interval_) return;
    interval_ = value;
    const bool running = timer_->Enabled();
    timer_->SetEnabled(false);
    // Negative values reach the timer as 0. A value of 0 stops a running timer and leaves it off,
    // while interval_ keeps the value given.
    timer_->SetInterval(unsigned(std::max(0, value)));
    if (running && value != 0) timer_->SetEnabled(true);
}

} // namespace host
