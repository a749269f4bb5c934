/*
 * Read copies out of a block held by memory_ and size_, and Seek only moves position_, which may
 * leave the block's range. SaveToStream writes the block out, and SaveToFile does so into a
 * created file. Derived classes set the block through SetPointer.
 */
#include "platform/rtl/streammemorycustom.h"

#include "platform/rtl/streamfile.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace rtl {

std::int64_t TCustomMemoryStream::Read(void* buffer, std::int64_t count) {
    // A negative position or a count of zero or less moves nothing.
    if (position_ < 0 || count <= 0) return 0;
    // Bytes left after the position: with size 10, position 7 and count 5, n is 3.
    std::int64_t n = size_ - position_;
    if (n <= 0) return 0;
    if (n > count) n = count;
    std::memcpy(buffer, memory_ + position_, static_cast<std::size_t>(n));
    position_ += n;
    return n;
}

std::int64_t TCustomMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin) {
    const std::int64_t base = origin == TSeekOrigin::soBeginning ? 0
                              : origin == TSeekOrigin::soCurrent ? position_
                                                                 : size_;
    // A seek that would overflow stops at the limit instead.
    if (__builtin_add_overflow(base, offset, &position_))
        position_ = offset < 0 ? INT64_MIN : INT64_MAX;
    return position_;
}

void TCustomMemoryStream::SaveToStream(TStream* stream) {
    // An empty block writes nothing, even to itself.
    if (size_ == 0) return;
    if (stream == this) {
        // Writing may grow (and move) the very block being written.
        const QByteArray copy(memory_, static_cast<qsizetype>(size_));
        stream->WriteBuffer(copy.constData(), copy.size());
        return;
    }
    stream->WriteBuffer(memory_, size_);
}

void TCustomMemoryStream::SaveToFile(const QString& fileName) {
    TFileStream file(fileName, fmCreate);
    SaveToStream(&file);
}

} // namespace rtl
