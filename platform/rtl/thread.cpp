/*
 * Runs a subclass's Execute on its own std::thread and lets workers hand calls to the main thread
 * through a shared queue. Start spawns run, which records the system thread id, applies the
 * priority, runs Execute and then DoTerminate, and marks the thread finished or frees it.
 * Synchronize parks a stack-held request in g_syncQueue and sleeps until CheckSynchronize, on the
 * main thread, runs it. WaitFor on the main thread keeps draining that queue while it waits, so a
 * worker blocked in Synchronize can still finish.
 */
#include "platform/rtl/thread.h"

#include "platform/rtl/exceptions.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <atomic>
#include <chrono>
#include <deque>
#include <sys/syscall.h>
#include <unistd.h>

namespace rtl {

namespace {

// Atomic, so setPriorityHook may be called from any thread; applyPriority reads it once per call.
std::atomic<TThread::PriorityHook> g_priorityHook{nullptr};

// The thread that ran the static initialisers: the program's first thread.
const std::thread::id g_loadThread = std::this_thread::get_id();

// One synchronized call waiting for the main thread.
struct SyncRequest {
    // Points at the std::function owned by the waiting Synchronize caller; it stays valid because
    // that caller blocks until done is set.
    const std::function<void()>* call;
    std::exception_ptr error;
    bool done = false;
};

// Guards g_syncQueue and every request's done flag.
std::mutex g_syncMutex;
std::condition_variable g_syncDone;   // a request was run
std::condition_variable g_syncQueued; // a request was queued (WaitFor listens)
// Holds pointers to requests on the stacks of blocked threads, served first in, first out.
std::deque<SyncRequest*> g_syncQueue;

long currentTid() {
    // The kernel thread id, which is the value the priority hook receives.
    return static_cast<long>(::syscall(SYS_gettid));
}

} // namespace

void TThread::setPriorityHook(PriorityHook hook) noexcept {
    g_priorityHook = hook;
}

bool TThread::isMainThread() noexcept {
    if (QCoreApplication* app = QCoreApplication::instance())
        return QThread::currentThread() == app->thread();
    return std::this_thread::get_id() == g_loadThread;
}

TThread::TThread(bool createSuspended) {
    if (!createSuspended) Start();
}

// A thread destroyed from inside itself cannot join itself, so it detaches; any other thread first
// asks it to stop, waits, then joins.
TThread::~TThread() {
    // A thread freeing itself (FreeOnTerminate) has been detached already.
    if (thread_.joinable()) {
        Terminate();
        if (thread_.get_id() != std::this_thread::get_id()) {
            WaitFor();
            thread_.join();
        } else {
            thread_.detach();
        }
    }
}

void TThread::Start() {
    std::lock_guard lock(mutex_);
    // Checked under mutex_, so two concurrent Start calls cannot both spawn a thread.
    if (started_)
        throw EThread(QStringLiteral("Cannot call Start on a running or suspended thread"));
    started_ = true;
    thread_ = std::thread([this] { run(); });
}

void TThread::Terminate() {
    terminated_ = true;
}

bool TThread::Terminated() const noexcept {
    return terminated_;
}

bool TThread::Finished() const noexcept {
    std::lock_guard lock(mutex_);
    return finished_;
}

bool TThread::Started() const noexcept {
    std::lock_guard lock(mutex_);
    return started_;
}

long TThread::ThreadID() const noexcept {
    return tid_;
}

int TThread::Priority() const noexcept {
    return priority_;
}

void TThread::SetPriority(int threadPriority) {
    priority_ = threadPriority;
    // tid_ is nonzero only while run is between recording it and clearing it; otherwise the value
    // is only stored and run applies it at start.
    if (tid_ != 0) applyPriority(threadPriority, true);
}

void TThread::applyPriority(int threadPriority, bool raise) {
    PriorityHook hook = g_priorityHook;
    const long tid = tid_;
    if (!hook || tid == 0) return;
    // At start (raise false) a refusal is ignored; only SetPriority on a running thread raises.
    if (!hook(tid, threadPriority) && raise)
        throw EThread(QStringLiteral("Thread Error: cannot set priority %1").arg(threadPriority));
}

void TThread::BeforeDestruction() {
    // Stop the thread before any derived part is destroyed: Execute may still
    // be using it.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) {
        Terminate();
        WaitFor();
        thread_.join();
    }
    // The base part runs after the worker has been joined, so Execute never sees a half-destroyed
    // object.
    TObject::BeforeDestruction();
}

void TThread::run() {
    // Start assigns thread_ under the lock; wait for that to be done.
    { std::lock_guard lock(mutex_); }
    tid_ = currentTid();
    applyPriority(priority_, false);
    try {
        Execute();
    } catch (...) {
        fatal_ = std::current_exception();
    }
    try {
        // DoTerminate runs even when Execute threw; its own exception is kept only if Execute left
        // none.
        DoTerminate();
    } catch (...) {
        if (!fatal_) fatal_ = std::current_exception();
    }
    // Read before Free, because Free destroys this and no member may be touched afterwards; such a
    // thread never sets finished_.
    const bool freeSelf = freeOnTerminate_;
    tid_ = 0;
    if (freeSelf) {
        // Nobody waits for a thread that frees itself; it ends here.
        thread_.detach();
        Free();
        return;
    }
    {
        std::lock_guard lock(mutex_);
        // Set under mutex_ so the done_ predicate in WaitFor cannot miss it.
        finished_ = true;
    }
    done_.notify_all();
    // WaitFor on the main thread sleeps on the synchronize queue as well.
    std::lock_guard sync(g_syncMutex);
    // Holding g_syncMutex keeps this wake from falling between WaitFor's queue check and its
    // sleep; a wake sent earlier is covered by its 50 ms timeout.
    g_syncQueued.notify_all();
}

void TThread::DoTerminate() {
    if (onTerminate_) Synchronize([this] { onTerminate_(this); });
}

int TThread::WaitFor() {
    {
        std::lock_guard lock(mutex_);
        if (!started_) throw EThread(QStringLiteral("Thread Error: the thread was never started"));
    }
    if (thread_.get_id() == std::this_thread::get_id())
        throw EThread(QStringLiteral("Thread Error: a thread cannot wait for itself"));
    // The main thread polls: it runs any queued calls, checks Finished, and sleeps at most 50 ms
    // when the queue is empty.
    if (isMainThread()) {
        // Keep serving synchronized calls: the worker may be waiting in one.
        for (;;) {
            CheckSynchronize();
            if (Finished()) break;
            std::unique_lock sync(g_syncMutex);
            if (g_syncQueue.empty()) g_syncQueued.wait_for(sync, std::chrono::milliseconds(50));
        }
    } else {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [this] { return finished_; });
    }
    return returnValue_;
}

void TThread::Synchronize(const std::function<void()>& call) {
    Synchronize(this, call);
}

void TThread::Synchronize(TThread*, const std::function<void()>& call) {
    if (isMainThread()) {
        call();
        return;
    }
    // The request lives on this stack; the queue holds only its address while this caller blocks
    // below.
    SyncRequest request{&call, nullptr};
    {
        std::lock_guard lock(g_syncMutex);
        g_syncQueue.push_back(&request);
    }
    // Wakes a main thread sleeping in WaitFor, which serves the queue itself.
    g_syncQueued.notify_all();
    // Posts a CheckSynchronize to the main event loop; without a QCoreApplication, only WaitFor or
    // an explicit CheckSynchronize serves the queue.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [] { CheckSynchronize(); }, Qt::QueuedConnection);
    std::unique_lock lock(g_syncMutex);
    // The exception the call threw on the main thread is rethrown here, on the caller's thread.
    g_syncDone.wait(lock, [&] { return request.done; });
    if (request.error) std::rethrow_exception(request.error);
}

bool TThread::CheckSynchronize() {
    if (!isMainThread()) return false;
    bool ran = false;
    for (;;) {
        SyncRequest* r = nullptr;
        {
            std::lock_guard lock(g_syncMutex);
            if (g_syncQueue.empty()) break;
            r = g_syncQueue.front();
            // Popped under the lock but run without it, so other threads can queue meanwhile and
            // this same loop picks their requests up.
            g_syncQueue.pop_front();
        }
        try {
            (*r->call)();
        } catch (...) {
            r->error = std::current_exception();
        }
        {
            std::lock_guard lock(g_syncMutex);
            // Set under g_syncMutex so the waiter's predicate sees it, before the notify.
            r->done = true;
        }
        g_syncDone.notify_all();
        ran = true;
    }
    return ran;
}

} // namespace rtl
