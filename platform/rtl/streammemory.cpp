#include "platform/rtl/streammemory.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/streamfile.h"

#include <cstring>
#include <new>
#include <stdexcept>

namespace rtl {

const ClassInfo& TMemoryStream::staticClassInfo() noexcept {
    // The platform's TMemoryStream stands between the run-time class and
    // TCustomMemoryStream, so InheritsFrom("TMemoryStream") holds.
    static const ClassInfo base{"TMemoryStream", &TCustomMemoryStream::staticClassInfo()};
    static const ClassInfo info{"TTntMemoryStream", &base};
    return info;
}

void TMemoryStream::SetCapacity(std::int64_t capacity) {
    if (capacity < 0 || capacity > kMaxSize)
        throw EStreamError(QStringLiteral("Out of memory while expanding memory stream"));
    try {
        buffer_.resize(static_cast<std::size_t>(capacity));
        if (capacity == 0) buffer_.shrink_to_fit();
    } catch (const std::bad_alloc&) {
        throw EStreamError(QStringLiteral("Out of memory while expanding memory stream"));
    } catch (const std::length_error&) {
        throw EStreamError(QStringLiteral("Out of memory while expanding memory stream"));
    }
    memory_ = buffer_.empty() ? nullptr : buffer_.data();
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
            const std::vector<char> copy(src, src + count);
            return Write(copy.data(), count);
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

void TMemoryStream::Clear() {
    SetCapacity(0);
    size_ = 0;
    position_ = 0;
}

void TMemoryStream::LoadFromStream(TStream* stream) {
    if (stream == this) return; // it holds its own content already
    stream->SetPosition(0);
    const std::int64_t count = stream->Size();
    SetSize(count);
    if (count != 0) stream->ReadBuffer(memory_, count);
}

void TMemoryStream::LoadFromFile(const QString& fileName) {
    TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&file);
}

} // namespace rtl
