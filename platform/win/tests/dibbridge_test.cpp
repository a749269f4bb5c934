// The DIB bridge: every depth and layout read with pixel probes, damaged
// blocks refused, pictures written at every depth and read back, and the
// bottom-up rule of StretchDIBits' source Y.

#include "platform/win/dibbridge.h"

#include <QByteArray>
#include <QImage>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Little-endian, low byte first, as DIB header fields are stored.
void put32(QByteArray& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.append(static_cast<char>(v >> (8 * i)));
}

// A packed DIB of width x |height| pixels whose raw value at (x, y), y
// counted from the top of the picture, is value(x, y).
struct DibSpec {
    // A negative height asks for a top-down block; bpp is written as biBitCount.
    int width = 3, height = 2, bpp = 24;
    // Written as biCompression: the tests use 0 for plain RGB, 1 for RLE8 and 3 for bit fields.
    std::uint32_t compression = 0;
    std::vector<std::uint32_t> palette; // 0x00RRGGBB entries
    std::vector<std::uint32_t> masks;   // BI_BITFIELDS
    // Called once per pixel with y counted from the top of the picture; its result is packed at
    // bpp bits.
    std::function<std::uint32_t(int, int)> value;
    // Any value but 0xFFFFFFFF is written as biClrUsed even when it disagrees with the palette,
    // which the damaged-block tests rely on.
    std::uint32_t clrUsed = 0xFFFFFFFF; // default: the palette's size
};

// Writes a 40-byte info header, the palette, the masks and the rows, with no BMP file header in
// front.
QByteArray makeDib(const DibSpec& s) {
    QByteArray b;
    const int rows = s.height < 0 ? -s.height : s.height;
    // Rows are padded to whole 32-bit words: 3 pixels at 24 bits are 72 bits, rounded up to 96, a
    // pitch of 12 bytes; at 1 bit the 3 bits round up to 32, a pitch of 4.
    const int pitch = (s.width * s.bpp + 31) / 32 * 4;
    put32(b, 40);
    put32(b, static_cast<std::uint32_t>(s.width));
    put32(b, static_cast<std::uint32_t>(s.height));
    // biPlanes 1, then the low and high bytes of biBitCount.
    b.append(char(1)).append(char(0));
    b.append(static_cast<char>(s.bpp)).append(char(0));
    put32(b, s.compression);
    // biSizeImage, then two zero resolutions.
    put32(b, static_cast<std::uint32_t>(pitch * rows));
    put32(b, 0);
    put32(b, 0);
    // biClrUsed, then a zero biClrImportant.
    put32(b, s.clrUsed == 0xFFFFFFFF ? static_cast<std::uint32_t>(s.palette.size()) : s.clrUsed);
    put32(b, 0);
    for (std::uint32_t c : s.palette)
        put32(b, c);
    for (std::uint32_t m : s.masks)
        put32(b, m);
    QByteArray pixels(pitch * rows, '\0');
    for (int y = 0; y < rows; ++y) {
        // Bottom-up blocks store the top row last: with 2 rows, y 0 goes to stored row 1.
        const int stored = s.height < 0 ? y : rows - 1 - y;
        auto* row = reinterpret_cast<std::uint8_t*>(pixels.data() + pitch * stored);
        for (int x = 0; x < s.width; ++x) {
            const std::uint32_t v = s.value(x, y);
            const int bit = x * s.bpp;
            // Sub-byte pixels pack from the high bit down: at 4 bits, x 1 has bit 4 and shift 8 -
            // 4 - 4 = 0, the low nibble of byte 0.
            if (s.bpp < 8)
                row[bit / 8] |= static_cast<std::uint8_t>(v << (8 - s.bpp - bit % 8));
            else
                for (int k = 0; k < s.bpp / 8; ++k)
                    row[bit / 8 + k] = static_cast<std::uint8_t>(v >> (8 * k));
        }
    }
    return b + pixels;
}

// Three colours of the probes: top left, top right, bottom right.
const QRgb kRed = qRgb(255, 0, 0), kGreen = qRgb(0, 255, 0), kBlue = qRgb(0, 0, 255);

// Gives tl at (0,0), tr at (2,0), br at (2,1) and rest elsewhere, for the 3 x 2 pictures the tests
// read back.
std::function<std::uint32_t(int, int)> probes(std::uint32_t tl, std::uint32_t tr, std::uint32_t br,
                                              std::uint32_t rest) {
    return [=](int x, int y) {
        if (x == 0 && y == 0) return tl;
        if (x == 2 && y == 0) return tr;
        if (x == 2 && y == 1) return br;
        return rest;
    };
}

// Each case is a 3 x 2 block read in the default alpha mode, and every depth must come out as
// RGB32.
TEST(DibBridge, ReadsEveryDepthAndLayout) {
    struct Case {
        const char* name;
        DibSpec spec;
        QRgb tl, tr, br;
    };
    // Index 0 is red, 1 green, 2 blue and 3 white.
    const std::vector<std::uint32_t> rgbw = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    const Case cases[] = {
        {"1-bit", {3, 2, 1, 0, {0xFF0000, 0x0000FF}, {}, probes(0, 1, 1, 0)}, kRed, kBlue, kBlue},
        {"4-bit", {3, 2, 4, 0, rgbw, {}, probes(0, 1, 2, 3)}, kRed, kGreen, kBlue},
        {"8-bit", {3, 2, 8, 0, rgbw, {}, probes(0, 1, 2, 3)}, kRed, kGreen, kBlue},
        {"8-bit index past the table is black",
         {3, 2, 8, 0, rgbw, {}, probes(0, 200, 2, 3)},
         kRed,
         qRgb(0, 0, 0),
         kBlue},
        {"16-bit 5-5-5",
         {3, 2, 16, 0, {}, {}, probes(0x7C00, 0x03E0, 0x001F, 0)},
         kRed,
         kGreen,
         kBlue},
        {"16-bit 5-6-5 by masks",
         {3, 2, 16, 3, {}, {0xF800, 0x07E0, 0x001F}, probes(0xF800, 0x07E0, 0x001F, 0)},
         kRed,
         kGreen,
         kBlue},
        {"24-bit",
         {3, 2, 24, 0, {}, {}, probes(0xFF0000, 0x00FF00, 0x0000FF, 0)},
         kRed,
         kGreen,
         kBlue},
        {"24-bit top-down",
         {3, -2, 24, 0, {}, {}, probes(0xFF0000, 0x00FF00, 0x0000FF, 0)},
         kRed,
         kGreen,
         kBlue},
        {"32-bit, the fourth byte ignored",
         {3, 2, 32, 0, {}, {}, probes(0x10FF0000, 0x0000FF00, 0x800000FF, 0)},
         kRed,
         kGreen,
         kBlue},
        {"32-bit by masks, red in the low byte",
         {3, 2, 32, 3, {}, {0xFF, 0xFF00, 0xFF0000}, probes(0xFF, 0xFF00, 0xFF0000, 0)},
         kRed,
         kGreen,
         kBlue},
    };
    // SCOPED_TRACE adds the case name to every failure below.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage img = win::packedDibToImage(makeDib(c.spec));
        ASSERT_FALSE(img.isNull());
        EXPECT_EQ(img.format(), QImage::Format_RGB32);
        EXPECT_EQ(img.size(), QSize(3, 2));
        EXPECT_EQ(img.pixel(0, 0), c.tl);
        EXPECT_EQ(img.pixel(2, 0), c.tr);
        EXPECT_EQ(img.pixel(2, 1), c.br);
    }
}

TEST(DibBridge, PremultipliedAlphaKeepsValidPixels) {
    // Premultiplied red at half alpha, and a colour above its alpha, which
    // is cut down to it.
    DibSpec s{3, 2, 32, 0, {}, {}, probes(0x80800000, 0x40FF0000, 0xFF0000FF, 0)};
    // 0x80800000 is alpha 0x80 with red 0x80, a valid premultiplied pixel; 0x40FF0000 has red 0xFF
    // above alpha 0x40 and is expected back as red 0x40; pixels given 0 are fully transparent.
    const QImage img = win::packedDibToImage(makeDib(s), win::DibAlpha::Premultiplied);
    ASSERT_EQ(img.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(img.pixel(0, 0), qRgba(0x80, 0, 0, 0x80));
    EXPECT_EQ(img.pixel(2, 0), qRgba(0x40, 0, 0, 0x40));
    EXPECT_EQ(img.pixel(2, 1), qRgba(0, 0, 255, 255));
    EXPECT_EQ(qAlpha(img.pixel(1, 1)), 0);
    // Depths without alpha stay opaque.
    DibSpec rgb{3, 2, 24, 0, {}, {}, probes(0xFF0000, 0, 0, 0)};
    // 24 bits carry no alpha, so even the premultiplied mode gives RGB32.
    EXPECT_EQ(win::packedDibToImage(makeDib(rgb), win::DibAlpha::Premultiplied).format(),
              QImage::Format_RGB32);
}

// A block whose header claims another depth than its pixels were made at.
QByteArray withBitCount(QByteArray dib, int bits) {
    // Offset 14 is biBitCount in the 40-byte header written by makeDib.
    dib[14] = static_cast<char>(bits); // biBitCount, low byte
    dib[15] = 0;
    return dib;
}

// Each case is one good 24-bit block with one field broken, or a block built wrong; every one must
// give a null image, never a partial one.
TEST(DibBridge, DamagedBlocksGiveNullImages) {
    const QByteArray good = makeDib({3, 2, 24, 0, {}, {}, probes(0, 0, 0, 0)});
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // Overwrites four little-endian bytes at offset at: 0 is biSize, 4 biWidth, 8 biHeight.
    auto patched = [&](int at, std::uint32_t v) {
        QByteArray b = good;
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<char>(v >> (8 * i));
        return b;
    };
    const Case cases[] = {
        {"empty", QByteArray()},
        {"header only", good.left(40)},
        {"one byte short", good.left(good.size() - 1)},
        {"header size 12", patched(0, 12)},
        {"width 0", patched(4, 0)},
        {"negative width", patched(4, 0xFFFFFFFF)},
        {"height 0", patched(8, 0)},
        {"huge height", patched(8, 0x7FFFFFFF)},
        {"RLE8", makeDib({3, 2, 8, 1, {0, 0}, {}, probes(0, 0, 0, 0)})},
        {"24-bit bit fields", makeDib({3, 2, 24, 3, {}, {1, 2, 4}, probes(0, 0, 0, 0)})},
        {"zero masks", makeDib({3, 2, 16, 3, {}, {0, 0, 0}, probes(0, 0, 0, 0)})},
        {"masks cut off", makeDib({3, 2, 16, 3, {}, {}, probes(0, 0, 0, 0)}).left(48)},
        {"300 colours", makeDib({3, 2, 8, 0, {}, {}, probes(0, 0, 0, 0), 300})},
        {"palette past the end", makeDib({3, 2, 8, 0, {}, {}, probes(0, 0, 0, 0), 200})},
        {"7 bits", withBitCount(makeDib({3, 2, 8, 0, {}, {}, probes(0, 0, 0, 0)}), 7)},
    };
    // E.g. 300 colours exceeds what 8 bits can index, and 200 promises a palette the block does
    // not hold.
    for (const Case& c : cases)
        EXPECT_TRUE(win::packedDibToImage(c.bytes).isNull()) << c.name;
}

// A 5 x 3 picture with red at (0,0), black at (2,1), half-transparent blue at (4,2) and white
// elsewhere, written at each depth and read back.
TEST(DibBridge, PicturesAreWrittenAtEveryDepth) {
    QImage img(5, 3, QImage::Format_ARGB32);
    img.fill(qRgb(255, 255, 255));
    img.setPixel(0, 0, qRgb(255, 0, 0));
    img.setPixel(4, 2, qRgba(0, 0, 255, 128));
    img.setPixel(2, 1, qRgb(0, 0, 0));
    struct Case {
        int bpp;
        QRgb red; // what (0, 0) reads back as
        // -1 skips the size check. Sizes are header, palette and rows: at 1 bit 40 + 2 colours of
        // 4 bytes + 3 rows of 4; at 24 bits 5 pixels are 15 bytes padded to 16, so 40 + 48.
        int size; // the block's size
    };
    // 1 bit: red is not brighter than the threshold; 4 bits: the VGA red.
    for (const Case c :
         {Case{1, qRgb(0, 0, 0), 40 + 8 + 4 * 3}, Case{4, qRgb(255, 0, 0), 40 + 64 + 4 * 3},
          Case{8, qRgb(255, 0, 0), -1}, Case{16, qRgb(255, 0, 0), 40 + 12 * 3},
          Case{24, qRgb(255, 0, 0), 40 + 16 * 3}, Case{32, qRgb(255, 0, 0), 40 + 20 * 3}}) {
        // The depth names the failing case.
        SCOPED_TRACE(c.bpp);
        const QByteArray dib = win::imageToPackedDib(img, c.bpp);
        ASSERT_FALSE(dib.isEmpty());
        if (c.size > 0) {
            EXPECT_EQ(dib.size(), c.size);
        }
        const QImage back = win::packedDibToImage(dib, win::DibAlpha::Premultiplied);
        ASSERT_EQ(back.size(), img.size());
        // OR-ing in 0xFF000000 ignores alpha, which differs between depths.
        EXPECT_EQ(back.pixel(0, 0) | 0xFF000000u, c.red);
        EXPECT_EQ(back.pixel(2, 1) | 0xFF000000u, qRgb(0, 0, 0));
        EXPECT_EQ(back.pixel(1, 0) | 0xFF000000u, qRgb(255, 255, 255));
    }
    // The fourth byte of a 32-bit DIB is the picture's alpha.
    const QByteArray dib = win::imageToPackedDib(img, 32);
    // After the header the first stored row is the picture's bottom row; pixel 4 starts at 16
    // bytes in, and byte 3 of it is alpha.
    EXPECT_EQ(static_cast<std::uint8_t>(dib[40 + 4 * 4 + 3]), 128); // bottom row, x 4
    // 12 bits is no DIB depth and gives an empty block, as does a null picture.
    EXPECT_TRUE(win::imageToPackedDib(img, 12).isEmpty());
    EXPECT_TRUE(win::imageToPackedDib(QImage(), 24).isEmpty());
}

// The source rectangle is turned into rows counted from the top: in a bottom-up DIB of height 10,
// y 0 with h 2 starts at 10 - 0 - 2 = 8, and y 8 with h 2 at 0; a negative height leaves y as
// given.
TEST(DibBridge, StretchSourceYCountsFromTheBottomOfABottomUpDib) {
    struct Case {
        const char* name;
        int x, y, w, h, dibHeight;
        QRect rows;
    };
    for (const Case& c : {
             Case{"whole bottom-up", 0, 0, 4, 10, 10, QRect(0, 0, 4, 10)},
             Case{"bottom two rows", 0, 0, 4, 2, 10, QRect(0, 8, 4, 2)},
             Case{"top two rows", 1, 8, 3, 2, 10, QRect(1, 0, 3, 2)},
             Case{"top-down counts from the top", 0, 0, 4, 2, -10, QRect(0, 0, 4, 2)},
         })
        EXPECT_EQ(win::dibSourceRect(c.x, c.y, c.w, c.h, c.dibHeight), c.rows) << c.name;
}

} // namespace
