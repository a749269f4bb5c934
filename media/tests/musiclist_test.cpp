// The music list: Formats, the column table and texts, insertion after the
// focused row, moves, removal of rows of no accepted extension, icons looked
// up once per extension, and drops of files and sheets (one unreadable).
#include "codelib/extlist.h"
#include "codelib/wstrings.h"
#include "media/musiclist.h"
#include "mediatesthelpers.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/widestringlist.h"
#include "platform/vcl/application.h"
#include "platform/vcl/customimagelist.h"
#include "platform/vcl/eventguard.h"
#include "platform/vcl/form.h"
#include "platform/vtree/vtheaderpopup.h"
#include "vcltesting.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using media::TMusicList;
using media::TMusicText;
using vtree::PVirtualNode;

// Each test gets a fresh TMusicList over a TExtList with a stub shell, plus a temporary folder for
// the files it writes. gtest builds a new fixture for each test, so lookups starts empty every
// time.
class MusicList : public vcltest::VclTest {
protected:
    void SetUp() override {
        VclTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // The first shell function answers an empty string for any argument. The second counts
        // each call per extension in lookups, then answers 7 for TMusicList::DefaultIconName and 3
        // for any other. The icon test can therefore tell the default icon from a looked-up one
        // and count the lookups.
        codelib::TExtList::Shell shell{[](const QString&) { return QString(); },
                                       [this](const QString& ext) {
                                           ++lookups[ext];
                                           return ext == TMusicList::DefaultIconName ? 7 : 3;
                                       }};
        // The list gets nullptr as its first argument and takes the extension list through a
        // unique_ptr; TearDown destroys it.
        list = std::make_unique<TMusicList>(nullptr, std::make_unique<codelib::TExtList>(shell));
    }
    void TearDown() override {
        // The list goes before VclTest::TearDown runs, the reverse of SetUp, so it is never
        // destroyed after the base fixture has torn down.
        list.reset();
        VclTest::TearDown();
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    // Writes the bytes into the temporary folder (one byte "x" by default) and returns the full
    // path. A failed write is reported with EXPECT, so the test goes on and fails later at the
    // rows.
    QString file(const QString& name, const QByteArray& bytes = QByteArray("x")) {
        EXPECT_TRUE(media::test::writeFile(path(name), bytes));
        return path(name);
    }
    // Hands all the names to AddFiles at once, in the order given, as one TWideStringList.
    void add(const QStringList& names) {
        rtl::TWideStringList files;
        for (const QString& n : names)
            files.Add(n);
        list->AddFiles(&files);
    }
    // Row names without their folder, in row order, cut after the last '/'; "/tmp/q/a.mp3" gives
    // "a.mp3".
    QStringList rows() const {
        QStringList names;
        for (const QString& f : list->FileNames(false))
            names << f.mid(f.lastIndexOf(u'/') + 1);
        return names;
    }
    // Walks GetFirst/GetNext; an index past the last row gives a null node rather than failing.
    PVirtualNode row(int index) const {
        PVirtualNode n = list->GetFirst();
        while (index-- > 0 && n)
            n = list->GetNext(n);
        return n;
    }
    QTemporaryDir dir;
    std::map<QString, int> lookups;
    std::unique_ptr<TMusicList> list;
};

// In every case the entries are trimmed of spaces and tabs, sorted, and given ".cue". Entries that
// differ only in case collapse to the first spelling: " .MP3 ;.mp3;\t.Cue" gives ".Cue;.MP3", with
// no second ".cue".
TEST_F(MusicList, FormatsAreSortedWithTheSheetsExtension) {
    const struct {
        const char* text;
        const char* formats;
    } cases[] = {
        {".mp3; .flac", ".cue;.flac;.mp3"},  {"", ".cue"}, {".mp3;", ".cue;.mp3"},
        {" .MP3 ;.mp3;\t.Cue", ".Cue;.MP3"}, // the first spelling stays
        {".mp3;;.ogg", ";.cue;.mp3;.ogg"},
    };
    for (const auto& c : cases) {
        list->SetFormats(QString::fromUtf8(c.text));
        EXPECT_EQ(list->Formats(), QString::fromUtf8(c.formats)) << c.text;
    }
    // A middle empty entry is kept and the trailing one after the last ';' is dropped. So ".mp3;"
    // gives ".cue;.mp3", while ".mp3;;.ogg" keeps its empty entry, which sorts first.
    EXPECT_EQ(media::ParseFormats(QStringLiteral(".a;;.b;")), (QStringList{".a", "", ".b"}));
    // The empty entry accepts files without an extension.
    list->SetFormats(QStringLiteral(".mp3;;"));
    // ".mp3;;" parses to ".mp3" and one empty entry, the last piece being dropped; that empty
    // entry accepts a name with no extension.
    EXPECT_TRUE(list->Accepted(QStringLiteral("/m/noext")));
    list->SetFormats(QStringLiteral(".mp3"));
    EXPECT_FALSE(list->Accepted(QStringLiteral("/m/noext")));
    // Extensions match regardless of case.
    EXPECT_TRUE(list->Accepted(QStringLiteral("/m/A.MP3")));
}

TEST_F(MusicList, ColumnsFollowTheTable) {
    // ASSERT rather than EXPECT, so Column() below is never asked for an index past the header.
    ASSERT_EQ(list->Header()->ColumnCount(), 19);
    const struct {
        int column;
        const char16_t* caption;
        int width;
        vcl::TAlignment alignment;
    } cases[] = {
        {0, u"Имя файла", 250, vcl::TAlignment::taLeftJustify},
        {3, u"Номер трека", 50, vcl::TAlignment::taRightJustify},
        {8, u"Битрейт", 75, vcl::TAlignment::taRightJustify},
        {11, u"Путь к файлу", 350, vcl::TAlignment::taLeftJustify},
        {13, u"Кол-во каналов", 50, vcl::TAlignment::taRightJustify},
        {18, u"Старт", 60, vcl::TAlignment::taRightJustify},
    };
    // Six columns, from the first to the last (18), are checked for caption, width, alignment and
    // a margin of 2.
    for (const auto& c : cases) {
        const vtree::TVirtualTreeColumn* column = list->Header()->Column(c.column);
        EXPECT_EQ(column->Text(), QString::fromUtf16(c.caption)) << c.column;
        EXPECT_EQ(column->Width(), c.width) << c.column;
        EXPECT_EQ(column->Alignment(), c.alignment) << c.column;
        EXPECT_EQ(column->Margin(), 2) << c.column;
    }
    EXPECT_EQ(list->DefaultNodeHeight(), 20);
    EXPECT_EQ(list->Header()->Height(), 20);
    EXPECT_TRUE(list->SelectionOptions().has(vtree::TVTSelectionOption::toMultiSelect));
    EXPECT_TRUE(list->MiscOptions().has(vtree::TVTMiscOption::toAcceptOLEDrop));
    // The header's popup menu is the list's own HeaderPopup, compared as a TPopupMenu pointer.
    EXPECT_EQ(list->Header()->PopupMenu(), static_cast<vcl::TPopupMenu*>(list->HeaderPopup()));
}

// One track with every field set, read back through MusicCellText once per kind.
TEST_F(MusicList, CellTexts) {
    media::TAudioTrack t;
    t.FileName = QStringLiteral("/music/a b/01 x.mp3");
    t.Artist = QStringLiteral("Кино");
    // Track number 0 shows as an empty cell; 7 shows as "7" further down.
    t.Number = 0;
    // Bitrate is in bits per second: 320000 shows as "320 kbps".
    t.Bitrate = 320000;
    // 3723999 ms is 3723 s plus 999 ms. It shows as "01:02:03", 1 h 2 min 3 s, with the
    // milliseconds dropped rather than rounded up.
    t.Length = 3723999;
    t.FileSize = 1536;
    t.ChannelCount = 2;
    t.SampleRate = 44100;
    t.Resolution = 16;
    // Gaps show minutes, seconds and milliseconds: 1234 gives "00:01.234" and 61005 gives
    // "01:01.005". StartPos 61999 shows as hours:minutes:seconds, "00:01:01", again dropping the
    // 999 ms.
    t.Pregap = 1234;
    t.Postgap = 61005;
    t.StartPos = 61999;
    const struct {
        TMusicText kind;
        QString text;
    } cases[] = {
        {TMusicText::FileName, "01 x.mp3"},
        {TMusicText::Artist, "Кино"},
        {TMusicText::Number, ""},
        {TMusicText::Bitrate, "320 kbps"},
        {TMusicText::Length, "01:02:03"},
        {TMusicText::FileSize, rtl::fromAnsi(codelib::FormatFileSize(1536, true))},
        {TMusicText::FilePath, "/music/a b"},
        {TMusicText::ChannelCount, "2 ch"},
        {TMusicText::SampleRate, "44100 Hz"},
        {TMusicText::Resolution, "16 bps"},
        {TMusicText::Pregap, "00:01.234"},
        {TMusicText::Postgap, "01:01.005"},
        {TMusicText::StartPos, "00:01:01"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(media::MusicCellText(c.kind, t), c.text) << static_cast<int>(c.kind);
    t.Number = 7;
    EXPECT_EQ(media::MusicCellText(TMusicText::Number, t), QStringLiteral("7"));
    // The same 1536 bytes are pinned to the exact text "2 KB" that the table's case takes from
    // FormatFileSize.
    EXPECT_EQ(media::MusicCellText(TMusicText::FileSize, t), QStringLiteral("2 KB"));
}

TEST_F(MusicList, AddsAcceptedFilesInOrderAfterTheFocusedRow) {
    list->SetFormats(QStringLiteral(".mp3; .flac"));
    // b.wav has no accepted extension and is skipped without error; the others keep the order
    // given.
    add({file("a.mp3"), file("b.wav"), file("c.flac")});
    EXPECT_EQ(rows(), (QStringList{"a.mp3", "c.flac"}));
    // A file MediaInfo cannot read still gives a row with its name.
    EXPECT_EQ(list->Track(row(0))->FileName, path("a.mp3"));
    // Such a row has a length of 0.
    EXPECT_EQ(list->Track(row(0))->Length, 0);

    // With no focused row, the new file goes to the end.
    add({file("d.mp3")});
    EXPECT_EQ(rows(), (QStringList{"a.mp3", "c.flac", "d.mp3"}));
    list->SetFocusedNode(row(1));
    // The new names go in their given order right after the focused row c.flac, ahead of d.mp3.
    add({file("x.mp3"), file("y.flac")});
    EXPECT_EQ(rows(), (QStringList{"a.mp3", "c.flac", "x.mp3", "y.flac", "d.mp3"}));

    // Formats narrowed: the rows of the dropped extension go.
    list->SetFormats(QStringLiteral(".flac"));
    EXPECT_EQ(rows(), (QStringList{"c.flac", "y.flac"}));
    // An empty text leaves only ".cue" accepted (see the Formats cases), so every remaining row
    // goes.
    list->SetFormats(QString());
    EXPECT_TRUE(rows().isEmpty());
}

// A selected row at the edge stays put while the other selected rows still move one place.
// Adjacent selected rows move as a block, so 3 and 4 pass 5 together.
TEST_F(MusicList, MovesTheSelectionOnePlace) {
    const struct {
        const char* name;
        bool up;
        std::vector<int> selected;
        QStringList order;
    } cases[] = {
        {"up 2 and 3", true, {1, 2}, {"2", "3", "1", "4", "5"}},
        {"up 1 and 2: nothing moves", true, {0, 1}, {"1", "2", "3", "4", "5"}},
        {"up 1 and 3", true, {0, 2}, {"1", "3", "2", "4", "5"}},
        {"down 3 and 4 together", false, {2, 3}, {"1", "2", "5", "3", "4"}},
        {"down the last: nothing moves", false, {4}, {"1", "2", "3", "4", "5"}},
        {"down 1 and 3", false, {0, 2}, {"2", "1", "4", "3", "5"}},
    };
    list->SetFormats(QStringLiteral(".mp3"));
    for (const auto& c : cases) {
        // Clear and re-add so each case starts from the same five rows; file() rewrites the same
        // files.
        list->Clear();
        add({file("1.mp3"), file("2.mp3"), file("3.mp3"), file("4.mp3"), file("5.mp3")});
        for (int i : c.selected)
            list->SetSelected(row(i), true);
        if (c.up)
            list->MoveSelectionUp();
        else
            list->MoveSelectionDown();
        QStringList order;
        // The first letter of each name is the row's number.
        for (const QString& r : rows())
            order << r.left(1);
        EXPECT_EQ(order, c.order) << c.name;
        // The moved rows stay selected: the count still matches the case's selection.
        EXPECT_EQ(list->SelectedCount(), c.selected.size()) << c.name;
    }
}

// The mp3 rows are asked for twice and the ogg once, yet the shell sees each extension once across
// the adds and the IconIndex calls.
TEST_F(MusicList, IconsAreLookedUpOncePerExtension) {
    list->SetFormats(QStringLiteral(".mp3;.ogg"));
    add({file("a.mp3"), file("b.mp3"), file("c.ogg")});
    EXPECT_EQ(list->IconIndex(row(0), 0), 3);
    EXPECT_EQ(list->IconIndex(row(1), 0), 3);
    // Only column 0 has an icon.
    EXPECT_EQ(list->IconIndex(row(1), 1), -1); // other columns have none
    EXPECT_EQ(list->IconIndex(row(2), 0), 3);
    EXPECT_EQ(lookups[QStringLiteral(".mp3")], 1);
    EXPECT_EQ(lookups[QStringLiteral(".ogg")], 1);
    // 7 is the stub's answer for DefaultIconName.
    EXPECT_EQ(list->DefaultIcon(), 7);
}

TEST_F(MusicList, ItsIconsAreInTheImagesItDrawsFrom) {
    // With the system's file-type icons: a type first looked up after the
    // list was made still has its picture in the list's images.
    list.reset();
    list = std::make_unique<TMusicList>(nullptr);
    list->SetFormats(QStringLiteral(".flac;.opus"));
    add({file("a.flac"), file("b.opus")});
    vcl::TCustomImageList* images = list->Images();
    ASSERT_NE(images, nullptr);
    // Each icon index must lie in the list's images: at least 0 and below Count().
    for (int r = 0; r < 2; ++r) {
        const int index = list->IconIndex(row(r), 0);
        EXPECT_GE(index, 0) << r;
        EXPECT_LT(index, images->Count()) << r;
    }
    EXPECT_LT(list->DefaultIcon(), images->Count());
}

// A drag of file URLs from another program onto a point of the list.
bool dropFiles(QWidget* w, QPoint at, const QStringList& files) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& f : files)
        urls << QUrl::fromLocalFile(f);
    data.setUrls(urls);
    // Copy and link are both offered; the list has to pick link for the drop to be sent.
    const Qt::DropActions offered = Qt::CopyAction | Qt::LinkAction;
    QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &enter);
    QDragMoveEvent move(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
    // The drop is sent only when the move event was accepted with LinkAction; otherwise the result
    // is false and no drop happens.
    if (!move.isAccepted() || move.dropAction() != Qt::LinkAction) return false;
    QDropEvent drop(QPointF(at), offered, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &drop);
    // True when the list accepted the drop.
    return drop.isAccepted();
}

TEST_F(MusicList, DropsFilesAndSheets) {
    vcl::TForm form(vcl::Application);
    // The list fills the 600x400 form, and the form is shown and idle before any event, so the
    // drop points land on laid-out rows.
    form.SetBounds(0, 0, 600, 400);
    list->SetParent(&form);
    list->SetBounds(0, 0, 600, 400);
    list->SetFormats(QStringLiteral(".wav"));
    form.Show();
    vcltest::waitIdle();
    // disc.wav is 5000 ms at 8000 Hz, mono, 8 bits: 40000 one-byte samples.
    file("disc.wav", media::test::wav(5000, 8000, 1, 8));
    // A sheet of two tracks over disc.wav. INDEX 01 00:02:00 is minutes:seconds:frames, so track
    // two starts at 2 s.
    const QString good = file("good.cue", "FILE \"disc.wav\" WAVE\r\n"
                                          "  TRACK 01 AUDIO\r\n    TITLE \"One\"\r\n"
                                          "    INDEX 01 00:00:00\r\n"
                                          "  TRACK 02 AUDIO\r\n    TITLE \"Two\"\r\n"
                                          "    INDEX 01 00:02:00\r\n");
    const QString a = file("a.wav", media::test::wav(1000));
    const QString c = file("c.wav", media::test::wav(1000));
    EXPECT_TRUE(dropFiles(list->widget(), QPoint(50, 50), {a, good, c}));
    // The sheet is replaced in place by one row per track, each named after the file the sheet
    // points to, between a.wav and c.wav.
    EXPECT_EQ(rows(), (QStringList{"a.wav", "disc.wav", "disc.wav", "c.wav"}));
    EXPECT_EQ(list->Track(row(1))->Title, QStringLiteral("One"));
    // 00:02:00 gives a StartPos of 2000 ms.
    EXPECT_EQ(list->Track(row(2))->StartPos, 2000);
    // No target row: the first row is focused.
    EXPECT_EQ(list->FocusedNode(), row(0));

    // A drop on the first row puts the files after it and focuses the first.
    const QString d = file("d.wav", media::test::wav(1000));
    // Header height plus 10 lands inside the first row, just below the header.
    EXPECT_TRUE(dropFiles(list->widget(), QPoint(50, list->Header()->Height() + 10), {d}));
    EXPECT_EQ(rows(), (QStringList{"a.wav", "d.wav", "disc.wav", "disc.wav", "c.wav"}));
    EXPECT_EQ(list->FocusedNode(), row(1));
    // The list is detached before the form on the stack is destroyed at the end of the test; the
    // fixture still holds the list.
    list->SetParent(nullptr);
}

// A sheet that cannot be read ends AddFiles with its file error: the names
// before it are added, the ones after it are not, and the list takes
// updates again. Dropped, the error goes to the program's error handling.
TEST_F(MusicList, AnUnreadableSheetReachesTheCaller) {
    list->SetFormats(QStringLiteral(".wav"));
    const QString a = file("a.wav", media::test::wav(1000));
    const QString c = file("c.wav", media::test::wav(1000));
    const QString pipe = path("pipe.cue");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0); // would block a reader
    // A missing sheet and a FIFO must each end AddFiles with EFOpenError.
    for (const QString& bad : {path("missing.cue"), pipe}) {
        SCOPED_TRACE(bad.toStdString());
        list->Clear();
        rtl::TWideStringList names;
        for (const QString& n : {a, bad, c})
            names.Add(n);
        EXPECT_THROW(list->AddFiles(&names), rtl::EFOpenError);
        EXPECT_EQ(rows(), (QStringList{"a.wav"}));
        // UpdateCount back at 0 after the throw means every update AddFiles opened was closed.
        EXPECT_EQ(list->UpdateCount(), 0);
    }

    vcl::TForm form(vcl::Application);
    form.SetBounds(0, 0, 600, 400);
    list->SetParent(&form);
    list->SetBounds(0, 0, 600, 400);
    form.Show();
    vcltest::waitIdle();
    list->Clear();
    QStringList reported;
    // The sink is swapped so the error the drop raises is captured as text instead of going to the
    // program's handler. The previous sink is put back right after the drop.
    const vcl::ExceptionSink previous =
        vcl::setExceptionSink([&](rtl::TObject*, std::exception_ptr e) {
            reported << vcl::describeException(e).message;
        });
    // The return value is not checked; only the rows and the reported error are.
    dropFiles(list->widget(), QPoint(50, 50), {a, path("missing.cue"), c});
    vcl::setExceptionSink(previous);
    list->SetParent(nullptr);
    EXPECT_EQ(rows(), (QStringList{"a.wav"}));
    EXPECT_EQ(reported.size(), 1);
    // The isEmpty check guards the [0], so an empty report fails instead of crashing; the message
    // must name the missing sheet.
    EXPECT_TRUE(!reported.isEmpty() && reported[0].contains(QStringLiteral("missing.cue")))
        << reported.join(u'\n').toStdString();
}

} // namespace
