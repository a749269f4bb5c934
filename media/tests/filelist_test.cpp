// The file list over a folder the test makes: acceptance (filter, folders,
// duplicates by exact name, the caller's veto), literal names, a sparse
// 5 GiB file, times before 1980 and odd seconds, moves, drops and the
// context menu at the pointer.

#include "platform/vcl/tests/vcltesting.h"

#include "codelib/wstrings.h"
#include "media/filelist.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/widestringlist.h"
#include "platform/vcl/form.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace media;
using vcltest::pump;

namespace {

// Wraps the callable in the slot's own Function type and assigns a fresh slot, so a lambda can be
// set where the event expects that type.
template <class E, class F> void on(E& slot, F f) {
    slot = E(typename E::Function(std::move(f)));
}

class FileListTest : public vcltest::VclTest {
protected:
    // Each test gets a fresh folder with eight one-byte files, two of which differ only in case,
    // and one folder, sub.d, plus a form holding the list.
    void SetUp() override {
        VclTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        root = dir.path() + u'/';
        for (const char* name :
             {"a.jpg", "b.png", "c.txt", "Photo.JPG", "photo.jpg", "a*b.txt", "abc.txt", "noext"})
            touch(QString::fromUtf8(name));
        QDir(root).mkdir(QStringLiteral("sub.d"));
        // The list is created with the form as its owner and is never freed on its own; TearDown
        // frees only the form.
        form = new vcl::TForm(nullptr);
        form->SetBounds(100, 100, 600, 300);
        list = new TFileList(form);
        list->SetBounds(0, 0, 500, 200);
        list->SetParent(form);
    }
    void TearDown() override {
        rtl::FreeAndNil(form);
        VclTest::TearDown();
    }
    void touch(const QString& name) {
        QFile f(root + name);
        // Every file holds the single byte "x", so FileSize of any of them is 1.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    // Names starting with '/' are used as given, so tests can add files made outside the fixture's
    // list; all others are taken relative to the folder.
    void add(const QStringList& names) {
        rtl::TWideStringList files;
        for (const QString& n : names)
            files.Add(n.startsWith(u'/') ? n : root + n);
        list->AddFiles(&files);
    }
    // The rows' names without the folder, joined by spaces.
    QString rows() const {
        QStringList out;
        for (int i = 0; i < list->Count(); ++i)
            out << list->FileName(static_cast<std::uint32_t>(i)).mid(root.size());
        return out.join(u' ');
    }
    // Walks siblings from the first node to reach the row; row must be below Count().
    QString cell(int row, int column) const {
        vtree::PVirtualNode n = list->GetFirst();
        for (int i = 0; i < row; ++i)
            n = list->GetNextSibling(n);
        return list->Text(n, column);
    }
    QTemporaryDir dir;
    QString root;
    vcl::TForm* form = nullptr;
    TFileList* list = nullptr;
};

TEST_F(FileListTest, TheColumnsAndTheirTexts) {
    vtree::TVTHeader* h = list->Header();
    // Eight columns whose captions must appear in this exact order.
    ASSERT_EQ(h->ColumnCount(), 8);
    QStringList captions;
    for (int i = 0; i < 8; ++i)
        captions << h->Column(i)->Text();
    EXPECT_EQ(captions.join(u'|'),
              QStringLiteral("Имя файла|Размер|Тип|Путь к файлу|Аттрибуты|Дата создания|"
                             "Дата доступа|Дата записи"));
    EXPECT_EQ(h->Column(1)->Alignment(), vcl::TAlignment::taRightJustify);
    EXPECT_EQ(h->Column(7)->Alignment(), vcl::TAlignment::taRightJustify);
    // The path column is the wide one, 400 pixels.
    EXPECT_EQ(h->Column(3)->Width(), 400);
    EXPECT_TRUE(h->Options().has(vtree::TVTHeaderOption::hoVisible));
    ASSERT_NE(h->PopupMenu(), nullptr);
    add({QStringLiteral("c.txt")});
    EXPECT_EQ(cell(0, 0), QStringLiteral("c.txt"));
    // A one-byte file is shown as "1 KB".
    EXPECT_EQ(cell(0, 1), QStringLiteral("1 KB"));
    // The path cell is the folder with its trailing slash, without the file name.
    EXPECT_EQ(cell(0, 3), root);
    EXPECT_EQ(cell(0, 4), QString::fromStdString(
                              codelib::FormatAttr(list->rowOf(list->GetFirst())->attributes)));
    EXPECT_FALSE(cell(0, 7).isEmpty());
    // Texts follow their column when it is shown elsewhere.
    h->MoveColumn(3, 0);
    // After the move the path column is shown first, but cell() still finds the path under its
    // original index 3.
    EXPECT_EQ(cell(0, 3), root);
}

TEST_F(FileListTest, AcceptanceRules) {
    struct Case {
        const char* name;
        const char* filter;
        bool dirs, duplicates;
        QStringList added;
        const char* rows;
    };
    const Case cases[] = {
        {"everything", "", false, false, {"a.jpg", "c.txt", "noext"}, "a.jpg c.txt noext"},
        {"the filter ignores the extension's case",
         ".jpg",
         false,
         false,
         {"a.jpg", "Photo.JPG", "c.txt"},
         "a.jpg Photo.JPG"},
        {"names differing in case are two files",
         "",
         false,
         false,
         {"Photo.JPG", "photo.jpg", "photo.jpg"},
         "Photo.JPG photo.jpg"},
        {"duplicates allowed", "", false, true, {"a.jpg", "a.jpg"}, "a.jpg a.jpg"},
        {"folders refused", "", false, false, {"sub.d", "a.jpg"}, "a.jpg"},
        {"folders allowed, past the filter",
         ".png",
         true,
         false,
         {"sub.d", "a.jpg", "b.png"},
         "sub.d b.png"},
        {"a star is a name character",
         "",
         false,
         false,
         {"a*b.txt", "a?c.txt", "a*.txt"},
         "a*b.txt"},
        {"missing names are skipped", "", false, false, {"gone.jpg", "b.png"}, "b.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clear and all three settings are reset on every pass, so no case sees rows or rules left
        // over from another.
        list->Clear();
        list->SetFilter(QString::fromUtf8(c.filter));
        list->SetAllowDirs(c.dirs);
        list->SetAllowDuplicates(c.duplicates);
        add(c.added);
        // In the duplicates case the second "photo.jpg" is dropped because it matches exactly;
        // "Photo.JPG" differs in case and stays. The folder case passes ".png" because folders are
        // not held to the filter. "a?c.txt" and "a*.txt" do not exist, so they are skipped rather
        // than matched as patterns.
        EXPECT_EQ(rows(), QString::fromUtf8(c.rows));
    }
}

TEST_F(FileListTest, TheCallerMayRefuseAFile) {
    std::vector<QString> asked;
    // The callback receives the full path; only the part after the folder is recorded.
    on(list->OnAcceptFile, [&](TFileList*, const QString& name) {
        asked.push_back(name.mid(root.size()));
        // Refuses every .png, so b.png is dropped even though the filter lets it in.
        return !name.endsWith(QStringLiteral(".png"));
    });
    list->SetFilter(QStringLiteral(".png;.jpg"));
    add({QStringLiteral("a.jpg"), QStringLiteral("b.png"), QStringLiteral("c.txt")});
    EXPECT_EQ(rows(), QStringLiteral("a.jpg"));
    // Asked only for the names the list itself accepted.
    EXPECT_EQ(asked, (std::vector<QString>{QStringLiteral("a.jpg"), QStringLiteral("b.png")}));
}

TEST_F(FileListTest, ChangingTheRulesRefiltersTheRows) {
    list->SetAllowDirs(true);
    list->SetAllowDuplicates(true);
    add({QStringLiteral("a.jpg"), QStringLiteral("b.png"), QStringLiteral("a.jpg"),
         QStringLiteral("sub.d"), QStringLiteral("c.txt")});
    EXPECT_EQ(rows(), QStringLiteral("a.jpg b.png a.jpg sub.d c.txt"));
    list->SetAllowDuplicates(false); // the last one stays
    // Of the two a.jpg rows the first goes and the later one keeps its place, after b.png.
    EXPECT_EQ(rows(), QStringLiteral("b.png a.jpg sub.d c.txt"));
    list->SetAllowDirs(false);
    EXPECT_EQ(rows(), QStringLiteral("b.png a.jpg c.txt"));
    list->SetFilter(QStringLiteral(".jpg; .png"));
    // The stored filter has its blanks trimmed.
    EXPECT_EQ(list->Filter(), QStringLiteral(".jpg;.png"));
    EXPECT_EQ(rows(), QStringLiteral("b.png a.jpg"));
    // The same text in other case changes nothing; blanks and "." go, the
    // rest is sorted.
    list->SetFilter(QStringLiteral(".JPG;.PNG"));
    EXPECT_EQ(list->Filter(), QStringLiteral(".jpg;.png"));
    list->SetFilter(QStringLiteral(" .png ; . ;; .bmp"));
    // Trimmed, lowercased, blank and "." entries dropped, and sorted: " .png ; . ;; .bmp" becomes
    // ".bmp;.png", which removes a.jpg.
    EXPECT_EQ(list->Filter(), QStringLiteral(".bmp;.png"));
    EXPECT_EQ(rows(), QStringLiteral("b.png"));
    // An empty filter accepts everything again but brings nothing back.
    list->SetFilter(QString());
    EXPECT_EQ(list->Filter(), QString());
    EXPECT_EQ(rows(), QStringLiteral("b.png"));
    add({QStringLiteral("c.txt")});
    // Only rows added after the change use the empty filter; c.txt, removed earlier, comes back
    // only when added again.
    EXPECT_EQ(rows(), QStringLiteral("b.png c.txt"));
}

TEST_F(FileListTest, NamesSizesAndOutOfRange) {
    add({QStringLiteral("a.jpg"), QStringLiteral("b.png"), QStringLiteral("c.txt")});
    // An index past the end gives an empty name and a size of -1 rather than failing.
    EXPECT_EQ(list->FileName(99), QString());
    EXPECT_EQ(list->FileSize(99), -1);
    EXPECT_EQ(list->FileSize(0), 1);
    list->DeleteNode(list->GetLast());
    // After c.txt is deleted, Files() joins the remaining full paths with '|'.
    EXPECT_EQ(list->Files(), root + QStringLiteral("a.jpg|") + root + QStringLiteral("b.png"));
    list->SetSelected(list->GetLast(), true);
    EXPECT_EQ(list->SelectedFiles(), root + QStringLiteral("b.png"));
    std::unique_ptr<rtl::TWideStringList> one(list->SelectedFileList());
    std::unique_ptr<rtl::TWideStringList> two(list->SelectedFileList());
    // Each call returns a new list that the caller owns and must free; the unique_ptrs do that.
    EXPECT_NE(one.get(), two.get());
    EXPECT_EQ(one->Count(), 1);
    std::unique_ptr<rtl::TWideStringList> all(list->FileList());
    EXPECT_EQ(all->Count(), 2);
    // Removes only the selected b.png, leaving a.jpg.
    list->DeleteSelectedFiles();
    EXPECT_EQ(rows(), QStringLiteral("a.jpg"));
}

TEST_F(FileListTest, ASparseFiveGiBFileKeepsItsSize) {
    const QString big = root + QStringLiteral("big.bin");
    // Made with POSIX calls so ftruncate can extend it without writing data.
    const int fd = ::open(QFile::encodeName(big).constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    // 5368709120 is 5 × 1024³, beyond any 32-bit size; ftruncate sets that length without writing
    // data, so the file is sparse.
    ASSERT_EQ(::ftruncate(fd, 5368709120LL), 0);
    ::close(fd);
    add({big});
    // The full 64-bit size must come back, not a value cut to 32 bits.
    EXPECT_EQ(list->FileSize(0), 5368709120LL);
    EXPECT_EQ(cell(0, 1), QString::fromStdString(codelib::FormatFileSize(5368709120LL, true)));
    // The text must begin with the 5 of the 5 GiB.
    EXPECT_TRUE(cell(0, 1).startsWith(u'5'));
}

TEST_F(FileListTest, TimesKeepTheirFullPrecision) {
    struct Case {
        const char* name;
        std::int64_t seconds; // since 1970, UTC
        int y, mo, d, h, mi, s;
    };
    // The test sets its own zone so the local times below are known.
    const QByteArray zone = qgetenv("TZ");
    // With TZ=UTC and tzset, local time equals UTC, so each case's seconds map to the listed
    // calendar fields; the old value is restored after the loop.
    qputenv("TZ", "UTC");
    tzset();
    const Case cases[] = {
        {"the epoch plus an odd second", 7, 1970, 1, 1, 0, 0, 7},
        {"before 1980", 315532799, 1979, 12, 31, 23, 59, 59},
        {"an odd second in 2001", 1000000001, 2001, 9, 9, 1, 46, 41},
    };
    touch(QStringLiteral("t.txt"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = root + QStringLiteral("t.txt");
        list->Clear();
        // Access time gets a whole second, write time the same second plus half a second; both
        // cells must show the same text, so the half second must not move the shown second.
        struct timespec times[2] = {{static_cast<time_t>(c.seconds), 0},
                                    {static_cast<time_t>(c.seconds), 500000000}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(name).constData(), times, 0), 0);
        add({name});
        const QString expected = rtl::DateTimeToStr(rtl::EncodeDate(c.y, c.mo, c.d) +
                                                    rtl::EncodeTime(c.h, c.mi, c.s, 0));
        EXPECT_EQ(cell(0, 6), expected); // accessed
        EXPECT_EQ(cell(0, 7), expected); // written
        // The packed date would have lost these.
        const win::FileTime ft = list->rowOf(list->GetFirst())->written;
        // Converting the stored write time to the packed date and formatting it must give a
        // different text, proving the cells use the full time.
        EXPECT_NE(codelib::FormatFileDate(codelib::FileTimeToFileDate(static_cast<int64_t>(ft))),
                  expected);
    }
    // A null value means TZ was unset before, so it is unset again rather than set to an empty
    // string.
    if (zone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
    tzset();
    // Creation is the birth time where the file system keeps one: never
    // later than the last status change, else unknown and empty.
    const TFileRow* row = list->rowOf(list->GetFirst());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(row->fileName).constData(), &st), 0);
    // The creation time, when known, must not be later than the status-change time stat reports;
    // when it is 0 the creation cell stays empty.
    if (row->created != 0)
        EXPECT_LE(row->created, win::toFileTime(st.st_ctim));
    else
        EXPECT_EQ(cell(0, 5), QString());
}

TEST_F(FileListTest, AddedRowsFollowTheFocusedOne) {
    add({QStringLiteral("a.jpg"), QStringLiteral("b.png"), QStringLiteral("c.txt")});
    // Focuses the second row, b.png.
    list->SetFocusedNode(list->GetNextSibling(list->GetFirst()));
    add({QStringLiteral("noext"), QStringLiteral("abc.txt")});
    // New rows go right after the focused row, in the order given, before c.txt.
    EXPECT_EQ(rows(), QStringLiteral("a.jpg b.png noext abc.txt c.txt"));
}

TEST_F(FileListTest, MovesOfTheSelection) {
    struct Case {
        const char* name;
        bool up;
        std::vector<int> selected;
        const char* rows;
    };
    const Case cases[] = {
        {"up two in a row", true, {1, 2}, "b.png c.txt a.jpg noext"},
        {"up at the edge stays", true, {0, 1}, "a.jpg b.png c.txt noext"},
        {"down one", false, {1}, "a.jpg c.txt b.png noext"},
        {"down behind a selected neighbour stays", false, {1, 2}, "a.jpg b.png noext c.txt"},
        {"down at the edge stays", false, {3}, "a.jpg b.png c.txt noext"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list->Clear();
        add({QStringLiteral("a.jpg"), QStringLiteral("b.png"), QStringLiteral("c.txt"),
             QStringLiteral("noext")});
        vtree::PVirtualNode n = list->GetFirst();
        // Selects rows by their position, counting from 0 along the siblings.
        for (int i = 0; n; ++i, n = list->GetNextSibling(n))
            if (std::find(c.selected.begin(), c.selected.end(), i) != c.selected.end())
                list->SetSelected(n, true);
        if (c.up)
            list->MoveUpSelectedFiles();
        else
            list->MoveDownSelectedFiles();
        EXPECT_EQ(rows(), QString::fromUtf8(c.rows));
        // Moves keep the selection: the same number of rows stay selected.
        EXPECT_EQ(list->SelectedCount(), c.selected.size());
    }
}

TEST_F(FileListTest, AFolderAndTwoFilesDroppedOnARow) {
    add({QStringLiteral("a.jpg"), QStringLiteral("b.png")});
    // Folders are allowed only after a.jpg and b.png are in, so the dropped sub.d is accepted.
    list->SetAllowDirs(true);
    form->Show();
    // The form is shown and events processed so the list has real geometry for the event
    // positions.
    pump();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(root + QStringLiteral("sub.d")),
                  QUrl::fromLocalFile(root + QStringLiteral("c.txt")),
                  QUrl::fromLocalFile(root + QStringLiteral("noext"))});
    // y = 20 + 10 lies inside the first row if the header and rows are 20 pixels high, as the
    // test's arithmetic takes them to be.
    const QPoint at(50, 20 + 10); // the first row, below the header
    const Qt::DropActions offered = Qt::CopyAction | Qt::LinkAction;
    QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list->widget(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    // Of the offered copy and link actions, the list picks link.
    EXPECT_EQ(enter.dropAction(), Qt::LinkAction);
    QDropEvent drop(QPointF(at), offered, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list->widget(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    // The dropped entries go in URL order right after the target row a.jpg, ahead of b.png.
    EXPECT_EQ(rows(), QStringLiteral("a.jpg sub.d c.txt noext b.png"));
    // The row after the target has the focus.
    EXPECT_EQ(list->rowOf(list->FocusedNode())->fileName, root + QStringLiteral("sub.d"));
}

TEST_F(FileListTest, TheContextMenuShowsAtThePointer) {
    add({QStringLiteral("a.jpg"), QStringLiteral("b.png")});
    list->SetSelected(list->GetLast(), true);
    form->Show();
    pump();
    QStringList shown;
    QPoint where;
    // Replaces the shell menu with one that records the files it is given and the screen point,
    // and reports that it showed.
    list->ShellMenu = [&](const rtl::TWideStrings& files, QPoint screen) {
        for (int i = 0; i < files.GetCount(); ++i)
            shown << files.Get(i);
        where = screen;
        return true;
    };
    const QPoint at(40, 45);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->widget()->mapToGlobal(at));
    QCoreApplication::sendEvent(list->widget(), &event);
    // Only the selected b.png is passed, and the point is the event's global position.
    EXPECT_EQ(shown, QStringList{root + QStringLiteral("b.png")});
    EXPECT_EQ(where, list->widget()->mapToGlobal(at));
    // On the header the column chooser is meant instead.
    shown.clear();
    QContextMenuEvent onHeader(QContextMenuEvent::Mouse, QPoint(40, 5),
                               list->widget()->mapToGlobal(QPoint(40, 5)));
    QCoreApplication::sendEvent(list->widget(), &onHeader);
    // A header click must not reach the shell menu.
    EXPECT_TRUE(shown.isEmpty());
}

// A move with the left button held, as Qt delivers it during a press.
void moveWithLeft(QWidget* w, QPoint to) {
    // The changing button is NoButton while the held buttons include LeftButton, which is how Qt
    // reports a move during a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), w->mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
}

TEST_F(FileListTest, RowsDraggedOutCarryTheirFilesAndTakeNothingBack) {
    add({QStringLiteral("a.jpg"), QStringLiteral("b.png"), QStringLiteral("c.txt")});
    form->Show();
    pump();
    list->SetSelected(list->GetFirst(), true);
    list->SetSelected(list->GetLast(), true);
    QStringList carried;
    bool droppedOnSelf = true;
    // Replaces the drag loop: it records the carried files, then drops the same data back on the
    // list and reports link only if that drop was accepted.
    list->SetDragRunner([&](vtree::TBaseVirtualTree& tree, std::unique_ptr<QMimeData> data) {
        for (const QUrl& u : data->urls())
            carried << u.toLocalFile().mid(root.size());
        // Dropped back on the list itself (on its first row).
        QDragEnterEvent enter(QPoint(50, 30), Qt::CopyAction | Qt::LinkAction, data.get(),
                              Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tree.widget(), &enter);
        QDropEvent drop(QPointF(50, 30), Qt::CopyAction | Qt::LinkAction, data.get(),
                        Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tree.widget(), &drop);
        droppedOnSelf = drop.isAccepted();
        return droppedOnSelf ? Qt::LinkAction : Qt::IgnoreAction;
    });
    // y = 20 + 2 × 20 + 10 = 70, the middle of the third row, c.txt, with a 20-pixel header and
    // rows.
    const QPoint third(60, 20 + 2 * 20 + 10);
    // Pressing an already selected row must not yet reduce the selection to that row.
    QTest::mousePress(list->widget(), Qt::LeftButton, {}, third);
    // The selection is kept while the press may still become a drag.
    EXPECT_EQ(list->SelectedCount(), 2u);
    // A 12-pixel move with the left button held starts the drag, as the carried files show.
    moveWithLeft(list->widget(), third + QPoint(12, 0));
    QTest::mouseRelease(list->widget(), Qt::LeftButton, {}, third + QPoint(12, 0));
    // The pressed row comes first, then the other selected one.
    EXPECT_EQ(carried, (QStringList{"c.txt", "a.jpg"}));
    // The list refuses a drop of its own rows, so nothing is added and the order stays.
    EXPECT_FALSE(droppedOnSelf);
    EXPECT_EQ(rows(), QStringLiteral("a.jpg b.png c.txt"));
    EXPECT_EQ(list->SelectedCount(), 2u);
    // Once the drag has ended the list no longer reports dragging out.
    EXPECT_FALSE(list->DraggingOut());
    // A press and release without a move selects the row alone.
    carried.clear();
    // Press and release without movement: no drag runs and the click selects only c.txt.
    QTest::mouseClick(list->widget(), Qt::LeftButton, {}, third);
    EXPECT_TRUE(carried.isEmpty());
    EXPECT_EQ(list->SelectedCount(), 1u);
    EXPECT_TRUE(list->Selected(list->GetLast()));
}

} // namespace
