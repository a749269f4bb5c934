// The search in files: the line filter, the highlighted pieces, the panel's
// start button and its 100-entry history in the settings, a search over
// files in three encodings through the results tree, the editor's page
// from the panel to the tree, and closing a page while its search runs.
#include "host/dlgsearchinfiles.h"

#include "codelib/settings.h"
#include "codelib/tests/testhome.h"
#include "host/data.h"
#include "host/dlgcodeeditor.h"
#include "host/hilighttree.h"
#include "host/searchthread.h"
#include "host/searchtree.h"
#include "host/tests/hosttesting.h"
#include "platform/editor/synedit.h"
#include "platform/rtl/tests/qstring_printer.h"
#include "platform/rtl/textfile.h"
#include "platform/vcl/action.h"
#include "platform/vcl/button.h"
#include "platform/vcl/checkbox.h"
#include "platform/vcl/combobox.h"
#include "platform/vcl/controlstrings.h"
#include "platform/vcl/edit.h"
#include "platform/vcl/form.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/pagecontrol.h"
#include "platform/vcl/popupmenu.h"
#include "platform/vcl/vclsetup.h"
#include "platform/win/messagebox.h"
#include "platform/win/messageboxresponder.h"
#include "platform/win/messages.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using host::TSearchHit;
using host::TSearchThread;

// Serves the user-interface thread's events until done() or 10 s pass.
bool waitFor(const std::function<bool()>& done) {
    // The 10 000 ms budget covers every pass of the loop together, so a condition that never comes
    // true makes this return false after about ten seconds instead of hanging the test.
    QDeadlineTimer deadline(10000);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        // Each pass serves Qt events for up to 20 ms and then drains the win layer's posted
        // messages until deliverPostedMessage reports none left, so both kinds of event are
        // handled before done() is asked again.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        while (win::deliverPostedMessage()) {
        }
    }
    return true;
}

// Missing parent folders are made first, so a path such as sub/B.ksu can be written. A failed open
// is recorded as a test failure naming the path, but the path is still returned so the caller goes
// on.
QString write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
    return path;
}

TEST(SearchLines, KeepTheLinesThatHoldTheText) {
    const struct {
        const char* name;
        QString text, needle;
        bool caseSensitive;
        std::vector<int> lines;
    } cases[] = {
        {"CR LF, LF and CR all end lines",
         QStringLiteral("x\r\nuses\nx\ruses\r\n"),
         QStringLiteral("uses"),
         true,
         {1, 3}},
        {"case-insensitive finds USES and Uses",
         QStringLiteral("USES A;\r\nbegin\r\nUses B;\r\nend."),
         QStringLiteral("uses"),
         false,
         {0, 2}},
        {"case-sensitive does not",
         QStringLiteral("USES A;\r\nuses B;"),
         QStringLiteral("uses"),
         true,
         {1}},
        {"two hits on a line give one line",
         QStringLiteral("a a a\r\nb\r\na"),
         QStringLiteral("a"),
         true,
         {0, 2}},
        {"Cyrillic letter case",
         QStringLiteral("Привет\r\nПРИВЕТ мир\r\nпока"),
         QStringLiteral("привет"),
         false,
         {0, 1}},
        {"hit at the very end", QStringLiteral("\r\n\r\nend"), QStringLiteral("end"), true, {2}},
        {"empty lines count", QStringLiteral("\n\n\nx"), QStringLiteral("x"), true, {3}},
        {"an empty needle is nowhere", QStringLiteral("abc"), QString(), true, {}},
        {"a needle with a line break is in no line",
         QStringLiteral("a\r\nb"),
         QStringLiteral("a\r\nb"),
         true,
         {}},
        {"nothing found", QStringLiteral("abc"), QStringLiteral("d"), false, {}},
    };
    for (const auto& c : cases) {
        std::vector<int> got;
        // Only LineIndex is compared here; a line with several hits must appear once, as the "a a
        // a" case shows.
        for (const TSearchHit& h : TSearchThread::MatchingLines(c.text, c.needle, c.caseSensitive))
            got.push_back(h.LineIndex);
        EXPECT_EQ(got, c.lines) << c.name;
    }
    // LineText must be the line exactly as written, with its leading spaces and its own case, even
    // though the match ignored case.
    const auto hits =
        TSearchThread::MatchingLines(QStringLiteral("one\r\n  Two: TWO\r\n"), u"two", false);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].LineText, QStringLiteral("  Two: TWO")) << "the line as it is";
}

// MaskFolder is expected to keep everything up to and including the last separator, slash or
// backslash, and MaskFiles everything after it.
TEST(SearchLines, MaskSplitsAtTheLastSeparator) {
    EXPECT_EQ(TSearchThread::MaskFolder(QStringLiteral("/a/b/*.ksu")), QStringLiteral("/a/b/"));
    EXPECT_EQ(TSearchThread::MaskFiles(QStringLiteral("/a/b/*.ksu")), QStringLiteral("*.ksu"));
    EXPECT_EQ(TSearchThread::MaskFolder(QStringLiteral("C:\\Scripts\\*.ksu")),
              QStringLiteral("C:\\Scripts\\"));
    // This mask mixes both separators; the last one is a backslash, so the folder is /a\b/c\.
    EXPECT_EQ(TSearchThread::MaskFolder(QStringLiteral("/a\\b/c\\*")), QStringLiteral("/a\\b/c\\"));
    // A mask with no separator at all has an empty folder part.
    EXPECT_EQ(TSearchThread::MaskFolder(QStringLiteral("*.ksu")), QString());
}

// Pieces splits a line into runs that are bold where the search text occurs, ignoring case. Each
// bold run keeps the spelling from the line, not from the search text, so "Uses" found by "uses"
// stays "Uses".
TEST(HilightPieces, OccurrencesInBoldInTheLinesOwnCase) {
    using P = host::THilightTree::Piece;
    const struct {
        const char* name;
        QString text, search;
        std::vector<std::pair<QString, bool>> pieces;
    } cases[] = {
        {"middle",
         QStringLiteral("a Uses b"),
         QStringLiteral("uses"),
         {{"a ", false}, {"Uses", true}, {" b", false}}},
        {"start and end",
         QStringLiteral("USES x uses"),
         QStringLiteral("Uses"),
         {{"USES", true}, {" x ", false}, {"uses", true}}},
        {"Cyrillic",
         QStringLiteral("ёж ЁЖ"),
         QStringLiteral("Ёж"),
         {{"ёж", true}, {" ", false}, {"ЁЖ", true}}},
        {"none", QStringLiteral("abc"), QStringLiteral("x"), {{"abc", false}}},
        {"no search text", QStringLiteral("abc"), QString(), {{"abc", false}}},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<QString, bool>> got;
        for (const P& p : host::THilightTree::Pieces(c.text, c.search))
            got.emplace_back(p.text, p.bold);
        // A line with no hit, or an empty search text, must come back as a single non-bold piece
        // holding the whole line.
        EXPECT_EQ(got, c.pieces) << c.name;
    }
}

// A program folder, the offscreen application, the message-box double and
// a folder of files to search.
class SearchInFiles : public ::testing::Test {
protected:
    // The message-box responder replaces the platform's service for the length of the test. The
    // previous service is kept so that TearDown can put it back. root ends in a slash so file
    // names can be appended directly.
    void SetUp() override {
        hosttest::ensureApp();
        vcl::initialize();
        auto responder = std::make_unique<win::MessageBoxResponder>();
        previousBoxes = win::setMessageBoxService(std::move(responder));
        ASSERT_TRUE(files.isValid());
        root = files.path() + u'/';
    }
    void TearDown() override {
        // Every search thread must end before the message-box service is restored. A thread still
        // running after ten seconds is reported as a failure.
        EXPECT_TRUE(waitFor([] { return TSearchThread::Running() == 0; }))
            << "every search thread ended";
        win::setMessageBoxService(std::move(previousBoxes));
    }
    // The tree's rows as text: file nodes, then their lines indented.
    static QStringList rows(host::TSearchTree& tree) {
        QStringList out;
        // Depth-first walk from GetFirst through GetNext. Level-0 nodes are files, shown by their
        // full path; deeper nodes get a two-space prefix. Column -1 is passed to Text.
        for (auto n = tree.GetFirst(); n; n = tree.GetNext(n))
            out << (tree.GetNodeLevel(n) ? QStringLiteral("  ") : QString()) + tree.Text(n, -1);
        return out;
    }

    // A page on a page control of a form, as the editor's are.
    vcl::TTabSheet* newPage() {
        // The form and its page control are made only on the first call and are then shared by
        // every page the test asks for. The page control is created with the form as its owner,
        // and the unique_ptr destroys the form at the end of the test.
        if (!form) {
            form = std::make_unique<vcl::TForm>(nullptr);
            pages = new vcl::TPageControl(form.get());
            pages->SetParent(form.get());
            pages->SetAlign(vcl::TAlign::alClient);
        }
        // Each page also gets the form as its owner and is then attached to the shared page
        // control.
        auto* page = new vcl::TTabSheet(form.get());
        page->SetPageControl(pages);
        return page;
    }

    QTemporaryDir files;
    QString root;
    std::unique_ptr<win::MessageBoxService> previousBoxes;
    std::unique_ptr<vcl::TForm> form;
    vcl::TPageControl* pages = nullptr;
};

// Three .ksu files are written in UTF-8, UTF-16 LE and ANSI, plus a .txt file that the *.ksu mask
// must skip. The search text "uses ФОРМЫ" matches no file in its own case, so the case-insensitive
// search has to decode each encoding to find one line per file.
TEST_F(SearchInFiles, FilesInThreeEncodingsGiveTheirLines) {
    const QString lines = QStringLiteral("unit A;\r\n// модуль\r\nuses Формы;\r\nbegin\r\nend.");
    const QString a = write(root + QStringLiteral("A.ksu"),
                            rtl::encodeText(lines, rtl::TextEncoding::Utf8, false));
    const QString b = write(
        root + QStringLiteral("sub/B.ksu"),
        rtl::encodeText(QStringLiteral("x\nX\nUSES формы"), rtl::TextEncoding::Utf16LE, true));
    const QString c =
        write(root + QStringLiteral("C.ksu"), rtl::encodeText(QStringLiteral("Uses формы, Другое;"),
                                                              rtl::TextEncoding::Ansi, false));
    write(root + QStringLiteral("D.txt"), "uses formy");
    auto page = std::make_unique<vcl::TTabSheet>();
    // The fourth argument turns on sub-folders and the fifth would make the search case-sensitive.
    // The tree is created with the page as its owner and is never deleted by the test itself.
    auto* tree = new host::TSearchTree(page.get(), QStringLiteral("uses ФОРМЫ"),
                                       root + QStringLiteral("*.ksu"), true, false);
    ASSERT_TRUE(waitFor([&] { return !tree->Searching(); }));
    // The expected order puts the top folder's A and C before sub/B. Each line row reads "name
    // (line number):   text" with one-based numbers, so the third line of A.ksu shows as (3).
    EXPECT_EQ(rows(*tree), (QStringList{a, QStringLiteral("  A.ksu (3):   uses Формы;"), c,
                                        QStringLiteral("  C.ksu (1):   Uses формы, Другое;"), b,
                                        QStringLiteral("  B.ksu (3):   USES формы")}))
        << rows(*tree).join(u'\n').toStdString();
    EXPECT_EQ(tree->DefaultNodeHeight(), 20);

    // Case-sensitive and without sub-folders: only the exact spelling, here.
    auto* exact = new host::TSearchTree(page.get(), QStringLiteral("USES"),
                                        root + QStringLiteral("*.ksu"), false, true);
    ASSERT_TRUE(waitFor([&] { return !exact->Searching(); }));
    EXPECT_TRUE(rows(*exact).isEmpty()) << rows(*exact).join(u'\n').toStdString();
}

TEST_F(SearchInFiles, DoubleClickOpensTheLineAtTheTextsColumn) {
    // The hit is on row 3. In "  x := Uses;" the U comes after two spaces and "x := ", which is
    // zero-based index 7, so column 8 is expected as a one-based value.
    write(root + QStringLiteral("A.ksu"), "one\r\ntwo\r\n  x := Uses;");
    auto page = std::make_unique<vcl::TTabSheet>();
    // The mask "*" matches any file name in the folder.
    auto* tree = new host::TSearchTree(page.get(), QStringLiteral("uses"),
                                       root + QStringLiteral("*"), false, false);
    QStringList opened;
    tree->OpenInEditor = [&](const QString& f, const QString& owner, int row, int col) {
        opened << QStringLiteral("%1|%2|%3:%4").arg(f, owner).arg(row).arg(col);
    };
    ASSERT_TRUE(waitFor([&] { return !tree->Searching(); }));
    const auto file = tree->GetFirst();
    ASSERT_TRUE(file);
    vtree::THitInfo hit;
    // A THitInfo pointing at the first line under the first file node stands in for a double click
    // on that row.
    hit.HitNode = tree->GetFirstChild(file);
    tree->HandleNodeDblClick(hit);
    // The owner part of the result is empty, hence the two bars in a row.
    EXPECT_EQ(opened, QStringList{root + QStringLiteral("A.ksu||3:8")});
}

// The start button must be enabled only when there is search text and the folder part of the mask
// exists. "Нет" is never created, and a mask with no separator has no folder part at all.
TEST_F(SearchInFiles, StartNeedsATextAndAnExistingFolder) {
    QDir().mkpath(root + QStringLiteral("Папка"));
    auto* panel = new host::TDlgSearchInFiles(newPage());
    const struct {
        const char* name;
        QString text, mask;
        bool enabled;
    } cases[] = {
        {"text and folder", QStringLiteral("x"), root + QStringLiteral("Папка/*.ksu"), true},
        {"folder with a backslash", QStringLiteral("x"), root + QStringLiteral("Папка\\*"), true},
        {"no text", QString(), root + QStringLiteral("Папка/*.ksu"), false},
        {"a folder that does not exist", QStringLiteral("x"), root + QStringLiteral("Нет/*.ksu"),
         false},
        {"no folder part", QStringLiteral("x"), QStringLiteral("*.ksu"), false},
    };
    for (const auto& c : cases) {
        // The text goes in through widgetTextEdited, the combo box's edit handler, and not through
        // a setter; the mask is then set through SetText.
        panel->SearchBox()->widgetTextEdited(c.text);
        panel->MaskEdit()->SetText(c.mask);
        EXPECT_EQ(panel->StartButton()->Enabled(), c.enabled) << c.name;
    }
    // SetSearchText must refresh the button too, not only typed edits.
    panel->SetSearchText(QString());
    EXPECT_FALSE(panel->StartButton()->Enabled()) << "SetSearchText updates the button";
}

// The settings are seeded with a full history of 100 entries and three flags, and the test then
// checks that a new panel reads them all back. The inner block ends the SectionScope before the
// panel is built.
TEST_F(SearchInFiles, HistoryTakesAHundredAndAddsRepeatsAgain) {
    const QString path = QStringLiteral("Settings\\Editor\\FindInFiles");
    QStringList hundred;
    for (int i = 1; i <= 100; ++i)
        hundred << QStringLiteral("текст %1").arg(i);
    {
        codelib::SectionScope section(QStringLiteral("Application"));
        codelib::XMLWriteStr(path, QStringLiteral("SearchText"),
                             host::TDlgSearchInFiles::EncodeHistory(hundred));
        codelib::XMLWriteBool(path, QStringLiteral("WholeWordsOnly"), true);
        codelib::XMLWriteBool(path, QStringLiteral("RecursiveSearch"), false);
        codelib::XMLWriteBool(path, QStringLiteral("CaseSensitive"), false);
    }
    QDir().mkpath(root + QStringLiteral("s"));
    auto* panel = new host::TDlgSearchInFiles(newPage());
    EXPECT_EQ(panel->SearchBox()->Items()->toStringList(), hundred);
    EXPECT_FALSE(panel->RecursiveSearch());
    EXPECT_FALSE(panel->CaseSensitive());
    EXPECT_TRUE(panel->WholeWordsOnly()) << "restored, though hidden";
    // "текст 5" is already at index 4. Finish(1) is expected to put it in front again, giving 101
    // entries, and the 100-entry cap then drops the old last entry, "текст 100".
    panel->SetSearchText(QStringLiteral("текст 5"));
    panel->MaskEdit()->SetText(root + QStringLiteral("s/*.ksu"));
    panel->CaseBox()->SetChecked(true);
    panel->RecursiveBox()->SetChecked(true);
    panel->Finish(1);
    EXPECT_EQ(panel->Tag(), 1);

    // The Application section is opened again for the read-back.
    codelib::SectionScope section(QStringLiteral("Application"));
    const QStringList stored = host::TDlgSearchInFiles::DecodeHistory(
        codelib::XMLReadStr(path, QStringLiteral("SearchText"), QString()));
    ASSERT_EQ(stored.size(), 100);
    EXPECT_EQ(stored.first(), QStringLiteral("текст 5"));
    EXPECT_EQ(stored.count(QStringLiteral("текст 5")), 2) << "inserted again, not moved";
    EXPECT_EQ(stored.last(), QStringLiteral("текст 99")) << "the entry at 101 went";
    EXPECT_EQ(codelib::XMLReadStr(path, QStringLiteral("SearchMask"), QString()),
              root + QStringLiteral("s/*.ksu"));
    EXPECT_TRUE(codelib::XMLReadBool(path, QStringLiteral("CaseSensitive"), false));
    EXPECT_TRUE(codelib::XMLReadBool(path, QStringLiteral("RecursiveSearch"), false));

    // A cancelled panel stores nothing.
    auto* second = new host::TDlgSearchInFiles(newPage());
    second->SetSearchText(QStringLiteral("не сохраняется"));
    second->Finish(0);
    EXPECT_EQ(second->Tag(), 0);
    EXPECT_EQ(host::TDlgSearchInFiles::DecodeHistory(
                  codelib::XMLReadStr(path, QStringLiteral("SearchText"), QString())),
              stored);
}

// Each damaged value must decode to an empty list. The cases are: text that is not Base64, Base64
// of bytes that are not valid UTF-8, Cyrillic that cannot be Latin-1, and an empty string.
TEST_F(SearchInFiles, DamagedHistoryReadsAsNone) {
    const struct {
        const char* name;
        QString value;
    } cases[] = {
        {"not Base64", QStringLiteral("%%%")},
        {"not UTF-8", QString::fromLatin1(QByteArray("\xff\xfe\xfd").toBase64())},
        {"not Latin-1", QStringLiteral("ЖЖЖЖ")},
        {"empty", QString()},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(host::TDlgSearchInFiles::DecodeHistory(c.value).isEmpty()) << c.name;
    // A round trip must keep both the Cyrillic and the Latin entry, in their original order.
    EXPECT_EQ(host::TDlgSearchInFiles::DecodeHistory(host::TDlgSearchInFiles::EncodeHistory(
                  {QStringLiteral("а"), QStringLiteral("b")})),
              (QStringList{QStringLiteral("а"), QStringLiteral("b")}));
}

// The editor window with the search dialogs installed.
class SearchInEditor : public SearchInFiles {
protected:
    // A TData is built over the program folder and the editor and search dialogs are installed.
    // OpenInEditor with empty arguments then brings the editor up, and its global pointer
    // host::CodeEditor must be set afterwards.
    void SetUp() override {
        SearchInFiles::SetUp();
        data = std::make_unique<host::TData>(QStringList(), program.path());
        host::InstallCodeEditor(*data);
        host::InstallSearchDialogs();
        data->OpenInEditor(QString(), QString(), 0, 0);
        ed = host::CodeEditor;
        ASSERT_NE(ed, nullptr);
    }
    // The data module goes first, then both static hooks on TDlgCodeEditor are cleared so the next
    // test starts without them. Only after that does the base wait for search threads and restore
    // message boxes.
    void TearDown() override {
        data.reset();
        host::TDlgCodeEditor::SearchDialogHook() = {};
        host::TDlgCodeEditor::SearchInFilesHook() = {};
        SearchInFiles::TearDown();
    }
    // The control of the active search page, as T.
    template <class T> T* onActivePage() const {
        // Returns the first control of type T on the active page, or null when there is no active
        // page or no control of that type.
        vcl::TTabSheet* page = ed->Panels()->ActivePage();
        for (int i = 0; page && i < page->ControlCount(); ++i)
            if (auto* c = dynamic_cast<T*>(page->Controls(i))) return c;
        return nullptr;
    }
    // The search panel of a new search page, started with text.
    host::TDlgSearchInFiles* newPanel(const QString& text) {
        // An empty file is opened, and its text is filled in and selected so the action has a
        // selection to take. Actions are updated so ActSearchInFiles can be enabled, and then the
        // action is run. The panel is looked up on the active page, so the action is expected to
        // open and activate the page.
        ed->OpenFile(QString());
        ed->TabEditor(0)->SetSelText(text);
        ed->TabEditor(0)->SelectAll();
        ed->UpdateActions();
        ed->Action(QStringLiteral("ActSearchInFiles"))->Execute();
        return onActivePage<host::TDlgSearchInFiles>();
    }
    void closeActivePage() {
        // The first item of the MenuSearchResults popup is what these tests use to close the
        // active search page.
        auto* menu =
            dynamic_cast<vcl::TPopupMenu*>(ed->FindComponent(QStringLiteral("MenuSearchResults")));
        ASSERT_NE(menu, nullptr);
        menu->Items()->Items(0)->Click();
    }

    hosttest::ProgramFolder program;
    std::unique_ptr<host::TData> data;
    host::TDlgCodeEditor* ed = nullptr;
};

TEST_F(SearchInEditor, PanelGivesWayToTheResultsTree) {
    write(root + QStringLiteral("A.ksu"), "a\r\nb\r\nx\r\nd\r\ne\r\nf\r\ng\r\nh\r\ni\r\nX x");
    ed->UpdateActions();
    EXPECT_TRUE(ed->Action(QStringLiteral("ActSearchInFiles"))->Enabled());
    const int pages = ed->Panels()->PageCount();
    host::TDlgSearchInFiles* panel = newPanel(QStringLiteral("x"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(ed->Panels()->PageCount(), pages + 1);
    EXPECT_EQ(ed->Panels()->ActivePage()->Caption(), QStringLiteral("Поиск в файлах"));
    EXPECT_EQ(panel->SearchText(), QStringLiteral("x")) << "the editor's selection";
    panel->MaskEdit()->SetText(root + QStringLiteral("*.ksu"));
    ASSERT_TRUE(panel->StartButton()->Enabled());
    panel->StartButton()->Click();
    host::TSearchTree* tree = nullptr;
    ASSERT_TRUE(waitFor([&] {
        tree = onActivePage<host::TSearchTree>();
        return tree && !tree->Searching();
    }));
    EXPECT_EQ(onActivePage<host::TDlgSearchInFiles>(), nullptr) << "the panel went";
    // After Start the panel is replaced on the same page by a results tree, and the page caption
    // changes to show the search text in quotes.
    EXPECT_EQ(ed->Panels()->ActivePage()->Caption(), QStringLiteral("Поиск \"x\""));
    EXPECT_EQ(rows(*tree),
              (QStringList{root + QStringLiteral("A.ksu"), QStringLiteral("  A.ksu (3):   x"),
                           QStringLiteral("  A.ksu (10):   X x")}));
    EXPECT_EQ(tree->SearchText(), QStringLiteral("x"));

    // "Отмена" takes the page away.
    host::TDlgSearchInFiles* cancelled = newPanel(QStringLiteral("y"));
    ASSERT_NE(cancelled, nullptr);
    cancelled->CancelButton()->Click();
    // The page count is waited for rather than checked at once, and it must return to pages + 1,
    // leaving only the results page.
    ASSERT_TRUE(waitFor([&] { return ed->Panels()->PageCount() == pages + 1; }));
    EXPECT_EQ(onActivePage<host::TDlgSearchInFiles>(), nullptr);
}

TEST_F(SearchInEditor, ClosingThePageMidSearchStopsItsThread) {
    // Enough files that the search is still running when the first file's
    // lines arrive.
    for (int i = 0; i < 1500; ++i)
        write(root + QStringLiteral("f%1.ksu").arg(i, 4, 10, QLatin1Char('0')),
              QByteArray("needle\n").repeated(200));
    host::TDlgSearchInFiles* panel = newPanel(QStringLiteral("needle"));
    ASSERT_NE(panel, nullptr);
    panel->MaskEdit()->SetText(root + QStringLiteral("*.ksu"));
    panel->StartButton()->Click();
    host::TSearchTree* tree = nullptr;
    ASSERT_TRUE(waitFor([&] {
        tree = onActivePage<host::TSearchTree>();
        return tree && tree->RootNodeCount() > 0;
    }));
    // Whether the search was still running is taken before the close. If it had already ended, the
    // test is skipped at the end, because the close did not happen mid-search.
    const bool stillRunning = tree->Searching();
    const int pages = ed->Panels()->PageCount();
    closeActivePage();
    EXPECT_EQ(ed->Panels()->PageCount(), pages - 1);
    // The thread ends at its next check; what it had queued finds no tree.
    EXPECT_TRUE(waitFor([] { return TSearchThread::Running() == 0; }));
    // Twenty more event passes deliver anything still queued after the tree is gone; the test only
    // needs these to pass without failing.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    if (!stillRunning) GTEST_SKIP() << "the search ended before the page closed";
}

TEST_F(SearchInEditor, ClosingTheEditorMidSearchIsSafe) {
    // 200 files of 200 "needle" lines each keep the search busy while the editor is torn down.
    for (int i = 0; i < 200; ++i)
        write(root + QStringLiteral("g%1.ksu").arg(i), QByteArray("needle\n").repeated(200));
    host::TDlgSearchInFiles* panel = newPanel(QStringLiteral("needle"));
    ASSERT_NE(panel, nullptr);
    panel->MaskEdit()->SetText(root + QStringLiteral("*.ksu"));
    panel->StartButton()->Click();
    ASSERT_TRUE(waitFor([&] { return onActivePage<host::TSearchTree>() != nullptr; }));
    data.reset(); // the editor window goes with the data module
    // After data.reset, the later reset in TearDown does nothing on the now-empty pointer.
    EXPECT_TRUE(waitFor([] { return TSearchThread::Running() == 0; }));
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
}

} // namespace
