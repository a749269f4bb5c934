// TFIBitmap loading and saving: files with Cyrillic names, format detection
// and its fall-backs, rtl streams, FreeImage memory streams, damaged files
// and files whose headers claim huge pictures.

#include "codelib/fibitmap.h"
#include "codelib/fiinformer.h"
#include "codelib/fimemoryio.h"
#include "codelib/fimessages.h"
#include "codelib/fimultibitmap.h"

#include "platform/rtl/streammemory.h"

#include "fitesthelpers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include <sys/resource.h>

using codelib::FILastMessage;
using codelib::TFIBitmap;
using codelib::TFIMemoryIO;
using fitest::fillPattern;
using fitest::noise;
using fitest::readFile;
using fitest::TempFolder;
using fitest::writeFile;

namespace {

// The pattern at the depth a format case asks for: 8 bits quantised, 32
// bits with a varying alpha; square for icons, which FreeImage writes only so.
void makePicture(TFIBitmap& b, unsigned bpp, int fif = FIF_PNG) {
    fillPattern(b, 24, fif == FIF_ICO ? 24 : 16, bpp == 32 ? 32 : 24);
    if (bpp == 8) {
        ASSERT_TRUE(b.ColorQuantize(FIQ_WUQUANT));
    }
    if (bpp == 32) {
        for (unsigned x = 0; x < 24; ++x) {
            codelib::TRGBQuad c = fitest::pixel(b, x, 0);
            c.rgbReserved = static_cast<std::uint8_t>(x * 10);
            b.SetPixelColor(x, 0, c);
        }
    }
}

struct Format {
    const char* name; // file name, Cyrillic
    int fif;
    unsigned bpp;
    int saveFlags;
    int tolerance; // largest channel difference after the round trip
};

const Format kFormats[] = {
    {"снимок.png", FIF_PNG, 24, 0, 0},
    {"палитра.png", FIF_PNG, 8, 0, 0},
    {"альфа.png", FIF_PNG, 32, 0, 0},
    {"снимок.bmp", FIF_BMP, 24, 0, 0},
    {"палитра.bmp", FIF_BMP, 8, 0, 0},
    {"снимок.tif", FIF_TIFF, 24, 0, 0},
    {"альфа.tiff", FIF_TIFF, 32, 0, 0},
    {"палитра.gif", FIF_GIF, 8, 0, 0},
    {"снимок.jpg", FIF_JPEG, 24, JPEG_QUALITYSUPERB | JPEG_SUBSAMPLING_444, 16},
    {"снимок.tga", FIF_TARGA, 32, 0, 0},
    {"значок.ico", FIF_ICO, 32, 0, 0},
};

TEST(TFIBitmapIO, RoundTripsThroughFiles) {
    TempFolder dir;
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.name);
        TFIBitmap picture, loaded;
        makePicture(picture, f.bpp, f.fif);
        const QString file = dir.file(QString::fromUtf8(f.name));
        ASSERT_TRUE(picture.CanSave(f.fif));
        ASSERT_TRUE(picture.SaveToFile(file, -1, f.saveFlags)) << FILastMessage().toStdString();
        ASSERT_TRUE(loaded.LoadFromFile(file)) << FILastMessage().toStdString();
        EXPECT_EQ(loaded.BitsPerPixel(), f.bpp);
        EXPECT_LE(fitest::maxDifference(picture, loaded), f.tolerance);
        if (f.bpp == 32) {
            codelib::TRGBQuad c;
            loaded.GetPixelColor(7, 0, c);
            EXPECT_EQ(c.rgbReserved, 70);
        }
    }
}

// JPEG 2000 passes the hand-read size check (its encoder needs 32 pixels).
TEST(TFIBitmapIO, Jpeg2000RoundTrips) {
    TempFolder dir;
    for (const char* name : {"снимок.jp2", "снимок.j2k"}) {
        SCOPED_TRACE(name);
        TFIBitmap picture, loaded;
        fillPattern(picture, 40, 32);
        const QString file = dir.file(QString::fromUtf8(name));
        ASSERT_TRUE(picture.SaveToFile(file, -1, 1)) << FILastMessage().toStdString(); // lossless
        ASSERT_TRUE(loaded.LoadFromFile(file)) << FILastMessage().toStdString();
        EXPECT_EQ(loaded.Width(), 40u);
        EXPECT_LE(fitest::maxDifference(picture, loaded), 0);
    }
}

TEST(TFIBitmapIO, FormatByContentThenByExtension) {
    TempFolder dir;
    TFIBitmap picture;
    makePicture(picture, 24);
    const QString png = dir.file(QStringLiteral("настоящий.png"));
    ASSERT_TRUE(picture.SaveToFile(png));
    const QByteArray bytes = readFile(png);
    ASSERT_TRUE(bytes.startsWith("\x89PNG"));

    // The content wins over a wrong extension, and no extension is needed.
    for (const char* name : {"на самом деле png.jpg", "без расширения"}) {
        const QString file = dir.file(QString::fromUtf8(name));
        writeFile(file, bytes);
        TFIBitmap b;
        EXPECT_TRUE(b.LoadFromFile(file)) << name;
        EXPECT_EQ(b.Width(), 24u);
    }
    // Paths written for Windows.
    TFIBitmap back;
    EXPECT_TRUE(back.LoadFromFile(QString(png).replace(QLatin1Char('/'), QLatin1Char('\\'))));

    struct Case {
        const char* name;
        QByteArray content;
        const char* message;
    };
    QDir().mkpath(dir.file(QStringLiteral("папка.png")));
    const Case failures[] = {
        {"шум.png", noise(500), ""}, // by extension, FreeImage fails
        {"шум.qqq", noise(500), "Unknown image format"},
        {"шум.g3", noise(500), "cannot be read"}, // Debian's FreeImage reads no G3
        {"пусто.bmp", QByteArray(), ""},
    };
    for (const Case& c : failures) {
        const QString file = dir.file(QString::fromUtf8(c.name));
        writeFile(file, c.content);
        TFIBitmap b(FIT_BITMAP, 2, 2, 24);
        fitest::Recorder r(b);
        EXPECT_FALSE(b.LoadFromFile(file)) << c.name;
        EXPECT_TRUE(b.IsValid()) << "a failed load keeps the picture";
        EXPECT_EQ(r.joined(), QString());
        EXPECT_FALSE(FILastMessage().isEmpty()) << c.name;
        EXPECT_TRUE(FILastMessage().contains(QLatin1String(c.message)))
            << c.name << ": " << FILastMessage().toStdString();
    }
    TFIBitmap b;
    EXPECT_FALSE(b.LoadFromFile(dir.file(QStringLiteral("нет такого.png"))));
    EXPECT_TRUE(FILastMessage().contains(QLatin1String("Cannot open")));
    EXPECT_FALSE(b.LoadFromFile(dir.file(QStringLiteral("папка.png"))));
}

TEST(TFIBitmapIO, SaveChoosesFormatAndRefusesWhatItCannotStore) {
    TempFolder dir;
    TFIBitmap rgb;
    makePicture(rgb, 24);
    const QString gif = dir.file(QStringLiteral("цвет.gif"));
    EXPECT_FALSE(rgb.CanSave(FIF_GIF));
    EXPECT_FALSE(rgb.SaveToFile(gif));
    EXPECT_FALSE(QFile::exists(gif));
    EXPECT_TRUE(FILastMessage().contains(QLatin1String("cannot store")));
    EXPECT_FALSE(rgb.SaveToFile(dir.file(QStringLiteral("что.qqq"))));
    const QString dat = dir.file(QStringLiteral("данные.dat"));
    ASSERT_TRUE(rgb.SaveToFile(dat, FIF_JPEG));
    EXPECT_TRUE(readFile(dat).startsWith("\xFF\xD8"));
    TFIBitmap floats(FIT_FLOAT, 4, 4, 32);
    EXPECT_TRUE(floats.CanSave(FIF_TIFF));
    EXPECT_FALSE(floats.CanSave(FIF_PNG));
    EXPECT_FALSE(rgb.CanSave(-1));
}

// A save replaces the file whole (written beside it, renamed over it) and
// refuses a read-only file, which stays as it was.
TEST(TFIBitmapIO, SavesReplaceWholeFilesAndSpareReadOnlyOnes) {
    TempFolder dir;
    const QString file = dir.file(QStringLiteral("старый.jpg"));
    writeFile(file, QByteArray("old picture"));
    TFIBitmap rgb;
    makePicture(rgb, 24);
    ASSERT_TRUE(
        QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    EXPECT_FALSE(rgb.SaveToFile(file, FIF_JPEG));
    EXPECT_EQ(readFile(file), QByteArray("old picture"));
    EXPECT_TRUE(FILastMessage().contains(QStringLiteral("старый.jpg")))
        << FILastMessage().toStdString();
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
    ASSERT_TRUE(rgb.SaveToFile(file, FIF_JPEG));
    EXPECT_TRUE(readFile(file).startsWith("\xFF\xD8"));
    EXPECT_EQ(QFile::permissions(file) & (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther),
              QFile::ReadOwner | QFile::WriteOwner); // kept
    EXPECT_EQ(QFileInfo(file).dir().entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(TFIBitmapIO, StreamsAreReadWholeAndWrittenAtThePosition) {
    TFIBitmap picture;
    makePicture(picture, 24);
    rtl::TMemoryStream stream;
    stream.WriteBuffer("ABC", 3);
    ASSERT_TRUE(picture.SaveToStream(FIF_PNG, &stream));
    const QByteArray bytes = stream.bytes();
    ASSERT_TRUE(bytes.startsWith("ABC\x89PNG"));

    rtl::TMemoryStream png;
    png.WriteBuffer(bytes.constData() + 3, bytes.size() - 3);
    // The position is at the end: loading starts from the beginning anyway.
    TFIBitmap loaded;
    ASSERT_TRUE(loaded.LoadFromStream(&png));
    EXPECT_EQ(fitest::maxDifference(picture, loaded), 0);
    EXPECT_EQ(codelib::Informer()->GetFileTypeFromStream(&png), FIF_PNG);

    rtl::TMemoryStream empty;
    EXPECT_FALSE(loaded.LoadFromStream(&empty));
    EXPECT_FALSE(loaded.LoadFromStream(nullptr));
    EXPECT_EQ(codelib::Informer()->GetFileTypeFromStream(&empty), -1);
    EXPECT_TRUE(loaded.IsValid());
}

TEST(TFIBitmapIO, MemoryStreams) {
    TFIBitmap picture;
    makePicture(picture, 8);
    TFIMemoryIO out;
    ASSERT_TRUE(out.IsValid());
    ASSERT_TRUE(picture.SaveToMemory(FIF_BMP, &out));
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    ASSERT_TRUE(out.Acquire(data, size));
    EXPECT_GT(size, 24u * 16u);
    EXPECT_EQ(static_cast<std::uint32_t>(out.Tell()), size);
    EXPECT_EQ(out.Format(), -1); // at the end
    ASSERT_TRUE(out.Seek(0, SEEK_SET));
    EXPECT_EQ(out.Format(), FIF_BMP);
    EXPECT_EQ(out.Tell(), 0);
    TFIBitmap loaded;
    ASSERT_TRUE(loaded.LoadFromMemory(&out));
    EXPECT_EQ(fitest::maxDifference(picture, loaded), 0);

    // A stream on caller bytes reads them and never writes into them.
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QByteArray original = bytes;
    TFIMemoryIO in(reinterpret_cast<std::uint8_t*>(bytes.data()), size);
    char two[2];
    EXPECT_EQ(in.Read(two, 1, 2), 2u);
    EXPECT_EQ(QByteArray(two, 2), QByteArray("BM"));
    EXPECT_EQ(in.Write("xy", 1, 2), 0u);
    EXPECT_FALSE(picture.SaveToMemory(FIF_PNG, &in));
    EXPECT_EQ(bytes, original);
    EXPECT_TRUE(in.Seek(-2, SEEK_CUR));
    EXPECT_FALSE(in.Seek(-1, SEEK_SET));
    FIBITMAP* raw = in.LoadBitmap(FIF_BMP);
    ASSERT_NE(raw, nullptr);
    FreeImage_Unload(raw);
}

// Damaged input: every way of breaking a file of each format, through
// files, memory, streams and (for the formats with pages) the multi-page
// loader. A result of true must come with a picture, false with a
// message; nothing may crash (the sanitizer build runs this too).
TEST(TFIBitmapIO, DamagedFilesFailCleanly) {
    TempFolder dir;
    int loadedAnyway = 0;
    for (const Format& f : kFormats) {
        TFIBitmap picture;
        makePicture(picture, f.bpp, f.fif);
        TFIMemoryIO out;
        ASSERT_TRUE(picture.SaveToMemory(f.fif, &out, f.saveFlags));
        std::uint8_t* data = nullptr;
        std::uint32_t size = 0;
        out.Acquire(data, size);
        const QByteArray good(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

        QList<QByteArray> broken = {good.left(8),
                                    good.left(good.size() / 3),
                                    good.left(good.size() * 2 / 3),
                                    good.left(good.size() - 1),
                                    QByteArray(),
                                    good.left(4) + noise(300)};
        QByteArray flipped = good;
        for (qsizetype i = flipped.size() / 4; i < flipped.size(); i += 7)
            flipped[i] = static_cast<char>(~flipped[i]);
        broken << flipped;
        for (qsizetype i = 0; i < broken.size(); ++i) {
            SCOPED_TRACE(std::string(f.name) + " case " + std::to_string(i));
            const QString file =
                dir.file(QStringLiteral("испорчен-%1-").arg(i) + QString::fromUtf8(f.name));
            writeFile(file, broken[i]);
            TFIBitmap b;
            const bool ok = b.LoadFromFile(file);
            EXPECT_EQ(ok, b.IsValid());
            if (!ok) {
                EXPECT_FALSE(FILastMessage().isEmpty());
            }
            loadedAnyway += ok;

            QByteArray copy = broken[i];
            TFIMemoryIO memory(reinterpret_cast<std::uint8_t*>(copy.data()),
                               static_cast<std::uint32_t>(copy.size()));
            TFIBitmap m;
            const bool fromMemory = m.LoadFromMemory(&memory);
            EXPECT_EQ(fromMemory, m.IsValid());
            if (ok && m.IsValid()) m.ConvertTo24Bits(); // the pixels are usable

            rtl::TMemoryStream stream;
            stream.WriteBuffer(broken[i].constData(), broken[i].size());
            TFIBitmap s;
            const bool fromStream = s.LoadFromStream(&stream);
            EXPECT_EQ(fromStream, s.IsValid());

            // The multi-page loaders of the formats that have pages.
            if (f.fif == FIF_TIFF || f.fif == FIF_GIF || f.fif == FIF_ICO) {
                codelib::TFIMultiBitmap pages;
                if (pages.Open(file, true)) {
                    for (int p = 0; p < pages.PageCount(); ++p) {
                        TFIBitmap page;
                        pages.LockPage(p, &page);
                        if (page.IsValid()) page.ConvertTo24Bits();
                        pages.UnlockPage(&page, false);
                    }
                }
            }
        }
    }
    // Decoders give what they could read of some truncated files; most
    // damage is refused.
    EXPECT_LT(loadedAnyway, 40);
}

// --- headers claiming huge pictures --------------------------------------------------

std::uint32_t crc32(const char* data, qsizetype size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (qsizetype i = 0; i < size; ++i) {
        crc ^= static_cast<std::uint8_t>(data[i]);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void put32be(QByteArray& b, qsizetype at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<char>(v >> (24 - 8 * i));
}
void put16be(QByteArray& b, qsizetype at, unsigned v) {
    b[at] = static_cast<char>(v >> 8);
    b[at + 1] = static_cast<char>(v);
}
void put16le(QByteArray& b, qsizetype at, unsigned v) {
    b[at] = static_cast<char>(v);
    b[at + 1] = static_cast<char>(v >> 8);
}
void put32le(QByteArray& b, qsizetype at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<char>(v >> (8 * i));
}
unsigned get16le(const QByteArray& b, qsizetype at) {
    return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8;
}

// A real file of the format with its size fields rewritten: without the
// guard FreeImage would allocate gigabytes and fill them.
QByteArray hugeFile(int fif) {
    TFIBitmap picture;
    makePicture(picture, fif == FIF_GIF ? 8 : 24, fif);
    TFIMemoryIO out;
    EXPECT_TRUE(picture.SaveToMemory(fif, &out));
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    out.Acquire(data, size);
    QByteArray b(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    switch (fif) {
    case FIF_PNG: // IHDR: width, height, then its CRC over type and data
        put32be(b, 16, 60000);
        put32be(b, 20, 60000);
        put32be(b, 29, crc32(b.constData() + 12, 17));
        break;
    case FIF_JPEG: { // SOF0: length, precision, height, width
        const qsizetype sof = b.indexOf("\xFF\xC0");
        put16be(b, sof + 5, 65000);
        put16be(b, sof + 7, 65000);
        break;
    }
    case FIF_BMP:
        put32le(b, 18, 60000);
        put32le(b, 22, 60000);
        break;
    case FIF_GIF: { // logical screen, then the first image descriptor
        put16le(b, 6, 65535);
        put16le(b, 8, 65535);
        qsizetype at = 13 + (b[10] & 0x80 ? 3 << ((b[10] & 7) + 1) : 0);
        while (b[at] == 0x21) { // extensions
            at += 2;
            while (b[at] != 0)
                at += 1 + static_cast<std::uint8_t>(b[at]);
            ++at;
        }
        EXPECT_EQ(b[at], 0x2C);
        put16le(b, at + 5, 65535);
        put16le(b, at + 7, 65535);
        break;
    }
    case FIF_ICO: { // the first image's own header: width, then twice the height
        const qsizetype image =
            static_cast<qsizetype>(get16le(b, 6 + 12) | get16le(b, 6 + 14) << 16);
        EXPECT_EQ(get16le(b, image), 40u);
        put32le(b, image + 4, 60000);
        put32le(b, image + 8, 120000);
        break;
    }
    case FIF_TIFF: { // little-endian IFD: width and length tags as LONG
        const qsizetype ifd = static_cast<std::uint8_t>(b[4]) |
                              static_cast<std::uint8_t>(b[5]) << 8 |
                              static_cast<std::uint8_t>(b[6]) << 16;
        const unsigned entries = get16le(b, ifd);
        for (unsigned e = 0; e < entries; ++e) {
            const qsizetype at = ifd + 2 + 12 * e;
            const unsigned tag = get16le(b, at);
            if (tag == 256 || tag == 257) {
                put16le(b, at + 2, 4);
                put32le(b, at + 8, 70000);
            }
        }
        break;
    }
    }
    return b;
}

// A TARGA file cut inside its 18-byte header: FreeImage's decoder would
// take the missing bytes (the sizes among them) from whatever memory held,
// so the file is refused before it, for pixels and for the header alone.
TEST(TFIBitmapIO, TargaCutInsideItsHeaderIsRefused) {
    TempFolder dir;
    TFIBitmap picture;
    makePicture(picture, 32, FIF_TARGA);
    TFIMemoryIO out;
    ASSERT_TRUE(picture.SaveToMemory(FIF_TARGA, &out));
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    out.Acquire(data, size);
    const QByteArray good(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const int length : {1, 8, 17}) {
        for (const int flags : {0, int(FIF_LOAD_NOPIXELS)}) {
            SCOPED_TRACE(std::to_string(length) + " bytes, flags " + std::to_string(flags));
            const QString file = dir.file(QStringLiteral("обрезан-%1.tga").arg(length));
            writeFile(file, good.left(length));
            TFIBitmap b;
            EXPECT_FALSE(b.LoadFromFile(file, flags));
            EXPECT_FALSE(b.IsValid());
            EXPECT_TRUE(FILastMessage().contains(QLatin1String("shorter than the 18-byte header")))
                << FILastMessage().toStdString();
        }
    }
    // Eighteen bytes are a whole header: the decoder decides (here it
    // fails on the missing pixels, or gives what it read).
    const QString whole = dir.file(QStringLiteral("заголовок.tga"));
    writeFile(whole, good.left(18));
    TFIBitmap h;
    h.LoadFromFile(whole, FIF_LOAD_NOPIXELS);
    EXPECT_FALSE(FILastMessage().contains(QLatin1String("shorter than")));
}

TEST(TFIBitmapIO, HugeHeadersAreRefusedBeforeAllocation) {
    TempFolder dir;
    for (int fif : {FIF_PNG, FIF_JPEG, FIF_BMP, FIF_GIF, FIF_TIFF, FIF_ICO}) {
        SCOPED_TRACE(fif);
        QByteArray bytes = hugeFile(fif);
        const QString file = dir.file(QStringLiteral("огромный.%1").arg(fif));
        writeFile(file, bytes);
        TFIBitmap b;
        EXPECT_FALSE(b.LoadFromFile(file));
        EXPECT_TRUE(FILastMessage().contains(QLatin1String("too large")))
            << FILastMessage().toStdString();
        TFIMemoryIO memory(reinterpret_cast<std::uint8_t*>(bytes.data()),
                           static_cast<std::uint32_t>(bytes.size()));
        EXPECT_FALSE(b.LoadFromMemory(&memory));
        EXPECT_TRUE(FILastMessage().contains(QLatin1String("too large")));
        // Asking for the header alone allocates nothing and passes.
        TFIMemoryIO again(reinterpret_cast<std::uint8_t*>(bytes.data()),
                          static_cast<std::uint32_t>(bytes.size()));
        if (fif != FIF_GIF && fif != FIF_ICO) {
            ASSERT_TRUE(b.LoadFromMemory(&again, FIF_LOAD_NOPIXELS));
            EXPECT_GE(b.Width(), 60000u);
        }
    }
}

// A progressive JPEG of a few hundred bytes whose frame header claims a huge
// picture. FreeImage's header-only load of such a file starts the
// decompressor, which allocates the coefficients of the whole picture (at
// 65500 x 65500 about 12 GB and a minute and a half); the guard reads the
// header through libturbojpeg instead.
QByteArray progressiveJpeg(int subsampling) {
    TFIBitmap picture;
    makePicture(picture, 24);
    TFIMemoryIO out;
    EXPECT_TRUE(picture.SaveToMemory(FIF_JPEG, &out, JPEG_PROGRESSIVE | subsampling));
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    out.Acquire(data, size);
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

QByteArray forgedProgressiveJpeg(unsigned side, int subsampling = 0) {
    QByteArray b = progressiveJpeg(subsampling);
    const qsizetype sof = b.indexOf("\xFF\xC2"); // SOF2: length, precision, height, width
    EXPECT_GT(sof, 0);
    put16be(b, sof + 5, side);
    put16be(b, sof + 7, side);
    return b;
}

TEST(TFIBitmapIO, ForgedProgressiveJpegHeadersAreRefusedFromTheHeaderAlone) {
    TempFolder dir;
    for (unsigned side : {20000u, 30000u, 65500u}) {
        SCOPED_TRACE(side);
        QByteArray bytes = forgedProgressiveJpeg(side);
        EXPECT_LT(bytes.size(), 2000);
        const QString file = dir.file(QStringLiteral("подделка-%1.jpg").arg(side));
        writeFile(file, bytes);
        const QString size = QStringLiteral("%1 x %1").arg(side);
        TFIBitmap b;
        EXPECT_FALSE(b.LoadFromFile(file));
        EXPECT_TRUE(FILastMessage().contains(QLatin1String("too large")) &&
                    FILastMessage().contains(size))
            << FILastMessage().toStdString();
        TFIMemoryIO memory(reinterpret_cast<std::uint8_t*>(bytes.data()),
                           static_cast<std::uint32_t>(bytes.size()));
        EXPECT_FALSE(b.LoadFromMemory(&memory));
        EXPECT_TRUE(FILastMessage().contains(QLatin1String("too large")));
        // The header alone is answered without the decoder, with the size
        // the file claims.
        TFIMemoryIO again(reinterpret_cast<std::uint8_t*>(bytes.data()),
                          static_cast<std::uint32_t>(bytes.size()));
        ASSERT_TRUE(b.LoadFromMemory(&again, FIF_LOAD_NOPIXELS));
        EXPECT_EQ(b.Width(), side);
        EXPECT_EQ(b.Height(), side);
        EXPECT_EQ(b.Bits(), nullptr);
    }
}

// A progressive picture is decoded through coefficient buffers for the
// whole picture (two bytes a sample of each component) on top of its
// pixels: a forged 18000 x 18000 header fits the pixel limit alone and
// made a file of 600 bytes cost 2.9 GB and seconds. Those buffers count
// against the limit too.
TEST(TFIBitmapIO, ProgressiveJpegsCountTheirDecoderBuffers) {
    TempFolder dir;
    struct Case {
        const char* name;
        unsigned side;
        int subsampling;
        bool refused;
    };
    const Case cases[] = {
        {"4:4:4, 972 MiB of pixels + 1854 of coefficients", 18000, JPEG_SUBSAMPLING_444, true},
        {"4:2:0, 972 MiB of pixels + 927 of coefficients", 18000, JPEG_SUBSAMPLING_420, true},
        {"a real picture", 0, JPEG_SUBSAMPLING_444, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes =
            c.side ? forgedProgressiveJpeg(c.side, c.subsampling) : progressiveJpeg(c.subsampling);
        const QString file = dir.file(QStringLiteral("прогрессивная.jpg"));
        writeFile(file, bytes);
        TFIBitmap b;
        EXPECT_EQ(b.LoadFromFile(file), !c.refused) << FILastMessage().toStdString();
        if (!c.refused) continue;
        EXPECT_TRUE(FILastMessage().contains(QStringLiteral("too large: %1 x %1").arg(c.side)) &&
                    FILastMessage().contains(QLatin1String("working memory")))
            << FILastMessage().toStdString();
        // Its header alone still reads, without the decoder.
        TFIBitmap header;
        ASSERT_TRUE(header.LoadFromFile(file, FIF_LOAD_NOPIXELS));
        EXPECT_EQ(header.Width(), c.side);
        EXPECT_EQ(header.Bits(), nullptr);
    }
}

// The guard reads the frame and the first scan header itself: damaged ones
// (every byte of both set to 0, 0x11 and 0xFF in turn, and the file cut
// inside them) load or fail, never read outside the file.
TEST(TFIBitmapIO, DamagedProgressiveHeadersFailCleanly) {
    const QByteArray good = progressiveJpeg(JPEG_SUBSAMPLING_420);
    const qsizetype sof = good.indexOf("\xFF\xC2");
    const qsizetype sos = good.indexOf("\xFF\xDA");
    ASSERT_GT(sof, 0);
    ASSERT_GT(sos, sof);
    std::vector<QByteArray> damaged;
    for (const qsizetype start : {sof, sos}) {
        const qsizetype end =
            start + 4 + (std::uint8_t(good[start + 2]) << 8 | std::uint8_t(good[start + 3]));
        for (qsizetype at = start + 1; at < end; ++at) {
            for (const char value : {'\x00', '\x11', '\xFF'}) {
                QByteArray b = good;
                b[at] = value;
                damaged.push_back(b);
            }
            damaged.push_back(good.left(at));
        }
    }
    for (QByteArray& bytes : damaged) {
        TFIMemoryIO memory(reinterpret_cast<std::uint8_t*>(bytes.data()),
                           static_cast<std::uint32_t>(bytes.size()));
        TFIBitmap b;
        if (b.LoadFromMemory(&memory)) EXPECT_GT(b.Width(), 0u);
    }
}

#if !defined(__SANITIZE_ADDRESS__)
// The same refusals in a process whose address space is capped at 256 MiB:
// a guard that started the decompressor would fail there for want of
// memory (a different message) instead of answering from the header. (The
// sanitizers reserve terabytes of address space, so this runs in the plain
// build only.)
[[noreturn]] void loadForgedInCappedMemory(const QString& file) {
    const rlimit cap{256u << 20, 256u << 20};
    setrlimit(RLIMIT_AS, &cap);
    TFIBitmap b, header;
    const bool refused =
        !b.LoadFromFile(file) && FILastMessage().contains(QLatin1String("too large"));
    const bool headerRead = header.LoadFromFile(file, FIF_LOAD_NOPIXELS) && header.Width() > 0 &&
                            header.Bits() == nullptr;
    std::_Exit(refused && headerRead ? 0 : 1);
}

TEST(TFIBitmapIO, ForgedJpegHeadersAreRefusedInBoundedMemory) {
    TempFolder dir;
    // Too large by its pixels; by its pixels and the decoder's buffers.
    for (unsigned side : {65500u, 18000u}) {
        SCOPED_TRACE(side);
        const QString file = dir.file(QStringLiteral("подделка-%1.jpg").arg(side));
        writeFile(file, forgedProgressiveJpeg(side, JPEG_SUBSAMPLING_444));
        EXPECT_EXIT(loadForgedInCappedMemory(file), ::testing::ExitedWithCode(0), "");
    }
}
#endif

// Formats FreeImage cannot read headers of: their sizes are read by hand.
TEST(TFIBitmapIO, HugeHeadersWithoutHeaderOnlyLoadsAreRefused) {
    auto be16 = [](unsigned v) {
        QByteArray b(2, '\0');
        put16be(b, 0, v);
        return b;
    };
    auto be32 = [](std::uint32_t v) {
        QByteArray b(4, '\0');
        put32be(b, 0, v);
        return b;
    };
    auto le32 = [](std::uint32_t v) {
        QByteArray b(4, '\0');
        put32le(b, 0, v);
        return b;
    };
    struct Case {
        const char* name;
        int fif;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"SGI", FIF_SGI,
         be16(474) + QByteArray("\x00\x01", 2) + be16(3) + be16(60000) + be16(60000) + be16(4)},
        {"DDS", FIF_DDS,
         QByteArray("DDS ") + le32(124) + le32(0x1007) + le32(100000) + le32(100000) +
             QByteArray(12 + 44, '\0') + le32(32) + le32(0x40) + le32(0) + le32(32) +
             le32(0xFF0000) + le32(0xFF00) + le32(0xFF) + le32(0)},
        {"PICT", FIF_PICT,
         QByteArray(512, '\0') + be16(0) + be16(0) + be16(0) + be16(30000) + be16(30000) +
             QByteArray("\x00\x11\x02\xFF\x0C\x00", 6)},
        {"IFF", FIF_LBM,
         QByteArray("FORM") + be32(100) + "ILBMBMHD" + be32(20) + be16(60000) + be16(60000) +
             be32(0) + QByteArray("\x18\0\0\0", 4) + be16(0) + QByteArray("\x0a\x0b", 2) +
             be16(60000) + be16(60000)},
        {"J2K", FIF_J2K,
         be16(0xFF4F) + be16(0xFF51) + be16(47) + be16(0) + be32(70000) + be32(70000) + be32(0) +
             be32(0) + be32(70000) + be32(70000) + be32(0) + be32(0) + be16(3)},
        {"JP2", FIF_JP2,
         QByteArray("\0\0\0\x0CjP  \r\n\x87\n", 12) + be32(20) + "ftypjp2 " + be32(0) + "jp2 " +
             be32(45) + "jp2h" + be32(22) + "ihdr" + be32(70000) + be32(70000) + be16(3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = c.bytes + QByteArray(600, '\0');
        TFIMemoryIO memory(reinterpret_cast<std::uint8_t*>(bytes.data()),
                           static_cast<std::uint32_t>(bytes.size()));
        EXPECT_EQ(memory.Format(), c.fif);
        TFIBitmap b;
        EXPECT_FALSE(b.LoadFromMemory(&memory));
        EXPECT_TRUE(FILastMessage().contains(QLatin1String("too large")))
            << FILastMessage().toStdString();
    }
}

} // namespace
