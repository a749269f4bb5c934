#pragma once
// TPrefault: places memory under a large block before data is written into
// it. The first touch of each page of a fresh block is a fault, and where
// faults are dear (a virtual machine that hands free memory back to its
// host) they, not the network or the decoder, set the speed of filling a
// download's hundreds of megabytes. A helper thread asks the kernel to
// populate the block (MADV_POPULATE_WRITE, in steps, with huge pages where
// the block was advised so) while the caller fills it from the front: the
// faults of the part ahead overlap with the work on the part behind.
//
// The block must stay where it is while the object lives (it joins the
// thread when destroyed); its contents are never read or written. Without
// the kernel's support (before Linux 5.14) nothing is done and the writes
// fault as before.

#include <atomic>
#include <cstdint>
#include <thread>

namespace net {

class TPrefault {
public:
    // Blocks under kMinimum are left alone: a thread costs more than their
    // faults.
    static constexpr int64_t kMinimum = int64_t(16) << 20;

    TPrefault(char* begin, int64_t size);
    ~TPrefault();
    TPrefault(const TPrefault&) = delete;
    TPrefault& operator=(const TPrefault&) = delete;

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace net
