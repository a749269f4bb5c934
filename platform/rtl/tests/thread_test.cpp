/*
 * Tests rtl::TThread through LambdaThread, which runs a test-given body as Execute and counts
 * destructions in a static atomic. The tests cover Start and WaitFor, Synchronize reaching the
 * main thread, exceptions kept on the side where they were thrown, Free terminating a running
 * thread, priority changes sent through a hook, and delivery through a Qt event loop with
 * FreeOnTerminate. Start must come before WaitFor: waiting on a thread that was never started
 * throws EThread.
 */
#include "platform/rtl/thread.h"

#include "platform/rtl/exceptions.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace {

using rtl::TThread;

// A thread whose Execute is a lambda given by the test.
class LambdaThread : public TThread {
public:
    // The base is always built suspended and Start is called only after body_ is set, so Execute
    // can never run with an empty function.
    explicit LambdaThread(std::function<void(LambdaThread&)> body, bool suspended = true)
        : TThread(true), body_(std::move(body)) {
        if (!suspended) Start();
    }
    ~LambdaThread() override { ++destroyed; }
    using TThread::SetReturnValue;
    using TThread::Synchronize;
    // Shared by every test; the tests that check it set it to 0 first.
    static inline std::atomic<int> destroyed{0};

protected:
    void Execute() override { body_(*this); }

private:
    std::function<void(LambdaThread&)> body_;
};

// Without an application the program's first thread is the main thread, and
// WaitFor serves the synchronized calls itself.
TEST(Thread, SynchronizeRunsOnTheMainThreadWhileItWaits) {
    const auto main = std::this_thread::get_id();
    std::vector<std::thread::id> ranOn;
    // ranOn is touched only inside Synchronize, that is on the main thread while it waits, so it
    // needs no lock.
    auto* t = new LambdaThread([&](LambdaThread& self) {
        for (int i = 0; i < 3; ++i)
            self.Synchronize([&] { ranOn.push_back(std::this_thread::get_id()); });
        self.SetReturnValue(7);
    });
    EXPECT_FALSE(t->Started());
    t->Start();
    // A second Start on a started thread throws EThread.
    EXPECT_THROW(t->Start(), rtl::EThread);
    EXPECT_EQ(t->WaitFor(), 7);
    EXPECT_TRUE(t->Finished());
    EXPECT_EQ(ranOn, (std::vector<std::thread::id>(3, main)));
    t->Free();
}

TEST(Thread, ExceptionsStayOnTheirSide) {
    auto* t = new LambdaThread([](LambdaThread& self) {
        // Thrown inside a synchronized call: comes back on the worker.
        try {
            // An exception thrown in a synchronized call is rethrown from Synchronize on the
            // worker, not on the waiting main thread.
            self.Synchronize([] { throw rtl::EConvertError(QStringLiteral("in sync")); });
            ADD_FAILURE() << "the synchronized exception was lost";
        } catch (const rtl::EConvertError& e) {
            EXPECT_STREQ(e.className(), "EConvertError");
        }
        // An exception leaving Execute is kept as FatalException; WaitFor returns normally rather
        // than rethrowing it.
        throw rtl::EAbort(QStringLiteral("out of Execute"));
    });
    t->Start();
    t->WaitFor();
    ASSERT_TRUE(t->FatalException());
    EXPECT_THROW(std::rethrow_exception(t->FatalException()), rtl::EAbort);
    t->Free();

    // A stack object that is never started: WaitFor throws, and its destructor runs at the end of
    // scope without Free.
    LambdaThread never([](LambdaThread&) {});
    EXPECT_THROW(never.WaitFor(), rtl::EThread);
}

TEST(Thread, FreeTerminatesAndWaitsBeforeTearingDown) {
    std::atomic<bool> running{false}, sawTerminated{false};
    LambdaThread::destroyed = 0;
    // Started at once (suspended is false). The loop below waits for running, so Free meets a live
    // thread. Free must set Terminated, wait for the body to see it and only then destroy the
    // object.
    auto* t = new LambdaThread(
        [&](LambdaThread& self) {
            running = true;
            while (!self.Terminated())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            sawTerminated = true;
        },
        false);
    while (!running)
        std::this_thread::yield();
    t->Free();
    EXPECT_TRUE(sawTerminated);
    EXPECT_EQ(LambdaThread::destroyed, 1);
}

TEST(Thread, PriorityGoesThroughTheHook) {
    // Static, so the capture-less hook lambda can reach them.
    static std::vector<std::pair<long, int>> applied;
    static bool refuse = false;
    applied.clear();
    TThread::setPriorityHook([](long tid, int p) {
        applied.emplace_back(tid, p);
        return !refuse;
    });
    std::atomic<long> tidSeen{0};
    std::atomic<bool> go{false};
    auto* t = new LambdaThread([&](LambdaThread& self) {
        tidSeen = self.ThreadID();
        while (!go && !self.Terminated())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    // A priority set before Start is kept and passed to the hook only once the thread runs, which
    // is why {tid, -2} comes first.
    t->SetPriority(-2);
    EXPECT_TRUE(applied.empty()) << "not applied before the thread runs";
    t->Start();
    while (tidSeen == 0)
        std::this_thread::yield();
    t->SetPriority(1);
    refuse = true;
    // A hook that returns false makes SetPriority throw, but the call is still recorded, giving
    // the third entry.
    EXPECT_THROW(t->SetPriority(2), rtl::EThread);
    refuse = false;
    go = true;
    t->WaitFor();
    const long tid = tidSeen;
    EXPECT_EQ(applied, (std::vector<std::pair<long, int>>{{tid, -2}, {tid, 1}, {tid, 2}}));
    EXPECT_NE(tid, 0);
    EXPECT_EQ(t->ThreadID(), 0) << "no system thread once done";
    t->Free();
    TThread::setPriorityHook(nullptr);
}

// With an application, synchronized calls and OnTerminate reach the main
// thread through its event loop; FreeOnTerminate frees the thread once.
TEST(Thread, WithAnEventLoopAndFreeOnTerminate) {
    // Static because QCoreApplication keeps references to argc and argv for its whole lifetime.
    static int argc = 1;
    static char name[] = "rtl_thread_tests";
    static char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    LambdaThread::destroyed = 0;
    const auto main = std::this_thread::get_id();
    std::thread::id syncOn, terminateOn;
    QEventLoop loop;
    auto* t = new LambdaThread([&](LambdaThread& self) {
        self.Synchronize([&] { syncOn = std::this_thread::get_id(); });
    });
    t->SetFreeOnTerminate(true);
    t->SetOnTerminate(rtl::TNotifyEvent([&](rtl::TObject* sender) {
        EXPECT_EQ(sender, t);
        terminateOn = std::this_thread::get_id();
        loop.quit();
    }));
    // A ten-second timer ends the loop if OnTerminate never arrives, so the test cannot hang.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    t->Start();
    loop.exec();
    // The free from FreeOnTerminate may come after OnTerminate, so this polls for up to 200 × 5 ms
    // = 1 s.
    for (int i = 0; i < 200 && LambdaThread::destroyed == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(syncOn, main);
    EXPECT_EQ(terminateOn, main);
    EXPECT_EQ(LambdaThread::destroyed, 1);
}

} // namespace
