#pragma once
// The thread-request manager: work for list items (thumbnails, say) done
// on a pool of worker threads, one per core, running at a lower scheduling
// priority than the thread that made the manager (nice + 10), requests of
// highest priority first, with
// results handed back on the thread that made the manager (the user-
// interface thread).
//
// A request owns its result. The worker fills the request, never the item;
// the result reaches the item only on the user-interface thread, and only
// while the item lives and the request is current: each item has a token
// (its liveness and a generation), the request keeps the token weakly with
// the generation it was made for, and a delivery whose token is gone, dead
// or of another generation is dropped. Deleting an item, freeing the list
// or rebuilding its thumbnails therefore never races with a worker.
//
// QtCore only: the library builds in the sanitizer build.

#include <QSocketNotifier>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace listview {

// An item's side of its requests: alive until the item goes; generation
// grows when its pending requests are outdated (a rebuild).
struct RequestToken {
    std::atomic<bool> alive{true};
    std::atomic<std::uint64_t> generation{0};
};

class TEasyThreadRequest {
public:
    virtual ~TEasyThreadRequest() = default;

    // Runs on a worker; fills the request's own result. True: deliver it.
    virtual bool HandleRequest() = 0;
    // Runs on the user-interface thread when the item still lives and the
    // request is current: moves the result into the item.
    virtual void Deliver() = 0;

    // Larger runs first; equal priorities run in the order queued.
    int Priority = 50;
    // Whose request it is: the list (for Flush) and the item's token (for
    // Cancel and the delivery check). Set by the caller before AddRequest.
    const void* Window = nullptr;
    void setTarget(const std::shared_ptr<RequestToken>& token) {
        target_ = token;
        generation_ = token ? token->generation.load() : 0;
    }
    std::shared_ptr<RequestToken> target() const { return target_.lock(); }
    std::uint64_t generation() const noexcept { return generation_; }
    // True once Flush or Cancel reached it: its result is not delivered.
    bool cancelled() const noexcept { return cancelled_.load(); }
    std::uint64_t sequenceForHeap() const noexcept { return sequence_; }

private:
    friend class TEasyThreadManager;
    std::weak_ptr<RequestToken> target_;
    std::uint64_t generation_ = 0;
    std::uint64_t sequence_ = 0;
    std::atomic<bool> cancelled_{false};
};

class TEasyThreadManager {
public:
    // threads 0: one per core.
    explicit TEasyThreadManager(int threads = 0);
    // Stops the workers (a running request finishes; nothing more is
    // delivered).
    ~TEasyThreadManager();
    TEasyThreadManager(const TEasyThreadManager&) = delete;
    TEasyThreadManager& operator=(const TEasyThreadManager&) = delete;

    void AddRequest(std::unique_ptr<TEasyThreadRequest> request);
    // Drops every queued request of the list and keeps its running ones
    // from being delivered.
    void Flush(const void* window);
    // The same for the requests of one item.
    void Cancel(const RequestToken* token);
    int threadCount() const noexcept { return static_cast<int>(workers_.size()); }
    // Requests queued and not yet taken by a worker.
    int pending() const;
    // Waits until nothing is queued or running (tests and benchmarks).
    void waitIdle();

    // The manager the lists share, made on first use on the calling
    // (user-interface) thread.
    static TEasyThreadManager& global();

private:
    void run();
    void deliver(std::shared_ptr<TEasyThreadRequest> request);
    void drain();

    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::vector<std::shared_ptr<TEasyThreadRequest>> queue_; // a heap
    std::vector<std::shared_ptr<TEasyThreadRequest>> running_;
    std::vector<std::shared_ptr<TEasyThreadRequest>> done_; // awaiting delivery
    bool drainPosted_ = false;
    std::vector<std::thread> workers_;
    std::uint64_t sequence_ = 0;
    bool stopping_ = false;
    // The wake-up counter the workers bump and its notifier on the
    // constructing thread, which drains done_ there.
    int wakeFd_ = -1;
    std::unique_ptr<QSocketNotifier> receiver_;
};

} // namespace listview
