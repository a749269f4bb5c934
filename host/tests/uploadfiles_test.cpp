// UploadFiles with the real modal progress window (offscreen) and fixture
// plug-ins: results and objects back in the caller's list, the log lines,
// cancel during a slow read, reads on a plug-in's own thread, a short
// extra-information array.
#include "codelib/trayicon.h"
#include "codelib/trayicondouble.h"
#include "host/appservices.h"
#include "host/dlguploadprogress.h"
#include "host/scriptlog.h"
#include "host/serialstream.h"
#include "host/uploadfiles.h"
#include "hosttesting.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/lifecycle.h"
#include "platform/rtl/widestringlist.h"
#include "platform/vcl/application.h"
#include "platform/vcl/button.h"
#include "platform/vcl/form.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/vclsetup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The program's modules (the settings store, the connection settings the
// proxy text is read from) start and end as in the program, with the
// settings in a folder of the test's own.
class ProgramModules : public ::testing::Environment {
public:
    // The XDG data and config variables are set before rtl::runStartup, so they already point into
    // this environment's own temporary folder when the program's modules start.
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(home_.path() + QStringLiteral("/data")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home_.path() + QStringLiteral("/config")));
        rtl::runStartup();
    }
    // Runs once after the last test, pairing the single runStartup in SetUp.
    void TearDown() override { rtl::runCleanup(); }

private:
    // Owned by the environment object, which gtest keeps until the end of the run, so the folder
    // outlives every test.
    QTemporaryDir home_;
};
// Registering during static initialisation makes gtest call SetUp before the first test; the
// pointer is kept only so the call has somewhere to happen.
const auto* const g_modules = ::testing::AddGlobalTestEnvironment(new ProgramModules);

using host::TMessageType;
using host::TUploadManager;

// Keeps every message sent to the upload log, in arrival order, so a test can compare the exact
// sequence of kinds and texts; compiler messages are dropped.
struct RecordingLog final : host::ScriptLog {
    std::vector<std::pair<TMessageType, QString>> lines;
    void AddMessage(TMessageType kind, const QString& text) override {
        lines.emplace_back(kind, text);
    }
    void AddCompilerMessages(const host::TPSScriptEx&) override {}
};

// Gives the first open progress dialog among the screen's custom forms, or null when none is open
// or the screen does not exist yet; tests use null to check that the window was freed.
host::TDlgUploadProgress* openProgressWindow() {
    for (int i = 0; vcl::Screen && i < vcl::Screen->CustomFormCount(); ++i)
        if (auto* d = dynamic_cast<host::TDlgUploadProgress*>(vcl::Screen->CustomForms(i)))
            return d;
    return nullptr;
}

class UploadFiles : public ::testing::Test {
protected:
    // The event file path is exported through KS_UPLOAD_FIXTURE_LOG, which the fixture plug-ins
    // read on each event and append to, so every test gets its own event log.
    void SetUp() override {
        hosttest::ensureApp();
        vcl::initialize();
        ASSERT_TRUE(dir.isValid());
        events = dir.path() + QStringLiteral("/events.txt");
        qputenv("KS_UPLOAD_FIXTURE_LOG", QFile::encodeName(events));
        host::SetUploadLog(&log);
        // A safety net: a window left open by a fault is cancelled.
        QTimer::singleShot(30000, qApp, [] {
            // If a fault leaves the modal dialog running, cancelling it after 30 s lets
            // UploadFiles return so the test fails instead of hanging.
            if (auto* d = openProgressWindow()) d->CancelClick();
        });
    }
    void TearDown() override {
        // Clears the installed log before the fixture member it points to is destroyed.
        host::SetUploadLog(nullptr);
        qunsetenv("KS_UPLOAD_FIXTURE_LOG");
    }
    // A manager over an upload folder holding the fixtures, in this order.
    std::unique_ptr<TUploadManager> manager(std::initializer_list<const char*> fixtures) {
        const QString root = dir.path() + QStringLiteral("/upload/");
        QDir().mkpath(root);
        // The running number goes in front of each copy's name, giving for example
        // "0-fixture_initfail.so" and "1-fixture_bee.so". The manager lists plug-ins in sorted
        // order, so the prefix keeps the order given here, and plug-in indexes in the tests match
        // positions in the list.
        int n = 0;
        for (const char* f : fixtures)
            EXPECT_TRUE(QFile::copy(QStringLiteral(KS_UPLOAD_FIXTURES "/") + QLatin1String(f) +
                                        QStringLiteral(".so"),
                                    root + QStringLiteral("%1-%2.so").arg(n++).arg(f)));
        auto m = std::make_unique<TUploadManager>(root);
        // Every fixture passed in is expected to load; a refused one would shift the indexes the
        // test relies on.
        EXPECT_EQ(m->PluginCount(), static_cast<int>(fixtures.size()));
        return m;
    }
    // Writes size bytes of 'x' and returns the full path; a size of 0 gives an empty file.
    QString file(const QString& name, int size) {
        const QString path = dir.path() + u'/' + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(size, 'x'));
        return path;
    }
    QStringList eventLines() const {
        QFile f(events);
        // No file means no fixture wrote an event, which reads as an empty list.
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir dir;
    QString events;
    RecordingLog log;
};

TEST_F(UploadFiles, ThreeFilesTheSecondFailing) {
    auto m = manager({"fixture_bee"});
    // Each file carries the address of its own object, so the test can check that results stay
    // paired with their entries after the list is rewritten.
    rtl::TObject tags[3];
    rtl::TWideStringList files;
    files.AddObject(file(QStringLiteral("a.txt"), 5000), &tags[0]);
    files.AddObject(file(QStringLiteral("b-fail.txt"), 10), &tags[1]);
    files.AddObject(file(QStringLiteral("c.txt"), 0), &tags[2]);
    // One entry per file; the failing file's entry is replaced by the plug-in's ExtraInfo.
    QStringList extra{"one", "two", "three"};
    // An empty caption is set here, and the check after the upload expects the default Russian
    // caption back.
    m->SetProgressCaption(QString());

    // False because one of the three uploads failed; the last argument is the plug-in index.
    EXPECT_FALSE(m->UploadFiles(files, extra, 0));

    ASSERT_EQ(files.GetCount(), 3);
    EXPECT_EQ(files.Get(0), u"done:a.txt:5000"_qs);
    EXPECT_EQ(files.Get(1), u">>ERROR<<"_qs);
    EXPECT_EQ(files.Get(2), u"done:c.txt:0"_qs);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(files.GetObject(i), &tags[i]) << "each result keeps its file's object";
    EXPECT_EQ(extra, (QStringList{"one", "Error=cannot take b-fail.txt\r\nInfo=more", "three"}));
    // The ExtraInfo text "Error=…\r\nInfo=…" is expected to become one log message per line, of
    // the named kind, with the key and '=' removed.
    EXPECT_EQ(log.lines, (std::vector<std::pair<TMessageType, QString>>{
                             {TMessageType::mtError, "cannot take b-fail.txt"},
                             {TMessageType::mtInfo, "more"}}));
    EXPECT_EQ(m->ProgressCaption(), u"Выполнение операции..."_qs);
    EXPECT_EQ(openProgressWindow(), nullptr) << "the window is freed";
    // Zero live streams means every stream opened for a file was released.
    EXPECT_EQ(host::TSerialStream::liveCount(), 0);
}

TEST_F(UploadFiles, OneFileAndItsResult) {
    // With initfail at index 0 and bee at index 1, index 1 selects bee, so the failing plug-in
    // never runs.
    auto m = manager({"fixture_initfail", "fixture_bee"});
    QString name = file(QStringLiteral("a.txt"), 3);
    QString extra = QStringLiteral("описание");
    // UploadFile writes the result over the name in place; on success the extra text is left as it
    // was.
    EXPECT_TRUE(m->UploadFile(name, extra, 1));
    EXPECT_EQ(name, u"done:a.txt:3"_qs);
    EXPECT_EQ(extra, u"описание"_qs);
    EXPECT_TRUE(log.lines.empty());

    QString failing = file(QStringLiteral("x-fail.txt"), 3);
    EXPECT_FALSE(m->UploadFile(failing, extra, 1));
    EXPECT_EQ(failing, QString()) << "a failed upload empties the name";
}

TEST_F(UploadFiles, AFailedInitializeWithAnEmptyLogGivesOneLine) {
    // The initfail Initialize answers 0 and empties its log text, so the single critical line is
    // expected to be all that is logged.
    auto m = manager({"fixture_initfail"});
    rtl::TWideStringList files;
    files.Add(file(QStringLiteral("a.txt"), 3));
    QStringList extra{""};
    EXPECT_FALSE(m->UploadFiles(files, extra, 0));
    EXPECT_EQ(log.lines,
              (std::vector<std::pair<TMessageType, QString>>{
                  {TMessageType::mtError,
                   QStringLiteral("Критическая ошибка - не удалось инициализировать плагин")}}));
    // The caller's list is expected to come back empty even though nothing was uploaded.
    EXPECT_EQ(files.GetCount(), 0) << "the list was handed to a ready plug-in";
}

TEST_F(UploadFiles, CancelInASlowReadWaitsForTheThread) {
    // The slow fixture reads one byte per 5 ms, so the 4000-byte first file takes about 20 s,
    // which leaves time to cancel in the middle of its read.
    auto m = manager({"fixture_slow"});
    rtl::TWideStringList files;
    files.Add(file(QStringLiteral("a.txt"), 4000));
    files.Add(file(QStringLiteral("b.txt"), 10));
    QStringList extra{"", ""};
    bool cancelled = false, waitedOpen = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        host::TDlgUploadProgress* d = openProgressWindow();
        // Waits until the dialog is open and a file is in progress (CurrentIndex not negative).
        if (!d || d->CurrentIndex() < 0) return;
        if (!cancelled) {
            cancelled = true;
            d->BtnCancel()->Click();
            d->BtnCancel()->Click(); // twice: still one end
            d->Close();
            // The thread's end needs this thread's event loop: the window
            // cannot have ended yet.
            waitedOpen = d->Visible() && !d->Ended() && d->Cancelled();
        }
    });
    poll.start();
    EXPECT_FALSE(m->UploadFiles(files, extra, 0));
    poll.stop();
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(waitedOpen);
    // Cancelling during the first file leaves one result, and the second file is never started.
    EXPECT_EQ(files.GetCount(), 1);
    EXPECT_EQ(files.Get(0), u">>ERROR<<"_qs) << "the read answered -1; no second file";
    const QStringList e = eventLines();
    // The slow fixture logs "cancel-seen" only when it reads KS_UPLOAD_CANCEL from the pipe whose
    // write end it handed back from Initialize.
    EXPECT_TRUE(e.contains(QStringLiteral("cancel-seen Slow"))) << e.join(u',').toStdString();
    ASSERT_TRUE(e.contains(QStringLiteral("finalize Slow")));
    // lastIndexOf is used so the check holds however many release events come before the last one.
    EXPECT_LT(e.indexOf(QStringLiteral("finalize Slow")),
              e.lastIndexOf(QStringLiteral("last-release Slow")));
    EXPECT_EQ(openProgressWindow(), nullptr);
}

TEST_F(UploadFiles, ReadsFromAPluginThread) {
    auto m = manager({"fixture_threadread"});
    rtl::TWideStringList files;
    // The threadread fixture reads the stream on a pthread of its own, in 1000-byte chunks, and
    // takes its own reference while it reads.
    files.Add(file(QStringLiteral("big.bin"), 300000));
    QStringList extra{""};
    EXPECT_TRUE(m->UploadFiles(files, extra, 0));
    EXPECT_EQ(files.Get(0), u"done:big.bin:300000"_qs);
    EXPECT_TRUE(eventLines().contains(QStringLiteral("thread-read ThreadRead")));
    EXPECT_EQ(host::TSerialStream::liveCount(), 0) << "the thread's reference was given back";
}

TEST_F(UploadFiles, AShortExtraInfoesOrABadIndexIsRefusedBeforeAnythingRuns) {
    auto m = manager({"fixture_bee"});
    rtl::TWideStringList files;
    files.Add(file(QStringLiteral("a.txt"), 1));
    files.Add(file(QStringLiteral("b.txt"), 1));
    QStringList shortExtra{"only one"};
    // Two files but one extra entry is refused with EListError.
    EXPECT_THROW(m->UploadFiles(files, shortExtra, 0), rtl::EListError);
    QStringList extra{"", ""};
    // With a single plug-in, index 1 is past the end and -1 is before it; both are refused like
    // the short list.
    EXPECT_THROW(m->UploadFiles(files, extra, 1), rtl::EListError);
    EXPECT_THROW(m->UploadFiles(files, extra, -1), rtl::EListError);
    // The refusals leave no trace: the list is unchanged, no window is open, and no init-log event
    // exists.
    EXPECT_EQ(files.GetCount(), 2);
    EXPECT_EQ(openProgressWindow(), nullptr);
    EXPECT_EQ(eventLines().filter(QStringLiteral("init-log")), QStringList())
        << "no plug-in was initialised";
}

TEST_F(UploadFiles, InTheTrayTheHintFollowsAndTheEndShowsTheBalloon) {
    // The fake tray records each icon it creates, with its balloons, in tray.last.
    codelib::FakeTrayScope tray(true);
    auto* main = new vcl::TForm(nullptr);
    vcl::Application->SetMainForm(main);
    main->Show();
    // With the main form hidden to the tray, the upload is expected to report through the tray
    // icon rather than only through the window.
    host::HideToTray();
    ASSERT_FALSE(main->Visible());
    auto m = manager({"fixture_bee"});
    rtl::TWideStringList files;
    files.Add(file(QStringLiteral("a.txt"), 200000));
    QStringList extra{""};
    EXPECT_TRUE(m->UploadFiles(files, extra, 0));
    ASSERT_NE(tray.last, nullptr);
    ASSERT_EQ(tray.last->balloons.size(), 1u);
    EXPECT_EQ(tray.last->balloons[0].title, QStringLiteral("Kestrune v0.8.2"));
    EXPECT_EQ(tray.last->balloons[0].text, QStringLiteral("Загрузка файлов завершена"));
    // Only the start of the hint is compared, the title line and "file 1 of 1: ", since the rest
    // holds the path.
    EXPECT_TRUE(host::TrayIcon()->Hint().startsWith(
        QStringLiteral("Kestrune v0.8.2\r\nЗагрузка файла 1 из 1: ")))
        << host::TrayIcon()->Hint().toStdString();
    // The tray icon is freed and the main form cleared before the form is deleted, so no dangling
    // main form pointer remains.
    host::FreeTrayIcon();
    vcl::Application->SetMainForm(nullptr);
    delete main;
}

} // namespace
