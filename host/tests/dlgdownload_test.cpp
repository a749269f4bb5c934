// The connection window around a blocking transfer on the user-interface
// thread, against a server on 127.0.0.1 that trickles its reply: the
// heartbeat serves events during the read, the counters grow, a worker's
// socket is never hooked, a handler that reuses the waiting socket is
// refused, and quitting stops the transfer.
#include "host/dlgdownload.h"

#include "codelib/httpsend.h"
#include "host/tests/hosttesting.h"
#include "platform/net/socketregistry.h"
#include "platform/net/tcpblocksocket.h"
#include "platform/net/tests/testserver.h"
#include "platform/rtl/tests/qstring_printer.h"
#include "platform/vcl/label.h"
#include "platform/vcl/vclsetup.h"

#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using net::testing::Connection;
using net::testing::TestServer;

// Answers with a body of `bytes` bytes, one every `everyMs`.
TestServer::Handler trickle(int bytes, int everyMs, std::atomic<bool>* stop = nullptr) {
    return [=](Connection& c) {
        c.readRequest();
        c.send("HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(bytes) + "\r\n\r\n");
        for (int i = 0; i < bytes; ++i) {
            // The stop flag is checked before each byte, so a test can end the handler early; with
            // no flag the handler sends the whole body.
            if (stop && *stop) return;
            c.send("x");
            // At 12 bytes every 100 ms the body takes about 1.2 s, so the client's read blocks for
            // that long.
            std::this_thread::sleep_for(std::chrono::milliseconds(everyMs));
        }
    };
}

class DlgDownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        hosttest::ensureApp();
        vcl::initialize();
    }
    // Hiding first clears the hooks from the sockets. QuitCheck is then set back to a check that
    // never quits, because a test's own check may capture its local timer by reference and would
    // outlive it.
    void TearDown() override {
        host::HideDownloadProgress();
        host::TDlgDownload::QuitCheck() = [] { return false; };
        host::FreeDownloadDialog(); // while the application exists
    }
};

TEST_F(DlgDownloadTest, HeartbeatKeepsTheWindowAliveDuringABlockingRead) {
    TestServer server(trickle(12, 100));
    codelib::THTTPSend http;
    // The server sends only about ten body bytes a second, and the transfer has to last through
    // the whole trickle.
    http.MinBodyRate = 0;
    host::ShowDownloadProgress(QStringLiteral("Загрузка"));
    host::TDlgDownload* d = host::DownloadDialog();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Caption(), QStringLiteral("Загрузка"));
    EXPECT_TRUE(d->Visible());
    // The socket was made before the window was shown, yet showing it sets the socket's heartbeat
    // to 50 ms. So sockets of this thread that exist at show time get hooked.
    EXPECT_EQ(http.Sock()->HeartbeatRate, 50);

    // A timer of the user-interface thread samples the counter: it can only
    // tick while the heartbeat serves events inside the blocking read.
    std::vector<int64_t> samples;
    QTimer sampler;
    // The sampler runs on the same thread as the blocking HTTPMethod below, so every sample it
    // records is proof that events were served inside the read.
    QObject::connect(&sampler, &QTimer::timeout, [&] { samples.push_back(d->Received); });
    sampler.start(100);
    QElapsedTimer took;
    took.start();
    ASSERT_TRUE(http.HTTPMethod("GET", server.url("/f"))) << http.Sock()->LastErrorDesc();
    const qint64 ms = took.elapsed();
    sampler.stop();

    EXPECT_EQ(http.ResultCode, 200);
    // The head the handler sends for 12 bytes is 17 + 20 + 2 = 39 bytes, so 30 leaves room for the
    // counter to count it any way it likes.
    EXPECT_GE(d->Received, 12 + 30); // the body and the head
    EXPECT_GT(d->Sent, 0);
    // About one heartbeat every 50 ms while the socket waited.
    EXPECT_GE(d->Heartbeats(), int(ms / 50) / 2);
    EXPECT_LE(d->Heartbeats(), int(ms / 50) * 2 + 2);
    // About 1.2 s of transfer with a 100 ms sampler gives around a dozen samples; four is a loose
    // floor.
    ASSERT_GE(samples.size(), 4u);
    EXPECT_LT(samples.front(), samples.back());
    EXPECT_TRUE(std::is_sorted(samples.begin(), samples.end()));
    // Refresh copies the counters into the window's labels, so the received label has a text after
    // a transfer.
    d->Refresh();
    EXPECT_FALSE(d->RecvValue()->Caption().isEmpty());

    // Alt+F4 is refused while shown; Hide closes it.
    EXPECT_FALSE(d->CloseQuery());
    host::HideDownloadProgress();
    EXPECT_FALSE(d->Visible());
    // Hiding takes the heartbeat rate back to 0 and clears the handler on the socket it had
    // hooked.
    EXPECT_EQ(http.Sock()->HeartbeatRate, 0);
    EXPECT_FALSE(http.Sock()->OnHeartbeat);
}

TEST_F(DlgDownloadTest, WorkerSocketsAreNeverHooked) {
    // Phase 0 means the worker has not started; 1 means its socket exists; 2 means the main thread
    // has shown the window and the worker may look at its socket.
    std::atomic<int> phase{0};
    std::atomic<bool> hooked{true};
    std::thread worker([&] {
        net::TTCPBlockSocket socket;
        phase = 1;
        while (phase < 2)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // The worker reads its socket's hook fields only after phase 2, so any hook that showing
        // the window set would be visible here.
        hooked = socket.HeartbeatRate != 0 || bool(socket.OnHeartbeat) || bool(socket.OnStatus);
    });
    // The worker's socket must exist before the window is shown, or the test could not tell "not
    // hooked" from "not yet made".
    while (phase < 1)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    net::TTCPBlockSocket mine;
    host::ShowDownloadProgress(QString());
    EXPECT_EQ(mine.HeartbeatRate, 50);
    // The socket of the user-interface thread gets both the heartbeat rate and a monitor handler,
    // which is how the counters grow.
    EXPECT_TRUE(bool(mine.OnMonitor));
    phase = 2;
    worker.join();
    EXPECT_FALSE(hooked);
    // A socket made afterwards is not counted either.
    net::TTCPBlockSocket later;
    // Only sockets that exist at the moment of showing are hooked; one built while the window is
    // up keeps a zero rate.
    EXPECT_EQ(later.HeartbeatRate, 0);
}

TEST_F(DlgDownloadTest, StatusTexts) {
    using R = net::THookSocketReason;
    const std::pair<R, const char*> cases[] = {
        {R::HR_SocketCreate, "создание сокета"},
        {R::HR_SocketClose, "закрытие сокета"},
        {R::HR_Connect, "подключение"},
        {R::HR_Listen, "прослушивание порта"},
        {R::HR_ReadCount, "чтение данных"},
        {R::HR_WriteCount, "запись данных"},
        {R::HR_Wait, "ожидание"},
        {R::HR_Error, "ошибка"},
        {R::HR_Bind, ""},
        {R::HR_CanRead, ""},
    };
    // A reason with no text of its own, here bind and can-read, gives an empty string rather than
    // a fallback word.
    for (const auto& [reason, text] : cases)
        EXPECT_EQ(host::TDlgDownload::StatusText(reason), QString::fromUtf8(text));
}

TEST_F(DlgDownloadTest, AHandlerCannotReuseTheWaitingSocket) {
    TestServer server(trickle(6, 100));
    codelib::THTTPSend http;
    http.MinBodyRate = 0;
    host::ShowDownloadProgress(QStringLiteral("x"));
    QString refused;
    // Six bytes at 100 ms keep the read going for about 600 ms. The 150 ms timer therefore fires
    // inside it, through the heartbeat, while the socket is waiting.
    QTimer::singleShot(150, [&] {
        try {
            // Asking the waiting socket to read from inside a handler raises ESocketInUse instead
            // of entering the socket again. The message is caught here so the transfer can go on.
            http.Sock()->CanRead(0);
        } catch (const host::ESocketInUse& e) {
            refused = e.message();
        }
    });
    // The refused call does not spoil the transfer in progress: it still succeeds.
    EXPECT_TRUE(http.HTTPMethod("GET", server.url("/f")));
    EXPECT_FALSE(refused.isEmpty());
}

TEST_F(DlgDownloadTest, QuittingDuringTheTransferStopsIt) {
    std::atomic<bool> stop{false};
    // 100 bytes at 50 ms would take about 5 s. The quit check below turns true after 300 ms, so
    // the transfer must end long before the body is complete.
    TestServer server(trickle(100, 50, &stop));
    codelib::THTTPSend http;
    http.MinBodyRate = 0;
    host::ShowDownloadProgress(QStringLiteral("x"));
    QElapsedTimer took;
    took.start();
    host::TDlgDownload::QuitCheck() = [&] { return took.elapsed() > 300; };
    EXPECT_FALSE(http.HTTPMethod("GET", server.url("/f")));
    // A transfer ended by the quit check fails with the socket's stopped error rather than a
    // network error.
    EXPECT_EQ(http.Sock()->LastError(), net::kErrStopped);
    EXPECT_LT(took.elapsed(), 3000);
    // Set only after the client has given up, so the server's handler stops sending the bytes that
    // remain.
    stop = true;
    // The window is still there and goes normally afterwards.
    host::HideDownloadProgress();
    ASSERT_TRUE(host::DownloadDialog());
    EXPECT_FALSE(host::DownloadDialog()->Visible());
}

TEST_F(DlgDownloadTest, AFailedShowUnhooksBeforeRaising) {
    net::TTCPBlockSocket socket;
    // A picture name with no resource behind it makes showing the window raise.
    host::TDlgDownload::AnimationName() = QStringLiteral("NO-SUCH-PICTURE");
    bool raised = false;
    try {
        host::ShowDownloadProgress(QStringLiteral("x"));
    } catch (const rtl::Exception&) {
        raised = true;
    }
    // The real name is put back before any assertion, so the ASSERT below cannot leave the bad
    // name for later tests.
    host::TDlgDownload::AnimationName() = QStringLiteral("ANIMATION");
    EXPECT_TRUE(raised);
    // The socket that existed before the failed show ends with no rate and no handlers, so the
    // hooks were removed before the exception left.
    EXPECT_EQ(socket.HeartbeatRate, 0);
    EXPECT_FALSE(socket.OnHeartbeat);
    EXPECT_FALSE(socket.OnStatus);
    ASSERT_TRUE(host::DownloadDialog());
    EXPECT_FALSE(host::DownloadDialog()->Visible());
}

TEST_F(DlgDownloadTest, HideBeforeAnyShowMakesNoWindow) {
    // The fixture may have a window from nothing, but freeing it here makes sure no dialog exists
    // before the hide.
    host::FreeDownloadDialog();
    net::TTCPBlockSocket socket;
    socket.HeartbeatRate = 10;
    socket.OnHeartbeat = [](net::TBlockSocket*) {};
    // Hide still clears the hooks a socket carries, here set by hand, even when no window was ever
    // made, and it does not create one.
    host::HideDownloadProgress();
    EXPECT_EQ(host::DownloadDialog(), nullptr);
    EXPECT_EQ(socket.HeartbeatRate, 0);
    EXPECT_FALSE(socket.OnHeartbeat);
}

} // namespace
