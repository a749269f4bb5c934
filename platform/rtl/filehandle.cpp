/*
 * Opens operating-system files for scripts, registers each in the global handle table, and
 * enforces the file-mode share rules among the files this process holds. open validates the mode
 * and opens a regular file. Under one mutex it then compares the file with every open file on the
 * same device and inode before adding it to the handle table and the open-files list. The
 * destructor undoes both under the same mutex, and close() deletes the object through its handle.
 * Each failure of open records the thread's last OS error.
 */
#include "platform/rtl/filehandle.h"

#include "platform/rtl/oserror.h"
#include "platform/rtl/sourcefile.h"
#include "platform/rtl/textfile.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace rtl {

namespace {
constexpr unsigned kRead = 1, kWrite = 2;

// Files open in this process, for the share checks.
std::mutex& openFilesMutex() {
    static std::mutex m;
    return m;
}
std::vector<FileHandle*>& openFiles() {
    // Allocated and never freed, so the list outlives static destruction for destructors that run
    // then.
    static auto* list = new std::vector<FileHandle*>;
    return *list;
}

// The share rights of a mode's share field, as the platform maps them:
// compatibility and exclusive share nothing.
bool shareOf(std::uint16_t mode, unsigned* share) {
    // Only bits 4..7 count; any other value there, such as 0x50, makes open fail with EINVAL.
    switch (mode & 0xF0) {
    case fmShareCompat:
    case fmShareExclusive:
        *share = 0;
        return true;
    case fmShareDenyWrite:
        *share = kRead;
        return true;
    case fmShareDenyRead:
        *share = kWrite;
        return true;
    case fmShareDenyNone:
        *share = kRead | kWrite;
        return true;
    default:
        return false;
    }
}

bool compatible(unsigned access, unsigned share, unsigned otherAccess, unsigned otherShare) {
    // Each side's access must be allowed by the other's share: a file open for reading with
    // fmShareDenyWrite admits another read-only open whose share allows reading, but refuses any
    // open for writing.
    if ((access & kRead) && !(otherShare & kRead)) return false;
    if ((access & kWrite) && !(otherShare & kWrite)) return false;
    if ((otherAccess & kRead) && !(share & kRead)) return false;
    if ((otherAccess & kWrite) && !(share & kWrite)) return false;
    return true;
}
} // namespace

QString FileHandle::systemErrorText(int err) {
    char buf[256];
    // GNU strerror_r returns the text (possibly not in buf).
    const char* text = strerror_r(err, buf, sizeof buf);
    return QString::fromLocal8Bit(text);
}

Handle FileHandle::open(const QString& path, std::uint16_t mode, QString* error) {
    const QString native = toNativeSeparators(path);
    // Every failure is also the thread's last OS error, for RaiseLastOSError.
    auto fail = [&](int err) {
        setLastOSErrorFromErrno(err, native);
        if (error) *error = systemErrorText(err);
        return kNoHandle;
    };
    unsigned access = 0, share = 0;
    int flags = 0;
    // fmCreate is tested first because 0xFFFF would otherwise read as access 3, which is invalid.
    const bool create = mode == fmCreate;
    if (create) {
        access = kRead | kWrite;
        flags |= O_RDWR | O_CREAT; // emptied only once the share check passed
    } else {
        switch (mode & 3) {
        case fmOpenRead:
            access = kRead;
            flags |= O_RDONLY;
            break;
        case fmOpenWrite:
            access = kWrite;
            flags |= O_WRONLY;
            break;
        case fmOpenReadWrite:
            access = kRead | kWrite;
            flags |= O_RDWR;
            break;
        default:
            return fail(EINVAL);
        }
        if (!shareOf(mode, &share)) return fail(EINVAL);
    }
    // Checked after the mode, so a bad mode reports EINVAL even for an empty path.
    if (path.isEmpty()) return fail(ENOENT);
    // A pipe or a device is refused: opening a FIFO would wait for its other
    // end for ever, and Windows opens neither as a file either.
    const OpenedFile opened = openRegularFile(native, flags);
    if (opened.notRegular) {
        // The last OS error is access denied, while *error carries openRegularFile's own reason.
        setLastOSErrorFromErrno(EACCES, native);
        if (error) *error = opened.reason();
        return kNoHandle;
    }
    if (!opened) return fail(opened.error);
    const int fd = opened.fd;
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        return fail(err);
    }
    std::unique_ptr<FileHandle> f(new FileHandle);
    f->fd_ = fd;
    f->path_ = path;
    f->access_ = access;
    f->share_ = share;
    // Device and inode identify the file for the share check, so two paths to one file, such as a
    // hard link, are compared as one.
    f->device_ = st.st_dev;
    f->inode_ = st.st_ino;
    {
        // The check and the registration run under one lock, so two threads opening the same file
        // cannot both pass the check.
        std::lock_guard<std::mutex> lock(openFilesMutex());
        for (const FileHandle* other : openFiles())
            if (other->device_ == f->device_ && other->inode_ == f->inode_ &&
                !compatible(access, share, other->access_, other->share_)) {
                // Every early return in this block happens while handle_ is still kNoHandle, so
                // f's destructor only closes fd and does not take the mutex again.
                setLastOSError(kErrorSharingViolation);
                if (error)
                    *error = QStringLiteral("The process cannot access the file because it is "
                                            "being used by another process");
                return kNoHandle;
            }
        // f closes the descriptor if anything below fails.
        if (create && ftruncate(fd, 0) != 0) return fail(errno);
        f->handle_ = HandleTable::global().add(HandleKind::File, f.get());
        if (f->handle_ == kNoHandle) return fail(EMFILE);
        openFiles().push_back(f.get());
    }
    // From here the handle table holds the object, and close() deletes it.
    return f.release()->handle_;
}

FileHandle::~FileHandle() {
    if (handle_ != kNoHandle) {
        std::lock_guard<std::mutex> lock(openFilesMutex());
        auto& list = openFiles();
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        HandleTable::global().remove(handle_, HandleKind::File);
    }
    if (fd_ >= 0) ::close(fd_);
}

bool FileHandle::close(Handle h) {
    FileHandle* f = fromHandle(h);
    if (!f) return false;
    delete f;
    return true;
}

std::int64_t FileHandle::read(void* buffer, std::int64_t count) {
    if (count < 0) return -1;
    std::int64_t done = 0;
    auto* p = static_cast<char*>(buffer);
    while (done < count) {
        // Loops because read may return fewer bytes than asked; EINTR restarts, and 0 (end of
        // file) ends with the bytes read so far.
        const ssize_t n = ::read(fd_, p + done, static_cast<std::size_t>(count - done));
        if (n < 0) {
            if (errno == EINTR) continue;
            setLastOSErrorFromErrno(errno, path_);
            // An error after some data returns the partial count, with the error still recorded as
            // the last OS error.
            return done > 0 ? done : -1;
        }
        if (n == 0) break;
        done += n;
    }
    return done;
}

std::int64_t FileHandle::write(const void* buffer, std::int64_t count) {
    if (count < 0) return -1;
    std::int64_t done = 0;
    const auto* p = static_cast<const char*>(buffer);
    while (done < count) {
        const ssize_t n = ::write(fd_, p + done, static_cast<std::size_t>(count - done));
        if (n < 0) {
            if (errno == EINTR) continue;
            setLastOSErrorFromErrno(errno, path_);
            return done > 0 ? done : -1;
        }
        done += n;
    }
    return done;
}

std::int64_t FileHandle::seek(std::int64_t offset, int whence) {
    // whence goes to lseek unchanged (SEEK_SET, SEEK_CUR, SEEK_END).
    const off_t r = ::lseek(fd_, static_cast<off_t>(offset), whence);
    return r < 0 ? -1 : static_cast<std::int64_t>(r);
}

int FileHandle::truncate(std::int64_t size) {
    if (size < 0) return EINVAL;
    return ftruncate(fd_, static_cast<off_t>(size)) == 0 ? 0 : errno;
}

} // namespace rtl
