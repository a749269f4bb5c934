/*
 * Tests TUploadThread directly, without the progress window. A FakeView records what the thread
 * reports, and run() starts a thread over a fixture plug-in and spins a local event loop until the
 * completion callback delivers an UploadOutcome on the main thread. setOperation, log and done
 * assert they run on the main thread. progress may come from the worker, so it is guarded by a
 * mutex, and it also posts onFirstRead once to the main thread, which the cancel test uses to
 * cancel in the middle of a read. Checks cover per-file results, ExtraInfo lines turned into log
 * lines, the proxy text passed to Initialize, cancellation, and a short extra-information list
 * refused by the constructor.
 */
#include "host/uploadthread.h"

#include "codelib/connectsettings.h"
#include "platform/rtl/exceptions.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QMetaObject>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <mutex>

namespace {

using host::TUploadThread;
using host::UploadLogKind;
using host::UploadLogLine;
using host::UploadOutcome;

QString fixture(const char* name) {
    return QStringLiteral(KS_UPLOAD_FIXTURES "/") + QLatin1String(name) + QStringLiteral(".so");
}

// All fields are written from the callbacks. Only progress takes the mutex, since it is the one
// callback not asserted to run on the main thread.
struct FakeView : host::UploadRunView {
    std::mutex m;
    QStringList operations;
    std::vector<UploadLogLine> lines;
    std::vector<std::pair<int, std::int64_t>> progressed;
    int doneCalls = 0;
    bool doneSuccess = false;
    std::function<void()> onFirstRead;
    void setOperation(const QString& text) override {
        EXPECT_TRUE(rtl::TThread::isMainThread());
        operations << text;
    }
    void log(UploadLogKind kind, const QString& text) override {
        EXPECT_TRUE(rtl::TThread::isMainThread());
        lines.push_back({kind, text});
    }
    void progress(int what, std::int64_t kib) override {
        std::lock_guard lock(m);
        progressed.emplace_back(what, kib);
        // The callback is moved out and cleared before posting, so it is queued only once even if
        // more progress arrives before it runs. The queued call then runs it on the main thread's
        // event loop.
        if (what == 0 && onFirstRead) {
            auto f = std::move(onFirstRead);
            onFirstRead = nullptr;
            QMetaObject::invokeMethod(qApp, f, Qt::QueuedConnection);
        }
    }
    void done(bool success) override {
        EXPECT_TRUE(rtl::TThread::isMainThread());
        ++doneCalls;
        doneSuccess = success;
    }
};

class UploadRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "host_upload_tests";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) new QApplication(argc, argv);
    }
    void SetUp() override {
        log = dir.path() + QStringLiteral("/events.txt");
        qputenv("KS_UPLOAD_FIXTURE_LOG", QFile::encodeName(log));
        // A fresh view for each test, shared with the thread so it stays alive as long as the
        // thread uses it.
        view = std::make_shared<FakeView>();
    }
    void TearDown() override { qunsetenv("KS_UPLOAD_FIXTURE_LOG"); }

    QString file(const QString& name, int size) {
        const QString path = dir.path() + u'/' + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(size, 'x'));
        return path;
    }
    QStringList events() const {
        QFile f(log);
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    // Runs an upload to its end; the outcome arrives on this thread.
    UploadOutcome run(const char* plugin, const QStringList& files, const QStringList& extra,
                      const QString& proxy = {}, TUploadThread** thread = nullptr) {
        UploadOutcome outcome;
        QEventLoop loop;
        bool finished = false;
        auto* t = new TUploadThread(fixture(plugin), files, extra, proxy, view,
                                    [&](const UploadOutcome& o) {
                                        EXPECT_TRUE(rtl::TThread::isMainThread());
                                        outcome = o;
                                        finished = true;
                                        loop.quit();
                                    });
        // Set before the loop starts, so a callback running in the loop, such as onFirstRead in
        // the cancel test, can use the thread pointer.
        if (thread) *thread = t;
        // A 20 s limit quits the loop, so a stuck upload fails the test instead of hanging it.
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        // A quit issued before exec would be lost, so exec is skipped if the outcome has already
        // arrived.
        if (!finished) loop.exec();
        EXPECT_TRUE(finished) << "the upload did not end";
        // done may come after the outcome, so events are processed for up to 100 rounds until it
        // has been seen.
        for (int i = 0; i < 100 && view->doneCalls == 0; ++i)
            QCoreApplication::processEvents();
        return outcome;
    }

    QTemporaryDir dir;
    QString log;
    std::shared_ptr<FakeView> view;
};

TEST_F(UploadRun, ThreeFilesTheSecondFailing) {
    const QStringList files{file(QStringLiteral("a.txt"), 5000),
                            file(QStringLiteral("b-fail.txt"), 10),
                            file(QStringLiteral("c.txt"), 2048)};
    const UploadOutcome o = run("fixture_bee", files, {"one", "two", "three"});
    // The failing middle file's result becomes ">>ERROR<<", while the files on either side still
    // upload.
    EXPECT_EQ(o.files, (QStringList{"done:a.txt:5000", ">>ERROR<<", "done:c.txt:2048"}));
    EXPECT_TRUE(o.emptied);
    EXPECT_FALSE(o.success);
    EXPECT_EQ(o.extraInfoes[0], u"one"_qs);
    EXPECT_EQ(o.extraInfoes[1], u"Error=cannot take b-fail.txt\r\nInfo=more"_qs);
    EXPECT_EQ(view->lines,
              (std::vector<UploadLogLine>{{UploadLogKind::Error, "cannot take b-fail.txt"},
                                          {UploadLogKind::Info, "more"}}));
    EXPECT_EQ(view->operations,
              (QStringList{"Загрузка файла " + files[0], "Загрузка файла " + files[1],
                           "Загрузка файла " + files[2]}));
    ASSERT_FALSE(view->progressed.empty());
    // The first progress report has kind 2 and carries the total size in whole KiB: 5000 + 10 +
    // 2048 = 7058 bytes, and 7058 / 1024 gives 6.
    EXPECT_EQ(view->progressed.front(), (std::pair<int, std::int64_t>{2, 7058 / 1024}));
    EXPECT_EQ(view->doneCalls, 1);
    EXPECT_FALSE(view->doneSuccess);
    EXPECT_TRUE(events().contains(QStringLiteral("finalize Bee")));
    EXPECT_TRUE(events().contains(QStringLiteral("last-release Bee")));
    EXPECT_EQ(host::TSerialStream::liveCount(), 0) << "every stream given back";
}

TEST_F(UploadRun, AllGoodIsSuccess) {
    const UploadOutcome o = run("fixture_bee", {file(QStringLiteral("a.txt"), 1)}, {""});
    EXPECT_EQ(o.files, (QStringList{"done:a.txt:1"}));
    EXPECT_TRUE(o.success);
    EXPECT_TRUE(view->doneSuccess);
    EXPECT_TRUE(view->lines.empty());
}

TEST_F(UploadRun, FailedInitializeWithEmptyLogGivesOneLine) {
    const UploadOutcome o = run("fixture_initfail", {file(QStringLiteral("a.txt"), 1)}, {""});
    EXPECT_EQ(view->lines,
              (std::vector<UploadLogLine>{
                  {UploadLogKind::Error,
                   QStringLiteral("Критическая ошибка - не удалось инициализировать плагин")}}));
    EXPECT_FALSE(o.success);
    // Finalize is not expected when Initialize failed.
    EXPECT_FALSE(events().contains(QStringLiteral("finalize InitFail")));
}

TEST_F(UploadRun, TheProxyTextGoesOnlyToAPluginThatTakesIt) {
    codelib::TConnectSnapshot proxy;
    proxy.UseProxy = true;
    proxy.Server = "proxy.local";
    proxy.Port = "3128";
    proxy.Login = "me";
    proxy.PassWord = "secret";
    // The text is CR-LF separated "key=value" lines; a default snapshot gives an empty text.
    const QString text = host::uploadProxyText(proxy);
    EXPECT_EQ(text, u"UseProxy=1\r\nProxy.Server=proxy.local\r\nProxy.Port=3128\r\n"
                    u"Proxy.Login=me\r\nProxy.PassWord=secret"_qs);
    EXPECT_EQ(host::uploadProxyText(codelib::TConnectSnapshot{}), QString());

    run("fixture_bee", {file(QStringLiteral("a.txt"), 1)}, {""}, text);
    run("fixture_noproxy", {file(QStringLiteral("a.txt"), 1)}, {""}, text);
    run("fixture_bee", {file(QStringLiteral("a.txt"), 1)}, {""}, QString());
    // The fixture writes CR as '|' and LF as '/' in its event log. Bee receives the full proxy
    // text, NoProxy receives an empty log even though the same text was passed, and the third run
    // passed none.
    EXPECT_EQ(events().filter(QStringLiteral("init-log")),
              (QStringList{"init-log [UseProxy=1|/Proxy.Server=proxy.local|/Proxy.Port=3128|/"
                           "Proxy.Login=me|/Proxy.PassWord=secret] Bee",
                           "init-log [] NoProxy", "init-log [] Bee"}));
    // The proxy password appears only in the text given to Initialize and must never reach the
    // log.
    for (const UploadLogLine& l : view->lines)
        EXPECT_FALSE(l.text.contains(u"secret")) << "no log line holds the password";
}

TEST_F(UploadRun, CancelInASlowReadStillFinalizes) {
    TUploadThread* thread = nullptr;
    view->onFirstRead = [&] {
        if (view->doneCalls == 0) thread->Cancel(); // alive until done
    };
    const UploadOutcome o = run(
        "fixture_slow", {file(QStringLiteral("a.txt"), 4000), file(QStringLiteral("b.txt"), 10)},
        {"", ""}, {}, &thread);
    EXPECT_TRUE(o.cancelled);
    // Cancelling during the first file stops the run before the second file starts.
    EXPECT_EQ(o.files, (QStringList{">>ERROR<<"})) << "stops before the next file";
    EXPECT_EQ(view->doneCalls, 1);
    EXPECT_FALSE(view->doneSuccess);
    const QStringList e = events();
    EXPECT_TRUE(e.contains(QStringLiteral("cancel-seen Slow"))) << e.join(u',').toStdString();
    EXPECT_TRUE(e.contains(QStringLiteral("finalize Slow")));
    // The plug-in is finalized before its last reference is released.
    EXPECT_TRUE(e.indexOf(QStringLiteral("finalize Slow")) <
                e.indexOf(QStringLiteral("last-release Slow")));
}

TEST_F(UploadRun, AShortExtraInfoesIsRefusedUpFront) {
    // The constructor refuses two files with one extra entry before loading anything, so no
    // factory event is written.
    EXPECT_THROW(new TUploadThread(fixture("fixture_bee"), {"a", "b"}, {"only one"}, {}, view, {}),
                 rtl::EListError);
    EXPECT_TRUE(events().filter(QStringLiteral("factory")).isEmpty()) << "nothing was loaded";
}

} // namespace
