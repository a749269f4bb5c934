#include "platform/net/prefault.h"

#include <algorithm>
#include <sys/mman.h>
#include <unistd.h>

namespace net {

namespace {
// One madvise call a step, so that a stop is seen soon.
constexpr uintptr_t kStep = uintptr_t(8) << 20;
} // namespace

TPrefault::TPrefault(char* begin, int64_t size) {
#ifdef MADV_POPULATE_WRITE
    if (!begin || size < kMinimum) return;
    const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    const uintptr_t from = (reinterpret_cast<uintptr_t>(begin) + page - 1) & ~(page - 1);
    const uintptr_t to = (reinterpret_cast<uintptr_t>(begin) + uintptr_t(size)) & ~(page - 1);
    if (to <= from) return;
    thread_ = std::thread([this, from, to] {
        for (uintptr_t at = from; at < to && !stop_.load(std::memory_order_relaxed); at += kStep)
            if (::madvise(reinterpret_cast<void*>(at), std::min(kStep, to - at),
                          MADV_POPULATE_WRITE) != 0)
                return; // no support, or no memory: the writes fault as before
    });
#else
    (void)begin;
    (void)size;
#endif
}

TPrefault::~TPrefault() {
    stop_.store(true);
    if (thread_.joinable()) thread_.join();
}

} // namespace net
