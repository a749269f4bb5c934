/*
 * Tests the editor under a real QApplication. It covers encoding detection and saving of editor
 * files, refusal of folders, pipes and device links, the findText table, and TSynEdit's caret,
 * selection, address marking, prompted search-and-replace, and file loading and saving. A global
 * environment creates the application and initialises vcl before any test runs.
 */
#include "platform/editor/editorfile.h"
#include "platform/editor/pascalhighlighter.h"
#include "platform/editor/qsci_p.h"
#include "platform/editor/synedit.h"
#include "platform/editor/synsearch.h"
#include "platform/vcl/vclsetup.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using namespace editor;

// Widgets need a QApplication, which must outlive its argc and argv, so both are static. One is
// made only when no application exists yet.
class VisualEnvironment : public testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "editor_tests";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) new QApplication(argc, argv);
        vcl::initialize();
    }
    void TearDown() override { vcl::finalize(); }
};
// Registering from a namespace-scope initialiser makes gtest run the environment before the first
// test; gtest takes ownership of it.
const auto* const env = testing::AddGlobalTestEnvironment(new VisualEnvironment);

// Builds a byte array from int values, so bytes above 0x7F can be listed without a cast at each
// call site.
QByteArray bytes(std::initializer_list<int> b) {
    QByteArray out;
    for (int c : b)
        out.append(char(c));
    return out;
}

// --- encodings ---

TEST(EditorFile, DetectsEachEncoding) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QString text;
        rtl::TextEncoding encoding;
    };
    const QString privet = QStringLiteral("Привет");
    const Case cases[] = {
        {"utf8 with bom", bytes({0xEF, 0xBB, 0xBF}) + privet.toUtf8(), privet,
         rtl::TextEncoding::Utf8},
        {"utf8 without bom", privet.toUtf8(), privet, rtl::TextEncoding::Utf8},
        {"utf16 le", bytes({0xFF, 0xFE, 0x1F, 0x04}), QStringLiteral("П"),
         rtl::TextEncoding::Utf16LE},
        {"utf16 be", bytes({0xFE, 0xFF, 0x04, 0x1F, 0x00, 0x41}), QStringLiteral("ПA"),
         rtl::TextEncoding::Utf16BE},
        // "Привет" in cp1251 is not valid UTF-8.
        {"cp1251", bytes({0xCF, 0xF0, 0xE8, 0xE2, 0xE5, 0xF2}), privet, rtl::TextEncoding::Ansi},
        {"ascii", QByteArray("begin end;"), QStringLiteral("begin end;"), rtl::TextEncoding::Ansi},
        {"empty", QByteArray(), QString(), rtl::TextEncoding::Ansi},
    };
    // From the cases: a byte-order mark decides between UTF-8 and UTF-16, and valid UTF-8 without
    // one is read as UTF-8. Anything else, including plain ASCII and no bytes at all, is reported
    // as Ansi.
    for (const Case& c : cases) {
        const rtl::DecodedText d = decodeEditorText(c.bytes);
        EXPECT_EQ(d.text, c.text) << c.name;
        EXPECT_EQ(d.encoding, c.encoding) << c.name;
    }
}

// The file starts with non-UTF-8 bytes and mode 0640. Saving must write a BOM plus the UTF-8 text
// with its CR LF kept, and must leave the permission bits unchanged.
TEST(EditorFile, SavesUtf8WithBomKeepingPermissions) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.kss"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes({0xCF, 0xF0}));
    }
    ::chmod(QFile::encodeName(path).constData(), 0640);
    ASSERT_TRUE(saveEditorFile(path, QStringLiteral("Пр\r\n")).ok);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes({0xEF, 0xBB, 0xBF}) + QStringLiteral("Пр\r\n").toUtf8());
    struct stat st;
    ::stat(QFile::encodeName(path).constData(), &st);
    // Only the permission bits are compared, since st_mode also holds the file type.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// Both load and save refuse a directory with a message giving the reason. The load error is only
// checked to contain that reason, while the save error is compared in full. A missing file also
// fails to load.
TEST(EditorFile, RefusesFoldersWithTheReason) {
    QTemporaryDir dir;
    const rtl::TextFileContent in = loadEditorFile(dir.path());
    EXPECT_FALSE(in.ok);
    EXPECT_TRUE(in.error.contains(QStringLiteral("Это не обычный файл"))) << in.error.toStdString();
    const rtl::FileResult out = saveEditorFile(dir.path(), QStringLiteral("x"));
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.error,
              QStringLiteral("Не удаётся записать файл \"%1\": Это папка").arg(dir.path()));
    EXPECT_FALSE(loadEditorFile(dir.filePath(QStringLiteral("missing"))).ok);
}

// A FIFO blocks a reader until a writer opens it, and /dev/zero never ends, so a load that read
// either would hang. Both must fail at once with the not-a-regular-file message and leave the
// earlier text in place.
TEST(EditorFile, PipesAndLinksToDevicesAreRefusedWithoutWaiting) {
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("pipe.kss"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString zero = dir.filePath(QStringLiteral("zero.ksu"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    TSynEdit e;
    e.SetText(QStringLiteral("kept"));
    for (const QString& f : {pipe, zero}) {
        const rtl::FileResult r = e.LoadFromFile(f);
        EXPECT_FALSE(r.ok) << f.toStdString();
        EXPECT_EQ(r.error,
                  QStringLiteral("Не удаётся открыть файл \"%1\". Это не обычный файл").arg(f));
        EXPECT_EQ(e.Text(), QStringLiteral("kept"));
    }
}

// --- the search engine ---

TEST(SynSearch, FindTable) {
    struct Case {
        const char* name;
        const char* text;
        const char* needle;
        qsizetype start;
        SearchRange range;
        bool backwards, matchCase, wholeWord;
        qsizetype expected;
    };
    // Traces: in "backward within range", start 8 is clamped to 5 and at = 5 - 0 - 2 = 3, a hit
    // ending at 5. In "hit running past end", the hit at 3 would end at 5, past the range's end at
    // 4.
    const Case cases[] = {
        {"forward from start", "abc abc", "abc", 0, {0, 7}, false, false, false, 0},
        {"forward past first", "abc abc", "abc", 1, {0, 7}, false, false, false, 4},
        {"forward nothing left", "abc abc", "abc", 5, {0, 7}, false, false, false, -1},
        {"backward from end", "abc abc", "abc", 7, {0, 7}, true, false, false, 4},
        {"backward ends at start", "abc abc", "abc", 6, {0, 7}, true, false, false, 0},
        {"case ignored", "Uses USES", "uses", 1, {0, 9}, false, false, false, 5},
        {"case kept", "Uses USES uses", "uses", 0, {0, 14}, false, true, false, 10},
        {"whole word skips inside", "ab abc ab", "ab", 1, {0, 9}, false, false, true, 7},
        {"underscore is a word char", "a_b ab", "ab", 0, {0, 6}, false, false, true, 4},
        {"range start", "xx xx xx", "xx", 0, {2, 8}, false, false, false, 3},
        {"hit past range end", "xx xx", "xx", 0, {0, 4}, false, false, false, 0},
        {"hit running past end", "ab xx", "xx", 1, {0, 4}, false, false, false, -1},
        {"backward within range", "xx xx xx", "xx", 8, {0, 5}, true, false, false, 3},
        {"empty needle", "abc", "", 0, {0, 3}, false, false, false, -1},
        {"cyrillic any case", "Поиск ПОИСК", "поиск", 1, {0, 11}, false, false, false, 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(findText(QString::fromUtf8(c.text), QString::fromUtf8(c.needle), c.start, c.range,
                           c.backwards, c.matchCase, c.wholeWord),
                  c.expected)
            << c.name;
}

// --- the control ---

TEST(SynEdit, CaretIsOneBasedAndReportsStatus) {
    TSynEdit e;
    std::vector<TSynStatusChanges> seen;
    e.SetOnStatusChange(
        TStatusChangeEvent([&](rtl::TObject*, TSynStatusChanges c) { seen.push_back(c); }));
    // Line(1) comes back without its CR LF. Setting the text counts as a change, so Modified is
    // true and an scModified report is seen.
    e.SetText(QStringLiteral("begin\r\n  Foo;\r\nend."));
    EXPECT_EQ(e.LineCount(), 3);
    EXPECT_EQ(e.Line(1), QStringLiteral("  Foo;"));
    // Column 4 of "  Foo;" lies between F and o. So the word at the caret is Foo, the part before
    // the caret is F, and the word starts at column 3.
    e.SetCaretXY(4, 2);
    EXPECT_EQ(e.CaretX(), 4);
    EXPECT_EQ(e.CaretY(), 2);
    EXPECT_EQ(e.WordAtCursor(), QStringLiteral("Foo"));
    EXPECT_EQ(e.WordBeforeCursor(), QStringLiteral("F"));
    EXPECT_EQ(e.WordStartX(), 3);
    bool caretSeen = false, modifiedSeen = false;
    for (auto c : seen) {
        caretSeen |= c.has(TSynStatusChange::scCaretY);
        modifiedSeen |= c.has(TSynStatusChange::scModified);
    }
    EXPECT_TRUE(caretSeen);
    EXPECT_TRUE(modifiedSeen);
    EXPECT_TRUE(e.Modified());
    e.SetModified(false);
    EXPECT_FALSE(e.Modified());
    e.SetSelText(QStringLiteral("x"));
    EXPECT_TRUE(e.Modified());
    EXPECT_TRUE(e.CanUndo());
    // Read-only makes CanUndo false even though undo history exists.
    e.SetReadOnly(true);
    EXPECT_FALSE(e.CanUndo());
    e.SetInsertMode(false);
    EXPECT_FALSE(e.InsertMode());
}

TEST(SynEdit, SelectionByOffsets) {
    TSynEdit e;
    e.SetText(QStringLiteral("один\r\nдва три"));
    // Offsets are UTF-16 units that include the CR LF, so the offset is taken from Text() instead
    // of being counted by hand.
    const qsizetype at = e.Text().indexOf(QStringLiteral("три"));
    e.SetSelection(at, at + 3);
    EXPECT_EQ(e.SelText(), QStringLiteral("три"));
    EXPECT_EQ(e.SelStart(), at);
    EXPECT_EQ(e.CaretY(), 2);
    e.SetSelText(QStringLiteral("3"));
    EXPECT_EQ(e.Line(1), QStringLiteral("два 3"));
}

TEST(SynEdit, MarksAddresses) {
    TSynEdit e;
    e.SetText(QStringLiteral("// see https://example.org/x?a=1 and www.test.ru\r\nx := 1;"));
    const auto marks = e.Addresses();
    ASSERT_EQ(marks.size(), 2);
    EXPECT_EQ(e.Text().mid(marks[0].first, marks[0].second),
              QStringLiteral("https://example.org/x?a=1"));
    EXPECT_EQ(e.Text().mid(marks[1].first, marks[1].second), QStringLiteral("www.test.ru"));
    // An edit re-marks the lines it touched.
    e.SetCaretXY(1, 2);
    e.SetSelText(QStringLiteral("ftp://h/ "));
    EXPECT_EQ(e.Addresses().size(), 3);
}

TEST(SynEdit, SearchAndReplaceAskingPerHit) {
    using O = TSynSearchOption;
    TSynEdit e;
    e.SetText(QStringLiteral("a x a x a"));
    // Each plain find starts from the caret and selects its hit, so repeated finds walk on through
    // the text: first 2, then 6, then nothing. Backwards the hit is 2, not the selected one at 6,
    // so a backward find starts before the current selection.
    e.SetCaretXY(1, 1);
    // Find moves along.
    EXPECT_EQ(e.SearchReplace(QStringLiteral("x"), {}, {}), 1);
    EXPECT_EQ(e.SelStart(), 2);
    EXPECT_EQ(e.SearchReplace(QStringLiteral("x"), {}, {}), 1);
    EXPECT_EQ(e.SelStart(), 6);
    EXPECT_EQ(e.SearchReplace(QStringLiteral("x"), {}, {}), 0);
    EXPECT_EQ(e.SearchReplace(QStringLiteral("x"), {}, {O::ssoBackwards}), 1);
    EXPECT_EQ(e.SelStart(), 2);
    // From the start of the text, then on from that hit.
    e.SetText(QStringLiteral("Foo bar foo"));
    e.SetCaretXY(2, 1);
    // ssoEntireScope starts at offset 0 despite the caret at column 2, and case is ignored by
    // default, so "Foo" is found. The next plain find goes on past it to 8.
    EXPECT_EQ(e.SearchReplace(QStringLiteral("foo"), {}, {O::ssoEntireScope}), 1);
    EXPECT_EQ(e.SelStart(), 0);
    EXPECT_EQ(e.SearchReplace(QStringLiteral("foo"), {}, {}), 1);
    EXPECT_EQ(e.SelStart(), 8);

    // Replace all with a question per hit: skip the first, replace the second,
    // then replace the rest without asking.
    std::vector<TSynReplaceAction> answers = {
        TSynReplaceAction::raSkip, TSynReplaceAction::raReplace, TSynReplaceAction::raReplaceAll};
    int asked = 0;
    e.SetOnReplaceText(TReplaceTextEvent([&](rtl::TObject*, const QString&, const QString&,
                                             int line, int column, TSynReplaceAction& a) {
        EXPECT_EQ(line, 1);
        EXPECT_GE(column, 1);
        a = answers[size_t(asked++)];
    }));
    // In "a a a a", the first answer skips the hit at 0 and the second replaces the one at 2.
    // raReplaceAll then replaces the hit at 4 and, without asking again, the one at 6. That makes
    // three questions and three replacements.
    e.SetText(QStringLiteral("a a a a"));
    EXPECT_EQ(e.SearchReplace(QStringLiteral("a"), QStringLiteral("bb"),
                              {O::ssoReplace, O::ssoReplaceAll, O::ssoPrompt, O::ssoEntireScope}),
              3);
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(e.Text(), QStringLiteral("a bb bb bb"));

    // Cancel stops at once; only the selection is searched when asked.
    answers = {TSynReplaceAction::raCancel};
    asked = 0;
    // The result is 0 because nothing had been replaced when the cancel came.
    EXPECT_EQ(e.SearchReplace(QStringLiteral("bb"), QStringLiteral("c"),
                              {O::ssoReplace, O::ssoReplaceAll, O::ssoPrompt, O::ssoEntireScope}),
              0);
    EXPECT_EQ(e.Text(), QStringLiteral("a bb bb bb"));
    e.SetOnReplaceText(nullptr);
    // With no prompt handler, only the two "bb" inside [2, 7) are replaced; the one outside the
    // selection stays.
    e.SetSelection(2, 7);
    EXPECT_EQ(e.SearchReplace(QStringLiteral("bb"), QStringLiteral("c"),
                              {O::ssoReplace, O::ssoReplaceAll, O::ssoSelectedOnly}),
              2);
    EXPECT_EQ(e.Text(), QStringLiteral("a c c bb"));
}

TEST(SynEdit, LoadsAndSavesFiles) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("u.ksu"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Loading these bytes replaces the earlier text, clears the undo history and leaves
        // Modified false.
        f.write(bytes({0xFE, 0xFF, 0x04, 0x1F, 0x00, 0x0D, 0x00, 0x0A, 0x00, 0x41}));
    }
    TSynEdit e;
    e.SetText(QStringLiteral("kept"));
    ASSERT_TRUE(e.LoadFromFile(path).ok);
    EXPECT_EQ(e.Text(), QStringLiteral("П\r\nA"));
    EXPECT_FALSE(e.Modified());
    EXPECT_FALSE(e.CanUndo());
    // A failed load keeps the text.
    EXPECT_FALSE(e.LoadFromFile(dir.path()).ok);
    EXPECT_EQ(e.Text(), QStringLiteral("П\r\nA"));
    e.SetSelText(QStringLiteral("x"));
    ASSERT_TRUE(e.Modified());
    // A failed save keeps Modified set, so the unsaved state is not lost.
    EXPECT_FALSE(e.SaveToFile(dir.path()).ok);
    EXPECT_TRUE(e.Modified());
    ASSERT_TRUE(e.SaveToFile(path).ok);
    EXPECT_FALSE(e.Modified());
}

} // namespace
