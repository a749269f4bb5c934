/*
 * Lists one folder for findFiles. The pattern is split at its last delimiter into a folder and a
 * mask. Each entry's name is decoded and kept when it fits the mask: through matchesMask when the
 * mask has wildcards, by exact equality otherwise. Kept entries are stat'ed relative to the open
 * folder, made into FindEntry values and sorted with fileSystemNameLess.
 */
#include "platform/win/findfiles.h"

#include "platform/win/lasterror.h"
#include "platform/win/paths.h"
#include "platform/win/wildcard.h"

#include "platform/rtl/textcase.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace win {

namespace {

struct DirCloser {
    void operator()(DIR* d) const { ::closedir(d); }
};

// For a link with a live target, the size and times come from the target, so the entry describes
// what it points to. The attributes see both stats. A folder's size is 0.
FindEntry makeEntry(const QString& name, const struct stat& st, const struct stat* target) {
    FindEntry e;
    e.name = name;
    e.attributes = attributesFromStat(name, st, target);
    const struct stat& s = target ? *target : st;
    e.size = (e.attributes & FILE_ATTRIBUTE_DIRECTORY) ? 0 : int64_t(s.st_size);
    e.creationTime = toFileTime(s.st_ctim);
    e.lastAccessTime = toFileTime(s.st_atim);
    e.lastWriteTime = toFileTime(s.st_mtim);
    return e;
}

// The first stat does not follow links, to tell whether the entry is one. For a link, a failed
// second stat marks it dangling and builds the entry from the link's own stat. An entry removed
// after readdir returns false and is skipped.
bool statAt(int dirFd, const char* name, FindEntry& out, const QString& uname) {
    struct stat st;
    if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
    if (S_ISLNK(st.st_mode)) {
        struct stat target;
        bool ok = ::fstatat(dirFd, name, &target, 0) == 0;
        out = makeEntry(uname, st, ok ? &target : nullptr);
        out.dangling = !ok;
    } else {
        out = makeEntry(uname, st, nullptr);
    }
    return true;
}

} // namespace

// Names are compared unit by unit after upper-casing: "ab" sorts before "ABD", since 'B' equals
// 'B' and 'C' stays below 'D'... wait, compare "abc" with "ABD": 'C' < 'D', so "abc" comes first.
// A prefix comes first ("ab" before "abc"). Equal upper-cased names fall back to raw units, so "A"
// (0x41) comes before "a" (0x61).
bool fileSystemNameLess(const QString& a, const QString& b) {
    qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t ua = rtl::upperChar(a[i].unicode()), ub = rtl::upperChar(b[i].unicode());
        if (ua != ub) return ua < ub;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

bool findFiles(const QString& pattern, std::vector<FindEntry>& entries) {
    entries.clear();
    QString p = toPosix(pattern);
    qsizetype slash = p.lastIndexOf(PathDelimiter);
    // Without a delimiter the current folder is searched; otherwise the folder keeps its trailing
    // delimiter.
    QString folder = slash < 0 ? QStringLiteral(".") : p.left(slash + 1);
    QString mask = slash < 0 ? p : p.mid(slash + 1);
    // A pattern ending in a delimiter has an empty mask and finds nothing.
    if (mask.isEmpty()) return failWith(ERROR_FILE_NOT_FOUND);

    std::unique_ptr<DIR, DirCloser> dir(::opendir(encodePath(folder).constData()));
    if (!dir) {
        int err = errno;
        return failWith(err == ENOENT || err == ENOTDIR ? ERROR_PATH_NOT_FOUND : errnoToWin32(err));
    }
    int fd = ::dirfd(dir.get());
    bool wild = hasWildcards(mask);
    while (struct dirent* d = ::readdir(dir.get())) {
        if (std::strcmp(d->d_name, ".") == 0 || std::strcmp(d->d_name, "..") == 0) continue;
        QString name = decodePath(d->d_name);
        // A mask without wildcards must equal the name exactly, case included.
        if (wild ? !matchesMask(name, mask) : name != mask) continue;
        FindEntry e;
        if (statAt(fd, d->d_name, e, name)) entries.push_back(std::move(e));
    }
    if (entries.empty()) return failWith(ERROR_FILE_NOT_FOUND);
    std::sort(entries.begin(), entries.end(), [](const FindEntry& a, const FindEntry& b) {
        return fileSystemNameLess(a.name, b.name);
    });
    setLastError(ERROR_SUCCESS);
    return true;
}

} // namespace win
