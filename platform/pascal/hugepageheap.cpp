#include "platform/pascal/hugepageheap.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define KS_HEAP_SETTINGS 1
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace pascal {

size_t heapInHugePages(size_t bytes) {
#ifdef KS_HEAP_SETTINGS
    constexpr uintptr_t kHugePage = uintptr_t(2) << 20;
    constexpr int kOwnMappingFrom = 1 << 20; // the engine maps blocks of 1 MiB and more itself
    constexpr size_t kChunkHeader =
        2 * sizeof(size_t); // glibc's chunk: size words before the block
    static std::atomic<bool> done{false};
    if (bytes == 0 || bytes > (size_t(1) << 30) || done.exchange(true)) return 0;
    // Room for an aligned stretch of `bytes`: the heap's top lies anywhere
    // within a huge page, and the growth comes out short by what the free
    // top already held (glibc counts it against the request), so a second
    // huge page of slack.
    const int step = int(bytes + 2 * kHugePage);
    // While the heap is arranged, blocks up to two huge pages are heap blocks.
    if (!mallopt(M_TOP_PAD, step) || !mallopt(M_MMAP_THRESHOLD, int(2 * kHugePage))) return 0;
    struct Restore {
        ~Restore() { mallopt(M_MMAP_THRESHOLD, kOwnMappingFrom); }
    } restore;
    // A block larger than the free space at the heap's top makes it grow
    // now, by the block and the step; freed, it goes back to the top, which
    // keeps the step's worth.
    const uintptr_t before = uintptr_t(sbrk(0));
    {
        void* volatile probe = std::malloc(mallinfo2().keepcost + 64); // volatile: kept
        std::free(probe);
    }
    const uintptr_t after = uintptr_t(sbrk(0));
    const uintptr_t from = (before + kHugePage - 1) & ~(kHugePage - 1);
    const uintptr_t to = after & ~(kHugePage - 1);
    if (before == uintptr_t(-1) || after <= before || to <= from) return 0;
    if (madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE) != 0) return 0;
    // The heap hands out its top from the bottom up: a block over the stretch
    // below the first huge page, never used and so never touched, makes the
    // next blocks start in that page. Kept for the process's life.
    const uintptr_t top = after - mallinfo2().keepcost;
    if (from > top + 2 * kChunkHeader) {
        void* filler = std::malloc(from - top - kChunkHeader / 2);
        if (filler && uintptr_t(filler) != top + kChunkHeader) std::free(filler); // not the top's
    }
    return to - from;
#else
    (void)bytes;
    return 0;
#endif
}

} // namespace pascal
