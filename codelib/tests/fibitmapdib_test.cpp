// Packed device-independent bitmaps: the block layout, round trips of every
// depth and type, blocks written by others, and blocks that do not add up.

#include "codelib/fibitmap.h"

#include "fitesthelpers.h"

#include <gtest/gtest.h>

#include <cstring>

using codelib::TFIBitmap;
using codelib::TRGBQuad;
using fitest::Recorder;

namespace {

BITMAPINFOHEADER headerOf(const QByteArray& block) {
    BITMAPINFOHEADER h{};
    EXPECT_GE(block.size(), static_cast<qsizetype>(sizeof h));
    if (block.size() >= static_cast<qsizetype>(sizeof h))
        std::memcpy(&h, block.constData(), sizeof h);
    return h;
}

// Each case makes a 3 x 2 bitmap of one depth. The expected size is 40 header bytes, then the
// palette or masks, then the row pitch times two rows. Each row is padded to a multiple of four
// bytes. For 24 bits a row is 9 bytes, padded to 12. For 8 bits the palette is 256 entries of 4
// bytes, 1024 in all, and a row is 3 bytes padded to 4. For 1 bit there are 2 palette entries and
// a 4-byte row. For 16 bits there are 12 bytes of masks and a 6-byte row padded to 8.
TEST(PackedDIB, BlockLayout) {
    struct Case {
        int bpp;
        int size; // 40 + palette + masks + pitch x height, for 3 x 2 pixels
    };
    for (const Case c : {Case{24, 40 + 12 * 2}, Case{8, 40 + 1024 + 4 * 2}, Case{1, 40 + 8 + 4 * 2},
                         Case{32, 40 + 12 * 2}, Case{16, 40 + 12 + 8 * 2}}) {
        TFIBitmap b(FIT_BITMAP, 3, 2, c.bpp);
        const QByteArray block = b.ToPackedDIB();
        EXPECT_EQ(block.size(), c.size) << c.bpp;
        EXPECT_EQ(headerOf(block).biBitCount, c.bpp);
    }
    // A bitmap with no pixels gives an empty block, not a header alone.
    EXPECT_TRUE(TFIBitmap().ToPackedDIB().isEmpty());
    TFIBitmap floats(FIT_RGBF, 2, 2, 96);
    // A non-standard image type is written into biCompression as 255 plus its type, so the reader
    // can tell it from the standard compression codes.
    EXPECT_EQ(headerOf(floats.ToPackedDIB()).biCompression, 255u + FIT_RGBF);
}

TEST(PackedDIB, EveryDepthAndTypeRoundTrips) {
    struct Case {
        const char* name;
        int type, bpp;
        void (*prepare)(TFIBitmap&);
    };
    const Case cases[] = {
        {"1", FIT_BITMAP, 1, nullptr},
        {"4", FIT_BITMAP, 4, nullptr},
        {"8", FIT_BITMAP, 8, [](TFIBitmap& b) { b.ColorQuantize(FIQ_WUQUANT); }},
        {"565", FIT_BITMAP, 16, [](TFIBitmap& b) { b.ConvertTo16Bits565(); }},
        {"555", FIT_BITMAP, 16, [](TFIBitmap& b) { b.ConvertTo16Bits555(); }},
        {"24", FIT_BITMAP, 24, nullptr},
        {"32", FIT_BITMAP, 32, [](TFIBitmap& b) { b.ConvertTo32Bits(); }},
        {"uint16", FIT_UINT16, 16, [](TFIBitmap& b) { b.ConvertToType(FIT_UINT16, true); }},
        {"rgbf", FIT_RGBF, 96, [](TFIBitmap& b) { b.ConvertToRGBF(); }},
    };
    // Each case starts from the same 7 x 5 pattern, and the optional prepare step converts it to
    // the case's depth and type.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFIBitmap b;
        fitest::fillPattern(b, 7, 5);
        if (c.prepare) c.prepare(b);
        // Below 8 bits the pattern is replaced by indices (x + y) mod 2^bpp, so 1 bit alternates 0
        // and 1 and 4 bits runs 0 to 10. A palette entry is set so that the palette comparison
        // below checks a written value.
        if (c.bpp < 8) {
            ASSERT_TRUE(b.SetSize(7, 5, c.bpp));
            for (unsigned y = 0; y < 5; ++y)
                for (unsigned x = 0; x < 7; ++x)
                    b.SetPixelIndex(x, y, static_cast<std::uint8_t>((x + y) % (1u << c.bpp)));
            b.Palette()[1] = TRGBQuad{10, 20, 30, 0};
        }
        b.SetHorzResolution(codelib::rtDotsPerMeter, 3000);
        ASSERT_EQ(b.BitsPerPixel(), static_cast<unsigned>(c.bpp));
        const QByteArray block = b.ToPackedDIB();
        TFIBitmap back;
        // The recorder logs the change notifications of the receiving bitmap; a successful read
        // must fire exactly one.
        Recorder r(back);
        ASSERT_TRUE(back.FromPackedDIB(block.constData(), static_cast<std::size_t>(block.size())));
        EXPECT_EQ(r.joined(), QStringLiteral("change"));
        EXPECT_EQ(back.ImageType(), c.type);
        EXPECT_EQ(back.BitsPerPixel(), static_cast<unsigned>(c.bpp));
        EXPECT_EQ(back.Width(), 7u);
        EXPECT_EQ(back.RedMask(), b.RedMask());
        EXPECT_EQ(back.ColorsUsed(), b.ColorsUsed());
        EXPECT_EQ(back.HorzResolution(codelib::rtDotsPerMeter), 3000);
        // The palette is compared only when there is one, at four bytes per entry.
        if (b.ColorsUsed()) {
            EXPECT_EQ(std::memcmp(back.Palette(), b.Palette(), b.ColorsUsed() * 4), 0);
        }
        // Pixel bytes are compared over pitch times height, so row padding must come back byte for
        // byte too.
        EXPECT_EQ(std::memcmp(back.Bits(), b.Bits(), b.Pitch() * b.Height()), 0);
    }
}

// As another program writes them: 16 bits with masks F800, 07E0, 001F; a
// palette image that says biClrUsed 0; rows stored top-down.
TEST(PackedDIB, BlocksWrittenElsewhere) {
    // Builds a 40-byte header with only the given fields set and every other field zero, such as
    // biSizeImage, then appends the palette, masks and pixels.
    auto block = [](int width, int height, int bpp, std::uint32_t compression,
                    std::uint32_t clrUsed, const QByteArray& tail) {
        BITMAPINFOHEADER h{};
        h.biSize = 40;
        h.biWidth = width;
        h.biHeight = height;
        h.biPlanes = 1;
        h.biBitCount = static_cast<WORD>(bpp);
        h.biCompression = compression;
        h.biClrUsed = clrUsed;
        return QByteArray(reinterpret_cast<const char*>(&h), sizeof h) + tail;
    };
    // Copies v in host byte order, which matches the block's little-endian fields only on a
    // little-endian host.
    auto le32 = [](std::uint32_t v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };

    const QByteArray masks = le32(0xF800) + le32(0x07E0) + le32(0x001F);
    // Compression 3 is BI_BITFIELDS, with three mask words before the pixels. The first pixel's
    // bytes 00 F8 read as 0xF800, all red. The second pixel's bytes 1F 00 read as 0x001F, all
    // blue.
    const QByteArray rgb565 = block(2, 1, 16, 3, 0, masks + QByteArray("\x00\xF8\x1F\x00", 4));
    TFIBitmap b;
    ASSERT_TRUE(b.FromPackedDIB(rgb565.constData(), rgb565.size()));
    EXPECT_EQ(b.RedMask(), 0xF800u);
    EXPECT_EQ(b.BlueMask(), 0x001Fu);
    ASSERT_TRUE(b.ConvertTo24Bits());
    // A full 5-bit channel, 31, widens to at least 31 << 3 = 248 in 8 bits.
    EXPECT_GE(fitest::pixel(b, 0, 0).rgbRed, 248);
    EXPECT_GE(fitest::pixel(b, 1, 0).rgbBlue, 248);

    QByteArray palette;
    // A 256-entry palette whose entry i has blue i and every other byte zero. The fields run blue
    // first, so a pixel's blue value shows its index.
    for (int i = 0; i < 256; ++i)
        palette += QByteArray(1, static_cast<char>(i)) + QByteArray(3, '\0');
    // biClrUsed 0 at 8 bits means the full 256-entry palette follows. The two rows are index 5,
    // then index 7, each padded to four bytes. With a positive height the first stored row is y 0,
    // the bottom one.
    const QByteArray indexed =
        block(1, 2, 8, 0, 0, palette + QByteArray("\x05\0\0\0\x07\0\0\0", 8));
    ASSERT_TRUE(b.FromPackedDIB(indexed.constData(), indexed.size()));
    EXPECT_EQ(fitest::pixel(b, 0, 0).rgbBlue, 5);
    EXPECT_EQ(fitest::pixel(b, 0, 1).rgbBlue, 7);

    const QByteArray topDown =
        block(1, -2, 8, 0, 0, palette + QByteArray("\x05\0\0\0\x07\0\0\0", 8));
    ASSERT_TRUE(b.FromPackedDIB(topDown.constData(), topDown.size()));
    EXPECT_EQ(b.Height(), 2u);
    EXPECT_EQ(fitest::pixel(b, 0, 0).rgbBlue, 7); // the first row stored is the top one
}

TEST(PackedDIB, BlocksThatDoNotAddUpAreRefused) {
    TFIBitmap source;
    fitest::fillPattern(source, 6, 4);
    const QByteArray good = source.ToPackedDIB();
    // Copies the good block and rewrites its header with one field changed, keeping the rest of
    // the data intact.
    auto with = [&](auto change) {
        QByteArray b = good;
        BITMAPINFOHEADER h = headerOf(b);
        change(h);
        std::memcpy(b.data(), &h, sizeof h);
        return b;
    };
    // The blocks are: empty; shorter than the header; one byte short of the pixels; a larger
    // header size; zero width; negative width; a height that cannot be negated; an unsupported
    // depth; RLE; bit fields with no masks after the header; a palette count far beyond the block;
    // a size far beyond the data; a type code that does not match the block; and random bytes.
    const QList<QByteArray> bad = {
        QByteArray(),
        good.left(39),
        good.left(good.size() - 1),
        with([](BITMAPINFOHEADER& h) { h.biSize = 124; }),
        with([](BITMAPINFOHEADER& h) { h.biWidth = 0; }),
        with([](BITMAPINFOHEADER& h) { h.biWidth = -6; }),
        with([](BITMAPINFOHEADER& h) { h.biHeight = INT32_MIN; }),
        with([](BITMAPINFOHEADER& h) { h.biBitCount = 7; }),
        with([](BITMAPINFOHEADER& h) { h.biCompression = 1; }), // RLE
        with([](BITMAPINFOHEADER& h) { h.biCompression = 3; }), // masks missing
        with([](BITMAPINFOHEADER& h) { h.biClrUsed = 0x40000000; }),
        with([](BITMAPINFOHEADER& h) { h.biWidth = 60000, h.biHeight = 60000; }),
        with([](BITMAPINFOHEADER& h) { h.biCompression = 255 + FIT_RGBAF; }),
        fitest::noise(2000),
    };
    // Every refused block must leave the target's FIBITMAP pointer as it was and fire no change
    // notification.
    for (qsizetype i = 0; i < bad.size(); ++i) {
        TFIBitmap b(FIT_BITMAP, 2, 2, 8);
        FIBITMAP* before = b.DIB();
        Recorder r(b);
        EXPECT_FALSE(b.FromPackedDIB(bad[i].constData(), static_cast<std::size_t>(bad[i].size())))
            << i;
        EXPECT_EQ(b.DIB(), before) << i;
        EXPECT_EQ(r.joined(), QString()) << i;
    }
    TFIBitmap b;
    // A null pointer is refused even with a non-zero size.
    EXPECT_FALSE(b.FromPackedDIB(nullptr, 100));
}

} // namespace
