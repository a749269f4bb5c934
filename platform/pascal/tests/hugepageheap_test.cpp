// The start-up heap: after heapInHugePages the heap's new blocks lie in a
// stretch the system was asked to back with huge pages, and a second call
// changes nothing.
#include "platform/pascal/hugepageheap.h"

#include <gtest/gtest.h>

#include <cstdint>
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

TEST(HugePageHeap, NewBlocksLieInTheMarkedStretch) {
    const size_t marked = pascal::heapInHugePages(size_t(4) << 20);
    if (marked == 0) GTEST_SKIP() << "no heap settings here (another C library or a sanitizer)";
    EXPECT_GE(marked, size_t(4) << 20);
    EXPECT_EQ(marked % (size_t(2) << 20), 0u);
    // Small blocks: once whatever the process had freed before is used up,
    // they come from the heap's top, which now starts in the marked stretch.
    std::vector<void*> blocks;
    for (int i = 0; i < 3000; ++i)
        blocks.push_back(std::malloc(700));
    const std::string flags = flagsOfMappingAt(blocks.back());
    EXPECT_TRUE(hasFlag(flags, "hg")) << "flags of the last block's mapping:" << flags;
    // Every call after the first leaves the heap as it is.
    EXPECT_EQ(pascal::heapInHugePages(), 0u);
    for (void* b : blocks)
        std::free(b);
}

TEST(HugePageHeap, RefusesSizesOutOfRange) {
    EXPECT_EQ(pascal::heapInHugePages(0), 0u);
    EXPECT_EQ(pascal::heapInHugePages(size_t(4) << 30), 0u);
}

} // namespace
