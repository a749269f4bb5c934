/*
 * Converts between POSIX file status and Windows attribute bits and file times. getFileAttributes
 * reads a path with lstat, follows a symbolic link with stat to reach its target, and hands both
 * to attributesFromStat. setFileAttributes checks the requested bits against what the mode and
 * name can express, then changes only write permission bits. Failures are reported through
 * failWith and failWithErrno.
 */
#include "platform/win/fileattributes.h"

#include "platform/win/lasterror.h"
#include "platform/win/paths.h"

#include <cerrno>
#include <sys/stat.h>

namespace win {

namespace {
// Seconds between 1601-01-01 and 1970-01-01.
constexpr int64_t kEpochDelta = 11644473600LL;

QString lastComponent(const QString& path) {
    // The trailing delimiter is removed first, so "/a/b/" gives "b".
    QString p = excludeDelimiter(path);
    qsizetype slash = p.lastIndexOf(PathDelimiter);
    return slash < 0 ? p : p.mid(slash + 1);
}

bool isHiddenName(const QString& name) {
    return name.startsWith(u'.') && name != QLatin1String(".") && name != QLatin1String("..");
}
} // namespace

// For example, tv_sec 0 gives 11644473600 * 10^7 = 116444736000000000. Times before 1601 clamp to
// 0, and nanoseconds are truncated to whole 100 ns ticks.
FileTime toFileTime(const struct timespec& ts) {
    int64_t secs = int64_t(ts.tv_sec) + kEpochDelta;
    if (secs < 0) return 0;
    return FileTime(secs) * 10000000ULL + FileTime(ts.tv_nsec / 100);
}

struct timespec fromFileTime(FileTime ft) {
    struct timespec ts {};
    ts.tv_sec = time_t(int64_t(ft / 10000000ULL) - kEpochDelta);
    // The remainder counts 100 ns ticks, so multiplying by 100 gives nanoseconds.
    ts.tv_nsec = long((ft % 10000000ULL) * 100);
    return ts;
}

bool isReadOnlyMode(mode_t mode) {
    return !S_ISDIR(mode) && !(mode & S_IWUSR);
}

uint32_t attributesFromStat(const QString& name, const struct stat& st, const struct stat* target) {
    uint32_t a = 0;
    const struct stat* s = &st;
    // A link reports the reparse bit plus its target's bits. A broken link (target null) adds only
    // the name-based hidden bit.
    if (S_ISLNK(st.st_mode)) {
        a |= FILE_ATTRIBUTE_REPARSE_POINT;
        s = target;
    }
    if (s) {
        if (S_ISDIR(s->st_mode))
            a |= FILE_ATTRIBUTE_DIRECTORY;
        else if (S_ISREG(s->st_mode))
            a |= FILE_ATTRIBUTE_ARCHIVE;
        if (isReadOnlyMode(s->st_mode)) a |= FILE_ATTRIBUTE_READONLY;
    }
    if (isHiddenName(name)) a |= FILE_ATTRIBUTE_HIDDEN;
    // No bit applies, for example, to a writable device or socket without a leading dot.
    if (a == 0) a = FILE_ATTRIBUTE_NORMAL;
    return a;
}

uint32_t getFileAttributes(const QString& path) {
    QByteArray p = encodePath(path);
    struct stat st;
    if (p.isEmpty() || ::lstat(p.constData(), &st) != 0) {
        // An empty encoded path is reported as ENOENT, because lstat was never called.
        failWithErrno(p.isEmpty() ? ENOENT : errno);
        return INVALID_FILE_ATTRIBUTES;
    }
    QString name = lastComponent(path);
    if (S_ISLNK(st.st_mode)) {
        struct stat target;
        // A failed stat here means a broken link, which is still reported rather than treated as
        // an error.
        bool ok = ::stat(p.constData(), &target) == 0;
        return attributesFromStat(name, st, ok ? &target : nullptr);
    }
    return attributesFromStat(name, st);
}

bool setFileAttributes(const QString& path, uint32_t attributes) {
    QByteArray p = encodePath(path);
    struct stat st;
    // stat follows links, so the checks and chmod below act on the target.
    if (p.isEmpty() || ::stat(p.constData(), &st) != 0)
        return failWithErrno(p.isEmpty() ? ENOENT : errno);
    if (attributes & (FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_COMPRESSED | FILE_ATTRIBUTE_ENCRYPTED))
        return failWith(ERROR_INVALID_PARAMETER);
    bool hidden = attributes & FILE_ATTRIBUTE_HIDDEN;
    if (hidden != isHiddenName(lastComponent(path))) return failWith(ERROR_INVALID_PARAMETER);
    if (S_ISDIR(st.st_mode))
        return true; // a folder's read-only bit means nothing on Windows either
    // Only permission bits are kept, because chmod takes no file-type bits.
    mode_t mode = st.st_mode & 07777;
    // Setting read-only clears every write bit, while clearing it restores only the owner's. For
    // example, 0664 becomes 0444, and 0444 becomes 0644.
    mode_t wanted = (attributes & FILE_ATTRIBUTE_READONLY)
                        ? (mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH))
                        : (mode | S_IWUSR);
    // chmod is skipped when the mode would not change.
    if (wanted != mode && ::chmod(p.constData(), wanted) != 0) return failWithErrno();
    return true;
}

} // namespace win
