/*
 * Opens a Qt binary resource file by registering it under a root of its own and reads entries as
 * :root/TYPE/NAME, with type and name upper-cased. The destructor unregisters the file. Each
 * loader builds a local ResourceLibrary, so the file stays registered only for that one call. When
 * the file cannot be opened, the loaders return empty results.
 */
#include "host/resourcelibrary.h"

#include "codelib/fibitmap.h"
#include "codelib/product.h"
#include "platform/vcl/customimagelist.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QResource>
#include <atomic>

namespace host {

QString ResourceLibraryFile() {
    return codelib::AppPath() + QStringLiteral("Resources.dll");
}

ResourceLibrary::ResourceLibrary(const QString& file) : file_(file) {
    // Only a regular file: a pipe or a device would block or never end.
    if (!QFileInfo(file_).isFile()) return;
    // A process-wide counter gives each open a distinct root, so two libraries on the same file
    // never share one. It is atomic so that concurrent opens still get different numbers.
    static std::atomic<int> opened{0};
    const QString root = QStringLiteral("/kestrune-resources-%1").arg(++opened);
    // root_ stays empty when registration fails, and IsOpen reads that as closed.
    if (QResource::registerResource(file_, root)) root_ = root;
}

ResourceLibrary::~ResourceLibrary() {
    if (IsOpen()) QResource::unregisterResource(file_, root_);
}

std::optional<QByteArray> ResourceLibrary::findResource(const QString& name, const QString& type) {
    if (!IsOpen()) return std::nullopt;
    // For example, with root R, name logo and type png, this reads :R/PNG/LOGO.
    QFile entry(u':' + root_ + u'/' + type.toUpper() + u'/' + name.toUpper());
    if (!entry.open(QIODevice::ReadOnly)) return std::nullopt;
    return entry.readAll();
}

std::unique_ptr<codelib::TFIBitmap> LoadResourcePNG(const QString& name, const QString& file) {
    auto bitmap = std::make_unique<codelib::TFIBitmap>();
    ResourceLibrary library(file);
    if (!library.IsOpen()) return bitmap;
    rtl::TResourceStream stream(library, name, QStringLiteral("PNG"));
    // A stream opened on a missing name is where the EResNotFound described for this loader comes
    // from.
    bitmap->LoadFromStream(&stream);
    return bitmap;
}

QString LoadResourceHTML(const QString& name, const QString& file) {
    ResourceLibrary library(file);
    const std::optional<QByteArray> bytes = library.findResource(name, QStringLiteral("HTML"));
    return bytes ? QString::fromUtf8(*bytes) : QString();
}

std::unique_ptr<vcl::TCustomImageList> LoadResourceImageList(const QString& name, int size,
                                                             const QString& file) {
    // The list starts as 16 by 16, so every early return still yields a valid empty list.
    auto list = std::make_unique<vcl::TCustomImageList>(16, 16);
    if (size <= 0) return list;
    ResourceLibrary library(file);
    const std::optional<QByteArray> bytes = library.findResource(name, QStringLiteral("IMAGELIST"));
    if (!bytes) return list;
    const QImage strip = QImage::fromData(*bytes, "PNG");
    // A strip narrower than one frame holds no whole frame.
    if (strip.isNull() || strip.width() < size) return list;
    // Frames are size wide and as tall as the strip, so addImage cuts the strip into frames of
    // that width.
    list->SetWidth(size);
    list->SetHeight(strip.height());
    list->addImage(strip);
    return list;
}

} // namespace host
