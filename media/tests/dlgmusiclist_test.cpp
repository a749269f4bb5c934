// The music-list dialog: its actions, menu and filter text, the tracks it
// hands out as new objects, the Ctrl shell menu, and shortcuts that act only
// while the focus is in the list (a memo on the page keeps its keys).
#include "codelib/settingsstore.h"
#include "media/audiotracklist.h"
#include "media/dlgmusiclist.h"
#include "media/musiclist.h"
#include "mediatesthelpers.h"
#include "platform/rtl/widestringlist.h"
#include "platform/vcl/action.h"
#include "platform/vcl/button.h"
#include "platform/vcl/keymap.h"
#include "platform/vcl/memo.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/panel.h"
#include "platform/vcl/popupmenu.h"
#include "platform/vcl/shortcuts.h"
#include "platform/win/fakekeyboardstate.h"
#include "platform/win/filedialog.h"
#include "platform/win/filedialogdouble.h"
#include "platform/win/keyboardstate.h"
#include "platform/win/shellmenu.h"
#include "vcltesting.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using media::TDlgMusicList;

// Each test gets its own temporary directory, used as the data home, an emptied settings store and
// a file-dialog double that answers the dialog's file requests.
class DlgMusicList : public vcltest::VclTest {
protected:
    void SetUp() override {
        VclTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
        codelib::settingsStore().discard();
        files = &win::FileDialogDouble::install();
    }
    void TearDown() override {
        codelib::settingsStore().discard();
        VclTest::TearDown();
    }
    // Writes the given bytes to a file of that name in the temporary directory and returns its
    // full path.
    QString file(const QString& name, const QByteArray& bytes) {
        const QString p = dir.filePath(name);
        EXPECT_TRUE(media::test::writeFile(p, bytes));
        return p;
    }
    // Adds the paths in the given order through AddFiles, as a drop or a file request would; the
    // list is destroyed on return.
    static void add(TDlgMusicList& d, const QStringList& names) {
        rtl::TWideStringList list;
        for (const QString& n : names)
            list.Add(n);
        d.AddFiles(&list);
    }
    // Takes ownership of the list returned by Files or SelectedFiles, deletes it on return, and
    // gives the last path segment of each entry.
    static QStringList names(rtl::TWideStringList* list) {
        std::unique_ptr<rtl::TWideStringList> owned(list);
        QStringList out;
        for (int i = 0; i < owned->Count(); ++i)
            out << owned->Get(i).section(u'/', -1);
        return out;
    }
    QTemporaryDir dir;
    win::FileDialogDouble* files = nullptr;
};

// The CUE pattern is appended to the first entry's patterns and a CUE entry is inserted right
// after it: "Audio|*.mp3;*.flac|All|*.*" becomes "Audio|*.mp3;*.flac;*.cue|CUE - файлы
// разметки|*.cue|All|*.*". With no entry after it the result ends in "|", and a name with no
// patterns ("Audio", or the empty filter) gets ";*.cue" as its whole pattern list.
TEST(MusicOpenFilter, AddsTheSheetsToTheFirstEntry) {
    const struct {
        const char* filter;
        const char* expected;
    } cases[] = {
        {"", "|;*.cue|CUE - файлы разметки|*.cue|"},
        {"Audio|*.mp3;*.flac|All|*.*",
         "Audio|*.mp3;*.flac;*.cue|CUE - файлы разметки|*.cue|All|*.*"},
        {"Audio|*.mp3", "Audio|*.mp3;*.cue|CUE - файлы разметки|*.cue|"},
        {"Audio", "Audio|;*.cue|CUE - файлы разметки|*.cue|"},
    };
    // Each failure is labelled with the input filter.
    for (const auto& c : cases)
        EXPECT_EQ(media::MusicOpenFilter(QString::fromUtf8(c.filter)),
                  QString::fromUtf8(c.expected))
            << c.filter;
}

// Stand-alone, from top to bottom: the list, the row of Add, Delete, Up and
// Down, then OK and "Отмена" above the dialog's margin.
TEST_F(DlgMusicList, ItsRowOfButtonsStandsAboveOkAndCancel) {
    TDlgMusicList dialog(false);
    const vcl::TPanel* row = dialog.PanelButtons();
    const vcl::TPanel* ok = dialog.ButtonPanel();
    // The three parts meet edge to edge with no gap, and the OK row ends 10 pixels above the
    // client bottom.
    EXPECT_EQ(dialog.PanelList()->Top() + dialog.PanelList()->Height(), row->Top());
    EXPECT_EQ(row->Top() + row->Height(), ok->Top());
    EXPECT_EQ(ok->Top() + ok->Height(), dialog.ClientHeight() - 10);
}

TEST_F(DlgMusicList, HasItsActionsAndMenu) {
    TDlgMusicList dialog(false);
    EXPECT_EQ(dialog.Caption(),
              QStringLiteral("Добавьте в список выбранные аудио-файлы в желаемом порядке"));
    EXPECT_EQ(dialog.ClientWidth(), 500);
    EXPECT_EQ(dialog.ClientHeight(), 350);
    const struct {
        vcl::TAction* action;
        const char* caption;
        vcl::TShortCut shortCut;
    } actions[] = {
        {dialog.ActFilesAdd(), "Добавить...", vcl::VK_INSERT},
        {dialog.ActFilesDelete(), "Удалить", vcl::VK_DELETE},
        {dialog.ActFilesUp(), "Поднять", vcl::scCtrl | vcl::VK_UP},
        {dialog.ActFilesDown(), "Опустить", vcl::scCtrl | vcl::VK_DOWN},
        {dialog.ActFilesSelectAll(), "Выделить всё", vcl::scCtrl | u'A'},
    };
    for (const auto& a : actions) {
        EXPECT_EQ(a.action->Caption(), QString::fromUtf8(a.caption));
        EXPECT_EQ(a.action->ShortCut(), a.shortCut) << a.caption;
    }
    // The left pair at 0 and 110, the right pair 210 and 100 from the row's
    // right edge (290 and 400 on the 500-pixel row the dialog is drawn
    // for), all inside the row, which the dialog's margins make narrower.
    const int row = dialog.PanelButtons()->Width();
    // The row is 20 pixels narrower than the 500-pixel client width.
    EXPECT_EQ(row, 480);
    const struct {
        vcl::TButton* button;
        int left;
        vcl::TAction* action;
    } buttons[] = {{dialog.ButtonAdd(), 0, dialog.ActFilesAdd()},
                   {dialog.ButtonDelete(), 110, dialog.ActFilesDelete()},
                   {dialog.ButtonUp(), row - 210, dialog.ActFilesUp()},
                   {dialog.ButtonDown(), row - 100, dialog.ActFilesDown()}};
    for (const auto& b : buttons) {
        EXPECT_EQ(b.button->Left(), b.left) << b.button->Caption().toStdString();
        // No button may reach past the row's right edge.
        EXPECT_LE(b.button->Left() + b.button->Width(), row) << b.button->Caption().toStdString();
        EXPECT_EQ(b.button->Width(), 100);
        EXPECT_EQ(b.button->Height(), 25);
        EXPECT_EQ(b.button->Caption(), b.action->Caption());
    }
    QStringList menu;
    vcl::TMenuItem* items = dialog.MenuList()->Items();
    for (int i = 0; i < items->Count(); ++i)
        menu << items->Items(i)->Caption();
    // The "-" items are separators between the groups of actions.
    EXPECT_EQ(menu, (QStringList{"Добавить...", "Удалить", "-", "Выделить всё", "-", "Поднять",
                                 "Опустить"}));

    // Enabled: delete, up and down with a selection; select all with rows.
    dialog.ActFilesDelete()->Update();
    dialog.ActFilesSelectAll()->Update();
    EXPECT_FALSE(dialog.ActFilesDelete()->Enabled());
    EXPECT_FALSE(dialog.ActFilesSelectAll()->Enabled());
    // The formats are set before adding, because AddFiles takes only files whose extensions are
    // listed.
    dialog.SetFormats(QStringLiteral(".wav"));
    add(dialog, {file(QStringLiteral("a.wav"), media::test::wav(500))});
    dialog.ActFilesSelectAll()->Update();
    EXPECT_TRUE(dialog.ActFilesSelectAll()->Enabled());
    // Up is enabled with the first row selected, so its enabled state depends on a selection and
    // not on the row's position.
    dialog.MusicList()->SetSelected(dialog.MusicList()->GetFirst(), true);
    dialog.ActFilesUp()->Update();
    EXPECT_TRUE(dialog.ActFilesUp()->Enabled());
}

TEST_F(DlgMusicList, FilledFromFilesAndASheetGivesTheTracks) {
    TDlgMusicList dialog(false);
    // Several formats are given in one string, separated by ';'.
    dialog.SetFormats(QStringLiteral(".wav;.flac"));
    const QString one =
        file(QStringLiteral("one.flac"),
             media::test::flac(1500, 44100, 2, 16, {"ARTIST=Артист", "TITLE=Первая"}));
    // disc.wav is never passed to AddFiles; it is reached only through the sheet that names it.
    // Its first argument, 5000, matches the lengths expected below: track two runs from 2000 to
    // the end, 3000.
    file(QStringLiteral("disc.wav"), media::test::wav(5000, 8000, 1, 8));
    // INDEX times are minutes:seconds:frames, so 00:02:00 starts track two 2 seconds in, which
    // gives track one a length of 2000.
    const QString sheet =
        file(QStringLiteral("disc.cue"),
             "PERFORMER \"Band\"\r\nTITLE \"Album\"\r\nFILE \"disc.wav\" WAVE\r\n"
             "  TRACK 01 AUDIO\r\n    TITLE \"One\"\r\n    INDEX 01 00:00:00\r\n"
             "  TRACK 02 AUDIO\r\n    TITLE \"Two\"\r\n    INDEX 01 00:02:00\r\n");
    const QString skipped = file(QStringLiteral("notes.txt"), "text");
    // notes.txt has no listed format and is skipped, leaving one row for the FLAC file and one for
    // each track of the sheet: 3.
    add(dialog, {one, sheet, skipped});
    EXPECT_EQ(dialog.TrackCount(), 3);
    // GetTrackList hands back a new list that the caller owns and deletes.
    std::unique_ptr<media::TAudioTrackList> tracks(dialog.GetTrackList());
    ASSERT_EQ(tracks->Count(), 3);
    const struct {
        const char* file;
        const char* title;
        int number, start, length;
    } expected[] = {{"one.flac", "Первая", 0, 0, 1500},
                    {"disc.wav", "One", 1, 0, 2000},
                    {"disc.wav", "Two", 2, 2000, 3000}};
    for (int i = 0; i < 3; ++i) {
        const media::TAudioTrack* t = tracks->Track(i);
        EXPECT_EQ(t->FileName.section(u'/', -1), QString::fromUtf8(expected[i].file)) << i;
        EXPECT_EQ(t->Title, QString::fromUtf8(expected[i].title)) << i;
        EXPECT_EQ(t->Number, expected[i].number) << i;
        EXPECT_EQ(t->StartPos, expected[i].start) << i;
        EXPECT_NEAR(t->Length, expected[i].length, 30) << i;
        // Copies: the list's rows keep their own tracks.
        EXPECT_NE(t, dialog.MusicList()->Track(dialog.MusicList()->GetFirst()));
    }
    // The artist comes from the FLAC file's tag, and the album from the sheet's TITLE line.
    EXPECT_EQ(tracks->Track(0)->Artist, QStringLiteral("Артист"));
    EXPECT_EQ(tracks->Track(1)->Album, QStringLiteral("Album"));
    // Files gives one entry per row, so the WAV file named by the sheet appears once for each of
    // its tracks.
    EXPECT_EQ(names(dialog.Files()), (QStringList{"one.flac", "disc.wav", "disc.wav"}));
    dialog.MusicList()->SetSelected(dialog.MusicList()->GetLast(), true);
    // Only the last row is selected, so SelectedFiles gives just its file.
    EXPECT_EQ(names(dialog.SelectedFiles()), (QStringList{"disc.wav"}));

    // Select all twice: all, then none.
    dialog.ActFilesSelectAllExecute(nullptr);
    EXPECT_EQ(dialog.MusicList()->SelectedCount(), 3u);
    dialog.ActFilesSelectAllExecute(nullptr);
    EXPECT_EQ(dialog.MusicList()->SelectedCount(), 0u);
    dialog.ClearList();
    EXPECT_TRUE(dialog.IsEmpty());
}

TEST_F(DlgMusicList, AddingAsksForFilesWithTheSheetsFilter) {
    TDlgMusicList dialog(false);
    dialog.SetFormats(QStringLiteral(".wav"));
    // SetFilter takes the "name|patterns" form; the request below shows it after the CUE patterns
    // are added.
    dialog.SetFilter(QStringLiteral("Аудио|*.wav"));
    const QString a = file(QStringLiteral("a.wav"), media::test::wav(500));
    const QString b = file(QStringLiteral("b.wav"), media::test::wav(500));
    // Both files are queued as one multi-file answer to the next request.
    files->queueFiles({a, b});
    // A double click on the empty list adds, as the action does.
    dialog.MusicListDblClick(nullptr);
    ASSERT_EQ(files->fileRequests.size(), 1);
    const win::FileDialogRequest& r = files->fileRequests[0];
    EXPECT_TRUE(r.options & win::OFN_ALLOWMULTISELECT);
    // The filter reaches the request in the form "name (patterns)": "Аудио|*.wav" with the CUE
    // pattern added becomes "Аудио (*.wav *.cue)".
    EXPECT_EQ(r.nameFilters.value(0), QStringLiteral("Аудио (*.wav *.cue)"));
    EXPECT_EQ(r.nameFilters.value(1), QStringLiteral("CUE - файлы разметки (*.cue)"));
    // Both queued files were added, one track each.
    EXPECT_EQ(dialog.TrackCount(), 2);
    dialog.MusicListDblClick(nullptr); // not empty: nothing
    EXPECT_EQ(files->fileRequests.size(), 1);
}

TEST_F(DlgMusicList, CtrlRightClickShowsTheShellMenuForTheSelection) {
    // The shell-menu double replaces the presenter, and the previous presenter is put back at the
    // end of the test; shown counts how many times a menu was presented.
    auto menu = std::make_unique<win::ShellMenuDouble>();
    win::ShellMenuDouble* shell = menu.get();
    auto previousMenu = win::setShellMenuPresenter(std::move(menu));
    // The fake keyboard reports Ctrl as held, which is what sends the context popup to the shell
    // menu.
    auto previousKeys =
        win::setKeyboardState(std::make_unique<win::FakeKeyboardState>(Qt::ControlModifier));
    TDlgMusicList dialog(false);
    dialog.SetFormats(QStringLiteral(".wav"));
    const QString b = file(QStringLiteral("b.wav"), media::test::wav(500));
    const QString a = file(QStringLiteral("a.wav"), media::test::wav(500));
    // b.wav is listed twice, so the selection names the same file more than once.
    add(dialog, {b, a, b});
    // The dialog is shown and the event loop drained so the list has a window to place the popup
    // on.
    dialog.Show();
    vcltest::waitIdle();
    dialog.MusicList()->SelectAll();
    bool handled = false;
    dialog.MusicListContextPopup(dialog.MusicList(), vcl::TPoint{10, 30}, handled);
    EXPECT_EQ(shell->shown, 1);
    EXPECT_FALSE(handled); // closed without a choice
    win::setKeyboardState(std::move(previousKeys));
    win::setShellMenuPresenter(std::move(previousMenu));
}

TEST_F(DlgMusicList, ShortcutsActOnlyWhileTheFocusIsInTheList) {
    // The same keys are checked both stand-alone and embedded.
    for (bool embedded : {false, true}) {
        TDlgMusicList dialog(embedded);
        dialog.SetFormats(QStringLiteral(".wav"));
        add(dialog, {file(QStringLiteral("a.wav"), media::test::wav(500)),
                     file(QStringLiteral("b.wav"), media::test::wav(500))});
        // The memo belongs to the dialog and is aligned to the top, so it shares the page with the
        // list; its line gives Ctrl+A something to select.
        auto* memo = new vcl::TMemo(&dialog);
        memo->SetParent(&dialog);
        memo->SetBounds(0, 0, 200, 40);
        memo->SetAlign(vcl::TAlign::alTop);
        memo->Lines()->SetText(QStringLiteral("строка"));
        dialog.Show();
        vcltest::waitIdle();
        media::TMusicList* list = dialog.MusicList();
        list->SetSelected(list->GetFirst(), true);

        memo->SetFocus();
        vcltest::waitIdle();
        vcltest::key(memo, Qt::Key_A, Qt::ControlModifier);
        vcltest::key(memo, Qt::Key_Delete);
        // The keys reached the memo only: the list kept its one selected row and both tracks.
        EXPECT_EQ(list->SelectedCount(), 1u) << embedded;
        EXPECT_EQ(dialog.TrackCount(), 2) << embedded;
        // Ctrl+A selected the memo's text and Delete cut it.
        EXPECT_TRUE(memo->Lines()->Text().isEmpty()) << embedded;

        list->SetFocus();
        vcltest::waitIdle();
        // With the focus in the list the same keys act on it: Ctrl+A selects both rows and Delete
        // removes them.
        vcltest::key(list, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(list->SelectedCount(), 2u) << embedded;
        vcltest::key(list, Qt::Key_Delete);
        EXPECT_EQ(dialog.TrackCount(), 0) << embedded;
    }
}

} // namespace
