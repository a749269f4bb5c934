// The catalogue's scan and lookups: which folders and scripts become nodes,
// which are refused or hidden (and what the log says), the lookups by file
// name and ID, the compiled-only question and the version rule. Each scan
// case writes a small catalogue into a fresh program folder.

#include "scriptlisttesting.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using host::TScriptList;
using vtree::PVirtualNode;

using scriptlisttest::CatalogFile;
using scriptlisttest::header;
using scriptlisttest::ScriptListTest;

namespace {

// files are written into the catalogue; tree is the expected dump, two spaces per level and "
// [hidden]" for nodes that do not show; skipped and hidden are the list's counters; errors are the
// expected error lines.
struct ScanCase {
    const char* name;
    std::vector<CatalogFile> files;
    QStringList tree;
    int skipped;
    int hidden;
    QStringList errors;
};

class ScanRules : public ScriptListTest, public ::testing::WithParamInterface<ScanCase> {};

// The tail of the message logged for a script without an ID; each case puts the quoted
// catalogue-relative path in front of it.
const QString kNoId = QStringLiteral(" не содержит идентификатора  и не будет включён в список");

// The headers are built once by scriptlisttest::header; noId has a Visible line and no ID line.
std::vector<ScanCase> scanCases() {
    static const QByteArray post = header("post"), upper = header("POST"), cyr = header("пост"),
                            cyrUpper = header("ПОСТ"), hidden = header("h", false),
                            hidden2 = header("h2", false), a = header("a"), b = header("b"),
                            noId = "// Visible = 1\n";
    // These cases show the rules: duplicate IDs clash whatever their letter case, Cyrillic
    // included; a folder with no scripts of its own is dropped with everything below it; .KSS
    // counts as a script; a folder refused for a clashing ID has its scripts moved up a level.
    return {
        {"groups and scripts in file-system order",
         {{"Beta/b.kss", b.constData()}, {"Alpha/a.kss", a.constData()}},
         {"Alpha", "  a", "Beta", "  b"},
         0,
         0,
         {}},
        {"a script without an ID is refused",
         {{"G/x.kss", noId.constData()}, {"G/a.kss", a.constData()}},
         {"G", "  a"},
         1,
         0,
         {QStringLiteral("Сценарий \"/G/x.kss\"") + kNoId}},
        {"post and POST: the second is refused",
         {{"G/1.kss", post.constData()}, {"G/2.kss", upper.constData()}},
         {"G", "  1"},
         1,
         0,
         {QStringLiteral("Сценарий \"/G/2.kss\" содержит одинаковый идентификатор со сценарием "
                         "\"/G/1.kss\" и не будет включён в список")}},
        {"пост and ПОСТ: the second is refused too",
         {{"A/p.kss", cyr.constData()}, {"B/q.kss", cyrUpper.constData()}},
         {"A", "  p", "B [hidden]"},
         1,
         0,
         {QStringLiteral("Сценарий \"/B/q.kss\" содержит одинаковый идентификатор со сценарием "
                         "\"/A/p.kss\" и не будет включён в список")}},
        {"hidden scripts count, their folder stays but does not show",
         {{"G/h.kss", hidden.constData()}, {"G/h2.kss", hidden2.constData()}},
         {"G [hidden]", "  h [hidden]", "  h2 [hidden]"},
         0,
         2,
         {}},
        {"one refused and two hidden",
         {{"G/a.kss", a.constData()},
          {"G/h.kss", hidden.constData()},
          {"G/h2.kss", hidden2.constData()},
          {"G/x.kss", noId.constData()}},
         {"G", "  a", "  h [hidden]", "  h2 [hidden]"},
         1,
         2,
         {QStringLiteral("Сценарий \"/G/x.kss\"") + kNoId}},
        {"a folder with only sub-folders goes with them",
         {{"Outer/Inner/a.kss", a.constData()}, {"G/b.kss", b.constData()}},
         {"G", "  b"},
         0,
         0,
         {}},
        {"an empty folder and other files leave no node",
         {{"Empty/", ""}, {"G/readme.txt", "x"}, {"G/b.KSS", b.constData()}},
         {"G", "  b"},
         0,
         0,
         {}},
        {"nested groups under a group with scripts",
         {{"G/a.kss", a.constData()}, {"G/Sub/b.kss", b.constData()}},
         {"G", "  a", "  Sub", "    b"},
         0,
         0,
         {}},
        {"a folder's caption and ID come from its description",
         {{"G/descript.ion", "Caption = Группа\nID = grp\n"}, {"G/a.kss", a.constData()}},
         {"Группа", "  a"},
         0,
         0,
         {}},
        {"a folder whose ID a script has is refused, its scripts move up",
         {{"A/a.kss", a.constData()}, {"B/descript.ion", "ID = A\n"}, {"B/b.kss", b.constData()}},
         {"A", "  a", "b"},
         1,
         0,
         {QStringLiteral("Сценарий \"/B\" содержит одинаковый идентификатор со сценарием "
                         "\"/A/a.kss\" и не будет включён в список")}},
        {"scripts at the top level",
         {{"a.kss", a.constData()}, {"G/b.kss", b.constData()}},
         {"a", "G", "  b"},
         0,
         0,
         {}},
    };
}

// Each catalogue file is written on its own before a single load scans the whole tree.
TEST_P(ScanRules, Tree) {
    const ScanCase& c = GetParam();
    for (const CatalogFile& f : c.files)
        write({f});
    TScriptList& l = load();
    EXPECT_EQ(dump(), c.tree);
    EXPECT_EQ(l.Skipped(), c.skipped);
    EXPECT_EQ(l.Hidden(), c.hidden);
    EXPECT_EQ(errors(), c.errors);
    ASSERT_FALSE(log.Lines().isEmpty());
    // mid(9) skips the nine-character type field, so only the closing summary with both counters
    // is compared.
    EXPECT_EQ(log.Lines().last().mid(9),
              QStringLiteral("Список сценариев загружен. Пропущенных сценариев: %1, скрытых: %2")
                  .arg(c.skipped)
                  .arg(c.hidden));
}

// Test names may hold only letters, digits and '_', so every other byte, including those of
// Cyrillic letters, becomes '_'; the unsigned char cast keeps isalnum defined for bytes above 127.
INSTANTIATE_TEST_SUITE_P(Catalogue, ScanRules, ::testing::ValuesIn(scanCases()),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST_F(ScriptListTest, MissingCatalogueGivesEmptyTreeAndZeroCounters) {
    // With no catalogue folder the scan gives no nodes, and the log holds only the summary line
    // with both counters at zero.
    QDir(folder.catalog()).removeRecursively();
    TScriptList& l = load();
    EXPECT_EQ(l.TotalCount(), 0u);
    EXPECT_EQ(log.Lines(),
              QStringList{QStringLiteral("Info     Список сценариев загружен. Пропущенных "
                                         "сценариев: 0, скрытых: 0")});
}

TEST_F(ScriptListTest, BadEntriesAreSkippedAndLogged) {
    write({{"G/a.kss", header("a").constData()}});
    // A pipe named like a script, an unreadable script, a link loop and a
    // dangling link: none blocks or breaks the scan.
    ASSERT_EQ(::mkfifo(QFile::encodeName(file("G/pipe.kss")).constData(), 0600), 0);
    folder.write(QStringLiteral("modules/scripts/resources/G/locked.kss"), header("l"));
    ASSERT_EQ(::chmod(QFile::encodeName(file("G/locked.kss")).constData(), 0), 0);
    // Root can read a file of mode 0, so whether locked.kss appears and whether Skipped is 1 or 2
    // depend on who runs the test.
    const bool rootReads = ::access(QFile::encodeName(file("G/locked.kss")).constData(), R_OK) == 0;
    ASSERT_TRUE(QFile::link(folder.catalog() + QStringLiteral("G"), file("G/Loop")));
    ASSERT_TRUE(QFile::link(file("nowhere"), file("G/dangling.kss")));
    TScriptList& l = load();
    QStringList expected{QStringLiteral("  a")};
    if (rootReads) expected << QStringLiteral("  locked");
    EXPECT_EQ(dump(), QStringList{QStringLiteral("G")} + expected);
    const QStringList e = errors();
    EXPECT_TRUE(e.contains(QStringLiteral("Папка \"/G/Loop\" ведёт по ссылке в саму себя и "
                                          "пропущена")))
        << e.join(u'\n').toStdString();
    EXPECT_TRUE(e.contains(QStringLiteral("Сценарий \"/G/pipe.kss\" не является обычным файлом и "
                                          "не будет включён в список")));
    EXPECT_EQ(l.Skipped(), rootReads ? 1 : 2);
}

TEST_F(ScriptListTest, LookupsByFileNameAndId) {
    write({{"G/First.kss", header("пост", true, "// Compiled = 1\n").constData()},
           {"G/Second.kss", header("other").constData()},
           {"H/descript.ion", "ID = grp\nCompiled = 1\n"},
           {"H/c.kss", header("c").constData()}});
    TScriptList& l = load();
    // The ID lookup ignores letter case, Cyrillic too, and returns the path as stored; a group's
    // ID finds nothing.
    EXPECT_EQ(l.GetFileByID(QStringLiteral("ПОСТ")), file("G/First.kss"));
    EXPECT_EQ(l.GetFileByID(QStringLiteral("OTHER")), file("G/Second.kss"));
    EXPECT_EQ(l.GetFileByID(QStringLiteral("grp")), QString()); // groups are not scripts
    EXPECT_EQ(l.GetFileByID(QStringLiteral("none")), QString());

    EXPECT_TRUE(l.IsCompiledOnly(file("G/First.kss")));
    EXPECT_TRUE(l.IsCompiledOnly(file("g/first.KSS"))); // A to Z fold
    EXPECT_FALSE(l.IsCompiledOnly(file("G/Second.kss")));
    EXPECT_FALSE(l.IsCompiledOnly(folder.catalog() + QStringLiteral("H"))); // a group
    EXPECT_FALSE(l.IsCompiledOnly(file("G/Other.kss")));
    // Loading the list installs IsShippedCompiled on data, and it answers like IsCompiledOnly.
    ASSERT_TRUE(data->IsShippedCompiled);
    EXPECT_TRUE(data->IsShippedCompiled(file("G/First.kss")));

    EXPECT_EQ(l.GetSelectedScript(), QString());
    // A path with no node cannot be selected, and the selection stays empty.
    EXPECT_FALSE(l.SelectScript(file("G/Missing.kss")));
    EXPECT_EQ(l.GetSelectedPath(), QString());
    // The path matches in another letter case, and the stored spelling is returned.
    EXPECT_TRUE(l.SelectScript(file("g/second.kss")));
    EXPECT_EQ(l.GetSelectedScript(), file("G/Second.kss"));
    EXPECT_EQ(l.FocusedNode(), l.GetFirstSelected());

    // With a group selected there is no selected script, but its path is reported.
    l.SetSelected(l.FindNode(folder.catalog() + QStringLiteral("H")), true);
    EXPECT_EQ(l.GetSelectedScript(), QString());
    EXPECT_EQ(l.GetSelectedPath(), folder.catalog() + QStringLiteral("H"));
}

TEST_F(ScriptListTest, RefreshKeepsTheSelectionAndSeesNewScripts) {
    write({{"G/a.kss", header("a").constData()}, {"G/b.kss", header("b").constData()}});
    TScriptList& l = load();
    ASSERT_TRUE(l.SelectScript(file("G/b.kss")));
    write({{"G/c.kss", header("c").constData()}});
    // Refresh rescans the disk, keeps the selected script by its path and keeps the group
    // expanded.
    l.Refresh();
    EXPECT_EQ(dump(), (QStringList{"G", "  a", "  b", "  c"}));
    EXPECT_EQ(l.GetSelectedScript(), file("G/b.kss"));
    EXPECT_TRUE(l.Expanded(l.GetFirst()));

    QFile::remove(file("G/b.kss"));
    l.Refresh();
    // After the selected file is removed and the list refreshed, nothing is selected.
    EXPECT_EQ(l.GetSelectedScript(), QString());
}

TEST_F(ScriptListTest, ListDropsItsCompiledQuestionWhenFreed) {
    load();
    ASSERT_TRUE(data->IsShippedCompiled);
    // Destroying the list clears the IsShippedCompiled it installed on data.
    list.reset();
    EXPECT_FALSE(data->IsShippedCompiled);
}

struct VersionCase {
    const char* required;
    bool met;
};

TEST(ScriptListVersion, RequiredVersions) {
    // The cases set the limit between 0.8.9 (accepted) and 0.9 (refused); parts compare as
    // numbers, so 0.08 is accepted and 0.10 is refused. Empty, negative or non-numeric text is
    // accepted, and an oversized first part is refused.
    const VersionCase cases[] = {
        {"0.8", true},   {"0.8.9", true},  {"0.9", false},    {"1.0", false},
        {"1", false},    {"-1.5", true},   {"", true},        {"abc", true},
        {"0.1", true},   {"0", true},      {"0.08", true},    {"0.x", true},
        {"0.10", false}, {"2.0.0", false}, {"0.8.x.y", true}, {"99999999999999999999.0", false},
    };
    for (const VersionCase& c : cases)
        EXPECT_EQ(TScriptList::IsSupportedVersion(QString::fromUtf8(c.required)), c.met)
            << c.required;
}

TEST_F(ScriptListTest, VersionOfNodes) {
    write({{"G/old.kss", header("o", true, "// Required = 0.7\n").constData()},
           {"G/new.kss", header("n", true, "// Required = 0.9\n").constData()}});
    TScriptList& l = load();
    // A null node and a group node both count as unsupported.
    EXPECT_FALSE(l.IsSupportedVersion(PVirtualNode{})); // nothing selected
    EXPECT_FALSE(l.IsSupportedVersion(l.GetFirst()));   // a group
    EXPECT_TRUE(l.IsSupportedVersion(l.FindNode(file("G/old.kss"))));
    EXPECT_FALSE(l.IsSupportedVersion(l.FindNode(file("G/new.kss"))));
    l.SelectScript(file("G/new.kss"));
    // The overload with no argument checks the selected node.
    EXPECT_FALSE(l.IsSupportedVersion());
    l.SelectScript(file("G/old.kss"));
    EXPECT_TRUE(l.IsSupportedVersion());
}

} // namespace
