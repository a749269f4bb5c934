/*
 * An icon keeps its picture as an ARGB32 image, reads and writes ICO data through in-memory
 * buffers, and takes resources by name or number. Its handle is issued once in the process-wide
 * table and removed when the icon is destroyed. Setting a handle copies the picture of the icon it
 * names.
 */
#include "platform/vcl/icon.h"

#include "platform/vcl/graphichandles.h"

#include "platform/vcl/resources.h"

#include <QBuffer>
#include <QImageReader>

namespace vcl {

TIcon::~TIcon() {
    // Removing the entry makes the handle fail to resolve from now on.
    if (handle_) rtl::HandleTable::global().remove(handle_, rtl::HandleKind::Icon);
}

void TIcon::SetSize(int width, int height) {
    // A size equal to the current one is accepted and does nothing.
    if (width == Width() && height == Height()) return;
    throw EInvalidGraphicOperation(QStringLiteral("Cannot change the size of an icon"));
}

rtl::Handle TIcon::Handle() {
    // The handle is issued on first use and then kept.
    if (!handle_) handle_ = issueGraphicHandle(rtl::HandleKind::Icon, this);
    return handle_;
}

void TIcon::SetHandle(rtl::Handle h) {
    if (h == handle_) return;
    // The other icon's picture is copied; this icon keeps its own handle.
    if (auto* other = resolveGraphicHandle<TIcon>(h, rtl::HandleKind::Icon, "icon"))
        Assign(other);
    else
        Assign(nullptr); // 0: no icon
}

void TIcon::loadBytes(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ICO");
    QImage img = reader.read();
    // The error is raised before setImage, so a damaged load leaves the old picture.
    if (img.isNull()) throw EInvalidGraphic(QStringLiteral("Icon image is not valid"));
    setImage(img);
}

void TIcon::LoadFromStream(rtl::TStream* stream) {
    if (!stream) return;
    loadBytes(stream->readRemaining());
}

void TIcon::SaveToStream(rtl::TStream* stream) {
    // Nothing is written for a null stream or an empty icon.
    if (!stream || image_.isNull()) return;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image_.save(&buffer, "ICO"))
        throw EInvalidGraphic(QStringLiteral("Icon image is not valid"));
    stream->WriteBuffer(bytes.constData(), bytes.size());
}

void TIcon::LoadFromResourceName(rtl::Handle instance, const QString& resName) {
    loadBytes(loadResource(instance, resName, QStringLiteral("ICON")));
}

void TIcon::LoadFromResourceID(rtl::Handle instance, int resId) {
    // A numeric id becomes a "#" name, so 5 becomes "#5".
    LoadFromResourceName(instance, QStringLiteral("#%1").arg(resId));
}

void TIcon::DrawOn(QPainter& painter, const TRect& r) {
    if (!image_.isNull()) painter.drawImage(r.toQRect(), image_);
}

void TIcon::setImage(const QImage& image) {
    // Every source is converted to ARGB32, so the stored image always has alpha.
    image_ = image.convertToFormat(QImage::Format_ARGB32);
    Changed();
}

void TIcon::Assign(rtl::TPersistent* source) {
    if (source == this) return;
    if (auto* i = dynamic_cast<TIcon*>(source)) {
        setImage(i->image_);
        return;
    }
    // nullptr clears the picture and still counts as a change.
    if (!source) {
        image_ = QImage();
        Changed();
        return;
    }
    TGraphic::Assign(source);
}

} // namespace vcl
