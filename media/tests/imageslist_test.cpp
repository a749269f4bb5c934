// The thumbnail list: the scale and load-flag rules as tables, the worker
// on pictures the test makes (JPEG, PNG with alpha, GIF, 16-bit, float, a
// truncated file, bytes of a stream), the properties text, adding from
// files and streams, and thumbnails arriving through the thread manager
// while items are deleted or rebuilt.

#include "platform/vcl/tests/vcltesting.h"

#include "codelib/fibitmap.h"
#include "media/imageslist.h"
#include "platform/listview/threadrequest.h"
#include "platform/rtl/streammemory.h"
#include "platform/vcl/customimagelist.h"
#include "platform/vcl/form.h"

#include "codelib/fiapi.h"
#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

using namespace media;
using listview::TListStyle;

namespace {

// One row of the scaling table: a w x h picture fitted into an innerW x innerH area, with enlarge
// allowing growth, must come out as outW x outH.
struct ScaleCase {
    const char* name;
    int w, h, innerW, innerH;
    bool enlarge;
    int outW, outH;
};

// Worked cases: 4000x3000 in 120x90 has the same 4:3 shape, so it becomes exactly 120x90. 60x40
// enlarged is bound by width, 120/60 = 2, giving 120x80. 300x900 is bound by height, 90/900 = 0.1,
// giving 30x90. 10000x1 scaled to width 120 would be 0.012 pixels high, and the table requires it
// to stay at 1.
const ScaleCase kScales[] = {
    {"large picture shrinks", 4000, 3000, 120, 90, false, 120, 90},
    {"small picture keeps its size", 60, 40, 120, 90, false, 60, 40},
    {"small picture enlarged", 60, 40, 120, 90, true, 120, 80},
    {"tall picture fits the height", 300, 900, 120, 90, false, 30, 90},
    {"thin picture keeps one pixel", 10000, 1, 120, 90, false, 120, 1},
    {"very thin picture still one pixel", 100000, 3, 100, 100, false, 100, 1},
};

// Value-parameterised suite; each ScaleCase becomes its own test instance.
class Scales : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(Scales, FitTheInnerArea) {
    const ScaleCase& c = GetParam();
    int w = 0, h = 0;
    // The result comes back through the w and h out-parameters, preset to 0 so a call that writes
    // nothing fails both checks.
    ThumbnailSize(c.w, c.h, c.innerW, c.innerH, c.enlarge, w, h);
    EXPECT_EQ(w, c.outW);
    EXPECT_EQ(h, c.outH);
}

// Turns each case name into a test name by replacing every non-alphanumeric character with an
// underscore, since gtest instance names may hold only letters, digits and underscores; the cast
// to unsigned char keeps isalnum defined for bytes above 127.
INSTANTIATE_TEST_SUITE_P(Images, Scales, ::testing::ValuesIn(kScales), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

// One row of the load-flag table: the flags ThumbnailLoadFlags must return for a format and an
// inner area.
struct FlagCase {
    const char* name;
    int format, innerW, innerH, flags;
};

// For JPEG the expected value is the larger inner side, 150, multiplied by 65536 so it sits above
// the low 16 bits, plus 1. The three PCD rows expect the result to drop from 3 to 1 as the inner
// area grows from 128x100 to 300x120, and ICO and PNG expect 0.
const FlagCase kFlags[] = {
    {"jpeg reduced to the larger side", FIF_JPEG, 150, 100, 150 * 65536 + 1},
    {"gif plays back", FIF_GIF, 150, 100, 2},
    {"pcd small", FIF_PCD, 128, 100, 3},
    {"pcd middle", FIF_PCD, 200, 120, 2},
    {"pcd large", FIF_PCD, 300, 120, 1},
    {"ico", FIF_ICO, 150, 100, 0},
    {"png", FIF_PNG, 150, 100, 0},
};

class Flags : public ::testing::TestWithParam<FlagCase> {};

TEST_P(Flags, ByFormat) {
    const FlagCase& c = GetParam();
    EXPECT_EQ(ThumbnailLoadFlags(c.format, c.innerW, c.innerH), c.flags);
}

// Uses the same naming rule as the scaling suite.
INSTANTIATE_TEST_SUITE_P(Images, Flags, ::testing::ValuesIn(kFlags), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

// Pictures made by the test.
class Pictures : public vcltest::VclTest {
protected:
    // The temporary directory must exist before any picture is written; the ASSERT in SetUp stops
    // the test if it does not.
    void SetUp() override {
        VclTest::SetUp();
        ASSERT_TRUE(tmp.isValid());
    }
    // Full path of a file inside this test's temporary directory.
    QString path(const char* name) const { return tmp.filePath(QString::fromLatin1(name)); }
    // A w x h 24-bit gradient saved in format.
    QString rgb(const char* name, int w, int h, int format, int flags = 0) {
        codelib::TFIBitmap b;
        EXPECT_TRUE(b.SetSize(w, h, 24));
        // Each pixel stores x and y in its first two bytes and 128 in the third; the casts wrap x
        // and y modulo 256, so the 800-wide JPEG repeats its ramp.
        for (int y = 0; y < h; ++y) {
            std::uint8_t* row = b.ScanLine(y);
            for (int x = 0; x < w; ++x) {
                row[3 * x] = static_cast<std::uint8_t>(x);
                row[3 * x + 1] = static_cast<std::uint8_t>(y);
                row[3 * x + 2] = 128;
            }
        }
        // GIF holds palette images, so the 24-bit bitmap is quantized before it is saved.
        if (format == FIF_GIF) {
            EXPECT_TRUE(b.ColorQuantize(FIQ_WUQUANT));
        }
        // Failures are recorded with EXPECT rather than ASSERT because the helper returns a value;
        // the path is returned either way.
        EXPECT_TRUE(b.SaveToFile(path(name), format, flags));
        return path(name);
    }
    // Builds a 40x30 bitmap of the given pixel type and bit depth, filling each row's whole pitch
    // with the byte 0x40 + y, so row 0 holds 0x40 and row 29 holds 0x5D; used for the 16-bit and
    // float cases.
    QString typed(const char* name, int type, int bpp, int format) {
        codelib::TFIBitmap b;
        EXPECT_TRUE(b.SetSizeEx(type, 40, 30, bpp));
        for (int y = 0; y < 30; ++y)
            std::memset(b.ScanLine(y), 0x40 + y, b.Pitch());
        EXPECT_TRUE(b.SaveToFile(path(name), format));
        return path(name);
    }
    QTemporaryDir tmp;
};

TEST_F(Pictures, WorkerMakesTwentyFourBitThumbnails) {
    struct Case {
        const char* name;
        QString file;
        unsigned width, height;
    };
    // A 50x20 32-bit PNG whose rows are all-zero bytes for y < 10 and all 0xFF bytes after, so
    // half of it has zero alpha.
    codelib::TFIBitmap alpha;
    ASSERT_TRUE(alpha.SetSize(50, 20, 32));
    for (int y = 0; y < 20; ++y)
        std::memset(alpha.ScanLine(y), y < 10 ? 0 : 0xFF, alpha.Pitch()); // top half clear
    ASSERT_TRUE(alpha.SaveToFile(path("alpha.png"), FIF_PNG));
    // Each case names its file and the full size the worker must report. Only the JPEG (800x600)
    // and the PNG (300x200) exceed 120x90 and are reduced; the others already fit.
    const Case cases[] = {
        {"jpeg", rgb("a.jpg", 800, 600, FIF_JPEG), 800, 600},
        {"png", rgb("b.png", 300, 200, FIF_PNG), 300, 200},
        {"gif", rgb("c.gif", 64, 64, FIF_GIF), 64, 64},
        {"png with alpha", path("alpha.png"), 50, 20},
        {"16-bit grey", typed("d.png", FIT_UINT16, 16, FIF_PNG), 40, 30},
        {"float", typed("e.tif", FIT_FLOAT, 32, FIF_TIFF), 40, 30},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE attaches the case name to any failure inside this iteration.
        SCOPED_TRACE(c.name);
        TImageInfo info;
        TImageBits bits;
        // 0xFFFFFF is the colour the worker lays transparent pixels on, checked at the end for the
        // alpha picture; the ASSERT ends the test at the first picture the worker cannot read.
        ASSERT_TRUE(MakeThumbnail(c.file, nullptr, 120, 90, false, 0xFFFFFF, info, bits));
        EXPECT_EQ(info.Width, c.width);
        EXPECT_EQ(info.Height, c.height);
        int w = 0, h = 0;
        ThumbnailSize(static_cast<int>(c.width), static_cast<int>(c.height), 120, 90, false, w, h);
        // A reduced JPEG load may come out a little larger than asked.
        EXPECT_LE(static_cast<int>(info.ThumbWidth), 120);
        EXPECT_LE(static_cast<int>(info.ThumbHeight), 90);
        // The bits must describe the thumbnail, not the source: their width equals ThumbWidth, the
        // pixel buffer is exactly Pitch * Height bytes, and Pitch is at least three bytes per
        // pixel, which allows padded 24-bit rows.
        EXPECT_EQ(bits.Width, static_cast<int>(info.ThumbWidth));
        EXPECT_EQ(bits.Info.size(), 44);
        EXPECT_EQ(bits.Pixels.size(), bits.Pitch * bits.Height);
        EXPECT_GE(bits.Pitch, bits.Width * 3);
        // Converting to QImage checks that the bits read back with the same width.
        const QImage img = bits.toImage();
        EXPECT_EQ(img.width(), bits.Width);
        if (QString(c.name) == "png with alpha") {
            // The clear half lies on the window colour (white here).
            EXPECT_EQ(img.pixel(5, 2) & 0xFFFFFF, 0xFFFFFFu);
        }
    }
}

TEST_F(Pictures, BadInputGivesNoThumbnail) {
    // A valid 200x100 JPEG is written first; its first 40 bytes make the truncated file, and its
    // full bytes are reused at the end as a stream item's content.
    const QString good = rgb("g.jpg", 200, 100, FIF_JPEG);
    QFile f(good);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QFile cut(path("cut.jpg"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(bytes.left(40));
    cut.close();
    QFile junk(path("junk.png"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture at all");
    junk.close();
    TImageInfo info;
    TImageBits bits;
    // Truncated data, bytes that are no picture, and a path with no file behind it must each make
    // the worker return false.
    EXPECT_FALSE(MakeThumbnail(path("cut.jpg"), nullptr, 120, 90, false, 0, info, bits));
    EXPECT_FALSE(MakeThumbnail(path("junk.png"), nullptr, 120, 90, false, 0, info, bits));
    EXPECT_FALSE(MakeThumbnail(path("missing.png"), nullptr, 120, 90, false, 0, info, bits));
    const QByteArray empty;
    // An empty path with an empty byte array leaves nothing to read and must fail as well.
    EXPECT_FALSE(MakeThumbnail(QString(), &empty, 120, 90, false, 0, info, bits));
    // The bytes of a stream item.
    EXPECT_TRUE(MakeThumbnail(QString(), &bytes, 120, 90, false, 0, info, bits));
    // The width reported is the source's 200, not the thumbnail's.
    EXPECT_EQ(info.Width, 200u);
}

class ImagesListTest : public Pictures {
protected:
    // The manager, with two worker threads, is made before the list and handed to it before the
    // list is parented and shown, so requests raised by the first paints can be taken.
    void SetUp() override {
        Pictures::SetUp();
        manager = std::make_unique<listview::TEasyThreadManager>(2);
        form = new vcl::TForm(nullptr);
        form->SetBounds(0, 0, 700, 500);
        list = new TImagesList(form);
        list->setThreadManager(manager.get());
        list->SetParent(form);
        list->SetBounds(0, 0, 600, 400);
        form->Show();
        vcltest::pump();
    }
    // The form owns the list, so deleting it first frees the list while the manager still exists;
    // the manager is reset only afterwards.
    void TearDown() override {
        delete form;
        manager.reset();
        Pictures::TearDown();
    }
    // Repeats paint, wait for idle workers and a short event-loop run five times, so work started
    // in one round is finished and handed back to its item in a later one.
    void settle() {
        for (int i = 0; i < 5; ++i) {
            vcltest::grab(list); // paints, so items initialise and queue
            manager->waitIdle();
            vcltest::pump(10);
        }
    }
    // A unique_ptr lets TearDown choose when the threads go; form and list are plain pointers
    // because the form owns the list.
    std::unique_ptr<listview::TEasyThreadManager> manager;
    vcl::TForm* form = nullptr;
    TImagesList* list = nullptr;
};

TEST_F(ImagesListTest, ColumnsAndStartingState) {
    EXPECT_EQ(list->View(), TListStyle::lsThumbnail);
    QStringList captions;
    for (int i = 0; i < list->Header()->Columns()->Count(); ++i)
        captions << list->Header()->Columns()->Columns(i)->Caption();
    // The four Russian column titles: name, size, type and properties.
    EXPECT_EQ(captions, (QStringList{"Название", "Размер", "Тип", "Свойства"}));
    // The size column, index 1, is right-aligned.
    EXPECT_EQ(list->Header()->Columns()->Columns(1)->Alignment(), vcl::TAlignment::taRightJustify);
    EXPECT_FALSE(list->HotTrack()->Enabled);
    // The system's file-type icons by size.
    ASSERT_NE(list->ImagesSmall, nullptr);
    ASSERT_NE(list->ImagesLarge, nullptr);
    ASSERT_NE(list->ImagesExLarge, nullptr);
    // 16, 32 and 48 pixels for the small, large and extra-large icon lists.
    EXPECT_EQ(list->ImagesSmall->Width(), 16);
    EXPECT_EQ(list->ImagesLarge->Width(), 32);
    EXPECT_EQ(list->ImagesExLarge->Width(), 48);
}

TEST_F(ImagesListTest, NothingQueuedBeforeTheThumbnailSize) {
    list->AddImageFromFile(rgb("a.jpg", 400, 300, FIF_JPEG));
    settle();
    auto* item = static_cast<TImageItem*>(list->Items()->Items(0));
    // Without a thumbnail size, painting and settling queue nothing, so the item stays
    // unextracted.
    EXPECT_FALSE(item->Extracted());
    list->SetThumbnailSize(160, 140);
    EXPECT_GT(list->innerWidth(), 0);
    settle();
    EXPECT_TRUE(item->Extracted());
    // After settling, column 3 holds the properties text: the 400x300 size and the 24-bit depth.
    EXPECT_EQ(item->GetCaption(3), "400x300   24b");
    // Setting the thumbnail size leaves the thumbnail view as it was.
    EXPECT_EQ(list->View(), TListStyle::lsThumbnail);
}

TEST_F(ImagesListTest, ThumbnailSizeMeasuresWithATemporaryItem) {
    // In report view SetThumbnailSize still measures the thumbnail cell through a temporary item,
    // then removes it and restores the report view.
    list->SetView(TListStyle::lsReport);
    list->SetThumbnailSize(160, 140);
    EXPECT_EQ(list->Items()->Count(), 0); // the "123" item went again
    EXPECT_EQ(list->View(), TListStyle::lsReport);
    const int border = 4;
    // The 160-pixel cell minus two deductions of 2 * 4 = 8 leaves 144 pixels of inner width.
    EXPECT_EQ(list->innerWidth(), 160 - 2 * border - 2 * border);
    EXPECT_EQ(list->CellSizes()->FilmStrip()->Width(), 160);
}

TEST_F(ImagesListTest, FilesPassTheFilterAndStreamsCopyWhatTheySay) {
    list->SetFilter(".jpg;.png");
    rtl::TWideStringList files;
    files.setStringList(
        {rgb("a.jpg", 40, 30, FIF_JPEG), path("b.gif"), rgb("c.png", 20, 20, FIF_PNG)});
    const auto added = list->AddImagesFromFiles(&files);
    EXPECT_EQ(added.size(), 2u);
    EXPECT_EQ(files.Count(), 2); // the caller's list lost the rejected name
    // A single file outside the filter gives nullptr and adds nothing.
    EXPECT_EQ(list->AddImageFromFile(path("x.gif")), nullptr);
    auto* a = static_cast<TImageItem*>(added[0]);
    EXPECT_EQ(a->GetCaption(0), "a.jpg");
    EXPECT_EQ(a->GetDetail(1), 2);
    EXPECT_EQ(a->GetDetail(2), 1);

    QFile f(path("a.jpg"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    rtl::TMemoryStream stream;
    // Four filler bytes precede the JPEG and the position is set past them, so reading
    // bytes.size() bytes from position 4 copies exactly the JPEG.
    stream.WriteBuffer("XXXX", 4);
    stream.WriteBuffer(bytes.constData(), bytes.size());
    stream.SetPosition(4);
    TImageItem* s = list->AddImageFromStream(&stream, "from.jpg", bytes.size());
    // Stream items are virtual: they keep their own copy of the bytes instead of a file name.
    EXPECT_EQ(s->ItemType, TItemType::itVirtual);
    // The size recorded is the stream's whole size; the item's own stream
    // holds the bytes copied, from its start.
    EXPECT_EQ(s->FileSize, bytes.size() + 4);
    ASSERT_NE(s->Image, nullptr);
    EXPECT_EQ(QByteArray(s->Image->Memory(), qsizetype(s->Image->Size())), bytes);
    EXPECT_EQ(s->Image->Position(), 0);
    EXPECT_EQ(a->Image, nullptr); // a file item has no stream
    // -1: the whole stream from its start; 0: nothing.
    TImageItem* whole = list->AddImageFromStream(&stream, "whole.jpg", -1);
    EXPECT_EQ(whole->FileSize, bytes.size() + 4);
    EXPECT_EQ(whole->Image->Size(), bytes.size() + 4);
    // FileSize stays the stream's whole size even when no byte is copied.
    stream.SetPosition(10);
    TImageItem* none = list->AddImageFromStream(&stream, "none.jpg", 0);
    EXPECT_EQ(none->Image->Size(), 0);
    EXPECT_EQ(none->FileSize, bytes.size() + 4);
    // More than remains, or a negative size other than -1: the stream's read
    // error, and nothing added.
    const int before = list->Items()->Count();
    stream.SetPosition(10);
    EXPECT_THROW(list->AddImageFromStream(&stream, "big.jpg", bytes.size()), rtl::EReadError);
    EXPECT_THROW(list->AddImageFromStream(&stream, "neg.jpg", -2), rtl::EReadError);
    EXPECT_EQ(list->Items()->Count(), before);
    // Thumbnails are requested only once a size is set; the stream item's thumbnail then comes
    // from its copied bytes and reports the 40-pixel source width.
    list->SetThumbnailSize(160, 140);
    settle();
    EXPECT_TRUE(s->Extracted());
    EXPECT_EQ(s->ImageInfo.Width, 40u);
}

TEST_F(ImagesListTest, DeletingAndRebuildingWhileWorkersRun) {
    list->SetThumbnailSize(100, 100);
    // BeginUpdate and EndUpdate batch the thirty additions.
    list->BeginUpdate();
    for (int i = 0; i < 30; ++i)
        list->AddImageFromFile(
            rgb(QStringLiteral("p%1.png").arg(i).toLatin1().constData(), 600, 400, FIF_PNG));
    list->EndUpdate();
    vcltest::grab(list); // queue the visible ones
    // Deleting every third item from the end (29, 26, ..., 2) removes 10 of the 30 while requests
    // queued by the paint may still be running.
    for (int i = list->Items()->Count() - 1; i >= 0; i -= 3)
        list->Items()->Delete(i);
    // Rebuilding and switching enlargement right after the deletions run both with requests
    // outstanding; settling must still end with some thumbnails extracted.
    list->RebuildThumbs();
    list->SetEnlargeThumbs(true);
    settle();
    int extracted = 0;
    for (int i = 0; i < list->Items()->Count(); ++i)
        extracted += static_cast<TImageItem*>(list->Items()->Items(i))->Extracted();
    EXPECT_GT(extracted, 0);
    // Freeing the list with requests out.
    vcltest::grab(list);
    list->RebuildThumbs();
    vcltest::grab(list);
    // The form goes while fresh requests are out and is set to nullptr so TearDown's delete does
    // nothing; waiting and pumping afterwards let the workers and any queued events finish after
    // the list is gone.
    delete form;
    form = nullptr;
    manager->waitIdle();
    vcltest::pump(10);
}

TEST_F(ImagesListTest, LockoutRebuildKeepsThumbnails) {
    list->SetThumbnailSize(120, 120);
    auto* item = list->AddImageFromFile(rgb("k.png", 50, 50, FIF_PNG));
    settle();
    ASSERT_TRUE(item->Extracted());
    // With LockoutRebuild set, RebuildThumbs leaves the extracted thumbnail alone; once it is
    // cleared, the same call drops the extraction and empties ImageBits.
    list->LockoutRebuild = true;
    list->RebuildThumbs();
    EXPECT_TRUE(item->Extracted());
    list->LockoutRebuild = false;
    list->RebuildThumbs();
    EXPECT_FALSE(item->Extracted());
    EXPECT_TRUE(item->ImageBits.Empty());
}

TEST_F(ImagesListTest, ADragOfItemsCarriesTheirFiles) {
    // Items 0 and 1 are the files a and b; item 2 is a stream item holding a copy of a's bytes.
    const QString a = rgb("a.jpg", 200, 100, FIF_JPEG), b = rgb("b.png", 120, 80, FIF_PNG);
    list->AddImageFromFile(a);
    list->AddImageFromFile(b);
    QFile f(a);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    rtl::TMemoryStream stream;
    const QByteArray bytes = f.readAll();
    stream.WriteBuffer(bytes.constData(), bytes.size());
    list->AddImageFromStream(&stream, "stream.jpg", -1);
    list->SetView(TListStyle::lsReport);
    list->Selection()->MultiSelect = true;
    list->SetAcceptOLEDrop(true);
    QList<QUrl> carried;
    int runs = 0;
    // The drag runner takes the place of the real drag: it counts calls, keeps the URLs of the
    // mime data it is given and reports a copy.
    list->setDragRunner([&](listview::TCustomEasyListview&, std::unique_ptr<QMimeData> data,
                            const QImage&, vcl::TPoint) {
        ++runs;
        carried = data->urls();
        return Qt::CopyAction;
    });
    QWidget* vp = static_cast<QAbstractScrollArea*>(list->widget())->viewport();
    // Presses 5 pixels into the item's label, moves 15 pixels right and releases; the label
    // rectangle is converted from viewport to window coordinates first.
    const auto dragFrom = [&](int index) {
        listview::TRectArrayObject r;
        list->Items()->Items(index)->ItemRectArray(nullptr, nullptr, r);
        const vcl::TRect w = list->ViewportToWindow(r.LabelRect);
        const QPoint p(w.Left + 5, w.Top + w.Height() / 2);
        QTest::mousePress(vp, Qt::LeftButton, {}, p);
        QTest::mouseMove(vp, p + QPoint(15, 0));
        QTest::mouseRelease(vp, Qt::LeftButton, {}, p + QPoint(15, 0));
    };
    // Every item selected, the drag starts on the second file: the files
    // go, the pressed one first; the stream item names no file.
    list->Selection()->SelectAll();
    dragFrom(1);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(carried, (QList<QUrl>{QUrl::fromLocalFile(b), QUrl::fromLocalFile(a)}));
    // The stream item alone has nothing to carry out: the drag stays inside.
    list->Selection()->ClearAll();
    // Pressing the stream item with nothing else selected leaves no file to carry, so the runner
    // is not called again and runs stays 1.
    dragFrom(2);
    EXPECT_EQ(runs, 1);
}

} // namespace
