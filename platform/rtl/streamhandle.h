#pragma once
// THandleStream: a stream over a file the program opened, named by its handle
// (a File entry of the handle table, see filehandle.h). The stream does not
// own the file. Once the file is closed the handle is stale: reads and writes
// move nothing and seeks answer -1, so ReadBuffer/WriteBuffer raise their
// usual errors instead of touching whatever the system reuses the descriptor for.

#include "platform/rtl/stream.h"

namespace rtl {

class FileHandle;

class THandleStream : public TStream {
    KS_RTL_CLASS(THandleStream, "THandleStream", TStream)
public:
    explicit THandleStream(Handle fileHandle) : handle_(fileHandle) {}

    // True when h is a file the program has open: the only handles a script
    // may hand to the constructor.
    static bool isOpenFile(Handle h) noexcept;

    Handle FileHandleValue() const noexcept { return handle_; }

    std::int64_t Read(void* buffer, std::int64_t count) override;
    std::int64_t Write(const void* buffer, std::int64_t count) override;
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
    // Sets the end of the file; raises EOSError when the system refuses.
    void SetSize(std::int64_t size) override;

protected:
    FileHandle* file() const noexcept;
    Handle handle_;
};

} // namespace rtl
