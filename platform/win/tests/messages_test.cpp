// Posted and sent window messages: order, one per delivery, windows gone
// before delivery, and workers that post or send.

#include "platform/win/messages.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

// Each test gets a fresh window handle in the global handle table. Its handler records every
// message and the thread it ran on, and answers twice its wParam.
class Messages : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Static, so argc and argv outlive the application object, which keeps references to them.
        static int argc = 1;
        static char name[] = "win_tests";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) new QGuiApplication(argc, argv);
    }
    void SetUp() override {
        // Drains messages left over from earlier tests, so they do not reach this test's handler.
        while (win::deliverPostedMessage()) {
        }
        window = rtl::HandleTable::global().add(rtl::HandleKind::Window, &target);
        win::setMessageHandler(window, [this](std::uint32_t msg, std::intptr_t wp, std::intptr_t) {
            got.push_back(static_cast<int>(msg));
            threads.push_back(QThread::currentThread());
            return wp * 2;
        });
    }
    void TearDown() override {
        win::setMessageHandler(window, {});
        rtl::HandleTable::global().remove(window, rtl::HandleKind::Window);
    }
    // Runs the event loop until pred holds (at most five seconds).
    template <class Pred> static bool spinUntil(Pred pred) {
        QElapsedTimer t;
        t.start();
        while (!pred() && t.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return pred();
    }
    int target = 0;
    rtl::Handle window = rtl::kNoHandle;
    std::vector<int> got;
    std::vector<QThread*> threads;
};

TEST_F(Messages, PostedMessagesArriveInOrderOnePerDelivery) {
    win::PostedMessagesHeld held; // the event loop must not take them meanwhile
    for (int m : {win::WM_USER + 1, win::WM_USER + 2, win::WM_USER + 3})
        EXPECT_TRUE(win::postMessage(window, m, 0, 0));
    // While held, processEvents delivers nothing. Each deliverPostedMessage then hands over
    // exactly one message, oldest first, and returns false once the queue is empty.
    QCoreApplication::processEvents();
    EXPECT_TRUE(got.empty());
    EXPECT_TRUE(win::deliverPostedMessage());
    EXPECT_EQ(got, (std::vector<int>{win::WM_USER + 1}));
    EXPECT_TRUE(win::deliverPostedMessage());
    EXPECT_TRUE(win::deliverPostedMessage());
    EXPECT_FALSE(win::deliverPostedMessage());
    EXPECT_EQ(got, (std::vector<int>{win::WM_USER + 1, win::WM_USER + 2, win::WM_USER + 3}));
}

TEST_F(Messages, TheEventLoopDeliversWhenNobodyHoldsThem) {
    win::postMessage(window, win::WM_USER, 0, 0);
    EXPECT_TRUE(spinUntil([&] { return got.size() == 1; }));
    {
        win::PostedMessagesHeld held;
        win::postMessage(window, win::WM_USER, 0, 0);
        // While held, the loop leaves the second message waiting.
        QCoreApplication::processEvents();
        EXPECT_EQ(got.size(), 1u);
    }
    // Let go, the message still waiting is delivered by the loop.
    EXPECT_TRUE(spinUntil([&] { return got.size() == 2; }));
}

TEST_F(Messages, AWindowGoneBeforeDeliveryDropsTheMessage) {
    win::PostedMessagesHeld held;
    std::thread worker([&] { EXPECT_TRUE(win::postMessage(window, win::WM_USER, 0, 0)); });
    worker.join();
    // The message was posted from another thread while held; its window is now removed before
    // delivery.
    rtl::HandleTable::global().remove(window, rtl::HandleKind::Window);
    EXPECT_TRUE(win::deliverPostedMessage()); // taken, and dropped
    EXPECT_TRUE(got.empty());
    EXPECT_FALSE(win::postMessage(window, win::WM_USER, 0, 0)); // a stale handle
    // A handle that was never added is refused just as a removed one is, and sendMessage to a
    // removed window returns 0.
    EXPECT_FALSE(win::postMessage(0x7FFF1234, win::WM_USER, 0, 0));
    EXPECT_EQ(win::sendMessage(window, win::WM_USER, 1, 0), 0);
    // Adding a window again gives TearDown a handle to remove.
    window = rtl::HandleTable::global().add(rtl::HandleKind::Window, &target);
}

TEST_F(Messages, WorkersPostInOrderAndSendThroughTheUiThread) {
    std::atomic<std::intptr_t> answer{0};
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i)
            win::postMessage(window, win::WM_USER + static_cast<std::uint32_t>(i), 0, 0);
        // The send is handled on the UI thread, so the main thread must keep spinning the loop or
        // the worker stays blocked; wParam 21 comes back doubled as 42.
        answer = win::sendMessage(window, win::WM_CLOSE, 21, 0);
        done = true;
    });
    EXPECT_TRUE(spinUntil([&] { return done.load(); }));
    worker.join();
    EXPECT_EQ(answer.load(), 42);
    // 101 is the hundred posted messages plus the sent WM_CLOSE.
    EXPECT_TRUE(spinUntil([&] { return got.size() == 101; }));
    std::vector<int> posted(got.begin(), got.end());
    // The sent message may be handled before some of the posted ones, so it is taken out before
    // the order check.
    std::erase(posted, static_cast<int>(win::WM_CLOSE));
    ASSERT_EQ(posted.size(), 100u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(posted[static_cast<size_t>(i)], win::WM_USER + i);
    // Every handler call ran on the application's main thread, including those for messages from
    // the worker.
    for (QThread* t : threads)
        EXPECT_EQ(t, QCoreApplication::instance()->thread());
    EXPECT_EQ(win::sendMessage(window, win::WM_USER, 5, 0), 10); // on the UI thread at once
}

} // namespace
