#include "platform/win/clipboardservice.h"

#include "platform/win/clipboardwatch.h"
#include "platform/win/dib.h"
#include "platform/win/dibbridge.h"
#include "platform/win/gui.h"

#include <QBuffer>
#include <QImage>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>
#include <QtEndian>

namespace win {

namespace {

std::unique_ptr<ClipboardService>& installed() {
    static std::unique_ptr<ClipboardService> s;
    return s;
}

const QString kAnsiText = QStringLiteral("text/plain;charset=windows-1251");

QString mimeOf(std::uint16_t format) {
    if (format == CF_TEXT) return kAnsiText;
    return QStringLiteral("application/x-kestrune-clipboard-%1").arg(format);
}

QByteArray withoutZero(QByteArray b, int width) {
    if (b.size() >= width && b.endsWith(QByteArray(width, '\0'))) b.chop(width);
    return b;
}

// The first picture among the image/* types (PNG first, as most programs
// offer it), as a DIB.
QByteArray dibOfMime(const QMimeData& m) {
    QStringList types = m.formats().filter(QStringLiteral("image/"));
    types.sort();
    const qsizetype png = types.indexOf(QStringLiteral("image/png"));
    if (png > 0) types.move(png, 0);
    for (const QString& type : types) {
        QImage img;
        if (img.loadFromData(m.data(type))) return dibFromImage(img);
    }
    if (m.hasImage()) return dibFromImage(qvariant_cast<QImage>(m.imageData()));
    return QByteArray();
}

// The picture other programs get for a DIB: read the way GDI reads it, and
// a 32-bit one keeps its fourth byte as straight alpha unless that byte is
// 0 everywhere (the classic DIB's unused byte). Null for a block no reader
// takes (a FreeImage type other than a plain bitmap, a damaged block).
QImage pictureOfDib(const QByteArray& dib) {
    // Blocks with a file header or a compression go to Qt's reader; a plain
    // one the bridge refuses (its sizes do not add up) is no picture.
    const std::uint32_t compression =
        dib.size() >= 20 ? qFromLittleEndian<std::uint32_t>(dib.constData() + 16) : 0;
    const bool plain = !dib.startsWith("BM") && (compression == 0 || compression == 3);
    QImage img = packedDibToImage(dib);
    if (img.isNull()) return plain ? QImage() : imageFromDib(dib);
    const std::size_t offset = packedDibBitsOffset(dib);
    if (img.depth() != 32 || static_cast<std::uint8_t>(dib[14]) != 32) return img;
    const auto* bits = reinterpret_cast<const std::uint8_t*>(dib.constData()) + offset;
    const std::size_t pixels = std::size_t(img.width()) * std::size_t(img.height());
    bool alpha = false;
    for (std::size_t i = 0; i < pixels && !alpha; ++i)
        alpha = bits[4 * i + 3] != 0;
    if (!alpha) return img;
    const bool topDown = qFromLittleEndian<std::int32_t>(dib.constData() + 8) < 0;
    img = img.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        const std::uint8_t* row =
            bits + std::size_t(topDown ? y : img.height() - 1 - y) * std::size_t(img.width()) * 4;
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            line[x] = (line[x] & 0xFFFFFFu) | QRgb{row[4 * x + 3]} << 24;
    }
    return img;
}

} // namespace

ClipboardService& ClipboardService::current() {
    std::unique_ptr<ClipboardService>& s = installed();
    if (!s) s = std::make_unique<QtClipboardService>();
    return *s;
}

void ClipboardService::install(std::unique_ptr<ClipboardService> service) {
    installed() = std::move(service);
    // Listeners keep hearing of changes through the new service.
    if (clipboardListenerCount() > 0) current().watchChanges();
}

bool QtClipboardService::watchChanges() {
    if (!haveGui()) return false;
    static bool connected = false;
    if (!connected) {
        connected = true;
        QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged,
                         QGuiApplication::instance(), [] {
                             // Only while the desktop's clipboard is the program's.
                             if (dynamic_cast<QtClipboardService*>(&ClipboardService::current()))
                                 notifyClipboardChanged();
                         });
    }
    return true;
}

// Qt has no exclusive hold on the clipboard; it always opens.
bool QtClipboardService::open() {
    if (!changed_) {
        pending_.clear();
        if (const QMimeData* m = QGuiApplication::clipboard()->mimeData()) {
            if (m->hasText()) {
                const QString t = m->text();
                pending_[CF_UNICODETEXT] =
                    QByteArray(reinterpret_cast<const char*>(t.utf16()), t.size() * 2) +
                    QByteArray(2, '\0');
            }
            if (m->hasFormat(kAnsiText))
                pending_[CF_TEXT] = m->data(kAnsiText) + QByteArray(1, '\0');
            // The program's own pictures come back exactly from their
            // private type; those of other programs are decoded.
            if (!m->hasFormat(mimeOf(CF_DIB))) {
                const QByteArray dib = dibOfMime(*m);
                if (!dib.isEmpty()) pending_[CF_DIB] = dib;
            }
            for (const QString& type : m->formats()) {
                static const QString prefix = QStringLiteral("application/x-kestrune-clipboard-");
                if (!type.startsWith(prefix)) continue;
                bool ok = false;
                const uint n = type.mid(prefix.size()).toUInt(&ok);
                if (ok && n <= 0xFFFF) pending_[static_cast<std::uint16_t>(n)] = m->data(type);
            }
        }
    }
    return true;
}

void QtClipboardService::close() {
    if (!changed_) return;
    changed_ = false;
    auto* mime = new QMimeData;
    for (const auto& [format, bytes] : pending_) {
        if (format == CF_UNICODETEXT) {
            const QByteArray b = withoutZero(bytes, 2);
            mime->setText(
                QString::fromUtf16(reinterpret_cast<const char16_t*>(b.constData()), b.size() / 2));
        } else if (format == CF_TEXT) {
            mime->setData(kAnsiText, withoutZero(bytes, 1));
        } else if (format == CF_DIB) {
            // The exact block for the program itself (palette, depth, alpha
            // and FreeImage's other image types survive), and a picture for
            // other programs when the block is one they can read.
            mime->setData(mimeOf(format), bytes);
            const QImage img = pictureOfDib(bytes);
            if (img.isNull()) continue;
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            img.save(&buffer, "PNG");
            mime->setData(QStringLiteral("image/png"), png);
            mime->setData(QStringLiteral("image/bmp"), dibWithFileHeader(bytes));
        } else {
            mime->setData(mimeOf(format), bytes);
        }
    }
    QGuiApplication::clipboard()->setMimeData(mime);
}

void QtClipboardService::clear() {
    pending_.clear();
    changed_ = true;
}

std::vector<std::uint16_t> QtClipboardService::formats() {
    std::vector<std::uint16_t> out;
    for (const auto& [format, bytes] : pending_)
        out.push_back(format);
    return out;
}

std::optional<QByteArray> QtClipboardService::data(std::uint16_t format) {
    auto it = pending_.find(format);
    if (it == pending_.end()) return std::nullopt;
    return it->second;
}

void QtClipboardService::setData(std::uint16_t format, const QByteArray& bytes) {
    pending_[format] = bytes;
    changed_ = true;
}

void ClipboardDouble::close() {
    if (!changed_) return;
    changed_ = false;
    notifyClipboardChanged();
}

void ClipboardDouble::changeByOther(std::uint16_t format, const QByteArray& bytes) {
    store.clear();
    store[format] = bytes;
    notifyClipboardChanged();
}

std::vector<std::uint16_t> ClipboardDouble::formats() {
    std::vector<std::uint16_t> out;
    for (const auto& [format, bytes] : store)
        out.push_back(format);
    return out;
}

std::optional<QByteArray> ClipboardDouble::data(std::uint16_t format) {
    auto it = store.find(format);
    if (it == store.end()) return std::nullopt;
    return it->second;
}

} // namespace win
