#pragma once
// TThread: a worker thread in the platform's terms. Execute runs on its own
// thread; Synchronize runs a call on the main thread and waits for it;
// Terminate only asks (Execute looks at Terminated); OnTerminate runs on the
// main thread after Execute; FreeOnTerminate makes the thread delete itself
// when it is done. An exception that leaves Execute is kept in
// FatalException, never thrown across the thread's edge.
//
// The main thread is the QCoreApplication's thread, or without one the
// thread that loaded the program. Synchronize calls wait in a queue the main
// thread empties from its event loop (CheckSynchronize is posted to it) and
// while it waits in WaitFor, so a main thread waiting for a worker that
// synchronizes does not deadlock.
//
// Priority is a Windows thread priority (-15 .. 15). The mapping to the
// system's per-thread nice value belongs to the system-services layer, which
// installs it here with setPriorityHook; without a hook the value is only
// kept.

#include "platform/rtl/object.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace rtl {

class TThread : public TObject {
    KS_RTL_CLASS(TThread, "TThread", TObject)
public:
    // Applies a thread priority to the system thread tid; false when the
    // system refuses.
    using PriorityHook = bool (*)(long tid, int threadPriority);
    static void setPriorityHook(PriorityHook hook) noexcept;

    // A suspended thread waits for Start.
    explicit TThread(bool createSuspended);
    // Free asks a running thread to stop and waits for it before any derived
    // part is destroyed (plain delete does so only once they are gone).
    ~TThread() override;
    void BeforeDestruction() override;

    // Starts a suspended thread; raises EThread when it was started already.
    void Start();
    void Terminate();
    bool Terminated() const noexcept;
    // Waits until Execute and OnTerminate are done (from the main thread,
    // running synchronized calls meanwhile) and answers ReturnValue. Raises
    // EThread for a thread that never started, or from the thread itself.
    int WaitFor();
    bool Finished() const noexcept;
    bool Started() const noexcept;

    bool FreeOnTerminate() const noexcept { return freeOnTerminate_; }
    void SetFreeOnTerminate(bool v) noexcept { freeOnTerminate_ = v; }
    int Priority() const noexcept;
    // Kept, and applied now to a running thread (EThread when the system
    // refuses) or when the thread starts.
    void SetPriority(int threadPriority);
    int ReturnValue() const noexcept { return returnValue_; }
    std::exception_ptr FatalException() const noexcept { return fatal_; }
    // The system's thread id once running, else 0.
    long ThreadID() const noexcept;

    const TNotifyEvent& OnTerminate() const noexcept { return onTerminate_; }
    void SetOnTerminate(TNotifyEvent e) { onTerminate_ = std::move(e); }

    // Runs call on the main thread and waits; on the main thread it runs at
    // once. An exception it throws is thrown here again.
    void Synchronize(const std::function<void()>& call);
    static void Synchronize(TThread* thread, const std::function<void()>& call);

    static bool isMainThread() noexcept;
    // Runs the synchronized calls waiting for the main thread; true when it
    // ran any. Main thread only (elsewhere it does nothing).
    static bool CheckSynchronize();

protected:
    virtual void Execute() = 0;
    // Calls OnTerminate through Synchronize.
    virtual void DoTerminate();
    void SetReturnValue(int v) noexcept { returnValue_ = v; }

private:
    void run();
    void applyPriority(int threadPriority, bool raise);

    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable done_;
    bool started_ = false;
    bool finished_ = false;
    std::atomic<bool> terminated_{false};
    std::atomic<long> tid_{0};
    std::atomic<int> priority_{0};
    bool freeOnTerminate_ = false;
    int returnValue_ = 0;
    std::exception_ptr fatal_;
    TNotifyEvent onTerminate_;
};

} // namespace rtl
