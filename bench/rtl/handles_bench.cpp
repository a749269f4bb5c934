// Cost of resolving handles: the lock-free lookup alone, the same while
// other threads add and release handles, and for comparison an add+release
// pair (which takes the table's mutex).
#include "platform/rtl/handles.h"
#include "platform/rtl/object.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using rtl::Handle;
using rtl::HandleKind;
using rtl::HandleTable;

// Adds one handle per element of targets, pointing at that element, in the same order. targets
// must outlive every lookup through the handles.
std::vector<Handle> fillTable(HandleTable& t, std::vector<int>& targets) {
    std::vector<Handle> handles;
    for (int& x : targets)
        handles.push_back(t.add(HandleKind::Object, &x));
    return handles;
}

void BM_Lookup(benchmark::State& state) {
    HandleTable t;
    // Each handle refers to one of these 4096 ints.
    std::vector<int> targets(4096);
    const std::vector<Handle> handles = fillTable(t, targets);
    std::size_t i = 0;
    for (auto _ : state) {
        // Because 4096 is a power of two, i & 4095 cycles through every handle; for example i =
        // 4097 picks handle 1. DoNotOptimize keeps the lookup from being dropped.
        benchmark::DoNotOptimize(t.lookup(handles[i++ & 4095], HandleKind::Object));
    }
}
BENCHMARK(BM_Lookup);

void BM_LookupStale(benchmark::State& state) {
    HandleTable t;
    int x = 0;
    const Handle h = t.add(HandleKind::Object, &x);
    // The handle is released before timing, so every lookup below resolves a stale handle.
    t.remove(h, HandleKind::Object);
    for (auto _ : state)
        benchmark::DoNotOptimize(t.lookup(h, HandleKind::Object));
}
BENCHMARK(BM_LookupStale);

// Lookups on this thread while `range(0)` other threads churn the table.
void BM_LookupWhileOthersChurn(benchmark::State& state) {
    HandleTable t;
    std::vector<int> targets(4096);
    const std::vector<Handle> handles = fillTable(t, targets);
    std::atomic<bool> stop{false};
    std::vector<std::thread> writers;
    for (int w = 0; w < state.range(0); ++w)
        writers.emplace_back([&] {
            // Each writer adds and releases handles to its own local y and never touches the
            // handles being looked up, so those stay valid throughout.
            int y = 0;
            while (!stop.load(std::memory_order_relaxed))
                t.remove(t.add(HandleKind::Object, &y), HandleKind::Object);
        });
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(t.lookup(handles[i++ & 4095], HandleKind::Object));
    }
    // Writers are stopped and joined before t and targets go out of scope, because the threads
    // refer to them.
    stop = true;
    for (auto& th : writers)
        th.join();
}
// Runs with one and with three churning threads.
BENCHMARK(BM_LookupWhileOthersChurn)->Arg(1)->Arg(3);

void BM_AddRelease(benchmark::State& state) {
    HandleTable t;
    int x = 0;
    for (auto _ : state)
        t.remove(t.add(HandleKind::Object, &x), HandleKind::Object);
}
BENCHMARK(BM_AddRelease);

void BM_ObjectFromHandle(benchmark::State& state) {
    rtl::TObject o;
    // o's own handle, which fromHandle resolves back to the object on every iteration.
    const Handle h = o.handle();
    for (auto _ : state)
        benchmark::DoNotOptimize(rtl::TObject::fromHandle(h));
}
BENCHMARK(BM_ObjectFromHandle);

} // namespace
