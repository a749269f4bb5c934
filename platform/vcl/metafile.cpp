/*
 * Implements the metafile graphic on a QPicture. Loading parses Qt picture data and takes the size
 * from the picture's bounding rectangle, drawing replays the picture scaled into the target
 * rectangle, and toImage paints it on white. A metafile canvas records into its own QPicture
 * through a painter it opens on first use; when destroyed it ends the painter and hands the
 * recording over through setRecording, if the metafile still exists. A handle is issued from the
 * shared table on first request and removed when the metafile is destroyed.
 */
#include "platform/vcl/metafile.h"

#include "platform/vcl/graphicerror.h"
#include "platform/vcl/graphichandles.h"

#include <QBuffer>

namespace vcl {

TMetafile::~TMetafile() {
    if (handle_) rtl::HandleTable::global().remove(handle_, rtl::HandleKind::Other);
}

void TMetafile::SetSize(int width, int height) {
    // Negative sizes are stored as 0, which makes Empty true.
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    Changed();
}

void TMetafile::Clear() {
    picture_ = QPicture();
    width_ = height_ = 0;
    createdBy_.clear();
    description_.clear();
    Changed();
}

rtl::Handle TMetafile::Handle() {
    if (!handle_) handle_ = issueGraphicHandle(rtl::HandleKind::Other, this);
    return handle_;
}

void TMetafile::SetHandle(rtl::Handle h) {
    // Re-setting the nonzero handle this metafile already holds does nothing; any other handle
    // copies the metafile it resolves to, and one that resolves to none clears.
    if (h == handle_ && h) return;
    // An image list's handle shares the kind; the class check tells them apart.
    if (auto* other = resolveGraphicHandle<TMetafile>(h, rtl::HandleKind::Other, "metafile"))
        Assign(other);
    else
        Clear(); // 0: an empty metafile
}

void TMetafile::LoadFromStream(rtl::TStream* stream) {
    if (!stream) return;
    const QByteArray bytes = stream->readRemaining();
    QPicture p;
    // Empty stream data is never passed to setData, so the picture stays null and is rejected
    // below; the current picture is replaced only after that check.
    if (!bytes.isEmpty()) p.setData(bytes.constData(), static_cast<uint>(bytes.size()));
    if (p.isNull()) throw EInvalidGraphic(QStringLiteral("Metafile is not valid"));
    picture_ = p;
    const QRect b = p.boundingRect();
    // The size reaches to the far edge of the drawn content: a bounding rectangle from (0,0) to
    // (99,49) gives 100 by 50.
    width_ = b.right() + 1;
    height_ = b.bottom() + 1;
    Changed();
}

void TMetafile::SaveToStream(rtl::TStream* stream) {
    if (!stream) return;
    stream->WriteBuffer(picture_.data(), picture_.size());
}

void TMetafile::DrawOn(QPainter& painter, const TRect& r) {
    if (Empty() || picture_.isNull()) return;
    painter.save();
    painter.translate(r.Left, r.Top);
    // Maps the recorded size onto r: a 200 by 100 metafile drawn into a 100 by 100 rectangle
    // scales by 0.5 across and 1 down. Empty() above keeps both divisors positive.
    painter.scale(double(r.Width()) / width_, double(r.Height()) / height_);
    painter.drawPicture(0, 0, picture_);
    painter.restore();
}

QImage TMetafile::toImage() const {
    if (Empty()) return QImage();
    QImage img(width_, height_, QImage::Format_ARGB32_Premultiplied);
    // Filled white first, so areas the picture doesn't cover come out opaque white.
    img.fill(Qt::white);
    QPainter p(&img);
    p.drawPicture(0, 0, picture_);
    return img;
}

void TMetafile::Assign(rtl::TPersistent* source) {
    if (auto* m = dynamic_cast<TMetafile*>(source)) {
        picture_ = m->picture_;
        width_ = m->width_;
        height_ = m->height_;
        createdBy_ = m->createdBy_;
        description_ = m->description_;
        enhanced_ = m->enhanced_;
        inch_ = m->inch_;
        Changed();
        return;
    }
    // A null source clears; any other source that isn't a metafile goes to the base class.
    if (!source) {
        Clear();
        return;
    }
    TGraphic::Assign(source);
}

void TMetafile::setRecording(const QPicture& picture, const QString& createdBy,
                             const QString& description) {
    picture_ = picture;
    createdBy_ = createdBy;
    description_ = description;
    // Only an empty metafile takes its size from the recording; a size set earlier with SetSize is
    // kept.
    if (Empty()) {
        const QRect b = picture.boundingRect();
        width_ = std::max(0, b.right() + 1);
        height_ = std::max(0, b.bottom() + 1);
    }
    Changed();
}

TMetafileCanvas::TMetafileCanvas(TMetafile* metafile, const QString& createdBy,
                                 const QString& description)
    : metafile_(metafile), createdBy_(createdBy), description_(description) {}

TMetafileCanvas::~TMetafileCanvas() {
    closePainter();
    // closePainter runs first so the painter has ended and the picture holds every command;
    // metafile_ is weak, so a metafile freed earlier gives null and the recording is dropped.
    if (auto* m = static_cast<TMetafile*>(metafile_.get()))
        m->setRecording(picture_, createdBy_, description_);
}

QPainter* TMetafileCanvas::openPainter() {
    // Opened once and reused, so all drawing until closePainter goes into the same picture.
    if (!painter_) painter_ = std::make_unique<QPainter>(&picture_);
    return painter_.get();
}

void TMetafileCanvas::closePainter() {
    if (painter_) {
        painter_->end();
        painter_.reset();
    }
}

} // namespace vcl
