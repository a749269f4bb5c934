#include "platform/rtl/streammemory.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/streamfile.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include <sys/mman.h>

namespace rtl {

const ClassInfo& TMemoryStream::staticClassInfo() noexcept {
    // The platform's TMemoryStream stands between the run-time class and
    // TCustomMemoryStream, so InheritsFrom("TMemoryStream") holds.
    static const ClassInfo base{"TMemoryStream", &TCustomMemoryStream::staticClassInfo()};
    static const ClassInfo info{"TTntMemoryStream", &base};
    return info;
}

namespace {

// Large blocks ask for transparent huge pages: filling a block of hundreds
// of megabytes (a download kept in Document) then takes one page fault per
// 2 MiB instead of one per 4 KiB, which is most of its cost on machines
// where a fault is dear. Only the whole 2 MiB stretches inside the block
// are advised; the kernel may decline.
void adviseHugePages(char* block, std::int64_t size) {
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
    if (size < std::int64_t{8} << 20) return;
    const auto start = (reinterpret_cast<std::uintptr_t>(block) + kHuge - 1) & ~(kHuge - 1);
    const auto end =
        (reinterpret_cast<std::uintptr_t>(block) + std::uintptr_t(size)) & ~(kHuge - 1);
    if (end > start) ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
#else
    (void)block;
    (void)size;
#endif
}

} // namespace

TMemoryStream::~TMemoryStream() {
    std::free(memory_);
}

void TMemoryStream::SetCapacity(std::int64_t capacity) {
    if (capacity < 0 || capacity > kMaxSize)
        throw EStreamError(QStringLiteral("Out of memory while expanding memory stream"));
    if (capacity == capacity_) return;
    if (capacity == 0) {
        std::free(memory_);
        memory_ = nullptr;
    } else {
        void* grown = std::realloc(memory_, static_cast<std::size_t>(capacity));
        if (!grown) // the old block stays as it was
            throw EStreamError(QStringLiteral("Out of memory while expanding memory stream"));
        memory_ = static_cast<char*>(grown);
        if (capacity > capacity_) adviseHugePages(memory_, capacity);
    }
    capacity_ = capacity;
    if (size_ > capacity) size_ = capacity;
}

void TMemoryStream::reserveFor(std::int64_t size) {
    if (size <= Capacity()) return;
    // Refused before any arithmetic on it: near the 64-bit limit the rounding
    // below would overflow into a small capacity.
    if (size > kMaxSize)
        throw EStreamError(QStringLiteral("Out of memory while expanding memory stream"));
    // Grow in steps of 8 KiB, and at least by a quarter, so a stream written
    // in small pieces is not copied for every piece.
    std::int64_t cap = (size + 0x1FFF) & ~std::int64_t{0x1FFF};
    const std::int64_t grown = Capacity() + Capacity() / 4;
    if (grown > cap) cap = grown;
    if (cap > kMaxSize) cap = size;
    SetCapacity(cap);
}

std::int64_t TMemoryStream::Write(const void* buffer, std::int64_t count) {
    if (position_ < 0 || count <= 0) return 0;
    if (position_ > kMaxSize || count > kMaxSize - position_)
        throw EStreamError(QStringLiteral("Out of memory while expanding memory stream"));
    const std::int64_t end = position_ + count;
    if (end > Capacity()) {
        // Growing moves the block: bytes that come from inside it are copied first.
        const char* src = static_cast<const char*>(buffer);
        if (memory_ && src >= memory_ && src < memory_ + Capacity()) {
            char* copy = static_cast<char*>(std::malloc(static_cast<std::size_t>(count)));
            if (!copy)
                throw EStreamError(QStringLiteral("Out of memory while expanding memory stream"));
            std::memcpy(copy, src, static_cast<std::size_t>(count));
            const auto free = rtl::onScopeExit([copy] { std::free(copy); });
            return Write(copy, count);
        }
    }
    if (end > size_) {
        const std::int64_t oldSize = size_;
        reserveFor(end);
        // The gap between the old end and the position reads as zeros.
        if (position_ > oldSize)
            std::memset(memory_ + oldSize, 0, static_cast<std::size_t>(position_ - oldSize));
        size_ = end;
    }
    std::memmove(memory_ + position_, buffer, static_cast<std::size_t>(count));
    position_ = end;
    return count;
}

void TMemoryStream::SetSize(std::int64_t size) {
    if (size < 0) size = 0;
    const std::int64_t oldSize = size_;
    reserveFor(size);
    if (size > oldSize) std::memset(memory_ + oldSize, 0, static_cast<std::size_t>(size - oldSize));
    size_ = size;
    if (position_ > size) position_ = size;
}

char* TMemoryStream::TailRoom(std::int64_t count) {
    if (count < 0 || count > kMaxSize - size_)
        throw EStreamError(QStringLiteral("Out of memory while expanding memory stream"));
    reserveFor(size_ + count);
    return memory_ + size_;
}

void TMemoryStream::CommitTail(std::int64_t count) {
    // Bytes past the room were never written: counting them would hand out
    // whatever the block held.
    if (count < 0 || count > capacity_ - size_)
        throw EWriteError(QStringLiteral("Stream write error"));
    size_ += count;
}

void TMemoryStream::Clear() {
    SetCapacity(0);
    size_ = 0;
    position_ = 0;
}

void TMemoryStream::Swap(TMemoryStream& other) noexcept {
    std::swap(memory_, other.memory_);
    std::swap(capacity_, other.capacity_);
    std::swap(size_, other.size_);
    std::swap(position_, other.position_);
}

void TMemoryStream::LoadFromStream(TStream* stream) {
    if (stream == this) return; // it holds its own content already
    stream->SetPosition(0);
    const std::int64_t count = stream->Size();
    // Read straight into the block: zeroing it first would only be
    // overwritten (and for a large file costs as much as the read). A size
    // refused leaves the stream as it was; a read that fails leaves it
    // empty rather than half filled.
    reserveFor(count);
    size_ = 0;
    const auto clamp = rtl::onScopeExit([this] {
        if (position_ > size_) position_ = size_;
    });
    if (count > 0) {
        stream->ReadBuffer(memory_, count);
        size_ = count;
    }
}

void TMemoryStream::LoadFromFile(const QString& fileName) {
    TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&file);
}

} // namespace rtl
