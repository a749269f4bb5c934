#pragma once
// Process and thread priorities in Windows terms over Linux nice values.
// A Windows priority class becomes a nice value for every thread of the
// process; a thread priority shifts the calling thread's nice value from the
// class's. Lowering always works; raising above what the user may (nice
// below the current value without CAP_SYS_NICE) fails with ERROR_ACCESS_DENIED.

namespace win {

enum class PriorityClass { Idle, BelowNormal, Normal, AboveNormal, High, RealTime };

enum : int {
    THREAD_PRIORITY_IDLE = -15,
    THREAD_PRIORITY_LOWEST = -2,
    THREAD_PRIORITY_BELOW_NORMAL = -1,
    THREAD_PRIORITY_NORMAL = 0,
    THREAD_PRIORITY_ABOVE_NORMAL = 1,
    THREAD_PRIORITY_HIGHEST = 2,
    THREAD_PRIORITY_TIME_CRITICAL = 15,
};

// The nice value that stands for a class: 19, 10, 0, -5, -10, -20.
int classNice(PriorityClass c);
// The nice value of a thread priority within a class.
int threadNice(PriorityClass c, int threadPriority);

bool setProcessPriorityClass(PriorityClass c);
// The class last set by setProcessPriorityClass (Normal at start).
PriorityClass processPriorityClass();
bool setCurrentThreadPriority(int threadPriority);
// The same for the system thread tid of this process.
bool setThreadPriority(long tid, int threadPriority);
// Gives rtl::TThread this mapping for its Priority (the runtime library
// cannot reach this layer). Called once at start-up by whoever runs threads.
void installThreadPriorityHook();

} // namespace win
