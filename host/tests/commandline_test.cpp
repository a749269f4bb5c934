// The command line: a whole line split into tokens, and the four values read
// from the tokens.
#include "host/commandline.h"
#include "hosttesting.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

QStringList listOf(const rtl::TWideStringList& l) {
    QStringList out;
    for (int i = 0; i < l.Count(); ++i)
        out << l.Get(i);
    return out;
}

TEST(CommandLine, ParseSplitsAtBlanksOutsideQuotes) {
    struct Case {
        const char* line;
        QStringList tokens;
    };
    const Case cases[] = {
        {R"("C:\Program Files\Kestrune\Kestrune.exe" Script=Group\Post.kss Execute=1)",
         {"Script=Group\\Post.kss", "Execute=1"}},
        {R"(prog "Files=C:\a b.jpg|C:\c.jpg" Mode=2)", {"Files=C:\\a b.jpg|C:\\c.jpg", "Mode=2"}},
        {"prog   a    b  ", {"a", "b"}},
        {"prog", {}},
        {"", {}},
        {"prog \"\" x", {"x"}},
        // An unclosed quote makes the rest one token, quote included.
        {"prog a \"b c", {"a", "\"b c"}},
        // A quote inside a token runs the token to the next quote; the quotes
        // are not part of it.
        {R"(prog Script="C:\x y.kss" z)", {"Script=C:\\x y.kss", "z"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(host::ParseCommandLine(QString::fromUtf8(c.line)), c.tokens) << c.line;
}

TEST(CommandLine, ReadsScriptExecuteFilesAndExtra) {
    hosttest::ProgramFolder program;
    const QString post =
        program.write(QStringLiteral("modules/scripts/resources/Group/Post.kss"), "begin end.");
    struct Case {
        QStringList tokens;
        QString script;
        bool execute;
        QStringList files, extra;
    };
    const QString abs = post;
    ASSERT_EQ(mkfifo(QFile::encodeName(program.catalog() + "Group/Pipe.kss").constData(), 0600), 0);
    const Case cases[] = {
        {{"Script=Group\\Post.kss", "Execute=1"}, post, true, {}, {}},
        {{"Script=Group/Post.kss"}, post, false, {}, {}},
        {{"script=Group/Post.kss", "EXECUTE=yes"}, post, true, {}, {}},
        {{"Script=Group/Missing.kss", "Execute=0"}, "", false, {}, {}},
        {{"Script=" + abs, "Execute=True"}, post, true, {}, {}},
        {{"Script=C:\\Post.kss"}, "", false, {}, {}},
        // Letter case as another file system would ignore it.
        {{"Script=GROUP\\post.KSS"}, post, false, {}, {}},
        {{"Script=" + abs.toLower().replace(program.path().toLower(), program.path())},
         post,
         false,
         {},
         {}},
        // Only a regular file: a folder or a pipe is no script.
        {{"Script=Group"}, "", false, {}, {}},
        {{"Script=Group/Pipe.kss"}, "", false, {}, {}},
        {{"Files=C:\\a b.jpg|C:\\c.jpg", "Mode=2"},
         "",
         false,
         {"C:\\a b.jpg", "C:\\c.jpg"},
         {"Mode=2"}},
        {{"Files="}, "", false, {}, {}},
        {{"Files=a||b|"}, "", false, {"a", "", "b"}, {}},
        {{"plain", "Execute=2", "Mode=x=y", "Execute=0"},
         "",
         true,
         {},
         {"plain", "Mode=x=y", "Execute=0"}},
        {{}, "", false, {}, {}},
    };
    for (const Case& c : cases) {
        host::CommandLine cmd = host::ReadCommandLine(c.tokens, program.catalog());
        const QString what = c.tokens.join(u' ');
        EXPECT_EQ(cmd.CmdScriptFile, c.script) << what.toStdString();
        EXPECT_EQ(cmd.CmdExecute, c.execute) << what.toStdString();
        EXPECT_EQ(listOf(*cmd.CmdFiles), c.files) << what.toStdString();
        EXPECT_EQ(listOf(*cmd.CmdExtra), c.extra) << what.toStdString();
    }
}

} // namespace
