/*
 * Carries out Win32-style file operations with POSIX calls. Each path is encoded to bytes by
 * encodePath, and an empty encoding counts as a missing path. Each failure leaves a Win32 code
 * through failWith or failWithErrno, whose result is returned as the failure, or paired with -1 by
 * a comma expression. Read-only and folder checks use the lstat mode before the system call, so
 * the superuser gets the same refusals. copyFile fills a uniquely named file beside the target and
 * renames it in. moveFile goes through renameNoReplace, so an existing target is kept.
 */
#include "platform/win/fileio.h"

#include "platform/win/fileattributes.h"
#include "platform/win/lasterror.h"
#include "platform/win/paths.h"

#include "platform/rtl/sourcefile.h"

#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace win {

namespace {

// An empty encoding fails without a system call and leaves errno as it was, so callers substitute
// ENOENT. lstat does not follow a link in the last component.
bool lstatPath(const QByteArray& p, struct stat& st) {
    return !p.isEmpty() && ::lstat(p.constData(), &st) == 0;
}

// On Linux a close interrupted by EINTR has still released the descriptor; a retry could close one
// reused by another thread, so the interrupt counts as success.
int retryClose(int fd) {
    int r = ::close(fd);
    return (r != 0 && errno == EINTR) ? 0 : r;
}

// A short write goes on from where it stopped: 65536 bytes written as 40000 and then 25536 take
// two calls. EINTR repeats the call.
bool writeAll(int fd, const char* data, ssize_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, data, size_t(n));
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += w;
        n -= w;
    }
    return true;
}

// Moves without replacing: renameat2 where the file system has it, a hard
// link for files and a checked rename for folders where it has not.
bool renameNoReplace(const QByteArray& from, const QByteArray& to) {
    // RENAME_NOREPLACE fails with EEXIST when the target exists, as one atomic step.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // Only "not supported" errors fall back; EEXIST, EXDEV and the rest return with errno intact
    // for the caller to translate.
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return false;
    struct stat st;
    if (::lstat(from.constData(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode)) {
        // link fails with EEXIST on an existing target, so nothing is replaced; the source name is
        // then removed and the file lives on under the new name. The unlink result is not checked.
        if (::link(from.constData(), to.constData()) != 0) return false;
        ::unlink(from.constData());
        return true;
    }
    // For a folder, any existing target, whatever its kind, is reported as EEXIST.
    if (::lstat(to.constData(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.constData(), to.constData()) == 0;
}

} // namespace

int openFile(const QString& path, FileAccess access, FileShare share) {
    QByteArray p = encodePath(path);
    // O_NOFOLLOW refuses a symbolic link as the last component.
    int flags = O_NOFOLLOW;
    switch (access) {
    case FileAccess::Read:
        flags |= O_RDONLY;
        break;
    case FileAccess::Write:
        flags |= O_WRONLY;
        break;
    case FileAccess::ReadWrite:
        flags |= O_RDWR;
        break;
    }
    struct stat st;
    // The comma expression sets the error and then yields -1.
    if (!lstatPath(p, st)) return failWithErrno(p.isEmpty() ? ENOENT : errno), -1;
    if (S_ISDIR(st.st_mode)) return failWith(ERROR_ACCESS_DENIED), -1;
    if (access != FileAccess::Read && isReadOnlyMode(st.st_mode))
        return failWith(ERROR_ACCESS_DENIED), -1;
    // A FIFO or a device is no file to open here (a FIFO's open would wait).
    const rtl::OpenedFile opened = rtl::openRegularFile(path, flags);
    if (opened.notRegular) return failWith(ERROR_ACCESS_DENIED), -1;
    if (!opened) return failWithErrno(opened.error), -1;
    const int fd = opened.fd;
    (void)share; // no mandatory sharing between processes on Linux
    // Success clears any earlier last error.
    setLastError(ERROR_SUCCESS);
    return fd;
}

void closeFile(int fd) {
    if (fd >= 0) retryClose(fd);
}

int64_t fileSize(const QString& path) {
    QByteArray p = encodePath(path);
    struct stat st;
    // stat follows links, so a link reports the size of its target.
    if (p.isEmpty() || ::stat(p.constData(), &st) != 0)
        return failWithErrno(p.isEmpty() ? ENOENT : errno), -1;
    if (S_ISDIR(st.st_mode)) return failWith(ERROR_ACCESS_DENIED), -1;
    return int64_t(st.st_size);
}

bool createDirectory(const QString& path) {
    QByteArray p = encodePath(excludeDelimiter(path));
    if (p.isEmpty()) return failWith(ERROR_PATH_NOT_FOUND);
    // The 0777 mode is narrowed by the process umask.
    if (::mkdir(p.constData(), 0777) == 0) return true;
    // ENOENT here means a missing parent folder.
    return failWith(errno == ENOENT ? ERROR_PATH_NOT_FOUND : errnoToWin32(errno));
}

bool removeDirectory(const QString& path) {
    QByteArray p = encodePath(excludeDelimiter(path));
    struct stat st;
    if (!lstatPath(p, st)) return failWithErrno(p.isEmpty() ? ENOENT : errno);
    // lstat is used, so a link to a folder is not a folder and gives ERROR_DIRECTORY.
    if (!S_ISDIR(st.st_mode)) return failWith(ERROR_DIRECTORY);
    if (::rmdir(p.constData()) == 0) return true;
    // Linux reports a non-empty folder as ENOTEMPTY or EEXIST; only EEXIST is mapped here, and the
    // rest goes through errnoToWin32.
    return failWith(errno == EEXIST ? ERROR_DIR_NOT_EMPTY : errnoToWin32(errno));
}

bool deleteFile(const QString& path) {
    QByteArray p = encodePath(path);
    struct stat st;
    if (!lstatPath(p, st)) return failWithErrno(p.isEmpty() ? ENOENT : errno);
    if (S_ISDIR(st.st_mode) || isReadOnlyMode(st.st_mode)) return failWith(ERROR_ACCESS_DENIED);
    if (::unlink(p.constData()) != 0) return failWithErrno();
    return true;
}

bool moveFile(const QString& from, const QString& to) {
    QByteArray f = encodePath(excludeDelimiter(from)), t = encodePath(excludeDelimiter(to));
    if (f.isEmpty() || t.isEmpty()) return failWith(ERROR_PATH_NOT_FOUND);
    if (renameNoReplace(f, t)) return true;
    return failWithErrno();
}

bool copyFile(const QString& from, const QString& to, bool failIfExists) {
    QByteArray f = encodePath(from), t = encodePath(to);
    if (f.isEmpty() || t.isEmpty()) return failWith(ERROR_PATH_NOT_FOUND);
    // Only regular files are copied: the open of a FIFO would wait for its
    // writer, a device would read without end.
    const rtl::OpenedFile opened = rtl::openRegularFile(from, O_RDONLY);
    // Opening a folder fails with EISDIR, and that is reported like a non-regular file.
    if (opened.notRegular || opened.error == EISDIR) return failWith(ERROR_ACCESS_DENIED);
    if (!opened) return failWithErrno(opened.error);
    const int in = opened.fd;
    struct stat src;
    if (::fstat(in, &src) != 0) {
        int err = errno;
        ::close(in);
        return failWithErrno(err);
    }
    struct stat dst;
    // stat follows links, so a link to the source, or a second hard link, matches the source's
    // device and inode below.
    bool exists = ::stat(t.constData(), &dst) == 0;
    if (exists) {
        uint32_t code = ERROR_SUCCESS;
        if (dst.st_dev == src.st_dev && dst.st_ino == src.st_ino)
            code = ERROR_SHARING_VIOLATION;
        else if (failIfExists)
            code = ERROR_FILE_EXISTS;
        else if (!S_ISREG(dst.st_mode) || isReadOnlyMode(dst.st_mode))
            code = ERROR_ACCESS_DENIED; // the rename would put a file in place of a FIFO or device
        if (code != ERROR_SUCCESS) {
            ::close(in);
            return failWith(code);
        }
    }
    // Written beside the target under a temporary name, then renamed, so that
    // a failed copy never leaves a half-written target behind.
    QByteArray tmp;
    int out = -1;
    for (int attempt = 0; attempt < 16 && out < 0; ++attempt) {
        tmp = t + ".ks-copy-" + QByteArray::number(QRandomGenerator::global()->generate(), 16);
        // O_EXCL never reuses an existing name; each EEXIST tries a new random hex suffix, up to
        // 16 times, and any other error stops the loop. The owner write bit is added so a
        // read-only source still gives a writable copy: 0444 becomes 0644 until fchmod below.
        out = ::open(tmp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                     (src.st_mode & 07777) | S_IWUSR);
        if (out < 0 && errno != EEXIST) break;
    }
    if (out < 0) {
        int err = errno;
        ::close(in);
        return failWith(err == ENOENT ? ERROR_PATH_NOT_FOUND : errnoToWin32(err));
    }
    bool ok = true;
    int err = 0;
    char buf[65536];
    // EINTR repeats the read, a read of 0 bytes is the end of the file, and a failed read or write
    // keeps its errno in err.
    for (;;) {
        ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || (n > 0 && !writeAll(out, buf, n))) {
            ok = false;
            err = errno;
            break;
        }
        if (n == 0) break;
    }
    ::close(in);
    if (ok) {
        // Access and modification times are copied, and fchmod puts back the exact source mode
        // without the added write bit; neither result is checked.
        struct timespec times[2] = {src.st_atim, src.st_mtim};
        ::futimens(out, times);
        ::fchmod(out, src.st_mode & 07777);
        // fsync runs before the rename so the data is on disk before the target name shows it.
        if (::fsync(out) != 0 || retryClose(out) != 0) {
            ok = false;
            err = errno;
        }
    } else {
        ::close(out);
    }
    if (ok) {
        bool renamed =
            failIfExists ? renameNoReplace(tmp, t) : ::rename(tmp.constData(), t.constData()) == 0;
        if (!renamed) {
            ok = false;
            err = errno;
        }
    }
    if (!ok) {
        ::unlink(tmp.constData());
        return failWith(failIfExists && err == EEXIST ? ERROR_FILE_EXISTS : errnoToWin32(err));
    }
    setLastError(ERROR_SUCCESS);
    return true;
}

} // namespace win
