#pragma once
// TCustomMemoryStream: a stream over a block of memory it does not grow.
// Positions may go below 0 or past the end (as the platform allows); reads
// there move nothing.

#include "platform/rtl/stream.h"

#include <QString>

namespace rtl {

class TCustomMemoryStream : public TStream {
    KS_RTL_CLASS(TCustomMemoryStream, "TCustomMemoryStream", TStream)
public:
    std::int64_t Read(void* buffer, std::int64_t count) override;
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
    std::int64_t Size() override { return size_; }

    void SaveToStream(TStream* stream);
    // Creates (or empties) the file and writes the whole block.
    void SaveToFile(const QString& fileName);

    const char* Memory() const noexcept { return memory_; }

protected:
    void SetPointer(char* memory, std::int64_t size) {
        memory_ = memory;
        size_ = size;
    }
    char* memory_ = nullptr;
    std::int64_t size_ = 0;
    std::int64_t position_ = 0;
};

} // namespace rtl
