// The clipboard seam's Qt service with pictures: CF_DIB is offered to other
// programs as PNG and BMP, and any image type they offer is read back.

#include "platform/win/clipboardservice.h"
#include "platform/win/dib.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <gtest/gtest.h>

#include <cstring>

namespace {

// Runs against the real application clipboard, which all tests in the suite share.
class ClipboardPictures : public ::testing::Test {
protected:
    // QGuiApplication::clipboard needs an application object; argc and argv are static because the
    // application keeps references to them for its lifetime.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "win_tests";
        static char* argv[] = {name, nullptr};
        // Created once and never deleted, so later suites reuse it.
        if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
    }
    // Two differently coloured corners make a flipped or mirrored read fail the comparison.
    static QImage sample() {
        QImage img(3, 2, QImage::Format_RGB32);
        img.fill(Qt::white);
        img.setPixel(0, 0, qRgb(255, 0, 0));
        img.setPixel(2, 1, qRgb(0, 0, 255));
        return img;
    }
    static void offer(const QString& type, const QByteArray& bytes) {
        // The clipboard takes ownership of mime.
        auto* mime = new QMimeData;
        mime->setData(type, bytes);
        QGuiApplication::clipboard()->setMimeData(mime);
    }
    win::QtClipboardService service;
};

TEST_F(ClipboardPictures, ADibIsOfferedAsPngAndBmp) {
    ASSERT_TRUE(service.open());
    service.clear();
    service.setData(win::CF_DIB, win::dibFromImage(sample()));
    service.close();
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(m, nullptr);
    // Both offered forms must decode back to the same pixels.
    for (const char* type : {"image/png", "image/bmp"}) {
        QImage back;
        ASSERT_TRUE(back.loadFromData(m->data(QLatin1String(type)))) << type;
        EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), sample()) << type;
    }
}

TEST_F(ClipboardPictures, PicturesOfOtherProgramsAreReadAsDib) {
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        sample().save(&buffer, "PNG");
    }
    offer(QStringLiteral("image/png"), png);
    ASSERT_TRUE(service.open());
    const auto dib = service.data(win::CF_DIB);
    service.close();
    ASSERT_TRUE(dib.has_value());
    // The service hands back a bare DIB starting at its info header, not a BMP file.
    EXPECT_FALSE(dib->startsWith("BM")); // no file header
    EXPECT_EQ(win::imageFromDib(*dib).convertToFormat(QImage::Format_RGB32), sample());

    // Undecodable bytes under an image type give no CF_DIB at all.
    offer(QStringLiteral("image/png"), QByteArray("not a picture"));
    ASSERT_TRUE(service.open());
    EXPECT_FALSE(service.data(win::CF_DIB).has_value());
    service.close();
}

// A 2 x 1 DIB of 32 bits, top-down, whose fourth bytes are alpha.
QByteArray alphaDib() {
    // A 40-byte info header and two 4-byte pixels: size 40, width 2, height -1 for top-down, one
    // plane, 32 bits.
    QByteArray d(40 + 8, '\0');
    auto put = [&](int at, std::int32_t v) { std::memcpy(d.data() + at, &v, 4); };
    put(0, 40);
    put(4, 2);
    put(8, -1);
    d[12] = 1;
    d[14] = 32;
    // Bytes run blue, green, red, alpha per pixel.
    const unsigned char px[8] = {0, 0, 255, 128, 255, 0, 0, 255}; // red half-transparent, blue
    std::memcpy(d.data() + 40, px, 8);
    return d;
}

TEST_F(ClipboardPictures, TheProgramsBlocksComeBackExactly) {
    // A width of 100000 makes the header promise far more row bytes than the 8 present.
    QByteArray truncated = alphaDib();
    std::int32_t big = 100000;
    std::memcpy(truncated.data() + 4, &big, 4);
    struct {
        const char* what;
        QByteArray block;
        bool picture;
    } const cases[] = {
        {"32 bits with alpha", alphaDib(), true},
        {"with a file header", win::dibWithFileHeader(win::dibFromImage(sample())), true},
        {"rows shorter than the header says", truncated, false},
        {"a header alone", alphaDib().left(40), false},
    };
    // Each block written as CF_DIB must read back byte for byte, whether or not it could also be
    // offered as PNG; picture says whether it could.
    for (const auto& c : cases) {
        ASSERT_TRUE(service.open());
        service.clear();
        service.setData(win::CF_DIB, c.block);
        service.close();
        const QMimeData* m = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(m, nullptr) << c.what;
        EXPECT_EQ(m->hasFormat(QStringLiteral("image/png")), c.picture) << c.what;
        // A fresh reader, not the writer, reads the block back.
        win::QtClipboardService reader;
        ASSERT_TRUE(reader.open());
        EXPECT_EQ(reader.data(win::CF_DIB).value_or(QByteArray()), c.block) << c.what;
        reader.close();
    }
    // Other programs get the alpha of a 32-bit picture.
    ASSERT_TRUE(service.open());
    service.clear();
    service.setData(win::CF_DIB, alphaDib());
    service.close();
    QImage png;
    ASSERT_TRUE(png.loadFromData(
        QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("image/png")), "PNG"));
    // The first pixel's half alpha survives into the PNG.
    EXPECT_EQ(png.pixel(0, 0), qRgba(255, 0, 0, 128));
    EXPECT_EQ(png.pixel(1, 0), qRgba(0, 0, 255, 255));
}

TEST_F(ClipboardPictures, DibsWithAndWithoutFileHeaders) {
    const QByteArray dib = win::dibFromImage(sample());
    const QByteArray file = win::dibWithFileHeader(dib);
    EXPECT_TRUE(file.startsWith("BM"));
    // Adding a file header to a block that already has one returns it unchanged.
    EXPECT_EQ(win::dibWithFileHeader(file), file);
    EXPECT_EQ(win::imageFromDib(file).convertToFormat(QImage::Format_RGB32), sample());
    // A short block that starts like a header but ends after 11 bytes gives a null image.
    EXPECT_TRUE(win::imageFromDib(QByteArray("\x28\0\0\0garbage", 11)).isNull());
    // A null picture gives an empty block.
    EXPECT_TRUE(win::dibFromImage(QImage()).isEmpty());
}

} // namespace
