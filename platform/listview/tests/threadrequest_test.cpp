// The thread-request manager with real workers: priorities, flushes and
// cancels, and the delivery rule (an item that is gone, a list that is
// freed, a rebuild that outdates the request: nothing is delivered). Run
// under ASan and TSan as well (./dev), where a worker writing into a freed
// item would show.

#include "platform/listview/threadrequest.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <latch>
#include <mutex>
#include <vector>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace listview;

namespace {

QCoreApplication& app() {
    static int argc = 1;
    static char name[] = "listview_threads_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* a = QCoreApplication::instance() ? QCoreApplication::instance()
                                                              : new QCoreApplication(argc, argv);
    return *static_cast<QCoreApplication*>(a);
}

// Handles deliveries until cond holds (at most two seconds).
template <class F> void pumpUntil(F cond) {
    QElapsedTimer t;
    t.start();
    while (!cond() && t.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void pumpAll(TEasyThreadManager& m) {
    m.waitIdle();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// What a list item is to the manager: a token and a place for the result,
// which only Deliver writes.
struct FakeItem {
    std::shared_ptr<RequestToken> token = std::make_shared<RequestToken>();
    std::vector<int> pixels;
    int deliveries = 0;
    ~FakeItem() { token->alive.store(false); }
};

// A request that makes a "thumbnail" of its own and moves it into the item
// on delivery.
class FakeRequest : public TEasyThreadRequest {
public:
    FakeRequest(FakeItem* item, const void* list, int value, std::vector<int>* order = nullptr,
                std::mutex* orderLock = nullptr, std::latch* gate = nullptr)
        : item_(item), value_(value), order_(order), orderLock_(orderLock), gate_(gate) {
        Window = list;
        setTarget(item->token);
    }
    bool HandleRequest() override {
        if (gate_) gate_->wait();
        if (order_) {
            std::lock_guard lock(*orderLock_);
            order_->push_back(value_);
        }
        result_.assign(1000, value_);
        return value_ >= 0;
    }
    void Deliver() override {
        item_->pixels = std::move(result_);
        ++item_->deliveries;
    }

private:
    FakeItem* item_;
    int value_;
    std::vector<int>* order_;
    std::mutex* orderLock_;
    std::latch* gate_;
    std::vector<int> result_;
};

class ThreadManagerTest : public ::testing::Test {
protected:
    void SetUp() override { app(); }
};

TEST_F(ThreadManagerTest, DeliversOnTheCallingThread) {
    TEasyThreadManager m(4);
    FakeItem item;
    m.AddRequest(std::make_unique<FakeRequest>(&item, this, 7));
    pumpUntil([&] { return item.deliveries == 1; });
    EXPECT_EQ(item.deliveries, 1);
    ASSERT_EQ(item.pixels.size(), 1000u);
    EXPECT_EQ(item.pixels[0], 7);
}

TEST_F(ThreadManagerTest, FailedRequestsAreDropped) {
    TEasyThreadManager m(2);
    FakeItem item;
    m.AddRequest(std::make_unique<FakeRequest>(&item, this, -1));
    pumpAll(m);
    EXPECT_EQ(item.deliveries, 0);
}

TEST_F(ThreadManagerTest, WorkersRunBelowTheCallingThread) {
    // Each worker notes its nice value; the calling thread's is the base.
    class Nice : public TEasyThreadRequest {
    public:
        explicit Nice(std::atomic<int>* seen) : seen_(seen) {}
        bool HandleRequest() override {
            errno = 0;
            const int n = getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
            if (errno == 0) seen_->store(n);
            return false;
        }
        void Deliver() override {}

    private:
        std::atomic<int>* seen_;
    };
    const int base = getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
    std::atomic<int> seen{-100};
    TEasyThreadManager m(1);
    m.AddRequest(std::make_unique<Nice>(&seen));
    m.waitIdle();
    ASSERT_NE(seen.load(), -100);
    EXPECT_EQ(seen.load(), std::min(19, base + 10));
}

TEST_F(ThreadManagerTest, HigherPriorityFirstThenInOrder) {
    TEasyThreadManager m(1);
    std::latch gate(1);
    std::vector<int> order;
    std::mutex lock;
    FakeItem blocker;
    // The one worker waits on the first request while the rest queue up.
    auto first = std::make_unique<FakeRequest>(&blocker, this, 0, &order, &lock, &gate);
    first->Priority = 1000; // taken first even when the worker wakes late
    m.AddRequest(std::move(first));
    std::vector<std::unique_ptr<FakeItem>> items;
    const int priorities[] = {10, 50, 10, 90, 50};
    for (int i = 0; i < 5; ++i) {
        items.push_back(std::make_unique<FakeItem>());
        auto r = std::make_unique<FakeRequest>(items.back().get(), this, i + 1, &order, &lock);
        r->Priority = priorities[i];
        m.AddRequest(std::move(r));
    }
    gate.count_down();
    pumpAll(m);
    EXPECT_EQ(order, (std::vector<int>{0, 4, 2, 5, 1, 3}));
}

struct DropCase {
    const char* name;
    // What happens while the request waits or runs.
    void (*meanwhile)(TEasyThreadManager&, std::unique_ptr<FakeItem>&, const void* list);
    bool delivered;
};

const DropCase kDrops[] = {
    {"nothing", [](TEasyThreadManager&, std::unique_ptr<FakeItem>&, const void*) {}, true},
    {"item deleted",
     [](TEasyThreadManager&, std::unique_ptr<FakeItem>& item, const void*) { item.reset(); },
     false},
    {"list flushed",
     [](TEasyThreadManager& m, std::unique_ptr<FakeItem>&, const void* list) { m.Flush(list); },
     false},
    {"item cancelled",
     [](TEasyThreadManager& m, std::unique_ptr<FakeItem>& item, const void*) {
         m.Cancel(item->token.get());
     },
     false},
    {"rebuild outdates it",
     [](TEasyThreadManager&, std::unique_ptr<FakeItem>& item, const void*) {
         item->token->generation.fetch_add(1);
     },
     false},
    {"another list flushed",
     [](TEasyThreadManager& m, std::unique_ptr<FakeItem>&, const void*) {
         static int other;
         m.Flush(&other);
     },
     true},
};

class Drops : public ThreadManagerTest, public ::testing::WithParamInterface<DropCase> {};

// Each case twice: once while the request waits in the queue, once while
// its worker runs it.
TEST_P(Drops, WhileQueuedOrRunning) {
    const DropCase& c = GetParam();
    for (bool running : {false, true}) {
        SCOPED_TRACE(running ? "running" : "queued");
        TEasyThreadManager m(1);
        std::latch gate(1);
        std::latch started(1);
        FakeItem blocker;
        auto item = std::make_unique<FakeItem>();
        FakeItem* raw = item.get();
        int deliveries = 0;
        // The blocker holds the one worker (queued case) or the request
        // itself waits at the gate (running case).
        class Watch : public FakeRequest {
        public:
            Watch(FakeItem* i, const void* l, std::latch* g, std::latch* s, int* count)
                : FakeRequest(i, l, 1, nullptr, nullptr, g), started_(s), count_(count) {}
            bool HandleRequest() override {
                started_->count_down();
                return FakeRequest::HandleRequest();
            }
            void Deliver() override { ++*count_; }

        private:
            std::latch* started_;
            int* count_;
        };
        if (!running)
            m.AddRequest(std::make_unique<FakeRequest>(&blocker, this, 0, nullptr, nullptr, &gate));
        std::latch noGate(0);
        m.AddRequest(
            std::make_unique<Watch>(raw, this, running ? &gate : &noGate, &started, &deliveries));
        if (running) started.wait();
        c.meanwhile(m, item, this);
        gate.count_down();
        pumpAll(m);
        EXPECT_EQ(deliveries, c.delivered ? 1 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Threads, Drops, ::testing::ValuesIn(kDrops), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

TEST_F(ThreadManagerTest, ManagerFreedWithRequestsOutstanding) {
    std::vector<std::unique_ptr<FakeItem>> items;
    {
        TEasyThreadManager m(4);
        for (int i = 0; i < 200; ++i) {
            items.push_back(std::make_unique<FakeItem>());
            m.AddRequest(std::make_unique<FakeRequest>(items.back().get(), this, i));
        }
    }
    // Deliveries queued before the manager went die with its receiver.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    for (auto& item : items)
        EXPECT_EQ(item->deliveries, 0);
}

TEST_F(ThreadManagerTest, ManyItemsDeletedAndRebuiltWhileWorkersRun) {
    TEasyThreadManager m(0);
    EXPECT_GE(m.threadCount(), 1);
    std::vector<std::unique_ptr<FakeItem>> items;
    for (int round = 0; round < 20; ++round) {
        for (int i = 0; i < 50; ++i) {
            items.push_back(std::make_unique<FakeItem>());
            m.AddRequest(std::make_unique<FakeRequest>(items.back().get(), this, i));
        }
        // Delete every third item, outdate every fifth (an enlarge).
        for (std::size_t i = 0; i < items.size(); i += 3)
            items[i].reset();
        for (std::size_t i = 0; i < items.size(); i += 5)
            if (items[i]) items[i]->token->generation.fetch_add(1);
        QCoreApplication::processEvents();
        std::erase(items, nullptr);
    }
    pumpAll(m);
    for (auto& item : items)
        EXPECT_LE(item->deliveries, 1);
}

} // namespace
