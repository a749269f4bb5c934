/*
 * Maps Windows priority classes and thread priorities onto Linux nice values and applies them one
 * thread at a time with setpriority. The class last set successfully is kept in g_class, and every
 * thread priority is computed relative to it. On failure a Win32 code is stored through failWith
 * and false is returned; on success the last error is set to ERROR_SUCCESS.
 */
#include "platform/win/priority.h"

#include "platform/rtl/thread.h"
#include "platform/win/lasterror.h"

#include <QDir>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace win {

namespace {

std::atomic<PriorityClass> g_class{PriorityClass::Normal};

bool setNice(pid_t tid, int nice) {
    errno = 0;
    // On Linux, PRIO_PROCESS with a thread id changes the nice value of that one thread, which is
    // why every thread of the process is set separately.
    if (::setpriority(PRIO_PROCESS, id_t(tid), nice) == 0) return true;
    // EPERM and EACCES both mean a raise beyond what the user may do, and both are reported as
    // ERROR_ACCESS_DENIED.
    return failWith(errno == EPERM || errno == EACCES ? ERROR_ACCESS_DENIED : errnoToWin32(errno));
}

pid_t currentThread() {
    return pid_t(::syscall(SYS_gettid));
}

} // namespace

int classNice(PriorityClass c) {
    switch (c) {
    case PriorityClass::Idle:
        return 19;
    case PriorityClass::BelowNormal:
        return 10;
    case PriorityClass::Normal:
        return 0;
    case PriorityClass::AboveNormal:
        return -5;
    case PriorityClass::High:
        return -10;
    case PriorityClass::RealTime:
        return -20;
    }
    // Reached only for a value outside the enum, which is treated as Normal.
    return 0;
}

// For example, Normal (0) with THREAD_PRIORITY_HIGHEST (2) gives 0 − 2×2 = −4, and Idle (19) with
// LOWEST (−2) gives 23, which is clamped to 19. IDLE and TIME_CRITICAL ignore the class.
int threadNice(PriorityClass c, int threadPriority) {
    if (threadPriority <= THREAD_PRIORITY_IDLE) return 19;
    if (threadPriority >= THREAD_PRIORITY_TIME_CRITICAL) return -20;
    return std::clamp(classNice(c) - 2 * threadPriority, -20, 19);
}

bool setProcessPriorityClass(PriorityClass c) {
    const int nice = classNice(c);
    // The calling thread first: when the user may not raise it, nothing of
    // the process has changed yet.
    const pid_t self = currentThread();
    if (!setNice(self, nice)) return false;
    const QStringList tasks =
        QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& t : tasks) {
        pid_t tid = pid_t(t.toInt());
        // A name that is not a number parses to 0 and is skipped, and the calling thread, already
        // set, is skipped too.
        if (tid > 0 && tid != self)
            setNice(tid, nice); // a thread that ended meanwhile is no failure
    }
    // g_class changes only after the calling thread succeeded, so a refused raise leaves the class
    // as it was.
    g_class = c;
    setLastError(ERROR_SUCCESS);
    return true;
}

PriorityClass processPriorityClass() {
    return g_class;
}

bool setCurrentThreadPriority(int threadPriority) {
    if (!setNice(currentThread(), threadNice(g_class, threadPriority))) return false;
    setLastError(ERROR_SUCCESS);
    return true;
}

// The nice value comes from the class in g_class, not from the thread's current nice value.
bool setThreadPriority(long tid, int threadPriority) {
    if (!setNice(pid_t(tid), threadNice(g_class, threadPriority))) return false;
    setLastError(ERROR_SUCCESS);
    return true;
}

void installThreadPriorityHook() {
    rtl::TThread::setPriorityHook(&setThreadPriority);
}

} // namespace win
