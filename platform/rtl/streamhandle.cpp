/*
 * Maps each TStream call onto the FileHandle that the stored handle names. The handle is looked up
 * again on every call, so a file closed since construction is noticed at once. Read and Write
 * report a failed or stale access as 0 bytes moved, and Seek answers -1. SetSize seeks to the new
 * size, then truncates; on failure it raises through the system error layer when that yields a
 * code, and otherwise raises a plain EOSError built from errno.
 */
#include "platform/rtl/streamhandle.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/filehandle.h"
#include "platform/rtl/oserror.h"

#include <cerrno>
#include <cstdio>

namespace rtl {

bool THandleStream::isOpenFile(Handle h) noexcept {
    return FileHandle::fromHandle(h) != nullptr;
}

FileHandle* THandleStream::file() const noexcept {
    return FileHandle::fromHandle(handle_);
}

std::int64_t THandleStream::Read(void* buffer, std::int64_t count) {
    FileHandle* f = file();
    // A stale handle counts as -1, which the next line turns into 0, the same as a failed read.
    const std::int64_t n = f ? f->read(buffer, count) : -1;
    return n < 0 ? 0 : n;
}

std::int64_t THandleStream::Write(const void* buffer, std::int64_t count) {
    FileHandle* f = file();
    const std::int64_t n = f ? f->write(buffer, count) : -1;
    return n < 0 ? 0 : n;
}

std::int64_t THandleStream::Seek(std::int64_t offset, TSeekOrigin origin) {
    FileHandle* f = file();
    if (!f) return -1;
    // soEnd is the fallback for any origin that is neither soBeginning nor soCurrent.
    const int whence = origin == TSeekOrigin::soBeginning ? SEEK_SET
                       : origin == TSeekOrigin::soCurrent ? SEEK_CUR
                                                          : SEEK_END;
    return f->seek(offset, whence);
}

void THandleStream::SetSize(std::int64_t size) {
    FileHandle* f = file();
    // EBADF stands for a handle with no open file, so that case takes the same error path as a
    // refused truncate.
    int err = EBADF;
    if (f) {
        // The position moves to the new size before truncating; the seek's result is not checked.
        Seek(size, TSeekOrigin::soBeginning);
        err = f->truncate(size);
        if (err == 0) return;
    }
    // The system layer's code and text when it is installed; the bare errno
    // value and its text without it.
    if (const std::uint32_t code = setLastOSErrorFromErrno(err, f ? f->path() : QString()))
        raiseLastOSError(code);
    throw EOSError(QStringLiteral("System Error.  Code: %1.\r\n%2")
                       .arg(err)
                       .arg(FileHandle::systemErrorText(err)));
}

} // namespace rtl
