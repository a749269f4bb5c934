/*
 * Tests that shellTargetUrl turns any target text into a URL, never a command, and that shellOpen
 * hands only valid URLs to the installed opener. The table test feeds each TargetCase through
 * shellTargetUrl and compares the fully encoded result. RecordingScope swaps a
 * RecordingShellOpener in through setShellOpener and swaps the previous opener back when it ends,
 * so each shellOpen test creates one before its first call. The last test checks that the Qt
 * opener refuses when the program has no GUI application.
 */
#include "platform/win/shellopen.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace win;

namespace {

struct TargetCase {
    const char* name;
    QString target;
    QString url; // empty: invalid
};

// Parameterised over TargetCase, so each table row runs as its own named test.
class ShellTarget : public testing::TestWithParam<TargetCase> {};

TEST_P(ShellTarget, BecomesAUrlNeverACommand) {
    const TargetCase& c = GetParam();
    const QUrl url = shellTargetUrl(c.target);
    // For an expected-invalid case only validity is checked, and the produced text is printed on
    // failure.
    if (c.url.isEmpty()) {
        EXPECT_FALSE(url.isValid()) << qPrintable(url.toString());
    } else {
        // Stops the case before comparing text, so an invalid URL never gets its string compared.
        ASSERT_TRUE(url.isValid());
        EXPECT_EQ(url.toString(QUrl::FullyEncoded), c.url);
    }
}

// Taken once when the program starts; the relative and drive-letter rows build their expected text
// with QUrl::fromLocalFile, so the percent-encoding of the folder matches.
const QString cwd = QDir::currentPath();

// The name generator uses each case's name, so names must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, ShellTarget,
    testing::Values(
        TargetCase{"HttpsAddress", "https://kestrune.org/", "https://kestrune.org/"},
        TargetCase{"MailAddress", "mailto:user@example.org", "mailto:user@example.org"},
        TargetCase{"FileUrl", "file:///tmp/a%20b.html", "file:///tmp/a%20b.html"},
        TargetCase{"SpacesAroundAreDropped", "  https://kestrune.org/x  ",
                   "https://kestrune.org/x"},
        TargetCase{"AbsolutePathIsAFileUrl", "/tmp/page one.html", "file:///tmp/page%20one.html"},
        TargetCase{"BackslashesAreSeparators", "\\tmp\\dir\\..\\page.html",
                   "file:///tmp/page.html"},
        // A command line stays a path: the whole text is one file name.
        TargetCase{"CommandLineIsAFileName", "/bin/sh -c 'rm -rf ~'",
                   "file:///bin/sh%20-c%20'rm%20-rf%20~'"},
        TargetCase{"RelativePathAgainstCurrentFolder", "page.html",
                   QUrl::fromLocalFile(cwd + "/page.html").toString(QUrl::FullyEncoded)},
        // A drive letter is no scheme.
        TargetCase{"DriveLetterIsAPath", "C:\\page.html",
                   QUrl::fromLocalFile(cwd + "/C:/page.html").toString(QUrl::FullyEncoded)},
        TargetCase{"Empty", "", ""}, TargetCase{"Blank", "   ", ""},
        TargetCase{"MalformedUrl", "http://exa mple.org/", ""},
        TargetCase{"EmbeddedZero", QStringLiteral("/tmp/a") + QChar(0) + "b", ""}),
    [](const testing::TestParamInfo<TargetCase>& i) { return std::string(i.param.name); });

// Installs a recording opener for one test and puts the old one back.
struct RecordingScope {
    RecordingScope() {
        auto r = std::make_unique<RecordingShellOpener>();
        rec = r.get();
        // setShellOpener returns the opener it replaces, kept here until the scope ends; rec does
        // not own the recorder.
        old = setShellOpener(std::move(r));
    }
    ~RecordingScope() { setShellOpener(std::move(old)); }
    RecordingShellOpener* rec;
    std::unique_ptr<ShellOpener> old;
};

} // namespace

TEST(ShellOpen, HandsTheUrlToTheInstalledOpener) {
    RecordingScope scope;
    EXPECT_TRUE(shellOpen(QStringLiteral("https://kestrune.org/")));
    EXPECT_TRUE(shellOpen(QStringLiteral("/tmp/x.html")));
    // Each shellOpen call is recorded once, in call order.
    ASSERT_EQ(scope.rec->opened.size(), 2u);
    EXPECT_EQ(scope.rec->opened[0], QUrl(QStringLiteral("https://kestrune.org/")));
    EXPECT_TRUE(scope.rec->opened[1].isLocalFile());
    EXPECT_EQ(scope.rec->opened[1].toLocalFile(), QStringLiteral("/tmp/x.html"));
}

TEST(ShellOpen, InvalidTargetsNeverReachTheOpener) {
    RecordingScope scope;
    EXPECT_FALSE(shellOpen(QString()));
    // The space in the host makes the URL invalid, so shellOpen returns false without calling the
    // opener.
    EXPECT_FALSE(shellOpen(QStringLiteral("http://exa mple.org/")));
    EXPECT_TRUE(scope.rec->opened.empty());
}

TEST(ShellOpen, ARefusalIsReported) {
    RecordingScope scope;
    // The recorder still records the URL but answers false, and shellOpen passes that refusal on.
    scope.rec->answer = false;
    EXPECT_FALSE(shellOpen(QStringLiteral("https://kestrune.org/")));
    EXPECT_EQ(scope.rec->opened.size(), 1u);
}

TEST(ShellOpen, QtOpenerWithoutGuiRefuses) {
    // This test program makes no QGuiApplication.
    QtShellOpener qt;
    EXPECT_FALSE(qt.openUrl(QUrl(QStringLiteral("https://kestrune.org/"))));
}
