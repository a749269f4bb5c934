/*
 * Checks how a priority class and a thread priority level together give a Unix nice value, that
 * the process can lower its own priority, and that it cannot raise it after giving up superuser
 * rights.
 */
#include "platform/win/lasterror.h"
#include "platform/win/priority.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

using namespace win;

TEST(Priority, ThreadNiceValues) {
    struct Case {
        PriorityClass c;
        int thread;
        int nice;
    } cases[] = {
        {PriorityClass::Idle, THREAD_PRIORITY_IDLE, 19},
        {PriorityClass::Idle, THREAD_PRIORITY_LOWEST, 19},
        {PriorityClass::BelowNormal, THREAD_PRIORITY_BELOW_NORMAL, 12},
        {PriorityClass::Normal, THREAD_PRIORITY_NORMAL, 0},
        {PriorityClass::AboveNormal, THREAD_PRIORITY_ABOVE_NORMAL, -7},
        {PriorityClass::High, THREAD_PRIORITY_HIGHEST, -14},
        {PriorityClass::RealTime, THREAD_PRIORITY_TIME_CRITICAL, -20},
    };
    for (const auto& c : cases)
        EXPECT_EQ(threadNice(c.c, c.thread), c.nice) << int(c.c);
}

TEST(Priority, LoweringWorks) {
    ASSERT_TRUE(setProcessPriorityClass(PriorityClass::BelowNormal));
    ASSERT_TRUE(setCurrentThreadPriority(THREAD_PRIORITY_LOWEST));
    // getpriority can return -1 as a real nice value, so errno is cleared first; only errno can
    // then tell a failure apart from that value.
    errno = 0;
    // BelowNormal combined with the lowest thread level must give nice 14, two steps past the 12
    // that the table gives for BelowNormal at its below-normal level.
    EXPECT_EQ(::getpriority(PRIO_PROCESS, 0), 14);
}

// EXPECT_EXIT runs the block in a forked child, so the dropped rights never reach the other tests.
// Exit code 3 marks a failed setuid, and 1 marks any outcome other than a refusal with
// ERROR_ACCESS_DENIED.
TEST(Priority, RaisingWithoutRightsFails) {
    // A child that gave up the superuser's rights may not raise itself.
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && ::setuid(65534) != 0) _exit(3);
            bool raised = setProcessPriorityClass(PriorityClass::High);
            _exit(!raised && lastError() == ERROR_ACCESS_DENIED ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
