// The update check from end to end, headless: the main window against an
// HTTPS server on 127.0.0.1. Its start-up check logs the news and shows the
// notice; the log line opens the update dialog, which lists the feed; a
// second opening finds nothing; the settings dialog opened from the window
// round-trips every page.
#include "codelib/connectsettings.h"
#include "codelib/settings.h"
#include "codelib/tests/testhome.h"
#include "host/animationnotice.h"
#include "host/appservices.h"
#include "host/data.h"
#include "host/dlgsettings.h"
#include "host/mainform.h"
#include "host/scriptlogcontrol.h"
#include "host/tests/hosttesting.h"
#include "host/tests/updatestesting.h"
#include "host/updates.h"
#include "platform/rtl/tests/qstring_printer.h"
#include "platform/vcl/action.h"
#include "platform/vcl/application.h"
#include "platform/vcl/checkbox.h"
#include "platform/vcl/edit.h"
#include "platform/vcl/radiobutton.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/vclsetup.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using host::testing::channelList;
using host::testing::channelXml;
using host::testing::pumpUntil;

// The modal form of class T while it is shown, else null.
template <class T> T* shownForm() {
    // Walks every custom form the screen holds: dynamic_cast skips forms of other classes, and
    // Visible skips a form of class T that exists but is not on screen. It returns the first
    // visible T, or null when there is none.
    for (int i = 0; i < vcl::Screen->CustomFormCount(); ++i)
        if (auto* f = dynamic_cast<T*>(vcl::Screen->CustomForms(i)))
            if (f->Visible()) return f;
    return nullptr;
}

// Runs what once the modal form T shows, from a timer of its modal loop.
template <class T> void whenShown(std::function<void(T&)> what) {
    // The timer has no parent and frees itself only once the form shows. It ticks every 20 ms from
    // whatever event loop is running, which is the form's modal loop once the caller has opened
    // it.
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, what] {
        if (T* f = shownForm<T>()) {
            // Stopped before what runs, because what pumps events itself and a later tick would
            // otherwise call it a second time on the same form. deleteLater waits until the
            // timer's own signal has returned.
            timer->stop();
            timer->deleteLater();
            what(*f);
        }
    });
    // Started before the caller opens the form, since the opening call blocks in the modal loop
    // until what closes it.
    timer->start();
}

// Each test points the update check at its own local HTTPS server and redirects the global options
// file into a temporary folder; TearDown puts both back.
class UpdatesEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        hosttest::ensureApp();
        vcl::initialize();
        // The previous server is kept so TearDown can restore it for the tests that follow.
        saved = host::TheUpdateServer();
        host::TheUpdateServer() = server.config(3000);
        // While the override is set, the settings dialog reads and writes this path instead of the
        // program's own options file.
        options = dir.filePath(QStringLiteral("GlobalOptions.ksu"));
        host::TDlgSettings::GlobalOptionsOverride() = options;
        codelib::ConnectSettings().UseProxy = false; // straight to the test server
        QFile f(options);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A minimal unit, so the file exists and the settings editor opens with known text.
        f.write("unit GlobalOptions;\n");
    }
    void TearDown() override {
        // The notice is closed first, then the wait allows up to 20000 ms for every update worker
        // and animation thread to end. This keeps threads from outliving the server, folder and
        // temporary directory, which the fixture's members free after TearDown returns.
        host::Morpheus().Close();
        EXPECT_TRUE(pumpUntil(
            [] {
                return host::TUpdatesWorker::Running() == 0 && host::TMorphThread::Running() == 0;
            },
            20000));
        // Cleared so later tests reach the normal options path again.
        host::TDlgSettings::GlobalOptionsOverride().clear();
        host::TheUpdateServer() = saved;
    }

    // Serves canned replies per path; server.url builds the links the channel list points to.
    host::testing::UpdatesServer server;
    host::UpdateServer saved;
    // Program folder handed to TData as the main window's data.
    hosttest::ProgramFolder folder;
    QTemporaryDir dir;
    QString options;
};

TEST_F(UpdatesEndToEnd, TheMainWindowAgainstALocalServer) {
    // Two channels, so the start-up check has news and the dialog later shows both feeds,
    // including the one dated 01.04.2010.
    server.set("/updates/channels.xml",
               {"200 OK", channelList({channelXml("scripts", "01.03.2011", server.url("/feeds/s")),
                                       channelXml("old", "01.04.2010", server.url("/feeds/o"))})});
    // One item nested in a group, which the dialog lists as the channel row, the group title and
    // then the item title.
    server.set("/feeds/s", {"200 OK", "<Feed><Group><Title>Сценарии</Title><Item><Title>Новый "
                                      "сценарий</Title><NewVersion>1.1</NewVersion></Item>"
                                      "</Group></Feed>"});
    server.set("/feeds/o", {"200 OK", "<Feed><Item><Title>old</Title></Item></Feed>"});

    // The real start-up check, update dialog and settings dialog are wired in, so each step below
    // runs the code the program uses.
    host::TMainServices services;
    services.StartUpdateCheck = &host::StartMainUpdateCheck;
    services.ShowUpdateDialog = &host::ShowUpdateDialog;
    services.ShowSettingsDialog = &host::ShowSettingsDialog;
    host::TData data({}, folder.path());
    host::TMain main(data, services);
    // Made the application's main form, and reset to null at the end because main is a local
    // destroyed when the test returns.
    vcl::Application->SetMainForm(&main);
    // Fixed bounds give the overlay placement checks below a known window.
    main.SetBounds(100, 100, 700, 500);
    main.Show();

    // The start-up check: a clickable news line and the notice.
    host::TScriptLog& log = *main.ScriptLog();
    vtree::PVirtualNode news;
    // Polls the log's top-level lines until one carries the news text, and remembers that node for
    // the click below.
    ASSERT_TRUE(pumpUntil([&] {
        for (vtree::PVirtualNode n = log.GetFirstChild({}); n; n = log.GetNextSibling(n))
            if (log.Line(n)->Text == host::kUpdatesFound) {
                news = n;
                return true;
            }
        return false;
    })) <<
        [&] {
            // gtest evaluates a streamed message only when the assertion fails, so this dump of
            // every log line runs only on failure.
            std::string all;
            for (vtree::PVirtualNode n = log.GetFirstChild({}); n; n = log.GetNextSibling(n))
                all += log.Line(n)->Text.toStdString() + "\n";
            return all;
        }();
    // The news line must carry a click handler, which is how the test opens the dialog from the
    // log.
    EXPECT_TRUE(bool(log.Line(news)->OnClick)) << log.Line(news)->Text.toStdString();
    ASSERT_TRUE(pumpUntil([] { return host::Morpheus().Overlay() != nullptr; }));
    QWidget* overlay = host::Morpheus().Overlay();
    EXPECT_EQ(overlay->parentWidget(), main.widget());
    EXPECT_EQ(overlay->width(), 48); // "UPDATE" is 48 x 48: never enlarged
    // The notice sits 4 pixels in from the right and bottom edges of the window's widget. For a
    // widget W pixels wide, its x is W minus 52.
    EXPECT_EQ(overlay->x() + overlay->width() + 4, main.widget()->width());
    EXPECT_EQ(overlay->y() + overlay->height() + 4, main.widget()->height());

    // The news line opens the update dialog (closing the notice first).
    QStringList listed;
    // Registered before the click, because OnClick shows the dialog modally and returns only after
    // this callback sets the modal result. The callback waits for the viewer to fill or show text,
    // then records column 0 of every node in depth-first order.
    whenShown<host::TDlgUpdate>([&](host::TDlgUpdate& d) {
        host::TUpdateViewer& v = *d.Viewer();
        pumpUntil([&] { return v.RootNodeCount() > 0 || !v.ShownText().isEmpty(); });
        for (vtree::PVirtualNode n = v.GetFirst(); n; n = v.GetNext(n))
            listed << v.Text(n, 0);
        d.SetModalResult(vcl::mrOk);
    });
    log.Line(news)->OnClick(&log);
    // By the time the dialog has closed, the notice animation has stopped.
    EXPECT_FALSE(host::Morpheus().IsRunning());
    // Each channel shows as Лента plus its name, followed by its groups and items.
    EXPECT_EQ(listed, (QStringList{QStringLiteral("Лента scripts"), QStringLiteral("Сценарии"),
                                   QStringLiteral("Новый сценарий"), QStringLiteral("Лента old"),
                                   QStringLiteral("old")}));

    // A second opening finds nothing new.
    QString shown;
    // The first showing recorded the feeds it listed, so this one shows kNoUpdatesFound. The wait
    // also accepts rows, so a wrong outcome still closes the dialog and fails the check instead of
    // hanging.
    whenShown<host::TDlgUpdate>([&](host::TDlgUpdate& d) {
        pumpUntil(
            [&] { return !d.Viewer()->ShownText().isEmpty() || d.Viewer()->RootNodeCount(); });
        shown = d.Viewer()->ShownText();
        d.SetModalResult(vcl::mrOk);
    });
    // Blocks in the dialog's modal loop until the callback above closes it.
    main.ActCheckUpdates()->Execute();
    EXPECT_EQ(shown, host::kNoUpdatesFound);

    // The settings dialog: every page changed, OK, and read back.
    ASSERT_TRUE(main.Action(host::TMain::cActSettings)->Enabled());
    whenShown<host::TDlgSettings>([&](host::TDlgSettings& d) {
        // The channel checklist loads from the server, so the pages are changed only after it is
        // filled.
        pumpUntil([&] { return d.Channels()->Filled(); });
        // The proxy stays off: the second showing loads its channels
        // straight from the server.
        d.UseProxy()->SetChecked(false);
        // Server, port and credentials are filled in even though the proxy is off; the second
        // showing reads them back.
        d.Server()->SetText(QStringLiteral("proxy.local"));
        d.Port()->SetText(QStringLiteral("3128"));
        d.UseAuth()->SetChecked(true);
        d.Login()->SetText(QStringLiteral("кто"));
        d.PassWord()->SetText(QStringLiteral("тайна"));
        // Unchecks the first channel and leaves the second checked, so the read-back can tell the
        // two apart.
        d.Channels()->SetChecked(d.Channels()->GetFirstChild({}), false);
        d.Editor().setText(QStringLiteral("unit GlobalOptions; // правка"));
        // Marked modified, as an edit by the user would leave it; the read-back below expects this
        // text.
        d.Editor().setModified(true);
        d.MinimizeToTray()->SetChecked(true);
        d.HighlightOld()->SetChecked(true);
        // Closes with OK only when ValidateProxy accepts the fields.
        if (d.ValidateProxy()) d.SetModalResult(vcl::mrOk);
    });
    main.Action(host::TMain::cActSettings)->Execute();

    // Most values start opposite to their expected results, so a callback that never ran fails
    // checked[0], the texts and the flags.
    bool checked[2] = {true, true};
    QString texts[4];
    bool flags[3] = {};
    // The second showing reads every page back from what the first one stored, then cancels so the
    // reading writes nothing.
    whenShown<host::TDlgSettings>([&](host::TDlgSettings& d) {
        pumpUntil([&] { return d.Channels()->Filled(); });
        vtree::PVirtualNode first = d.Channels()->GetFirstChild({});
        checked[0] = d.Channels()->Checked(first);
        checked[1] = d.Channels()->Checked(d.Channels()->GetNextSibling(first));
        texts[0] = d.Server()->Text();
        texts[1] = d.Login()->Text();
        texts[2] = d.PassWord()->Text();
        texts[3] = d.Editor().text();
        // One flag covers both proxy settings: proxy off and authorization on.
        flags[0] = !d.UseProxy()->Checked() && d.UseAuth()->Checked();
        flags[1] = d.MinimizeToTray()->Checked();
        flags[2] = d.HighlightOld()->Checked();
        d.SetModalResult(vcl::mrCancel);
    });
    main.Action(host::TMain::cActSettings)->Execute();
    EXPECT_FALSE(checked[0]);
    EXPECT_TRUE(checked[1]);
    EXPECT_EQ(texts[0], QStringLiteral("proxy.local"));
    EXPECT_EQ(texts[1], QStringLiteral("кто"));
    EXPECT_EQ(texts[2], QStringLiteral("тайна"));
    EXPECT_EQ(texts[3], QStringLiteral("unit GlobalOptions; // правка"));
    EXPECT_TRUE(flags[0]);
    EXPECT_TRUE(flags[1]);
    EXPECT_TRUE(flags[2]);

    // Put the proxy back for the other tests of this program.
    codelib::TConnectSettings& connect = codelib::ConnectSettings();
    // The dialog stored authorization as on in the shared connection settings; switching it off
    // and saving keeps that from reaching later tests.
    connect.UseAuth = false;
    connect.Save();
    // Cleared before main goes out of scope at the end of the test.
    vcl::Application->SetMainForm(nullptr);
}

} // namespace
