/*
 * Overwrites a file in place through a raw descriptor before deleting it, with writeAll retrying
 * partial and interrupted writes. Each completed pass is reported to an observer kept in a
 * function-local static; SetShredPassObserver replaces it, and an empty one turns reporting off.
 */
#include "codelib/shredfile.h"

#include "platform/win/fileio.h"
#include "platform/win/lasterror.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace codelib {

namespace {

ShredPassObserver& observer() {
    static ShredPassObserver o;
    return o;
}

bool writeAll(int fd, const uint8_t* data, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, data, n);
        if (w < 0 && errno == EINTR) continue;
        // A zero-byte write is treated as EIO so the loop cannot spin; the error goes through
        // win::failWithErrno, whose result is returned.
        if (w <= 0) return win::failWithErrno(w < 0 ? errno : EIO);
        data += w;
        n -= size_t(w);
    }
    return true;
}

} // namespace

void SetShredPassObserver(ShredPassObserver o) {
    observer() = std::move(o);
}

bool ShredFile(const QString& FileName, int Times) {
    const int64_t size = win::fileSize(FileName);
    if (size > 0 && Times != 0) {
        int fd = win::openFile(FileName, win::FileAccess::ReadWrite, win::FileShare::Exclusive);
        if (fd < 0) return false;
        constexpr size_t kBlock = 4096;
        uint8_t buffer[kBlock];
        // Counted in int64_t so Times * 2 cannot overflow: Times 3 gives 6 passes.
        const int64_t passes = Times < 0 ? 2 : int64_t(Times) * 2;
        int number = 0;
        for (int64_t count = passes; count >= 1; --count) {
            // The count runs down, so the last pass (count 1) always writes 0xC1: Times 1 writes
            // 0x3E, then 0xC1.
            const uint8_t fill = (count % 2) ? 0xC1 : 0x3E;
            std::memset(buffer, fill, kBlock);
            bool ok = ::lseek(fd, 0, SEEK_SET) == 0;
            // Whole blocks first, then the tail: a 10000-byte file takes two 4096-byte blocks and
            // 1808 bytes.
            for (int64_t i = 0; ok && i < size / int64_t(kBlock); ++i)
                ok = writeAll(fd, buffer, kBlock);
            if (ok && size % int64_t(kBlock))
                ok = writeAll(fd, buffer, size_t(size % int64_t(kBlock)));
            if (ok) ok = ::fsync(fd) == 0;
            // A failed pass ends the passes, but the file is still deleted below.
            if (!ok) break;
            if (observer()) observer()(FileName, ++number, fill);
        }
        win::closeFile(fd);
    }
    return win::deleteFile(FileName);
}

} // namespace codelib
