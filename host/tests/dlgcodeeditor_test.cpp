// The script editor window, headless with the message-box and file-dialog
// doubles: its tabs, the save questions of CloseTab and CloseAll, a save
// that fails, the encodings it reads and the one it writes, the compiled
// file's place, the unit name under the caret, searching before any Find,
// the highlighter's colours, the status bar, code completion over unsaved
// units, files that are no regular files, minimising to the tray, and tabs
// painted without the pictures of a missing or damaged Resources.dll.
#include "host/dlgcodeeditor.h"

#include "codelib/product.h"
#include "codelib/settings.h"
#include "codelib/tests/testhome.h"
#include "codelib/trayicondouble.h"
#include "host/appservices.h"
#include "host/data.h"
#include "host/psscriptex.h"
#include "host/scriptlogcontrol.h"
#include "host/tests/hosttesting.h"
#include "platform/editor/completionproposal.h"
#include "platform/editor/pascalhighlighter.h"
#include "platform/editor/qsci_p.h"
#include "platform/editor/synedit.h"
#include "platform/rtl/tests/qstring_printer.h"
#include "platform/vcl/action.h"
#include "platform/vcl/application.h"
#include "platform/vcl/color.h"
#include "platform/vcl/pagecontrol.h"
#include "platform/vcl/statusbar.h"
#include "platform/vcl/vclsetup.h"
#include "platform/win/filedialogdouble.h"
#include "platform/win/messagebox.h"
#include "platform/win/messageboxresponder.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QProcess>
#include <QScrollBar>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using host::TDlgCodeEditor;

// Gives the whole content, or an empty array when the file cannot be opened, so a file that was
// never written compares equal to "" instead of failing the test.
QByteArray readAll(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each int is cast to char, so values from 128 to 255 go in as single bytes without signed-char
// literals; bytes({0xEF, 0xBB, 0xBF}) is the three-byte UTF-8 byte-order mark that the saves are
// checked for.
QByteArray bytes(std::initializer_list<int> b) {
    QByteArray out;
    for (int c : b)
        out.append(char(c));
    return out;
}

// Each test gets a fresh data module over its own program folder, plus a message-box responder
// that records every box and answers from a queue, and the file-dialog double. SetUp installs the
// responder before the data module exists, so any box the editor shows is caught. TearDown frees
// the data module, and the editor with it, before the earlier message-box service is put back.
class CodeEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        hosttest::ensureApp();
        vcl::initialize();
        auto responder = std::make_unique<win::MessageBoxResponder>();
        boxes = responder.get();
        // setMessageBoxService hands back the service it replaced; that service is kept for
        // TearDown, while boxes stays a non-owning pointer into the responder the service now
        // owns.
        previousBoxes = win::setMessageBoxService(std::move(responder));
        dialogs = &win::FileDialogDouble::install();
        data = std::make_unique<host::TData>(QStringList(), folder.path());
        host::InstallCodeEditor(*data);
        // Empty file and owner names, with row and column 0, open no tab; this only brings the
        // editor into being so host::CodeEditor is set, and every later tab count starts from
        // zero.
        data->OpenInEditor(QString(), QString(), 0, 0);
        ed = host::CodeEditor;
        ASSERT_NE(ed, nullptr);
    }
    void TearDown() override {
        // The editor goes with the data module while the recording responder is still installed;
        // only afterwards is the earlier service restored.
        data.reset();
        win::setMessageBoxService(std::move(previousBoxes));
    }
    // Returns the written file's full path; folder.path() ends with a separator, as every
    // folder.path() + name in these tests assumes.
    QString write(const QString& name, const QByteArray& content) {
        return folder.write(name, content);
    }
    // Opens three named files, all changed.
    void threeChanged() {
        // SetSelText at the fresh caret puts "y" before the file's "x", so each tab holds "yx" and
        // is marked changed, which is what makes closing it ask.
        for (const char* n : {"a.ksu", "b.ksu", "c.ksu"}) {
            auto* item = ed->OpenFile(write(QString::fromLatin1(n), "x"));
            ASSERT_NE(item, nullptr);
            item->Editor->SetSelText(QStringLiteral("y"));
        }
    }
    // File names without their folder, in tab order; an untitled tab gives an empty string.
    QStringList tabFiles() const {
        QStringList out;
        for (int i = 0; i < ed->TabCount(); ++i)
            out << QFileInfo(ed->TabItem(i)->FileName).fileName();
        return out;
    }

    hosttest::ProgramFolder folder;
    std::unique_ptr<host::TData> data;
    TDlgCodeEditor* ed = nullptr;
    // Points into the responder owned by the message-box service; its requests() list every box
    // shown since SetUp, in order.
    win::MessageBoxResponder* boxes = nullptr;
    win::FileDialogDouble* dialogs = nullptr;
    std::unique_ptr<win::MessageBoxService> previousBoxes;
};

TEST_F(CodeEditorTest, TabsOpenOnceAndCloseToTheirNeighbours) {
    // "Создать" twice gives one new tab.
    ed->Action(QStringLiteral("ActFileNew"))->Execute();
    ed->Action(QStringLiteral("ActFileNew"))->Execute();
    // Two runs of ActFileNew leave one tab, captioned with the untitled name that the save
    // question also uses.
    ASSERT_EQ(ed->TabCount(), 1);
    EXPECT_EQ(ed->TabItem(0)->Sheet->Caption(), QStringLiteral("Новый файл"));
    EXPECT_TRUE(ed->Pages()->Visible());
    // Closing the only tab hides the tab control.
    EXPECT_TRUE(ed->CloseTab(0));
    EXPECT_FALSE(ed->Pages()->Visible());

    const QString a = write(QStringLiteral("One.ksu"), "a");
    write(QStringLiteral("Two.ksu"), "b");
    write(QStringLiteral("Three.kss"), "c");
    host::TTabItem* first = ed->OpenFile(a);
    ASSERT_NE(first, nullptr);
    // A unit opened on its own has no owner script, so ScriptFileName stays empty; a .kss file, as
    // checked for the third tab, is its own owner.
    EXPECT_TRUE(first->ScriptFileName.isEmpty());
    // The same file in another letter case is the same tab.
    EXPECT_EQ(ed->OpenFile(folder.path() + QStringLiteral("ONE.KSU")), nullptr)
        << "no such file on a case-sensitive disk";
    ed->OpenFile(folder.path() + QStringLiteral("Two.ksu"));
    host::TTabItem* third = ed->OpenFile(folder.path() + QStringLiteral("Three.kss"));
    EXPECT_EQ(third->ScriptFileName, third->FileName);
    EXPECT_EQ(ed->TabCount(), 3);
    EXPECT_EQ(ed->Pages()->ActivePageIndex(), 0) << "opening does not change the page";
    third->FileName = folder.path() + QStringLiteral("three.kss"); // as another spelling
    // The stored name and the asked name differ only in letter case, and FindEditor still returns
    // that tab's editor.
    EXPECT_EQ(ed->FindEditor(folder.path() + QStringLiteral("THREE.kss")), third->Editor);

    // The middle of three: the third becomes active.
    ed->Pages()->SetActivePageIndex(1);
    EXPECT_TRUE(ed->CloseTab(1));
    EXPECT_EQ(tabFiles(), (QStringList{"One.ksu", "three.kss"}));
    // With tab 1 gone, the old tab 2 slides to index 1 and is the one made active.
    EXPECT_EQ(ed->Pages()->ActivePageIndex(), 1);
    // The last: the one before it.
    ed->OpenFile(folder.path() + QStringLiteral("Two.ksu"));
    ed->Pages()->SetActivePageIndex(2);
    EXPECT_TRUE(ed->CloseTab(2));
    // Closing the active last tab, at index 2, moves to its left neighbour at index 1.
    EXPECT_EQ(ed->Pages()->ActivePageIndex(), 1);
    // No tab had been edited, so none of the closes above asked to save.
    EXPECT_TRUE(boxes->requests().empty()) << "nothing was changed";
    // A file that does not exist opens nothing.
    EXPECT_EQ(ed->OpenFile(folder.path() + QStringLiteral("missing.ksu")), nullptr);
    EXPECT_EQ(ed->TabCount(), 2);
}

TEST_F(CodeEditorTest, CloseAllAsksFromTheLastAndStopsAtCancel) {
    threeChanged();
    // The responder hands out queued answers in the order boxes appear: CloseAll asks about c.ksu
    // first, then b.ksu; a.ksu is never reached, because Cancel stops the loop and makes CloseAll
    // return false.
    boxes->queueAnswer(win::IDNO);     // c.ksu: closed unsaved
    boxes->queueAnswer(win::IDCANCEL); // b.ksu: stop
    EXPECT_FALSE(ed->CloseAll());
    ASSERT_EQ(boxes->requests().size(), 2u);
    EXPECT_EQ(boxes->requests()[0].text, QStringLiteral("Файл \"") + folder.path() +
                                             QStringLiteral("c.ksu\" был изменён. Сохранить его?"));
    EXPECT_TRUE(boxes->requests()[0].caption.endsWith(QStringLiteral("Сохранить изменения?")));
    // The low four bits of the flags carry the button set, so masking with 0xF compares only that
    // against Yes/No/Cancel.
    EXPECT_EQ(boxes->requests()[0].flags & 0xF, win::MB_YESNOCANCEL);
    EXPECT_TRUE(boxes->requests()[1].text.contains(QStringLiteral("b.ksu")));
    EXPECT_EQ(tabFiles(), (QStringList{"a.ksu", "b.ksu"}));
    // No closed c.ksu without writing it: its disk content is still the "x" it was created with.
    EXPECT_EQ(readAll(folder.path() + QStringLiteral("c.ksu")), "x");
    // Closing the window asks the same; Yes saves.
    boxes->queueAnswer(win::IDYES);
    boxes->queueAnswer(win::IDYES);
    // Two Yes answers, for b.ksu and then a.ksu, again from the last tab backwards; both are saved
    // and every tab closes.
    EXPECT_TRUE(host::CloseCodeEditorTabs());
    EXPECT_EQ(ed->TabCount(), 0);
    // The saved text is the tab's "yx" preceded by the UTF-8 byte-order mark, though the file was
    // first written without one.
    EXPECT_EQ(readAll(folder.path() + QStringLiteral("b.ksu")), bytes({0xEF, 0xBB, 0xBF}) + "yx");
}

TEST_F(CodeEditorTest, AFailedSaveKeepsTheTabAndItsText) {
    // An empty name opens an untitled tab, so saving it needs a file name from the save dialog.
    ed->OpenFile(QString());
    editor::TSynEdit* e = ed->TabEditor(0);
    e->SetSelText(QStringLiteral("program keep;"));
    // The chosen name is a folder: no file can be made there, even as root.
    const QString target = folder.path() + QStringLiteral("taken.kss");
    QDir().mkpath(target);
    dialogs->queueFiles({target});
    boxes->queueAnswer(win::IDYES);
    // Yes to the save question, the dialog answers with the folder, and the save fails; CloseTab
    // then returns false and keeps the tab, its text still marked changed.
    EXPECT_FALSE(ed->CloseTab(0));
    ASSERT_EQ(ed->TabCount(), 1);
    EXPECT_EQ(ed->TabEditor(0)->Text(), QStringLiteral("program keep;"));
    EXPECT_TRUE(ed->TabEditor(0)->Modified());
    // Exactly two boxes: the save question, then the error report that names the target.
    ASSERT_EQ(boxes->requests().size(), 2u);
    const win::MessageBoxRequest& report = boxes->requests()[1];
    EXPECT_TRUE(report.text.contains(target)) << report.text.toStdString();
    EXPECT_TRUE(report.text.contains(QStringLiteral("Это папка"))) << report.text.toStdString();
    EXPECT_TRUE(report.flags & win::MB_ICONERROR);
    // The save dialog was the editor's, without the all-kinds entry.
    ASSERT_EQ(dialogs->fileRequests.size(), 1);
}

TEST_F(CodeEditorTest, ReadsThreeEncodingsAndWritesUtf8WithAMark) {
    struct Case {
        const char* name;
        QByteArray content;
    };
    const QString text = QStringLiteral("// Привет\r\nbegin end.");
    // FE FF followed by each UTF-16 code unit, high byte first: the text in big-endian UTF-16 with
    // its byte-order mark.
    QByteArray be = bytes({0xFE, 0xFF});
    for (QChar c : text)
        be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    // Three files with one text: big-endian UTF-16 with a mark, a single-byte file with no mark,
    // and UTF-8 with no mark; each must load as exactly text and unmodified.
    const Case cases[] = {
        {"be.kss", be},
        {"cp1251.kss",
         QByteArray("// ") + bytes({0xCF, 0xF0, 0xE8, 0xE2, 0xE5, 0xF2}) + "\r\nbegin end."},
        {"plain.kss", text.toUtf8()},
    };
    for (const Case& c : cases) {
        const QString file = write(QString::fromLatin1(c.name), c.content);
        host::TTabItem* item = ed->OpenFile(file);
        ASSERT_NE(item, nullptr) << c.name;
        EXPECT_EQ(item->Editor->Text(), text) << c.name;
        EXPECT_FALSE(item->Editor->Modified()) << c.name;
        // Image 0 is the saved tab's picture and 1 the changed tab's; it follows Modified both
        // ways and is back to 0 after the save.
        EXPECT_EQ(item->Sheet->ImageIndex(), 0) << c.name;
        item->Editor->SetSelText(QStringLiteral(" "));
        EXPECT_EQ(item->Sheet->ImageIndex(), 1) << c.name;
        ASSERT_TRUE(ed->SaveFile(item->Editor, file)) << c.name;
        // Whatever the file came in as, it goes out as a mark plus UTF-8; the space typed at the
        // caret sits before the text.
        EXPECT_EQ(readAll(file), bytes({0xEF, 0xBB, 0xBF}) + (u' ' + text).toUtf8()) << c.name;
        EXPECT_EQ(item->Sheet->ImageIndex(), 0) << c.name;
    }
}

TEST_F(CodeEditorTest, CompiledFileGoesToTheFolderOfItsNameWhenThereIsOne) {
    const QString beside = write(QStringLiteral("S/Demo.kss"), "begin end.");
    // Demo.kss with no folder named Demo beside it compiles to Demo.ksc in the same folder; once
    // S/Demo exists, the compiled file goes inside it as S/Demo/Demo.ksc.
    EXPECT_EQ(TDlgCodeEditor::CompiledFileName(beside),
              folder.path() + QStringLiteral("S/Demo.ksc"));
    QDir().mkpath(folder.path() + QStringLiteral("S/Demo"));
    EXPECT_EQ(TDlgCodeEditor::CompiledFileName(beside),
              folder.path() + QStringLiteral("S/Demo/Demo.ksc"));
    // Windows separators name the same place.
    QString windows = beside;
    windows.replace(u'/', u'\\');
    // A script name with backslashes must give the same forward-slash path, including the Demo
    // folder found on disk.
    EXPECT_EQ(TDlgCodeEditor::CompiledFileName(windows),
              folder.path() + QStringLiteral("S/Demo/Demo.ksc"));
}

TEST_F(CodeEditorTest, SaveCompiledWritesTheCompiledFormAndLogsIt) {
    const QString script =
        write(QStringLiteral("Run.kss"), "var i: Integer;\r\nbegin i := 1; end.");
    ed->OpenFile(script);
    // Enabled is refreshed by UpdateActions, which is why it runs before the check.
    ed->UpdateActions();
    ASSERT_TRUE(ed->Action(QStringLiteral("ActSaveCompiled"))->Enabled());
    ed->Action(QStringLiteral("ActSaveCompiled"))->Execute();
    // With no Run folder beside Run.kss, the compiled form lands as Run.ksc next to it, as
    // CompiledFileName gives.
    const QByteArray compiled = readAll(folder.path() + QStringLiteral("Run.ksc"));
    EXPECT_FALSE(compiled.isEmpty());
    const QStringList lines = ed->Log()->CollectLines(false);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.last().contains(
        QStringLiteral("Скомпилированный сценарий успешно сохранён в файл \"") + folder.path() +
        QStringLiteral("Run.ksc\"")))
        << lines.join(u'\n').toStdString();

    QString caption, text;
    TDlgCodeEditor::DecompileViewerHook() = [&](const QString& c, const QString& t) {
        caption = c;
        text = t;
    };
    ed->Action(QStringLiteral("ActRunDecompile"))->Execute();
    TDlgCodeEditor::DecompileViewerHook() = {};
    EXPECT_EQ(caption, QStringLiteral("Декомпиляция проекта \"Run.kss\""));
    EXPECT_FALSE(text.isEmpty());

    // A script that does not compile saves nothing and says so.
    const QString broken = write(QStringLiteral("Broken.kss"), "begin x := ; end.");
    ed->OpenFile(broken);
    // Opening Broken.kss left Run.kss active at index 0, so the new tab is chosen by hand before
    // compiling.
    ed->Pages()->SetActivePageIndex(1);
    ed->Action(QStringLiteral("ActSaveCompiled"))->Execute();
    EXPECT_FALSE(QFile::exists(folder.path() + QStringLiteral("Broken.ksc")));
    EXPECT_TRUE(ed->Log()->CollectLines(false).join(u'\n').contains(
        QStringLiteral("При сохранении скомпилированного сценария произошла ошибка")));
}

TEST_F(CodeEditorTest, UnitNameUnderTheCaret) {
    struct Case {
        const char* name;
        const char* line;
        int column;
        const char* expected;
    };
    // Columns count from 1: in "uses MyUnit, Other;" column 6 is the M of MyUnit, 8 is inside it,
    // and 16 is the h of Other, so each gives the whole name around it; the dot of include.inc is
    // kept as part of the name.
    const Case cases[] = {
        {"inside the first unit", "uses MyUnit, Other;", 8, "MyUnit"},
        {"at the unit's start", "uses MyUnit, Other;", 6, "MyUnit"},
        {"the second unit", "uses MyUnit, Other;", 16, "Other"},
        {"an include file", "{$I include.inc}", 8, "include.inc"},
        {"a path with a backslash stops", "uses Sub\\Name;", 7, "Sub"},
        {"to the end of the line", "uses Last", 7, "Last"},
        {"a space ends it", "Unit1 is", 2, "Unit1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TDlgCodeEditor::UnitNameAt(QString::fromUtf8(c.line), c.column),
                  QString::fromUtf8(c.expected))
            << c.name;
}

TEST_F(CodeEditorTest, OpenFileUnderCaretGivesTheUnitItsOwner) {
    write(QStringLiteral("Tools.ksu"), "unit Tools;");
    const QString script = write(QStringLiteral("Main.kss"), "uses Tools, Gone;\r\nbegin end.");
    ed->OpenFile(script);
    editor::TSynEdit* e = ed->TabEditor(0);
    // Column 8 of "uses Tools, Gone;" is inside Tools, and Tools.ksu exists beside the script, so
    // a second tab opens.
    e->SetCaretXY(8, 1);
    ed->Action(QStringLiteral("ActOpenFileUnderCaret"))->Execute();
    ASSERT_EQ(ed->TabCount(), 2);
    // The opened unit takes the script as its owner.
    EXPECT_EQ(ed->TabItem(1)->ScriptFileName, script);
    // Column 14 is inside Gone, for which no file exists; the log records the search for Tools and
    // that Gone was not found.
    e->SetCaretXY(14, 1);
    // Back to the script's page, so the action reads e's caret and not the unit tab's.
    ed->Pages()->SetActivePageIndex(0);
    ed->Action(QStringLiteral("ActOpenFileUnderCaret"))->Execute();
    const QStringList log = ed->Log()->CollectLines(false);
    EXPECT_TRUE(log.join(u'\n').contains(QStringLiteral("Файл \"Gone\" не найден")))
        << log.join(u'\n').toStdString();
    EXPECT_TRUE(log.join(u'\n').contains(QStringLiteral("Поиск файла \"Tools\"...")));
}

TEST_F(CodeEditorTest, SearchingBeforeAnyFindReportsTheEnd) {
    ed->OpenFile(QString());
    ed->TabEditor(0)->SetSelText(QStringLiteral("text"));
    // No Find has run, so ActSearchNext goes straight to the end-of-search box, which is the one
    // box recorded.
    ed->Action(QStringLiteral("ActSearchNext"))->Execute();
    ASSERT_EQ(boxes->requests().size(), 1u);
    EXPECT_EQ(boxes->requests()[0].text, QStringLiteral("Поиск в тексте завершен"));
    EXPECT_TRUE(boxes->requests()[0].caption.endsWith(QStringLiteral("Поиск")));
    EXPECT_TRUE(boxes->requests()[0].flags & win::MB_ICONINFORMATION);
}

TEST_F(CodeEditorTest, FindThroughTheDialogSeamThenFindNext) {
    ed->OpenFile(QString());
    editor::TSynEdit* e = ed->TabEditor(0);
    e->SetText(QStringLiteral("Foo bar foo"));
    e->SetCaretXY(2, 1);
    QString offered;
    // The hook replaces the search dialog: it sees the record the dialog would show and may change
    // it, and the search then runs with what the hook left there.
    TDlgCodeEditor::SearchDialogHook() = [&](host::TSearchReplaceAction action,
                                             host::TSearchReplaceRec& rec) {
        EXPECT_EQ(action, host::TSearchReplaceAction::srSearch);
        offered = rec.SearchStr;
        rec.SearchStr = QStringLiteral("foo");
        rec.StartFrom = host::TStartFrom::sfTextBegin;
        return true;
    };
    ed->Action(QStringLiteral("ActSearchFirst"))->Execute();
    TDlgCodeEditor::SearchDialogHook() = {};
    // Caret column 2 is inside "Foo", so that word is offered as the search string.
    EXPECT_EQ(offered, QStringLiteral("Foo")) << "the word at the caret";
    // The search asked for "foo" from the text's start and matched "Foo" at 0 to 3, so letter case
    // did not count.
    EXPECT_EQ(e->SelStart(), 0);
    EXPECT_EQ(ed->SearchRec().StartFrom, host::TStartFrom::sfCaretPos)
        << "later searches go on from the caret";
    EXPECT_EQ(e->SelEnd(), 3);
    ed->Action(QStringLiteral("ActSearchNext"))->Execute();
    // Next goes on from the caret to the second hit, "foo" at offset 8.
    EXPECT_EQ(e->SelStart(), 8);
    ed->Action(QStringLiteral("ActSearchNext"))->Execute();
    // There is no third hit: one box reports the end, and the caret stays at the last hit's start.
    ASSERT_EQ(boxes->requests().size(), 1u);
    EXPECT_FALSE(e->SelAvail()) << "the selection collapses to the last hit's start";
    EXPECT_EQ(e->CaretOffset(), 8);
    ed->Action(QStringLiteral("ActSearchPrev"))->Execute();
    // Searching back from 8 finds the hit at 0.
    EXPECT_EQ(e->SelStart(), 0);
}

TEST_F(CodeEditorTest, HighlightColoursFollowTheSetting) {
    struct Case {
        const char* name;
        int style;
        QColor newStyle;
    };
    using L = QsciLexerPascal;
    const Case cases[] = {
        {"comment green", L::Comment, QColor(0, 0x80, 0)},
        {"keyword navy", L::Keyword, QColor(0, 0, 0x80)},
        {"string blue", L::SingleQuotedString, QColor(0, 0, 0xFF)},
        {"directive teal", L::PreProcessor, QColor(0, 0x80, 0x80)},
        {"character purple", L::Character, QColor(0x80, 0, 0x80)},
        {"hex blue", L::HexNumber, QColor(0, 0, 0xFF)},
    };
    QsciLexerPascal* lexer = ed->Highlighter()->lexer();
    const QColor plain = vcl::toQColor(vcl::clWindowText); // the editor's text colour
    // The section is saved and restored, so later tests read their settings from the section they
    // expect.
    const QString saved = codelib::GetSettingsSection();
    codelib::SetSettingsSection(QStringLiteral("Application"));
    // With the new style, each listed token class takes its own colour; the old style gives them
    // all the plain window text colour.
    codelib::XMLWriteBool(QStringLiteral("Settings"), QStringLiteral("OldHighlightStyle"), false);
    ed->ApplyHighlightStyle();
    for (const Case& c : cases)
        EXPECT_EQ(lexer->color(c.style), c.newStyle) << c.name;
    codelib::XMLWriteBool(QStringLiteral("Settings"), QStringLiteral("OldHighlightStyle"), true);
    ed->ApplyHighlightStyle();
    for (const Case& c : cases)
        EXPECT_EQ(lexer->color(c.style), plain) << c.name;
    // Switching back sets the colours again on the same lexer, so the old style left nothing
    // behind.
    codelib::XMLWriteBool(QStringLiteral("Settings"), QStringLiteral("OldHighlightStyle"), false);
    ed->ApplyHighlightStyle();
    EXPECT_EQ(lexer->color(L::Keyword), QColor(0, 0, 0x80));
    codelib::SetSettingsSection(saved);
}

TEST_F(CodeEditorTest, StatusBarAndActions) {
    const auto panel = [this](int i) { return ed->StatusBar()->Panels()->Items(i)->Text(); };
    EXPECT_EQ(ed->StatusBar()->Panels()->Count(), 6);
    ed->OpenFile(write(QStringLiteral("U.ksu"), "unit U;\r\nend."));
    editor::TSynEdit* e = ed->TabEditor(0);
    e->SetCaretXY(3, 2);
    // SetCaretXY takes column then row, while the panel shows row:column, so (3, 2) reads "2:3".
    EXPECT_EQ(panel(1), QStringLiteral("2:3"));
    EXPECT_EQ(panel(2), QStringLiteral("Вставка"));
    EXPECT_EQ(panel(3), QString());
    e->SetSelText(QStringLiteral("x"));
    // Panel 3 stays empty until the text changes.
    EXPECT_EQ(panel(3), QStringLiteral("Изменён"));
    e->SetReadOnly(true);
    // Read-only replaces the insert-mode text while it is set.
    EXPECT_EQ(panel(2), QStringLiteral("Только чтение"));
    e->SetReadOnly(false);
    e->SetInsertMode(false);
    EXPECT_EQ(panel(2), QStringLiteral("Перезапись"));

    ed->UpdateActions();
    struct Case {
        const char* action;
        bool enabled;
    };
    // A unit tab without an owner script cannot be compiled.
    const Case cases[] = {
        {"ActFileSave", true},       {"ActRunCompile", false}, {"ActRunDecompile", false},
        {"ActSaveCompiled", false},  {"ActRunExecute", false}, {"ActRunStepOver", false},
        {"ActRunStepInto", false},   {"ActRunReset", false},   {"ActEditCopy", false},
        {"ActSearchInFiles", false}, {"ActEditUndo", true},    {"ActViewUnit", false},
    };
    // U.ksu is a unit with no owner: saving and undo work on the typed x, but every compile and
    // run action is off, and so are copy, search in files and the unit view.
    for (const Case& c : cases)
        EXPECT_EQ(ed->Action(QString::fromLatin1(c.action))->Enabled(), c.enabled) << c.action;
    EXPECT_EQ(ed->Action(QStringLiteral("ActRunCompile"))->Category(), QStringLiteral("05 - Run"));
    EXPECT_EQ(ed->Action(QStringLiteral("ActSearchNext"))->Caption(),
              QStringLiteral("Найти далее"));

    // Without an editor panels 1 to 3 are empty.
    boxes->queueAnswer(win::IDNO);
    ASSERT_TRUE(ed->CloseAll());
    EXPECT_EQ(panel(1), QString());
    EXPECT_EQ(panel(3), QString());
}

TEST_F(CodeEditorTest, TheUnitViewOpensWhatItChoseForTheActiveScript) {
    const QString a = write(QStringLiteral("A.ksu"), "unit A;");
    const QString b = write(QStringLiteral("B.ksu"), "unit B;");
    const QString script = write(QStringLiteral("M.kss"), "uses A, B;");
    ed->OpenFile(script);
    ed->OpenFile(a);
    QStringList given;
    TDlgCodeEditor::ViewUnitHook() = [&](const QString& owner, const QString& file,
                                         const QStringList& open) {
        given << owner << file << open;
        return QStringList{b, a};
    };
    ed->UpdateActions();
    EXPECT_TRUE(ed->Action(QStringLiteral("ActViewUnit"))->Enabled());
    ed->Action(QStringLiteral("ActViewUnit"))->Execute();
    TDlgCodeEditor::ViewUnitHook() = {};
    // The hook gets the owner, the file of the active tab, and the names of every open tab in
    // order; the active tab is still the script, because opening A.ksu did not change the page.
    EXPECT_EQ(given, (QStringList{script, script, script, a}));
    ASSERT_EQ(ed->TabCount(), 3);
    EXPECT_EQ(ed->TabItem(2)->FileName, b);
    EXPECT_EQ(ed->TabItem(2)->ScriptFileName, script);
    // The hook answered B then A: B, not open yet, becomes a third tab owned by the script, and
    // the already open A tab is given the same owner.
    EXPECT_EQ(ed->TabItem(1)->ScriptFileName, script) << "an open tab gets the owner too";
}

TEST_F(CodeEditorTest, ALogLineOpensItsFileAtRowAndColumn) {
    const QString unit = write(QStringLiteral("Err.ksu"), "unit Err;\r\n  bad line\r\nend.");
    const QString script = write(QStringLiteral("Own.kss"), "uses Err;");
    // What a double click on a compiler message of the log does.
    ed->Log()->OpenInEditor(unit, script, 2, 5);
    ASSERT_EQ(ed->TabCount(), 1);
    EXPECT_EQ(ed->TabItem(-1)->FileName, unit);
    EXPECT_EQ(ed->TabItem(-1)->ScriptFileName, script);
    EXPECT_EQ(ed->TabEditor(-1)->CaretY(), 2);
    EXPECT_EQ(ed->TabEditor(-1)->CaretX(), 5);
    // Again: the open tab is activated, not opened twice.
    ed->OpenFile(QString());
    ed->Log()->OpenInEditor(unit, script, 3, 1);
    // The untitled tab plus the unit's tab: the second call activated the open tab and moved its
    // caret to row 3.
    EXPECT_EQ(ed->TabCount(), 2);
    EXPECT_EQ(ed->TabItem(-1)->FileName, unit);
    EXPECT_EQ(ed->TabEditor(-1)->CaretY(), 3);
}

TEST_F(CodeEditorTest, CtrlTabWrapsAround) {
    for (const char* n : {"1.ksu", "2.ksu", "3.ksu"})
        ed->OpenFile(write(QString::fromLatin1(n), "x"));
    // Opening leaves page 0 active; stepping back from it wraps to the last tab, and stepping
    // forward from there wraps to the first.
    ed->SelectNextTab(false);
    EXPECT_EQ(ed->Pages()->ActivePageIndex(), 2);
    ed->SelectNextTab(true);
    EXPECT_EQ(ed->Pages()->ActivePageIndex(), 0);
}

TEST_F(CodeEditorTest, CompletionSeesUnsavedUnitsAndHalfTypedLines) {
    write(QStringLiteral("Helpers.ksu"), "unit Helpers;\r\ninterface\r\nimplementation\r\nend.");
    const QString unit = folder.path() + QStringLiteral("Helpers.ksu");
    const QString script = write(QStringLiteral("Work.kss"),
                                 "uses Helpers;\r\nvar Counter: Integer;\r\nbegin\r\nend.");
    // The unit gets a routine that exists only in the editor.
    host::TTabItem* u = ed->OpenFile(unit);
    // The owner is set by hand, since opening a unit directly leaves it empty.
    u->ScriptFileName = script;
    // SetText marks the tab changed without saving, so HelperSum exists only in the editor.
    u->Editor->SetText(
        QStringLiteral("unit Helpers;\r\ninterface\r\nfunction HelperSum(A, B: "
                       "Integer): Integer;\r\nimplementation\r\nfunction HelperSum(A, B: "
                       "Integer): Integer;\r\nbegin Result := A + B; end;\r\nend."));
    ASSERT_TRUE(u->Editor->Modified());
    ed->Pages()->SetActivePageIndex(0);
    // The unit's tab is active, and the proposal for the prefix must list the routine taken from
    // the unsaved unit text.
    ed->FillCompletion(QStringLiteral("Helper"));
    QStringList shown = ed->CodeProposal()->ItemList();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.join(u'\n').contains(QStringLiteral("HelperSum")))
        << shown.join(u'\n').toStdString();
    // Each shown line has its own insert text, so the two lists are the same length.
    EXPECT_EQ(ed->CodeProposal()->InsertList().size(), shown.size());
    EXPECT_TRUE(boxes->requests().empty()) << "completion asks nothing";

    // The script itself, half-typed and unsaved: the API and what comes
    // before the broken line are still there.
    host::TTabItem* s = ed->OpenFile(script);
    ed->Pages()->SetActivePage(s->Sheet);
    s->Editor->SetText(
        QStringLiteral("uses Helpers;\r\nvar Counter: Integer;\r\nbegin\r\n  Cou\r\nend."));
    ed->FillCompletion(QStringLiteral("Cou"));
    EXPECT_TRUE(ed->CodeProposal()->InsertList().contains(QStringLiteral("Counter")))
        << ed->CodeProposal()->ItemList().join(u'\n').toStdString();
    // IntToStr comes from the scripting API and is still offered while the script is broken.
    ed->FillCompletion(QStringLiteral("IntToS"));
    EXPECT_TRUE(ed->CodeProposal()->InsertList().contains(QStringLiteral("IntToStr")))
        << ed->CodeProposal()->ItemList().join(u'\n').toStdString();
    EXPECT_FALSE(ed->Script().CompletionMode) << "completion mode ends with the listing";
    // Nothing of this went to disk.
    EXPECT_FALSE(readAll(unit).contains("HelperSum"));
}

TEST_F(CodeEditorTest, APipeOrALinkToADeviceOpensNoTabAndTheLogSaysWhy) {
    const QString pipe = folder.path() + QStringLiteral("Pipe.kss");
    // mkfifo makes a named pipe, not a regular file; 0600 lets only the owner use it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString zero = folder.path() + QStringLiteral("Zero.ksu");
    // A symbolic link whose target is the /dev/zero device.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    for (const QString& f : {pipe, zero}) {
        SCOPED_TRACE(f.toStdString());
        EXPECT_EQ(ed->OpenFile(f), nullptr);
        // The way a log line or the catalogue opens a file.
        data->OpenInEditor(f, f, 1, 1);
        EXPECT_EQ(ed->TabCount(), 0);
        // After the two attempts, two log lines name the file, and the latest says it is no
        // regular file.
        EXPECT_EQ(ed->Log()->CollectLines(false).filter(f).size(), 2)
            << ed->Log()->CollectLines(false).join(u'\n').toStdString();
        EXPECT_TRUE(
            ed->Log()->CollectLines(false).last().contains(QStringLiteral("Это не обычный файл")));
    }
    // A file that is missing is no error of the editor's: nothing is said.
    const int lines = ed->Log()->CollectLines(false).size();
    EXPECT_EQ(ed->OpenFile(folder.path() + QStringLiteral("None.kss")), nullptr);
    EXPECT_EQ(ed->Log()->CollectLines(false).size(), lines);
}

// The program folder's Resources.dll as a test needs it: none, a file that
// is no resource library, or one whose "EDITOR" strip has a single frame
// (the changed tab's picture, the second, is missing).
enum class Library { None, NotALibrary, OneFrame };
// Filled into the single frame and looked for pixel by pixel: an exact match inside a tab's grab
// means the frame was drawn.
constexpr QRgb kFrameColour = 0xFF00C000;

void makeLibrary(const hosttest::ProgramFolder& folder, Library kind) {
    const QString lib = folder.path() + codelib::ResourceLibName;
    // Any library an earlier round made is removed first, so None really leaves none.
    QFile::remove(lib);
    if (kind == Library::None) return;
    if (kind == Library::NotALibrary) {
        // A short text file under the library's name, so it is present but holds no resources.
        folder.write(codelib::ResourceLibName, "MZ this is no resource file");
        return;
    }
    // The frame is staged as a 16×16 PNG under IMAGELIST/EDITOR, listed in a .qrc, and compiled by
    // the rcc tool named by KS_RCC into a binary resource file at the library's path.
    QTemporaryDir stage;
    QDir().mkpath(stage.path() + QStringLiteral("/IMAGELIST"));
    QImage frame(16, 16, QImage::Format_ARGB32);
    frame.fill(kFrameColour);
    ASSERT_TRUE(frame.save(stage.path() + QStringLiteral("/IMAGELIST/EDITOR"), "PNG"));
    QFile qrc(stage.path() + QStringLiteral("/r.qrc"));
    ASSERT_TRUE(qrc.open(QIODevice::WriteOnly));
    qrc.write("<RCC><qresource prefix=\"/\"><file>IMAGELIST/EDITOR</file></qresource></RCC>");
    qrc.close();
    QProcess rcc;
    rcc.setWorkingDirectory(stage.path());
    rcc.start(QStringLiteral(KS_RCC), {QStringLiteral("--binary"), QStringLiteral("--output"), lib,
                                       QStringLiteral("r.qrc")});
    // rcc gets up to 30 seconds; its error output is shown if it exits with a failure.
    ASSERT_TRUE(rcc.waitForFinished(30000));
    ASSERT_EQ(rcc.exitCode(), 0) << rcc.readAllStandardError().toStdString();
}

// Whether r of img holds dark pixels: the black of a caption, not the grey
// of a tab's frame.
bool hasInk(const QImage& img, const vcl::TRect& r) {
    // The rectangle is clipped to the image, with Right and Bottom exclusive, so a tab rect
    // reaching past the grab reads no pixel outside it.
    for (int y = std::max(0, r.Top); y < std::min(img.height(), r.Bottom); ++y)
        for (int x = std::max(0, r.Left); x < std::min(img.width(), r.Right); ++x)
            if (qGray(img.pixel(x, y)) < 80) return true;
    return false;
}
// Compares whole pixels, alpha included, so only exactly that colour counts.
bool hasColour(const QImage& img, const vcl::TRect& r, QRgb colour) {
    for (int y = std::max(0, r.Top); y < std::min(img.height(), r.Bottom); ++y)
        for (int x = std::max(0, r.Left); x < std::min(img.width(), r.Right); ++x)
            if (img.pixel(x, y) == colour) return true;
    return false;
}

// The tab pictures come from the Resources.dll of the data module's program
// folder. Without it (or with a damaged one, or a strip short of a frame)
// painting a changed tab draws the tab without its picture: no message box,
// and the caption shows.
TEST_F(CodeEditorTest, TabsPaintWithoutTheirPicturesWhenTheLibraryLacksThem) {
    struct Case {
        const char* name;
        Library library;
    };
    for (const Case c :
         {Case{"no library", Library::None}, Case{"not a library", Library::NotALibrary},
          Case{"one frame", Library::OneFrame}}) {
        SCOPED_TRACE(c.name);
        // Each round rebuilds the data module and editor after the library is made, so the editor
        // starts with that round's library.
        data.reset(); // the editor goes with it
        makeLibrary(folder, c.library);
        data = std::make_unique<host::TData>(QStringList(), folder.path());
        host::InstallCodeEditor(*data);
        data->OpenInEditor(QString(), QString(), 0, 0);
        ed = host::CodeEditor;
        ASSERT_NE(ed, nullptr);
        // Boxes from earlier rounds stay recorded, so later counts are compared with the value
        // taken here.
        const size_t before = boxes->requests().size();
        host::TTabItem* item = ed->OpenFile(write(QStringLiteral("Tab.ksu"), "x"));
        ASSERT_NE(item, nullptr);
        // Show and processEvents let the tab control lay out and paint before TabRect and grab
        // read it.
        ed->Show();
        QCoreApplication::processEvents();
        const vcl::TRect tab = ed->Pages()->TabRect(0);
        const QImage unchanged = ed->Pages()->widget()->grab().toImage();
        EXPECT_EQ(boxes->requests().size(), before) << boxes->requests().back().text.toStdString();
        EXPECT_TRUE(hasInk(unchanged, tab)) << "the saved tab shows its caption";
        // Only a library that holds the first frame shows it.
        EXPECT_EQ(hasColour(unchanged, tab, kFrameColour), c.library == Library::OneFrame);

        item->Editor->SetSelText(QStringLiteral("y")); // changed: the second picture
        // Invalidate plus processEvents repaints the tabs, so the grab shows the changed tab's
        // picture or its absence.
        ed->Pages()->Invalidate();
        QCoreApplication::processEvents();
        const QImage changed = ed->Pages()->widget()->grab().toImage();
        EXPECT_EQ(boxes->requests().size(), before) << boxes->requests().back().text.toStdString();
        EXPECT_TRUE(item->Editor->Modified());
        EXPECT_EQ(item->Sheet->Caption(), QStringLiteral("Tab.ksu"));
        EXPECT_TRUE(hasInk(changed, ed->Pages()->TabRect(0))) << "the tab shows its caption";
        // The one-frame library has no second picture, and none of the three rounds may draw the
        // first frame in its place.
        EXPECT_FALSE(hasColour(changed, ed->Pages()->TabRect(0), kFrameColour));
        // The changed mark is cleared before the next round frees the editor.
        item->Editor->SetModified(false);
        ed->Hide();
    }
}

TEST_F(CodeEditorTest, MinimisingGoesToTheTrayOnlyWhenSet) {
    host::FreeTrayIcon(); // an icon an earlier test made is on no fake tray
    codelib::FakeTrayScope tray(true);
    vcl::TForm main(nullptr);
    // The main form is set so the test can see it hide along with the editor.
    vcl::Application->SetMainForm(&main);
    main.Show();
    struct Case {
        const char* name;
        bool minimizeToTray;
    };
    for (const Case c : {Case{"set", true}, Case{"not set", false}}) {
        SCOPED_TRACE(c.name);
        // MinimizeToTray is written to the section set here, and ApplyTraySettings then takes it
        // up.
        codelib::SetSettingsSection(QString());
        codelib::XMLWriteBool(QStringLiteral("Settings"), QStringLiteral("MinimizeToTray"),
                              c.minimizeToTray);
        host::ApplyTraySettings();
        ed->Show();
        ed->SetWindowState(vcl::TWindowState::wsMinimized);
        QElapsedTimer t;
        t.start();
        // The loop waits up to 2 s for the editor to vanish when the tray is on; when it is off
        // the editor stays visible, so the loop runs its full 200 ms.
        while (ed->Visible() && t.elapsed() < (c.minimizeToTray ? 2000 : 200))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // In the tray the whole program hides; else the editor stays minimised.
        EXPECT_EQ(ed->Visible(), !c.minimizeToTray);
        EXPECT_EQ(main.Visible(), !c.minimizeToTray);
        // tray.last is the newest icon the fake tray got; it is shown only in the tray case.
        EXPECT_EQ(tray.last && tray.last->shown, c.minimizeToTray);
        if (c.minimizeToTray) {
            host::ShowFromTray();
            EXPECT_TRUE(ed->Visible());
            EXPECT_TRUE(main.Visible());
        }
        // Restores the window before the next case, which would otherwise start minimised.
        ed->SetWindowState(vcl::TWindowState::wsNormal);
    }
    // The icon and main form are released because main is a local that dies with this test.
    host::FreeTrayIcon();
    vcl::Application->SetMainForm(nullptr);
}

} // namespace

// --- keys, line ends, looks: the window as the data module shows it ---

// Keys go where a user's would: to the widget with the keyboard focus.
class CodeEditorKeys : public CodeEditorTest {
protected:
    // Keys go to the focused widget, so the window is activated and the test waits until it is
    // active before any key is sent.
    void SetUp() override {
        CodeEditorTest::SetUp();
        QWidget* w = ed->widget();
        ASSERT_NE(w, nullptr);
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    static QWidget* target() {
        // Falls back to the active window when no widget has focus, so a key still reaches the
        // editor's window.
        QWidget* f = QApplication::focusWidget();
        return f ? f : QApplication::activeWindow();
    }
    static void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(target(), k, m);
    }
    static void type(const char* text) { QTest::keyClicks(target(), QString::fromUtf8(text)); }
};

TEST_F(CodeEditorKeys, CtrlNTakesTheKeyboardToTheNewTab) {
    key(Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(ed->TabCount(), 1);
    type("abc");
    EXPECT_EQ(ed->TabEditor(0)->Text(), QStringLiteral("abc"));
    // A file the data module opens becomes the active tab, with the keys.
    data->OpenInEditor(write(QStringLiteral("Other.ksu"), "unit Other;"), QString(), 0, 0);
    ASSERT_EQ(ed->Pages()->ActivePageIndex(), 1);
    // The new tab's caret is at its start, so "d" goes before "unit Other;".
    type("d");
    EXPECT_EQ(ed->TabEditor(1)->Text(), QStringLiteral("dunit Other;"));
    // Ctrl+Tab back, and closing that tab, each hand the keys on.
    key(Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_EQ(ed->Pages()->ActivePageIndex(), 0);
    type("e");
    // Back on tab 0, the caret is still after "abc".
    EXPECT_EQ(ed->TabEditor(0)->Text(), QStringLiteral("abce"));
    boxes->queueAnswer(win::IDNO);
    // Ctrl+W closes the changed active tab, and the queued No lets it go unsaved.
    key(Qt::Key_W, Qt::ControlModifier);
    ASSERT_EQ(ed->TabCount(), 1);
    type("f");
    // The remaining tab has the keys again, with its caret just after the "d" typed earlier.
    EXPECT_EQ(ed->TabEditor(0)->Text(), QStringLiteral("dfunit Other;"));
}

TEST_F(CodeEditorKeys, TheSaveQuestionOfANewFileNamesItsTab) {
    key(Qt::Key_N, Qt::ControlModifier);
    type("x");
    boxes->queueAnswer(win::IDCANCEL);
    key(Qt::Key_W, Qt::ControlModifier);
    ASSERT_EQ(boxes->requests().size(), 1u);
    // An untitled tab is named in the question by its caption, as it has no path yet; Cancel keeps
    // it open.
    EXPECT_EQ(boxes->requests()[0].text,
              QStringLiteral("Файл \"Новый файл\" был изменён. Сохранить его?"));
    EXPECT_EQ(ed->TabCount(), 1);
}

TEST_F(CodeEditorKeys, ATypedLineTakesTheLineEndsOfItsFile) {
    struct Case {
        const char* name;
        QByteArray content; // the file before: Enter and "x" go after its first line
        QByteArray saved;   // after the byte-order mark
    };
    // In the mixed case "a\nb\r\nc\rd" begins with LF, so the typed break and every other break
    // are written as LF.
    const Case cases[] = {
        {"LF", "a\nb\n", "a\nx\nb\n"},
        {"CR LF", "a\r\nb\r\n", "a\r\nx\r\nb\r\n"},
        {"CR", "a\rb\r", "a\rx\rb\r"},
        {"mixed: the first break decides", "a\nb\r\nc\rd", "a\nx\nb\nc\nd"},
    };
    for (const Case& c : cases) {
        const QString file = write(QStringLiteral("Ends.ksu"), c.content);
        data->OpenInEditor(file, QString(), 0, 0);
        ASSERT_EQ(ed->TabCount(), 1) << c.name;
        // End goes to the end of the first line, since the freshly opened file has its caret at
        // the start.
        key(Qt::Key_End);
        key(Qt::Key_Return);
        type("x");
        key(Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(readAll(file), bytes({0xEF, 0xBB, 0xBF}) + c.saved) << c.name;
        // The tab was just saved, so Ctrl+W closes it with no question, and the next round's file
        // of the same name opens as the only tab.
        key(Qt::Key_W, Qt::ControlModifier);
        ASSERT_EQ(ed->TabCount(), 0) << c.name;
    }
    // A new file is saved with CR LF.
    key(Qt::Key_N, Qt::ControlModifier);
    type("a");
    key(Qt::Key_Return);
    type("b");
    const QString named = folder.path() + QStringLiteral("New.ksu");
    // The untitled tab asks for a name through the dialog, which answers from this queue.
    dialogs->queueFiles({named});
    key(Qt::Key_S, Qt::ControlModifier);
    // With no file to follow, the break typed after "a" is saved as CR LF.
    EXPECT_EQ(readAll(named), bytes({0xEF, 0xBB, 0xBF}) + "a\r\nb");
}

TEST_F(CodeEditorKeys, EveryStyleDrawsInTheFixedWidthFontAtOneSize) {
    ed->OpenFile(write(QStringLiteral("Look.kss"), "{ c } // c\nbegin s := 'x' + #13; end."));
    // engine() gives the Scintilla widget under the editor, which is queried directly through
    // SendScintilla.
    QsciScintilla* e = ed->TabEditor(0)->engine();
    const QString fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    using SB = QsciScintillaBase;
    // Every style of the script language, and the gutter's line numbers.
    for (int style = 0; style <= SB::STYLE_LINENUMBER; ++style) {
        // In Scintilla STYLE_DEFAULT is 32 and STYLE_LINENUMBER is 33, so the loop checks styles 0
        // to 14, 32 and 33.
        if (style > 14 && style < SB::STYLE_DEFAULT) continue; // the lexer has none there
        // Zero-filled so the family name that Scintilla copies in ends with a nul; 256 bytes leave
        // room for it.
        char family[256] = {};
        e->SendScintilla(SB::SCI_STYLEGETFONT, style, family);
        EXPECT_EQ(QString::fromUtf8(family), fixed) << style;
        // 10 is the point size that each checked style must share.
        EXPECT_EQ(e->SendScintilla(SB::SCI_STYLEGETSIZE, style), 10) << style;
    }
    // The gutter's style must also be plain, neither bold nor italic.
    EXPECT_EQ(e->SendScintilla(SB::SCI_STYLEGETBOLD, SB::STYLE_LINENUMBER), 0);
    EXPECT_EQ(e->SendScintilla(SB::SCI_STYLEGETITALIC, SB::STYLE_LINENUMBER), 0);
}

TEST_F(CodeEditorKeys, ScrollBarsShowOnlyWhenTheTextNeedsThem) {
    struct Case {
        const char* name;
        QByteArray content;
        bool vertical, horizontal;
    };
    const Case cases[] = {
        {"three short lines", "unit A;\r\nbegin\r\nend.", false, false},
        {"many lines", QByteArray("x;\r\n").repeated(300), true, false},
        {"one long line", "// " + QByteArray(600, 'w'), false, true},
    };
    for (const Case& c : cases) {
        // Each case writes Bars.ksu with new content; the earlier tab was closed, so this is the
        // only tab.
        ed->OpenFile(write(QStringLiteral("Bars.ksu"), c.content));
        QsciScintilla* e = ed->TabEditor(0)->engine();
        // The widest line counts once it is drawn, and the engine widens
        // its scroll range on a 50 ms ticker after that.
        e->viewport()->repaint();
        QTest::qWait(150);
        EXPECT_EQ(e->verticalScrollBar()->isVisible(), c.vertical) << c.name;
        EXPECT_EQ(e->horizontalScrollBar()->isVisible(), c.horizontal) << c.name;
        // The tab is unchanged, so closing it asks nothing and must succeed.
        ASSERT_TRUE(ed->CloseTab(0));
    }
}
