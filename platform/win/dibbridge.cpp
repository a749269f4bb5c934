/*
 * Reads and writes DIBs with a 40-byte info header directly, without Qt's BMP reader. readLayout
 * checks the header and works out the colour table size, channel masks, info size and row pitch.
 * dibToImage uses that layout to expand each supported depth into 32-bit QImage pixels, and
 * packedDibToImage splits one block at the offset readLayout gives. imageToPackedDib writes the
 * reverse, always bottom-up and uncompressed. dibSourceRect maps a top-down rectangle into a DIB's
 * row order.
 */
#include "platform/win/dibbridge.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace win {

namespace {

// Only the 40-byte header size is accepted; readLayout rejects any other size.
constexpr std::size_t kHeaderSize = 40;
constexpr std::uint32_t kBiRgb = 0, kBiBitfields = 3;

// The caller must make sure four bytes are readable at p.
std::uint32_t le32(const std::uint8_t* p) {
    return p[0] | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}
std::uint16_t le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
// Appends v as four little-endian bytes.
void put32(QByteArray& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.append(static_cast<char>(v >> (8 * i)));
}
void put16(QByteArray& b, std::uint16_t v) {
    b.append(static_cast<char>(v));
    b.append(static_cast<char>(v >> 8));
}

// The header fields the bridge uses, checked against the info block.
struct Layout {
    int width = 0, height = 0; // height as rows, positive
    bool topDown = false;
    int bitCount = 0;
    std::uint32_t compression = kBiRgb;
    std::size_t colors = 0;             // colour entries present at offset 40
    std::uint32_t masks[3] = {0, 0, 0}; // BI_BITFIELDS, or the BI_RGB defaults
    std::size_t infoSize = 0;           // header, colours and masks
    std::size_t pitch = 0;
};

// Returns false for any header the bridge cannot decode; l may then be partly filled and must not
// be used.
bool readLayout(const std::uint8_t* info, std::size_t size, Layout& l) {
    if (!info || size < kHeaderSize || le32(info) != kHeaderSize) return false;
    const auto width = static_cast<std::int32_t>(le32(info + 4));
    const auto height = static_cast<std::int32_t>(le32(info + 8));
    l.bitCount = le16(info + 14);
    l.compression = le32(info + 16);
    const std::uint32_t used = le32(info + 32);
    // Width must be 1..32768 and height nonzero within ±32768. INT32_MIN is excluded because
    // negating it overflows.
    if (width <= 0 || height == 0 || height == INT32_MIN || width > 0x8000 || height > 0x8000 ||
        height < -0x8000)
        return false;
    l.width = width;
    l.topDown = height < 0;
    l.height = l.topDown ? -height : height;
    switch (l.bitCount) {
    case 1:
    case 4:
    case 8:
        if (l.compression != kBiRgb) return false;
        // A used count of 0 means the full table, e.g. 4 bits gives 16 entries; a count above 256
        // is rejected.
        l.colors = used == 0 ? std::size_t{1} << l.bitCount : std::size_t{used};
        if (l.colors > 256) return false;
        break;
    case 16:
    case 24:
    case 32:
        // 16 and 32 bits may use BI_BITFIELDS, but 24 bits accepts only BI_RGB.
        if (l.compression != kBiRgb && !(l.compression == kBiBitfields && l.bitCount != 24))
            return false;
        // At 16 bits and above a colour table is optional; its entries are counted so the masks
        // and pixels are found after them.
        l.colors = used;
        break;
    default:
        return false;
    }
    l.infoSize = kHeaderSize + l.colors * 4;
    if (l.compression == kBiBitfields) {
        // The three masks take 12 bytes after the colour table, and each must be nonzero.
        if (l.infoSize + 12 > size) return false;
        for (int i = 0; i < 3; ++i)
            l.masks[i] = le32(info + l.infoSize + 4 * i);
        l.infoSize += 12;
        if (!l.masks[0] || !l.masks[1] || !l.masks[2]) return false;
    } else if (l.bitCount == 16) {
        // Without bit fields, 16 bits defaults to 5-5-5 and 24 or 32 bits to 8-8-8.
        l.masks[0] = 0x7C00, l.masks[1] = 0x03E0, l.masks[2] = 0x001F;
    } else {
        l.masks[0] = 0xFF0000, l.masks[1] = 0xFF00, l.masks[2] = 0xFF;
    }
    if (l.infoSize > size) return false;
    // Rows are padded to 4 bytes; for 3 pixels at 24 bits, (72 + 31) / 32 * 4 = 12 bytes.
    l.pitch = (static_cast<std::size_t>(l.width) * l.bitCount + 31) / 32 * 4;
    return true;
}

// One channel of a masked pixel, scaled to 0..255.
struct Channel {
    int shift = 0, bits = 0;
    // For mask 0x7C00, shift is 10 and bits is 5. For a 10-bit mask at bit 20, bits is 8 and shift
    // becomes 22, keeping the top 8 bits.
    explicit Channel(std::uint32_t mask) {
        if (!mask) return;
        shift = std::countr_zero(mask);
        bits = std::min(8, std::popcount(mask >> shift));
        // A mask wider than 8 bits keeps its top 8.
        shift += std::popcount(mask >> shift) - bits;
    }
    int operator()(std::uint32_t pixel) const {
        if (!bits) return 0;
        const std::uint32_t v = (pixel >> shift) & ((1u << bits) - 1);
        // Scales the field to 0..255; for a 5-bit value, 31 gives 255 and 16 gives 16 * 255 / 31 =
        // 131.
        return static_cast<int>(v * 255 / ((1u << bits) - 1));
    }
};

} // namespace

QImage dibToImage(const void* info, std::size_t infoSize, const void* bits, std::size_t bitsSize,
                  DibAlpha alpha) {
    Layout l;
    const auto* header = static_cast<const std::uint8_t*>(info);
    // Gives a null image for a header readLayout refuses or for missing pixel data.
    if (!readLayout(header, infoSize, l) || !bits) return QImage();
    // The pixel data must cover pitch times rows; any extra bytes are ignored.
    if (l.pitch * static_cast<std::size_t>(l.height) > bitsSize) return QImage();
    // Only 32-bit pixels carry alpha. Otherwise the output is RGB32 and any fourth byte is
    // ignored.
    const bool premultiplied = alpha == DibAlpha::Premultiplied && l.bitCount == 32;
    QImage out(l.width, l.height,
               premultiplied ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (out.isNull()) return out;
    std::array<QRgb, 256> table{};
    table.fill(qRgb(0, 0, 0)); // indexes past the colour table draw black
    // The table is filled only for indexed depths; each entry is read as blue, green, red, with
    // the fourth byte unused.
    for (std::size_t i = 0; i < l.colors && l.bitCount <= 8; ++i) {
        const std::uint8_t* q = header + kHeaderSize + 4 * i;
        table[i] = qRgb(q[2], q[1], q[0]);
    }
    const Channel red(l.masks[0]), green(l.masks[1]), blue(l.masks[2]);
    const auto* rows = static_cast<const std::uint8_t*>(bits);
    for (int y = 0; y < l.height; ++y) {
        // Rows are stored bottom-up unless the height was negative, so output row y reads stored
        // row height - 1 - y.
        const std::uint8_t* row = rows + l.pitch * (l.topDown ? y : l.height - 1 - y);
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < l.width; ++x) {
            switch (l.bitCount) {
            case 1:
                // The most significant bit is the leftmost pixel; x = 10 reads byte 1, bit 5.
                line[x] = table[(row[x >> 3] >> (7 - (x & 7))) & 1];
                break;
            case 4:
                // Even x takes the high nibble and odd x the low one.
                line[x] = table[(row[x >> 1] >> (x & 1 ? 0 : 4)) & 15];
                break;
            case 8:
                line[x] = table[row[x]];
                break;
            case 16: {
                const std::uint32_t p = le16(row + 2 * x);
                line[x] = qRgb(red(p), green(p), blue(p));
                break;
            }
            case 24:
                line[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
                break;
            default: {
                const std::uint32_t p = le32(row + 4 * x);
                const int r = red(p), g = green(p), b = blue(p);
                if (premultiplied) {
                    const int a = row[4 * x + 3];
                    // Each channel is clamped to alpha, because a premultiplied pixel cannot
                    // exceed its own alpha.
                    line[x] = qRgba(std::min(r, a), std::min(g, a), std::min(b, a), a);
                } else {
                    line[x] = qRgb(r, g, b);
                }
            }
            }
        }
    }
    return out;
}

// Returns 0 for an invalid block. A valid offset is at least 40, so 0 can safely signal failure.
std::size_t packedDibBitsOffset(const QByteArray& dib) {
    Layout l;
    if (!readLayout(reinterpret_cast<const std::uint8_t*>(dib.constData()),
                    static_cast<std::size_t>(dib.size()), l))
        return 0;
    return l.infoSize;
}

QImage packedDibToImage(const QByteArray& dib, DibAlpha alpha) {
    const std::size_t offset = packedDibBitsOffset(dib);
    if (!offset) return QImage();
    // The pixels start right after the header, colour table and masks, and the rest of the block
    // is their size.
    return dibToImage(dib.constData(), offset, dib.constData() + offset,
                      static_cast<std::size_t>(dib.size()) - offset, alpha);
}

namespace {

// The 16 colours of the standard VGA palette, in the system's order.
constexpr QRgb kVga[16] = {0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080,
                           0xFF008080, 0xFFC0C0C0, 0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00,
                           0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF};

} // namespace

// Returns an empty block for a null image or a bit count other than 1, 4, 8, 16, 24 or 32.
QByteArray imageToPackedDib(const QImage& image, int bitCount) {
    if (image.isNull()) return QByteArray();
    QImage source;
    QList<QRgb> palette;
    switch (bitCount) {
    case 1:
        palette = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
        // 1 bit maps to black and white by threshold, and 4 bits to the fixed VGA palette. 8 bits
        // lets Qt choose a palette of at most 256 colours.
        source = image.convertToFormat(QImage::Format_Indexed8, palette, Qt::ThresholdDither);
        break;
    case 4:
        palette = QList<QRgb>(std::begin(kVga), std::end(kVga));
        source = image.convertToFormat(QImage::Format_Indexed8, palette, Qt::ThresholdDither);
        break;
    case 8:
        source = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
        palette = source.colorTable();
        break;
    case 16:
    case 24:
        // 16 and 24 bits are packed from RGB32 pixels in the loop below.
        source = image.convertToFormat(QImage::Format_RGB32);
        break;
    case 32:
        source = image.convertToFormat(QImage::Format_ARGB32);
        break;
    default:
        return QByteArray();
    }
    if (source.isNull()) return QByteArray();
    const int width = source.width(), height = source.height();
    const std::size_t pitch = (static_cast<std::size_t>(width) * bitCount + 31) / 32 * 4;
    QByteArray dib;
    put32(dib, kHeaderSize);
    put32(dib, static_cast<std::uint32_t>(width));
    put32(dib, static_cast<std::uint32_t>(height));
    put16(dib, 1);
    put16(dib, static_cast<std::uint16_t>(bitCount));
    put32(dib, kBiRgb);
    // The height is written positive, so the rows follow bottom-up; the image size field is pitch
    // times rows.
    put32(dib, static_cast<std::uint32_t>(pitch * height));
    put32(dib, 0);
    put32(dib, 0);
    // The colours-used field is the palette size, which is 0 at 16 bits and above.
    put32(dib, static_cast<std::uint32_t>(palette.size()));
    put32(dib, 0);
    for (const QRgb c : palette)
        put32(dib, c & 0xFFFFFFu);
    const qsizetype offset = dib.size();
    // Zero-filling is needed because 1- and 4-bit pixels are ORed into their bytes, and it also
    // leaves the row padding at zero.
    dib.resize(offset + static_cast<qsizetype>(pitch * height), '\0');
    auto* rows = reinterpret_cast<std::uint8_t*>(dib.data() + offset);
    for (int y = 0; y < height; ++y) {
        // Output is bottom-up: image row 0 becomes the last stored row.
        std::uint8_t* row = rows + pitch * (height - 1 - y);
        const std::uint8_t* in = source.constScanLine(y);
        const auto* rgb = reinterpret_cast<const QRgb*>(in);
        for (int x = 0; x < width; ++x) {
            switch (bitCount) {
            case 1:
                if (in[x]) row[x >> 3] |= static_cast<std::uint8_t>(0x80 >> (x & 7));
                break;
            case 4:
                // Even x goes to the high nibble, matching the reader.
                row[x >> 1] |= static_cast<std::uint8_t>((in[x] & 15) << (x & 1 ? 0 : 4));
                break;
            case 8:
                row[x] = in[x];
                break;
            case 16: {
                const QRgb c = rgb[x];
                // Each channel keeps its top 5 bits in 5-5-5 order, so 255 becomes 31.
                const auto p = static_cast<std::uint16_t>((qRed(c) >> 3) << 10 |
                                                          (qGreen(c) >> 3) << 5 | qBlue(c) >> 3);
                row[2 * x] = static_cast<std::uint8_t>(p);
                row[2 * x + 1] = static_cast<std::uint8_t>(p >> 8);
                break;
            }
            case 24:
                row[3 * x] = static_cast<std::uint8_t>(qBlue(rgb[x]));
                row[3 * x + 1] = static_cast<std::uint8_t>(qGreen(rgb[x]));
                row[3 * x + 2] = static_cast<std::uint8_t>(qRed(rgb[x]));
                break;
            default:
                row[4 * x] = static_cast<std::uint8_t>(qBlue(rgb[x]));
                row[4 * x + 1] = static_cast<std::uint8_t>(qGreen(rgb[x]));
                row[4 * x + 2] = static_cast<std::uint8_t>(qRed(rgb[x]));
                // ARGB32 holds straight alpha, so the fourth byte is unpremultiplied.
                row[4 * x + 3] = static_cast<std::uint8_t>(qAlpha(rgb[x]));
            }
        }
    }
    return dib;
}

QRect dibSourceRect(int x, int y, int width, int height, int dibHeight) {
    // A positive height means bottom-up rows; with dibHeight 100, y 10 and height 20, the
    // rectangle starts at row 70.
    if (dibHeight > 0) return QRect(x, dibHeight - y - height, width, height);
    return QRect(x, y, width, height);
}

} // namespace win
