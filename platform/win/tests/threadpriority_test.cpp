#include "platform/rtl/thread.h"
#include "platform/win/priority.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <sys/resource.h>

namespace {

class NiceProbe : public rtl::TThread {
public:
    NiceProbe() : rtl::TThread(true) {}
    std::atomic<int> nice{-100};

protected:
    void Execute() override {
        errno = 0;
        nice = ::getpriority(PRIO_PROCESS, 0); // this thread
    }
};

// The thread class takes its priorities through the per-thread nice mapping.
TEST(ThreadPriority, ThreadsTakeTheNiceMapping) {
    win::installThreadPriorityHook();
    // Under the Normal class of a fresh test process both differ from the
    // nice value a thread inherits from its creator (0).
    for (int priority : {win::THREAD_PRIORITY_LOWEST, win::THREAD_PRIORITY_IDLE}) {
        SCOPED_TRACE(priority);
        NiceProbe t;
        t.SetPriority(priority);
        t.Start();
        t.WaitFor();
        EXPECT_EQ(t.nice, win::threadNice(win::processPriorityClass(), priority));
    }
    rtl::TThread::setPriorityHook(nullptr);
}

} // namespace
