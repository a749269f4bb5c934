// Lossless JPEG transformations and crops, verified against the decoded
// pixels of the source.

#include "codelib/fibitmap.h"
#include "codelib/fijpegtransform.h"
#include "codelib/fimessages.h"
#include "codelib/fitag.h"

#include "fitesthelpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using codelib::FILastMessage;
using codelib::JPEGCrop;
using codelib::JPEGTransform;
using codelib::TFIBitmap;
using codelib::TRGBQuad;
using fitest::TempFolder;

namespace {

// Pixel (x, y) counted from the top row.
TRGBQuad at(const TFIBitmap& b, unsigned x, unsigned y) {
    // fitest::pixel counts rows from the bottom, so the row is mirrored: in a 16-row bitmap, top
    // row 0 is stored row 15.
    return fitest::pixel(b, x, b.Height() - 1 - y);
}

// The pattern saved as a JPEG with the given chroma subsampling flag.
QString makeJpeg(const TempFolder& dir, const QString& name, unsigned w, unsigned h,
                 int subsampling) {
    TFIBitmap b;
    fitest::fillPattern(b, w, h);
    const QString file = dir.file(name);
    // EXPECT rather than ASSERT is used because gtest's ASSERT macros only work in functions that
    // return void.
    EXPECT_TRUE(b.SaveToFile(file, FIF_JPEG, JPEG_QUALITYSUPERB | subsampling));
    return file;
}

std::unique_ptr<TFIBitmap> load(const QString& file) {
    auto b = std::make_unique<TFIBitmap>();
    // The bitmap is returned even when loading fails, so the caller's size checks report the
    // problem instead of crashing.
    EXPECT_TRUE(b->LoadFromFile(file)) << FILastMessage().toStdString();
    return b;
}

// Largest channel difference between b and the source seen through map
// (top-down coordinates of b to those of a).
int difference(const TFIBitmap& a, const TFIBitmap& b,
               const std::function<std::pair<unsigned, unsigned>(unsigned, unsigned)>& map) {
    // The loop runs over b's size and reads a only through map, so b may be turned (width and
    // height exchanged) relative to a.
    int worst = 0;
    for (unsigned y = 0; y < b.Height(); ++y)
        for (unsigned x = 0; x < b.Width(); ++x) {
            const auto [sx, sy] = map(x, y);
            const TRGBQuad p = at(a, sx, sy), q = at(b, x, y);
            worst = std::max({worst, std::abs(p.rgbRed - q.rgbRed),
                              std::abs(p.rgbGreen - q.rgbGreen), std::abs(p.rgbBlue - q.rgbBlue)});
        }
    return worst;
}

using Map = std::function<std::pair<unsigned, unsigned>(unsigned, unsigned)>;

TEST(JPEGTransform, EveryOperationMovesTheDecodedPixels) {
    TempFolder dir;
    const unsigned W = 32, H = 16;
    const QString source =
        makeJpeg(dir, QStringLiteral("исходный.jpg"), W, H, JPEG_SUBSAMPLING_444);
    const auto a = load(source);
    struct Case {
        const char* name;
        int op;
        bool turned; // width and height exchanged
        Map map;
    };
    // op is the transform code passed to JPEGTransform. Each map gives the source pixel shown at
    // (x, y) of the result. For example, "rotate 90" turns 32 x 16 into 16 x 32, and result pixel
    // (0, 0) comes from source (0, 15), the bottom-left corner.
    const Case cases[] = {
        {"none", 0, false,
         [](unsigned x, unsigned y) {
             return std::pair{x, y};
         }},
        {"flip H", 1, false,
         [&](unsigned x, unsigned y) {
             return std::pair{W - 1 - x, y};
         }},
        {"flip V", 2, false,
         [&](unsigned x, unsigned y) {
             return std::pair{x, H - 1 - y};
         }},
        {"transpose", 3, true,
         [](unsigned x, unsigned y) {
             return std::pair{y, x};
         }},
        {"transverse", 4, true,
         [&](unsigned x, unsigned y) {
             return std::pair{W - 1 - y, H - 1 - x};
         }},
        {"rotate 90", 5, true,
         [&](unsigned x, unsigned y) {
             return std::pair{y, H - 1 - x};
         }},
        {"rotate 180", 6, false,
         [&](unsigned x, unsigned y) {
             return std::pair{W - 1 - x, H - 1 - y};
         }},
        {"rotate 270", 7, true,
         [&](unsigned x, unsigned y) {
             return std::pair{W - 1 - y, x};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString dest = dir.file(QStringLiteral("повёрнутый %1.jpg").arg(c.op));
        // The true argument asks for a perfect transform; 32 x 16 at 4:4:4 is made of whole
        // blocks, so every operation must succeed.
        ASSERT_TRUE(JPEGTransform(source, dest, c.op, true)) << FILastMessage().toStdString();
        const auto b = load(dest);
        EXPECT_EQ(b->Width(), c.turned ? H : W);
        EXPECT_EQ(b->Height(), c.turned ? W : H);
        // Lossless: the same coefficients, moved; only the decoder's
        // rounding differs. A wrong direction would be off by some 180.
        EXPECT_LE(difference(*a, *b, c.map), 3);
    }
    // Only codes 0 to 7 are accepted; 8 and -1 fail whichever value the last argument has.
    EXPECT_FALSE(JPEGTransform(source, dir.file(QStringLiteral("x.jpg")), 8, true));
    EXPECT_FALSE(JPEGTransform(source, dir.file(QStringLiteral("x.jpg")), -1, false));
}

TEST(JPEGTransform, PartialBlocksFailWhenPerfectAndAreTrimmedOtherwise) {
    TempFolder dir;
    // 4:2:0 blocks are 16 x 16; 36 x 20 leaves partial ones at both edges.
    const QString source =
        makeJpeg(dir, QStringLiteral("неровный.jpg"), 36, 20, JPEG_SUBSAMPLING_420);
    const QString dest = dir.file(QStringLiteral("результат.jpg"));
    // The perfect transform refuses because partial blocks would move, and it leaves a message but
    // no output file.
    EXPECT_FALSE(JPEGTransform(source, dest, 5, true));
    EXPECT_FALSE(FILastMessage().isEmpty());
    EXPECT_FALSE(QFile::exists(dest));
    ASSERT_TRUE(JPEGTransform(source, dest, 5, false)) << FILastMessage().toStdString();
    const auto b = load(dest);
    // In the trimmed result, the 20 source rows lose their 4-row partial strip and become a width
    // of 16, while the 36 columns are kept as the height.
    EXPECT_EQ(b->Width(), 16u); // the partial bottom blocks are gone
    EXPECT_EQ(b->Height(), 36u);
}

TEST(JPEGTransform, SameFileAndMarkersKept) {
    TempFolder dir;
    TFIBitmap b;
    fitest::fillPattern(b, 16, 16);
    codelib::TFITag note;
    const std::string text = "kept";
    note.SetKey("Comment");
    note.SetTagType(FIDT_ASCII);
    // The count and length of 5 cover the four letters of "kept" plus the terminating null.
    note.SetCount(5);
    note.SetLength(5);
    ASSERT_TRUE(note.SetValue(text.c_str()));
    ASSERT_TRUE(b.SetMetadata(FIMD_COMMENTS, "Comment", &note));
    const QString file = dir.file(QStringLiteral("на месте.jpg"));
    ASSERT_TRUE(b.SaveToFile(file, FIF_JPEG, JPEG_QUALITYSUPERB | JPEG_SUBSAMPLING_444));
    const auto before = load(file);
    // The source and destination are the same file; rotation by 180 must replace it in place and
    // keep the comment marker.
    ASSERT_TRUE(JPEGTransform(file, file, 6, true));
    const auto after = load(file);
    EXPECT_LE(difference(*before, *after,
                         [](unsigned x, unsigned y) {
                             return std::pair{15 - x, 15 - y};
                         }),
              3);
    codelib::TFITag* found = nullptr;
    ASSERT_TRUE(after->GetMetadata(FIMD_COMMENTS, "Comment", found));
    EXPECT_EQ(found->ToString(FIMD_COMMENTS), "kept");
    // The tag that GetMetadata hands back is freed here by the test.
    delete found;
}

TEST(JPEGCrop, KeepsTheRectangleFromABlockCorner) {
    TempFolder dir;
    const QString source = makeJpeg(dir, QStringLiteral("целый.jpg"), 32, 16, JPEG_SUBSAMPLING_444);
    const auto a = load(source);
    struct Case {
        int left, top, right, bottom;
        unsigned x, y, w, h; // expected: the kept part of the source
    };
    // Corners may come in either order. The left and top edges move down to a multiple of the
    // 8-pixel block, so left 9 becomes 8 and top 5 becomes 0, giving 30 − 8 = 22 by 14 − 0 = 14.
    // Out-of-range corners are clamped to the whole 32 x 16 picture.
    for (const Case c :
         {Case{9, 5, 30, 14, 8, 0, 22, 14}, Case{30, 14, 9, 5, 8, 0, 22, 14},
          Case{-10, -10, 100, 100, 0, 0, 32, 16}, Case{16, 8, 24, 16, 16, 8, 8, 8}}) {
        SCOPED_TRACE(std::to_string(c.left) + "," + std::to_string(c.top));
        const QString dest = dir.file(QStringLiteral("часть.jpg"));
        ASSERT_TRUE(JPEGCrop(source, dest, c.left, c.top, c.right, c.bottom))
            << FILastMessage().toStdString();
        const auto b = load(dest);
        ASSERT_EQ(b->Width(), c.w);
        ASSERT_EQ(b->Height(), c.h);
        EXPECT_LE(difference(*a, *b,
                             [&](unsigned x, unsigned y) {
                                 return std::pair{x + c.x, y + c.y};
                             }),
                  3);
    }
    // A rectangle that starts at x = 40, past the 32-pixel width, keeps nothing and fails with an
    // "empty" message.
    EXPECT_FALSE(JPEGCrop(source, dir.file(QStringLiteral("пусто.jpg")), 40, 0, 50, 10));
    EXPECT_TRUE(FILastMessage().contains(QLatin1String("empty")));
}

TEST(JPEGTransform, BadInputFailsCleanly) {
    TempFolder dir;
    const QString good = makeJpeg(dir, QStringLiteral("хороший.jpg"), 32, 16, JPEG_SUBSAMPLING_444);
    const QByteArray bytes = fitest::readFile(good);
    TFIBitmap png;
    fitest::fillPattern(png, 8, 8);
    const QString pngFile = dir.file(QStringLiteral("картинка.jpg"));
    ASSERT_TRUE(png.SaveToFile(pngFile, FIF_PNG));
    QByteArray huge = bytes;
    // The copy keeps the marker's position so that two two-byte fields after it can be
    // overwritten; this file is later expected to fail with "too large".
    const qsizetype sof = huge.indexOf("\xFF\xC0");
    ASSERT_GT(sof, 0);
    for (int k : {5, 7}) {
        huge[sof + k] = static_cast<char>(0xFD);
        huge[sof + k + 1] = static_cast<char>(0xE8);
    }
    struct Case {
        const char* name;
        QByteArray content;
        bool mustFail;
    };
    // The half-length file may or may not transform, so it only has to leave a message when it
    // fails.
    const Case cases[] = {
        {"пустой.jpg", QByteArray(), true},
        {"шум.jpg", fitest::noise(700), true},
        {"заголовок.jpg", bytes.left(20), true},
        {"половина.jpg", bytes.left(bytes.size() / 2), false},
        {"огромный.jpg", huge, true},
    };
    const QString dest = dir.file(QStringLiteral("итог.jpg"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir.file(QString::fromUtf8(c.name));
        fitest::writeFile(file, c.content);
        // Both the plain copy (0) and a rotation (5) must fail on bad input, and every failure
        // must set a message.
        for (int op : {0, 5}) {
            const bool ok = JPEGTransform(file, dest, op, false);
            if (c.mustFail) {
                EXPECT_FALSE(ok);
            }
            if (!ok) {
                EXPECT_FALSE(FILastMessage().isEmpty());
            }
        }
        const bool cropped = JPEGCrop(file, dest, 0, 0, 8, 8);
        if (c.mustFail) {
            EXPECT_FALSE(cropped);
        }
    }
    // The name ends in ".jpg" but the content is PNG, so the call must fail.
    EXPECT_FALSE(JPEGTransform(pngFile, dest, 5, false));
    EXPECT_FALSE(JPEGTransform(dir.file(QStringLiteral("нет.jpg")), dest, 5, false));
    EXPECT_TRUE(FILastMessage().contains(QLatin1String("Cannot open")));
    // A destination inside a folder that does not exist fails with the program's write-error
    // message.
    EXPECT_FALSE(JPEGTransform(good, dir.file(QStringLiteral("нет/итог.jpg")), 5, false));
    EXPECT_TRUE(FILastMessage().contains(QStringLiteral("Не удаётся записать файл")));
    // A read-only Dest is refused and left as it was, as every durable
    // replacement of the program does.
    const QString locked = dir.file(QStringLiteral("заперт.jpg"));
    fitest::writeFile(locked, "old");
    // Only the owner's read permission is left on the file.
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner));
    EXPECT_FALSE(JPEGTransform(good, locked, 5, false));
    EXPECT_TRUE(FILastMessage().contains(QStringLiteral("только для чтения")));
    QFile lockedFile(locked);
    ASSERT_TRUE(lockedFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(lockedFile.readAll(), QByteArray("old"));
    // The patched file written by the loop above is reused here to check the exact reason it was
    // refused.
    EXPECT_FALSE(JPEGTransform(dir.file(QStringLiteral("огромный.jpg")), dest, 5, false));
    EXPECT_TRUE(FILastMessage().contains(QLatin1String("too large")));
    // The message is cleared first, so the non-empty message checked below can only come from the
    // call with an empty file name.
    codelib::FIClearLastMessage();
    EXPECT_FALSE(JPEGTransform(dir.file(QString()), dest, 5, false));
    EXPECT_FALSE(FILastMessage().isEmpty());
}

} // namespace
