// The update check against an HTTPS server on 127.0.0.1: the channel
// checklist, the automatic check and the update dialog, with their failures,
// the per-channel settings they read and write, and what their links may
// open.
#include "host/updates.h"

#include "codelib/settings.h"
#include "codelib/tests/testhome.h"
#include "host/tests/hosttesting.h"
#include "host/tests/updatestesting.h"
#include "platform/html/htmlviewer.h"
#include "platform/rtl/lifecycle.h"
#include "platform/rtl/tests/qstring_printer.h"
#include "platform/vcl/vclsetup.h"
#include "platform/win/shellopen.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

using host::testing::CannedReply;
using host::testing::channelList;
using host::testing::channelXml;
using host::testing::pumpUntil;

// The program's start-up and clean-up around the tests, as the program runs
// them: the connection settings the workers and the settings dialog use are
// saved before the settings store goes.
class CleanUp : public ::testing::Environment {
public:
    // Runs once for the whole test program: first the application and the widget layer, then the
    // program's start-up routines.
    void SetUp() override {
        hosttest::ensureApp();
        vcl::initialize();
        rtl::runStartup();
    }
    // The program's clean-up runs after every test has finished.
    void TearDown() override { rtl::runCleanup(); }
};
::testing::Environment* const cleanUp = ::testing::AddGlobalTestEnvironment(new CleanUp);

// Switches the settings section to Application for its lifetime and restores the previous section
// on destruction, even on an early return. The XML helpers below therefore use the section whose
// Update node SetUp clears.
class InApplication {
public:
    InApplication() : saved_(codelib::GetSettingsSection()) {
        codelib::SetSettingsSection(QStringLiteral("Application"));
    }
    ~InApplication() { codelib::SetSettingsSection(saved_); }

private:
    QString saved_;
};

// Writes one integer under the channel's settings path; for example, Enable 0 switches a channel
// off.
void setChannel(const char* guid, const char* key, int value) {
    InApplication section;
    codelib::XMLWriteInt(host::ChannelSettingsPath(QString::fromLatin1(guid)),
                         QString::fromLatin1(key), value);
}
// The last update day recorded for a channel, or -1 when none is stored.
int lastUpdate(const char* guid) {
    InApplication section;
    return host::ChannelLastUpdate(QString::fromLatin1(guid), -1);
}

class UpdatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        hosttest::ensureApp();
        vcl::initialize();
        saved = host::TheUpdateServer();
        // Every case talks to this test's local server; TearDown restores the previous one.
        host::TheUpdateServer() = server.config(1500);
        // A fresh channel tree for each case.
        codelib::XmlDocument& doc = codelib::GetSettingsDocument();
        codelib::XmlNode app = doc.documentElement().child(QStringLiteral("Application"));
        // Removing the whole Update node drops every channel's stored settings; when the node is
        // absent, nothing changes.
        codelib::XmlNode update = app.findChild(QStringLiteral("Update"));
        if (!update.isNull()) app.removeChild(update);
    }
    void TearDown() override {
        // Waits up to 20000 ms for the workers, so none reaches the next case's server or
        // settings.
        EXPECT_TRUE(pumpUntil([] { return host::TUpdatesWorker::Running() == 0; }, 20000));
        host::TheUpdateServer() = saved;
    }
    void serveList(const std::vector<std::string>& channels) {
        server.set("/updates/channels.xml", {"200 OK", channelList(channels)});
    }
    // Full URL of a feed path on the local server, for use in channel entries.
    std::string feed(const char* name) const { return server.url(std::string("/feeds/") + name); }

    host::testing::UpdatesServer server;
    host::UpdateServer saved;
};

TEST_F(UpdatesTest, ChecklistShowsTheChannelsAndSavesTheirChecks) {
    // The third GUID holds a backslash and the checklist leaves that channel out, hence two rows.
    serveList({channelXml("a", "01.02.2011", feed("a")), channelXml("b", "01.03.2011", feed("b")),
               channelXml("bad\\guid", "01.03.2011", feed("x"))});
    // Channel b starts switched off and UseAutoUpdates starts false, so the checks below see what
    // SaveChannels derives rather than defaults.
    setChannel("b", "Enable", 0);
    {
        InApplication section;
        codelib::XMLWriteBool(QStringLiteral("Update"), QStringLiteral("UseAutoUpdates"), false);
    }
    host::TChannelChecker checker(nullptr);
    checker.Start();
    // The checklist animates while the list loads and stops once it is filled.
    EXPECT_TRUE(checker.Animating());
    ASSERT_TRUE(pumpUntil([&] { return checker.Filled(); }));
    EXPECT_FALSE(checker.Animating());
    ASSERT_EQ(checker.RootNodeCount(), 2u);
    vtree::PVirtualNode a = checker.GetFirstChild({});
    vtree::PVirtualNode b = checker.GetNextSibling(a);
    EXPECT_EQ(checker.Text(a, 0), QStringLiteral("Лента a"));
    // Column 0 is Лента plus the channel name; column 1 is its language.
    EXPECT_EQ(checker.Text(a, 1), QStringLiteral("Русский"));
    // A channel with no stored setting is checked; b is unchecked because of its Enable 0.
    EXPECT_TRUE(checker.Checked(a));
    EXPECT_FALSE(checker.Checked(b));

    // With a still checked, saving turns UseAutoUpdates on, although it was stored as false.
    checker.SaveChannels();
    // Held to the end so every read below uses the Application section.
    InApplication section;
    EXPECT_TRUE(
        codelib::XMLReadBool(QStringLiteral("Update"), QStringLiteral("UseAutoUpdates"), false));
    // With both channels unchecked, saving turns UseAutoUpdates off and stores a as disabled.
    checker.SetChecked(a, false);
    checker.SaveChannels();
    EXPECT_FALSE(
        codelib::XMLReadBool(QStringLiteral("Update"), QStringLiteral("UseAutoUpdates"), true));
    EXPECT_FALSE(host::ChannelEnabled(QStringLiteral("a")));
    // The skipped GUID never became a settings path; the file still saves
    // and reads back.
    const QByteArray saved = codelib::GetSettingsDocument().save();
    codelib::XmlDocument reread;
    EXPECT_TRUE(reread.load(saved));
    EXPECT_FALSE(saved.contains("bad"));
}

TEST_F(UpdatesTest, ChecklistShowsEachFailure) {
    struct Case {
        const char* name;
        CannedReply reply;
        QString shown;
    };
    // Status 500 shows its code and reason. An empty body, malformed XML and the date 31.04, a day
    // April lacks, each show kChannelListError. A reply held back too long shows
    // kServerUnavailable.
    const Case cases[] = {
        {"status 500",
         {"500 Internal Server Error", "x"},
         QStringLiteral("500 - Internal Server Error")},
        {"empty list", {"200 OK", ""}, host::kChannelListError},
        {"garbage", {"200 OK", "<x><y>"}, host::kChannelListError},
        {"impossible date",
         {"200 OK", channelList({channelXml("a", "31.04.2011", feed("a"))})},
         host::kChannelListError},
        {"slow", {"200 OK", channelList({}), 4000}, host::kServerUnavailable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.set("/updates/channels.xml", c.reply);
        // A new checklist for each case, so no state from a failed load carries over.
        host::TChannelChecker checker(nullptr);
        checker.Start();
        ASSERT_TRUE(pumpUntil([&] { return !checker.ShownText().isEmpty(); }));
        // startsWith, because more text may follow the expected message.
        EXPECT_TRUE(checker.ShownText().startsWith(c.shown)) << checker.ShownText().toStdString();
        // After any failure the animation stops and the list is not marked filled.
        EXPECT_FALSE(checker.Animating());
        EXPECT_FALSE(checker.Filled());
    }
}

TEST_F(UpdatesTest, AutomaticCheckReportsNewsOnce) {
    struct Case {
        const char* name;
        std::vector<std::string> channels;
        QStringList lines;
        int notices;
    };
    const std::string third = channelXml("c", "01.05.2011", feed("c"));
    // Three channels give one reporting line and one notice. A single channel dated 01.04.2010 and
    // an empty list each give kNoUpdatesOnSite and no notice.
    const Case cases[] = {
        {"second of three new",
         {channelXml("a", "01.02.2010", feed("a")), channelXml("b", "01.03.2011", feed("b")),
          third},
         {host::kUpdatesFound},
         1},
        {"never seen before 11 April 2010",
         {channelXml("a", "01.04.2010", feed("a"))},
         {host::kNoUpdatesOnSite},
         0},
        {"empty list", {}, {host::kNoUpdatesOnSite}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        serveList(c.channels);
        QStringList lines;
        int notices = 0;
        bool clickable = false;
        // StartUpdateCheck takes two callbacks: one for each log line, with whether that line is
        // clickable, and one for the notice.
        host::StartUpdateCheck({[&](const QString& text, bool click) {
                                    lines << text;
                                    clickable = click;
                                },
                                [&] { ++notices; }});
        // Waits first for a line, then for the worker to finish, so any second line is already in
        // lines before the comparison.
        ASSERT_TRUE(pumpUntil([&] { return !lines.isEmpty(); }));
        ASSERT_TRUE(pumpUntil([] { return host::TUpdatesWorker::Running() == 0; }));
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(notices, c.notices);
        // Only a check that raised the notice made its line clickable.
        EXPECT_EQ(clickable, c.notices > 0);
    }
    // The check writes nothing.
    EXPECT_EQ(lastUpdate("b"), -1);

    // A failing channel list gives two lines: kNoUpdatesOnSite, then the status prefixed with the
    // check's label.
    server.set("/updates/channels.xml", {"500 Internal Server Error", "x"});
    QStringList lines;
    host::StartUpdateCheck({[&](const QString& text, bool) { lines << text; }, {}});
    ASSERT_TRUE(pumpUntil([] { return host::TUpdatesWorker::Running() == 0; }));
    // Not asserted: this waits up to 1000 ms for the second line and lets the comparison report
    // whatever arrived.
    pumpUntil([&] { return lines.size() >= 2; }, 1000);
    EXPECT_EQ(lines,
              (QStringList{host::kNoUpdatesOnSite,
                           QStringLiteral("Проверка обновлений: 500 - Internal Server Error")}));

    {
        InApplication section;
        codelib::XMLWriteBool(QStringLiteral("Update"), QStringLiteral("UseAutoUpdates"), false);
    }
    lines.clear();
    // With UseAutoUpdates false, no worker starts, so the count is already zero right after the
    // call.
    host::StartUpdateCheck({[&](const QString& text, bool) { lines << text; }, {}});
    EXPECT_EQ(host::TUpdatesWorker::Running(), 0);
}

TEST_F(UpdatesTest, UpdateDialogListsTheNewFeedsOnce) {
    // Channel off is disabled, so only a and b are fetched and listed.
    serveList({channelXml("a", "01.02.2011", feed("a")),
               channelXml("off", "01.03.2011", feed("off")),
               channelXml("b", "01.03.2011", feed("b"))});
    setChannel("off", "Enable", 0);
    // Nested Group and group elements hold an item; the tree below shows that both casings are
    // read.
    server.set("/feeds/a", {"200 OK", "<F><Group><Title>g</Title><group><Title>h</Title>"
                                      "<item><Title>i</Title></item></group></Group></F>"});
    // The item is listed, and Other adds no node.
    server.set("/feeds/b", {"200 OK", "<F><Item><Title>only</Title></Item><Other/></F>"});
    {
        host::TDlgUpdate dialog(nullptr);
        dialog.Prepare();
        host::TUpdateViewer& viewer = *dialog.Viewer();
        ASSERT_TRUE(
            pumpUntil([&] { return viewer.RootNodeCount() > 0 || !viewer.ShownText().isEmpty(); }));
        ASSERT_EQ(viewer.RootNodeCount(), 2u) << viewer.ShownText().toStdString();
        vtree::PVirtualNode a = viewer.GetFirstChild({});
        EXPECT_EQ(viewer.Text(a, 0), QStringLiteral("Лента a"));
        vtree::PVirtualNode g = viewer.GetFirstChild(a);
        ASSERT_TRUE(g);
        vtree::PVirtualNode h = viewer.GetFirstChild(g);
        ASSERT_TRUE(h);
        vtree::PVirtualNode i = viewer.GetFirstChild(h);
        ASSERT_TRUE(i);
        EXPECT_EQ(viewer.Node(i)->Item.Kind, 1);
        EXPECT_EQ(viewer.Text(i, 0), QStringLiteral("i"));
        // Six nodes in all: channel a, g, h, i, channel b and only.
        EXPECT_EQ(viewer.TotalCount(), 6u);
        // The tree starts collapsed, with nothing selected.
        EXPECT_FALSE(viewer.Expanded(a));
        EXPECT_EQ(viewer.SelectedCount(), 0u);

        // Selecting channel a fills the info pane with its page: the title, a Перейти link and the
        // italic Отсутствует for an empty value.
        dialog.ViewerChange(a);
        EXPECT_TRUE(dialog.Info()->DocumentSource().contains(QStringLiteral("Лента a")));
        EXPECT_TRUE(dialog.Info()->DocumentSource().contains(
            QStringLiteral("<a href=\"https://forum.example/a\">Перейти...</a>")));
        EXPECT_TRUE(dialog.Info()->DocumentSource().contains(QStringLiteral("<i>Отсутствует</i>")));
    }
    const std::vector<std::string> paths = server.paths();
    // After the dialog is gone, the disabled channel was never requested. Channel a's last update
    // is the day count of its date 01.02.2011, read as day, month, year.
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "/feeds/off"), 0);
    EXPECT_EQ(lastUpdate("a"), int(host::UpdateDayCount(2011, 2, 1)));
    EXPECT_EQ(lastUpdate("off"), -1);

    // A second dialog finds nothing newer than what the first one listed, and shows
    // kNoUpdatesFound with no rows.
    host::TDlgUpdate again(nullptr);
    again.Prepare();
    ASSERT_TRUE(pumpUntil([&] { return !again.Viewer()->ShownText().isEmpty(); }));
    EXPECT_EQ(again.Viewer()->ShownText(), host::kNoUpdatesFound);
    EXPECT_EQ(again.Viewer()->RootNodeCount(), 0u);
}

TEST_F(UpdatesTest, AFailedFeedShowsItsErrorAndMarksNothing) {
    serveList({channelXml("a", "01.02.2011", feed("a")), channelXml("b", "01.03.2011", feed("b"))});
    server.set("/feeds/a", {"200 OK", "<F><Item/></F>"});
    // One failing feed turns the whole view into its status text with no rows, although a
    // answered.
    server.set("/feeds/b", {"503 Service Unavailable", "later"});
    host::TDlgUpdate dialog(nullptr);
    dialog.Prepare();
    ASSERT_TRUE(pumpUntil([&] { return !dialog.Viewer()->ShownText().isEmpty(); }));
    EXPECT_EQ(dialog.Viewer()->ShownText(), QStringLiteral("503 - Service Unavailable"));
    EXPECT_EQ(dialog.Viewer()->RootNodeCount(), 0u);
    // Nothing was shown, so the next showing still finds both.
    EXPECT_EQ(lastUpdate("a"), -1);
    EXPECT_EQ(lastUpdate("b"), -1);
}

TEST_F(UpdatesTest, FeedURLsGoOutPercentEncoded) {
    // The feed URL holds Cyrillic letters and a space. The server answers only the percent-encoded
    // form of that path, so one root row shows the request went out encoded.
    serveList({channelXml("a", "01.02.2011", server.url("/feeds/лента a.xml"))});
    server.set("/feeds/%D0%BB%D0%B5%D0%BD%D1%82%D0%B0%20a.xml", {"200 OK", "<F><Item/></F>"});
    host::TDlgUpdate dialog(nullptr);
    dialog.Prepare();
    ASSERT_TRUE(pumpUntil([&] {
        return dialog.Viewer()->RootNodeCount() > 0 || !dialog.Viewer()->ShownText().isEmpty();
    }));
    EXPECT_EQ(dialog.Viewer()->RootNodeCount(), 1u) << dialog.Viewer()->ShownText().toStdString();
}

TEST_F(UpdatesTest, ClosingTheDialogMidDownload) {
    serveList({channelXml("a", "01.02.2011", feed("a"))});
    // The feed reply is held back, so the dialog can be destroyed while the worker is still
    // waiting for it.
    server.set("/feeds/a", {"200 OK", "<F><Item/></F>", 800});
    auto dialog = std::make_unique<host::TDlgUpdate>(nullptr);
    dialog->Prepare();
    // The dialog is destroyed only after the server has seen the request.
    ASSERT_TRUE(pumpUntil([&] {
        const std::vector<std::string> p = server.paths();
        return std::count(p.begin(), p.end(), "/feeds/a") > 0;
    }));
    dialog.reset(); // at once; the loader ends on its own and touches nothing
    EXPECT_TRUE(pumpUntil([] { return host::TUpdatesWorker::Running() == 0; }));
    // The abandoned download records no last update.
    EXPECT_EQ(lastUpdate("a"), -1);
}

// Every target is reported as handled, so the viewer itself never follows a link; only http and
// https reach the shell opener.
TEST(UpdatesLinks, OnlyWebLinksReachTheShell) {
    struct Case {
        const char* name;
        QString target;
        bool opened;
    };
    const Case cases[] = {
        {"https", QStringLiteral("https://kestrune.org/x"), true},
        {"http", QStringLiteral("http://kestrune.org/x"), true},
        {"file", QStringLiteral("file:///etc/passwd"), false},
        {"javascript", QStringLiteral("javascript:alert(1)"), false},
        {"relative", QStringLiteral("x.html"), false},
        {"command-looking", QStringLiteral("/usr/bin/xterm"), false},
    };
    hosttest::ensureApp();
    vcl::initialize();
    // A recording opener replaces the shell one. rec keeps a pointer to it after ownership moves,
    // and the previous opener is put back after the loop.
    auto recorder = std::make_unique<win::RecordingShellOpener>();
    win::RecordingShellOpener* rec = recorder.get();
    auto previous = win::setShellOpener(std::move(recorder));
    host::TDlgUpdate dialog(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so the count covers that target alone.
        rec->opened.clear();
        bool handled = false;
        dialog.InfoHotSpotClick(c.target, handled);
        EXPECT_TRUE(handled);
        EXPECT_EQ(rec->opened.size(), c.opened ? 1u : 0u);
    }
    win::setShellOpener(std::move(previous));

    // Values are escaped; a description keeps its HTML but loses links that
    // are no web links.
    host::TUpdateItem item;
    item.Title = QStringLiteral("<script>x</script>");
    item.Description = QStringLiteral("<b>new</b> <a href=\"javascript:alert(1)\">run</a> "
                                      "<a href='https://ok.example/'>ok</a>");
    item.URL = QStringLiteral("file:///etc/passwd");
    // Each placeholder is replaced by the item's value. The title is escaped, and the description
    // keeps its HTML but the javascript link's target becomes #. The URL stays as text, the empty
    // forum URL shows Отсутствует, and the empty new version shows nothing.
    const QString page =
        host::ItemInfoPage(QStringLiteral("$title|$description|$url|$forumurl|$newversion"), item);
    EXPECT_EQ(page,
              QStringLiteral("&lt;script&gt;x&lt;/script&gt;|<b>new</b> <a href=\"#\">run</a> "
                             "<a href='https://ok.example/'>ok</a>|file:///etc/passwd|"
                             "<i>Отсутствует</i>|"));
}

} // namespace

// The update dialog's list sits at the top and is taller than 200 pixels. At most 10 pixels, the
// splitter, lie between it and the info pane.
TEST_F(UpdatesTest, TheUpdateDialogGivesItsListTheRoomAboveTheInfo) {
    host::TDlgUpdate dialog(nullptr);
    dialog.Show();
    // Processing events once lets the layout run before the sizes are read.
    QCoreApplication::processEvents();
    vcl::TControl* list = dialog.Viewer()->Parent();
    vcl::TControl* info = dialog.Info()->Parent();
    EXPECT_GT(dialog.Viewer()->Height(), 200);
    EXPECT_EQ(list->Top(), 0);
    EXPECT_LE(list->Top() + list->Height(), info->Top());
    EXPECT_GE(list->Top() + list->Height() + 10, info->Top()); // only the splitter between
    dialog.Hide();
}
