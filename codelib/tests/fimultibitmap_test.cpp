// TFIMultiBitmap: multi-page TIFF and GIF files, locked pages and their
// bitmaps, and the page numbers FreeImage must never see.

#include "codelib/fibitmap.h"
#include "codelib/fimultibitmap.h"

#include "fitesthelpers.h"

#include <gtest/gtest.h>

#include <stdexcept>

using codelib::TFIBitmap;
using codelib::TFIMultiBitmap;
using fitest::fillPattern;
using fitest::TempFolder;

namespace {

// A file of three pages of widths 10, 11 and 12, each in its own colour.
QString makeFile(const TempFolder& dir, const QString& name, int fif) {
    const QString file = dir.file(name);
    TFIMultiBitmap multi(true);
    EXPECT_TRUE(multi.CreateBitmap(fif, file));
    for (int i = 0; i < 3; ++i) {
        TFIBitmap page;
        fillPattern(page, 10 + i, 8);
        page.SetPixelColor(0, 0, codelib::TRGBQuad{0, 0, static_cast<std::uint8_t>(50 * i), 0});
        if (fif == FIF_GIF) {
            EXPECT_TRUE(page.ColorQuantize(FIQ_WUQUANT));
        }
        multi.AppendPage(&page);
    }
    EXPECT_EQ(multi.PageCount(), 3);
    EXPECT_TRUE(multi.Close());
    return file;
}

TEST(TFIMultiBitmap, PagesRoundTripThroughTiffAndGif) {
    TempFolder dir;
    for (auto [name, fif] : {std::pair{"страницы.tif", FIF_TIFF}, {"кадры.gif", FIF_GIF}}) {
        SCOPED_TRACE(name);
        const QString file = makeFile(dir, QString::fromUtf8(name), fif);
        TFIMultiBitmap multi(false);
        EXPECT_EQ(multi.PageCount(), -1);
        EXPECT_EQ(multi.LockedPageCount(), -1);
        ASSERT_TRUE(multi.Open(file, true));
        ASSERT_EQ(multi.PageCount(), 3);
        for (int i = 0; i < 3; ++i) {
            TFIBitmap page;
            fitest::Recorder r(page);
            multi.LockPage(i, &page);
            ASSERT_TRUE(page.IsValid());
            EXPECT_EQ(page.Width(), 10u + i);
            EXPECT_EQ(fitest::pixel(page, 0, 0).rgbRed, 50 * i);
            EXPECT_EQ(multi.LockedPageCount(), 1);
            r.events.clear();
            multi.UnlockPage(&page, false);
            EXPECT_FALSE(page.IsValid());
            EXPECT_EQ(r.joined(), QStringLiteral("change"));
            EXPECT_EQ(multi.LockedPageCount(), 0);
        }
        EXPECT_TRUE(multi.Close());
        EXPECT_FALSE(multi.IsValid());
        EXPECT_FALSE(multi.Close());
    }
}

TEST(TFIMultiBitmap, OpenTakesOnlyMultiPageExtensions) {
    TempFolder dir;
    const QString tif = makeFile(dir, QStringLiteral("первый.tif"), FIF_TIFF);
    const QString other = makeFile(dir, QStringLiteral("второй.tiff"), FIF_TIFF);
    TFIMultiBitmap multi;
    ASSERT_TRUE(multi.Open(tif, true));
    FIMULTIBITMAP* first = multi.MultiBitmap();
    TFIBitmap png;
    fillPattern(png, 4, 4);
    const QString pngFile = dir.file(QStringLiteral("картинка.png"));
    ASSERT_TRUE(png.SaveToFile(pngFile));
    EXPECT_FALSE(multi.Open(pngFile, true));
    EXPECT_EQ(multi.MultiBitmap(), first);
    // A locked page of the first file keeps its picture when another file
    // replaces it.
    TFIBitmap page;
    multi.LockPage(2, &page);
    ASSERT_TRUE(multi.Open(other, true));
    EXPECT_TRUE(page.IsValid());
    EXPECT_EQ(page.Width(), 12u);
    EXPECT_EQ(multi.LockedPageCount(), 0);
    EXPECT_FALSE(multi.Open(dir.file(QStringLiteral("нет.tif")), true));
    EXPECT_FALSE(multi.IsValid());
}

TEST(TFIMultiBitmap, ChangedPagesAreWrittenBack) {
    TempFolder dir;
    const QString file = makeFile(dir, QStringLiteral("правка.tif"), FIF_TIFF);
    {
        TFIMultiBitmap multi;
        ASSERT_TRUE(multi.Open(file, false));
        TFIBitmap page;
        multi.LockPage(1, &page);
        ASSERT_TRUE(page.Invert());
        multi.UnlockPage(&page, true);
        multi.DeletePage(0);
        TFIBitmap extra(FIT_BITMAP, 5, 5, 24);
        multi.InsertPage(0, &extra);
        EXPECT_TRUE(multi.MovePage(2, 0));
        EXPECT_EQ(multi.PageCount(), 3);
        ASSERT_TRUE(multi.Close());
    }
    TFIMultiBitmap multi;
    ASSERT_TRUE(multi.Open(file, true));
    ASSERT_EQ(multi.PageCount(), 3);
    std::vector<unsigned> widths;
    for (int i = 0; i < 3; ++i) {
        TFIBitmap page;
        multi.LockPage(i, &page);
        widths.push_back(page.Width());
        if (page.Width() == 11) {
            EXPECT_EQ(fitest::pixel(page, 0, 0).rgbRed, 255 - 50);
        }
        multi.UnlockPage(&page, false);
    }
    EXPECT_EQ(widths.size(), 3u);
    EXPECT_NE(std::find(widths.begin(), widths.end(), 5u), widths.end());
    EXPECT_NE(std::find(widths.begin(), widths.end(), 11u), widths.end());
}

TEST(TFIMultiBitmap, LockedPagesStayWithTheirBitmaps) {
    TempFolder dir;
    const QString file = makeFile(dir, QStringLiteral("замки.tif"), FIF_TIFF);
    TFIMultiBitmap multi;
    ASSERT_TRUE(multi.Open(file, true));

    // A bitmap that clears or replaces its page gives it back.
    TFIBitmap a, b;
    multi.LockPage(0, &a);
    multi.LockPage(2, &b);
    int pages[4] = {-1, -1, -1, -1};
    int count = 4;
    ASSERT_TRUE(multi.GetLockedPageNumbers(pages, count));
    EXPECT_EQ(pages[0] + pages[1], 2);
    count = 0;
    ASSERT_TRUE(multi.GetLockedPageNumbers(nullptr, count));
    EXPECT_EQ(count, 2);
    a.Clear(true);
    EXPECT_EQ(multi.LockedPageCount(), 1);
    ASSERT_TRUE(b.ConvertTo32Bits());
    EXPECT_EQ(multi.LockedPageCount(), 0);
    multi.UnlockPage(&b, true); // b holds no page now: untouched
    EXPECT_TRUE(b.IsValid());

    // Locking the same page twice fails; a second lock into a bitmap that
    // holds a page gives the first one back.
    TFIBitmap c, d;
    multi.LockPage(1, &c);
    multi.LockPage(1, &d);
    EXPECT_FALSE(d.IsValid());
    multi.LockPage(0, &c);
    EXPECT_EQ(c.Width(), 10u);
    EXPECT_EQ(multi.LockedPageCount(), 1);

    // A bitmap of its own is never detached.
    TFIBitmap own(FIT_BITMAP, 3, 3, 24);
    multi.UnlockPage(&own, false);
    EXPECT_TRUE(own.IsValid());

    // A bitmap freed while it holds a page gives it back too.
    {
        TFIBitmap gone;
        multi.LockPage(2, &gone);
        EXPECT_EQ(multi.LockedPageCount(), 2);
    }
    EXPECT_EQ(multi.LockedPageCount(), 1);

    // A lock refused by a throwing handler gives the page back at once.
    TFIBitmap refusing;
    refusing.SetOnChanging(codelib::TFIBitmapChangingEvent(
        [](rtl::TObject*, FIBITMAP*&, FIBITMAP*&, bool&) { throw std::runtime_error("no"); }));
    EXPECT_THROW(multi.LockPage(2, &refusing), std::runtime_error);
    EXPECT_FALSE(refusing.IsValid());
    EXPECT_EQ(multi.LockedPageCount(), 1);

    // Closing leaves c a copy of its page.
    EXPECT_TRUE(multi.Close());
    EXPECT_TRUE(c.IsValid());
    EXPECT_EQ(c.Width(), 10u);
    EXPECT_TRUE(c.Invert());
}

TEST(TFIMultiBitmap, PageNumbersOutsideTheFileAreRefused) {
    TempFolder dir;
    const QString file = makeFile(dir, QStringLiteral("границы.tif"), FIF_TIFF);
    TFIMultiBitmap multi;
    ASSERT_TRUE(multi.Open(file, false));
    TFIBitmap page, extra(FIT_BITMAP, 4, 4, 24);
    for (int p : {-1, 3, 1000}) {
        multi.LockPage(p, &page);
        EXPECT_FALSE(page.IsValid()) << p;
        multi.DeletePage(p); // FreeImage would stop the program
        multi.InsertPage(p, &extra);
        EXPECT_FALSE(multi.MovePage(p, 0));
        EXPECT_FALSE(multi.MovePage(0, p));
    }
    multi.AppendPage(nullptr);
    multi.InsertPage(0, nullptr);
    multi.LockPage(0, nullptr);
    multi.UnlockPage(nullptr, true);
    EXPECT_EQ(multi.PageCount(), 3);
    EXPECT_TRUE(multi.Close());

    TFIMultiBitmap closed;
    closed.AppendPage(&extra);
    closed.DeletePage(0);
    closed.LockPage(0, &page);
    closed.UnlockPage(&page, false);
    int count = 0;
    EXPECT_FALSE(closed.GetLockedPageNumbers(nullptr, count));
    EXPECT_FALSE(closed.MovePage(0, 1));
}

TEST(TFIMultiBitmap, DamagedFilesFailCleanly) {
    // A damaged file opened read-only either fails to open, leaving the
    // object closed, or gives pages that lock as a valid bitmap or none; no
    // lock outlives its unlock, and the file is never written.
    TempFolder dir;
    const QString good = makeFile(dir, QStringLiteral("целый.tif"), FIF_TIFF);
    const QByteArray bytes = fitest::readFile(good);
    const QList<QByteArray> broken = {QByteArray(), bytes.left(8), bytes.left(bytes.size() / 2),
                                      bytes.left(4) + fitest::noise(400), fitest::noise(400)};
    int opened = 0;
    for (qsizetype i = 0; i < broken.size(); ++i) {
        for (const char* ext : {"tif", "gif", "ico"}) {
            SCOPED_TRACE(std::to_string(i) + ext);
            const QString file =
                dir.file(QStringLiteral("плохой%1.%2").arg(i).arg(QLatin1String(ext)));
            fitest::writeFile(file, broken[i]);
            TFIMultiBitmap multi(true);
            if (!multi.Open(file, true)) {
                EXPECT_FALSE(multi.IsValid());
                EXPECT_EQ(multi.PageCount(), -1);
            } else {
                ++opened;
                EXPECT_GE(multi.PageCount(), 0);
                for (int p = 0; p < multi.PageCount() && p < 4; ++p) {
                    TFIBitmap page;
                    multi.LockPage(p, &page);
                    if (page.IsValid()) {
                        EXPECT_GT(page.Width(), 0u);
                    }
                    multi.UnlockPage(&page, false);
                    EXPECT_FALSE(page.IsValid());
                    EXPECT_EQ(multi.LockedPageCount(), 0);
                }
                EXPECT_TRUE(multi.Close());
            }
            EXPECT_TRUE(fitest::readFile(file) == broken[i]) << "the damaged file was written";
        }
    }
    // The cut TIFFs keep their header: some of them open, so the page path
    // above is taken.
    EXPECT_GT(opened, 0);
}

TEST(TFIMultiBitmap, HugePagesAreNotLocked) {
    TempFolder dir;
    const QString file = makeFile(dir, QStringLiteral("большой.tif"), FIF_TIFF);
    QByteArray bytes = fitest::readFile(file);
    // The first page's width and length tags become 70000 (little-endian
    // IFD at the offset in bytes 4..7).
    auto u16 = [&](qsizetype at) {
        return static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8;
    };
    const qsizetype ifd = u16(4) | u16(6) << 16;
    for (unsigned e = 0; e < static_cast<unsigned>(u16(ifd)); ++e) {
        const qsizetype at = ifd + 2 + 12 * e;
        if (u16(at) == 256 || u16(at) == 257) {
            bytes[at + 2] = 4;
            bytes[at + 3] = 0;
            const std::uint32_t v = 70000;
            for (int k = 0; k < 4; ++k)
                bytes[at + 8 + k] = static_cast<char>(v >> (8 * k));
        }
    }
    fitest::writeFile(file, bytes);
    TFIMultiBitmap multi(true);
    ASSERT_TRUE(multi.Open(file, true));
    TFIBitmap page;
    multi.LockPage(0, &page);
    EXPECT_FALSE(page.IsValid());
    EXPECT_TRUE(codelib::FILastMessage().contains(QLatin1String("too large")));
    multi.LockPage(1, &page);
    EXPECT_TRUE(page.IsValid());
    multi.UnlockPage(&page, false);
}

} // namespace
