// The start-up heap: after heapInHugePages the heap's new blocks lie in a
// stretch the system was asked to back with huge pages, and a second call
// changes nothing.
#include "platform/pascal/hugepageheap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The VmFlags of the mapping holding `p` (/proc/self/smaps), or "".
std::string flagsOfMappingAt(const void* p) {
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    const uintptr_t at = uintptr_t(p);
    while (std::getline(smaps, line)) {
        uintptr_t lo = 0, hi = 0;
        char dash = 0;
        std::istringstream head(line);
        if (head >> std::hex >> lo >> dash >> hi && dash == '-' &&
            line.find(':') > line.find(' ')) {
            inside = at >= lo && at < hi;
            continue;
        }
        if (inside && line.rfind("VmFlags:", 0) == 0) return line.substr(8);
    }
    return {};
}

bool hasFlag(const std::string& flags, const std::string& flag) {
    std::istringstream words(flags);
    std::string w;
    while (words >> w)
        if (w == flag) return true;
    return false;
}

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
constexpr bool kHeapSettings = true;
#else
constexpr bool kHeapSettings = false;
#endif

// In a fresh process (the heap of one that ran other tests has free blocks
// enough to keep it from growing): exits 0 when the stretch was marked and
// new blocks land in it, else says why on stderr and exits 1.
[[noreturn]] void checkFreshHeap() {
    const size_t marked = pascal::heapInHugePages(size_t(4) << 20);
    if (marked == 0 && !kHeapSettings) std::exit(0);
    if (marked < (size_t(4) << 20) || marked % (size_t(2) << 20) != 0) {
        std::fprintf(stderr, "marked %zu bytes\n", marked);
        std::exit(1);
    }
    // Small blocks: once whatever the process had freed is used up, they
    // come from the heap's top, which now starts in the marked stretch.
    std::vector<void*> blocks;
    for (int i = 0; i < 3000; ++i)
        blocks.push_back(std::malloc(700));
    const std::string flags = flagsOfMappingAt(blocks.back());
    if (!hasFlag(flags, "hg")) {
        std::fprintf(stderr, "flags of the last block's mapping:%s\n", flags.c_str());
        std::exit(1);
    }
    // Every call after the first leaves the heap as it is.
    if (pascal::heapInHugePages() != 0) {
        std::fprintf(stderr, "a second call changed the heap\n");
        std::exit(1);
    }
    std::exit(0);
}

TEST(HugePageHeap, NewBlocksLieInTheMarkedStretch) {
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // the child starts afresh
    EXPECT_EXIT(checkFreshHeap(), testing::ExitedWithCode(0), "");
}

TEST(HugePageHeap, RefusesSizesOutOfRange) {
    EXPECT_EQ(pascal::heapInHugePages(0), 0u);
    EXPECT_EQ(pascal::heapInHugePages(size_t(4) << 30), 0u);
}

} // namespace
