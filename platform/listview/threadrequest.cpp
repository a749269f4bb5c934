#include "platform/listview/threadrequest.h"

#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>

#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace listview {

namespace {

// Heap order: higher priority first, then earlier sequence.
bool later(const std::shared_ptr<TEasyThreadRequest>& a,
           const std::shared_ptr<TEasyThreadRequest>& b) {
    if (a->Priority != b->Priority) return a->Priority < b->Priority;
    return a->sequenceForHeap() > b->sequenceForHeap();
}

// Workers run below the thread that made the manager, so that on a busy
// machine the user-interface thread gets the processor first and stays
// responsive while thumbnails are made. On Linux a nice value belongs to a
// thread; a failure leaves the worker at its priority.
void lowerThisThreadsPriority() {
    const auto tid = static_cast<id_t>(syscall(SYS_gettid));
    errno = 0;
    const int now = getpriority(PRIO_PROCESS, tid);
    if (errno == 0) setpriority(PRIO_PROCESS, tid, std::min(19, now + 10));
}

} // namespace

TEasyThreadManager::TEasyThreadManager(int threads)
    : wakeFd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
    // Workers wake the receiving thread through an event counter, not a
    // posted event: nothing but our own mutex hands data across.
    if (wakeFd_ >= 0) {
        receiver_ = std::make_unique<QSocketNotifier>(wakeFd_, QSocketNotifier::Read);
        QObject::connect(receiver_.get(), &QSocketNotifier::activated, receiver_.get(), [this] {
            std::uint64_t n = 0;
            [[maybe_unused]] const ssize_t got = read(wakeFd_, &n, sizeof n);
            drain();
        });
    }
    if (threads <= 0) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    workers_.reserve(static_cast<std::size_t>(threads));
    for (int i = 0; i < threads; ++i)
        workers_.emplace_back([this] { run(); });
}

TEasyThreadManager::~TEasyThreadManager() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        for (auto& r : queue_)
            r->cancelled_.store(true);
        for (auto& r : running_)
            r->cancelled_.store(true);
        queue_.clear();
        done_.clear();
    }
    wake_.notify_all();
    for (std::thread& t : workers_)
        t.join();
    // Deliveries not drained yet die with the manager.
    receiver_.reset();
    if (wakeFd_ >= 0) close(wakeFd_);
}

void TEasyThreadManager::AddRequest(std::unique_ptr<TEasyThreadRequest> request) {
    if (!request) return;
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        request->sequence_ = ++sequence_;
        queue_.push_back(std::shared_ptr<TEasyThreadRequest>(std::move(request)));
        std::push_heap(queue_.begin(), queue_.end(), later);
    }
    wake_.notify_one();
}

void TEasyThreadManager::Flush(const void* window) {
    std::lock_guard lock(mutex_);
    const auto mine = [window](const std::shared_ptr<TEasyThreadRequest>& r) {
        return r->Window == window;
    };
    for (auto& r : running_)
        if (mine(r)) r->cancelled_.store(true);
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(), mine), queue_.end());
    std::make_heap(queue_.begin(), queue_.end(), later);
    std::erase_if(done_, mine);
    if (queue_.empty() && running_.empty()) idle_.notify_all();
}

void TEasyThreadManager::Cancel(const RequestToken* token) {
    std::lock_guard lock(mutex_);
    const auto mine = [token](const std::shared_ptr<TEasyThreadRequest>& r) {
        return r->target_.lock().get() == token;
    };
    for (auto& r : running_)
        if (mine(r)) r->cancelled_.store(true);
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(), mine), queue_.end());
    std::make_heap(queue_.begin(), queue_.end(), later);
    if (queue_.empty() && running_.empty()) idle_.notify_all();
}

int TEasyThreadManager::pending() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(queue_.size());
}

void TEasyThreadManager::waitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && running_.empty(); });
}

void TEasyThreadManager::run() {
    lowerThisThreadsPriority();
    for (;;) {
        std::shared_ptr<TEasyThreadRequest> request;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            std::pop_heap(queue_.begin(), queue_.end(), later);
            request = std::move(queue_.back());
            queue_.pop_back();
            running_.push_back(request);
        }
        // The item may be gone already: then the work is not worth doing.
        const std::shared_ptr<RequestToken> token = request->target();
        bool ok = false;
        if (!request->cancelled() && (!token || token->alive.load())) ok = request->HandleRequest();
        {
            std::lock_guard lock(mutex_);
            running_.erase(std::find(running_.begin(), running_.end(), request));
            if (ok && !request->cancelled() && !stopping_) deliver(std::move(request));
            if (queue_.empty() && running_.empty()) idle_.notify_all();
        }
    }
}

void TEasyThreadManager::deliver(std::shared_ptr<TEasyThreadRequest> request) {
    // Called under the lock. Results wait in done_; one wake-up drains them
    // on the receiving thread.
    done_.push_back(std::move(request));
    if (drainPosted_ || wakeFd_ < 0) return;
    drainPosted_ = true;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t put = write(wakeFd_, &one, sizeof one);
}

void TEasyThreadManager::drain() {
    std::vector<std::shared_ptr<TEasyThreadRequest>> done;
    {
        std::lock_guard lock(mutex_);
        done.swap(done_);
        drainPosted_ = false;
    }
    for (const auto& request : done) {
        if (request->cancelled()) continue;
        const std::shared_ptr<RequestToken> token = request->target();
        if (!token || !token->alive.load() || token->generation.load() != request->generation())
            continue;
        request->Deliver();
    }
}

TEasyThreadManager& TEasyThreadManager::global() {
    static TEasyThreadManager manager;
    return manager;
}

} // namespace listview
