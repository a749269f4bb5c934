/*
 * Converts between packed DIBs and QImage by way of BMP file bytes. Prepending a 14-byte file
 * header lets Qt's BMP reader decode a DIB. Stripping that header from a saved BMP yields a DIB.
 */
#include "platform/win/dib.h"

#include <QBuffer>
#include <cstdint>

namespace win {

namespace {

// A field past the end reads as 0, so a short block looks as if those fields were absent.
std::uint32_t le32(const QByteArray& b, int at) {
    if (b.size() < at + 4) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData() + at);
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t le16(const QByteArray& b, int at) {
    if (b.size() < at + 2) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData() + at);
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

constexpr int kFileHeaderSize = 14;
constexpr std::uint32_t kBitFields = 3;

} // namespace

QByteArray dibWithFileHeader(const QByteArray& dib) {
    if (dib.startsWith("BM") || dib.size() < 16) return dib;
    const std::uint32_t headerSize = le32(dib, 0);
    const std::uint16_t bits = le16(dib, 14);
    const std::uint32_t compression = dib.size() >= 20 ? le32(dib, 16) : 0;
    const std::uint32_t used = dib.size() >= 36 ? le32(dib, 32) : 0;
    // A used count of 0 means a full table at 8 bits or fewer: 8 bits gives 256 entries, 4 gives
    // 16, and 24 gives none.
    std::uint32_t colours = used ? used : (bits <= 8 ? 1u << bits : 0);
    // A version-1 header with bit fields has its three masks after it.
    if (headerSize == 40 && compression == kBitFields) colours += 3;
    // For a 40-byte header with 256 colours the bits start at 14 + 40 + 1024 = 1078.
    const std::uint32_t offset = kFileHeaderSize + headerSize + colours * 4;
    QByteArray file("BM");
    const std::uint32_t size = kFileHeaderSize + static_cast<std::uint32_t>(dib.size());
    // Writes the file size, a zero for the two reserved words and the bits offset, each as four
    // little-endian bytes after "BM".
    for (std::uint32_t v : {size, 0u, offset})
        for (int i = 0; i < 4; ++i)
            file.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    return file + dib;
}

QImage imageFromDib(const QByteArray& dib) {
    QImage img;
    const QByteArray file = dibWithFileHeader(dib);
    // 26 bytes is the file header plus the smallest 12-byte info header; anything shorter cannot
    // be a bitmap.
    if (file.size() < 26 || !file.startsWith("BM") || !img.loadFromData(file, "BMP"))
        return QImage();
    return img;
}

QByteArray dibFromImage(const QImage& image) {
    if (image.isNull()) return QByteArray();
    // Keeps alpha only when the picture has an alpha channel; other pictures are saved without it.
    const QImage img = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                     : QImage::Format_RGB888);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The first 14 bytes Qt writes are the file header; the rest is the DIB.
    if (!img.save(&buffer, "BMP") || bytes.size() <= kFileHeaderSize) return QByteArray();
    return bytes.mid(kFileHeaderSize);
}

} // namespace win
