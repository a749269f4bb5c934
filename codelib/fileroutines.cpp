/*
 * Provides the program's Windows-style file functions on Linux, mostly by forwarding to
 * platform/win helpers that set the last error. ForceDirectories creates missing parents
 * recursively and accepts a folder made concurrently by someone else. ClearDir opens the folder
 * without following links and empties it through clearAt's walk relative to descriptors. OpenFileW
 * decodes a mode word into access and sharing, and GetExactFileName recovers the stored spelling
 * of a name.
 */
#include "codelib/fileroutines.h"

#include "codelib/pathnames.h"

#include "platform/win/fileattributes.h"
#include "platform/win/fileio.h"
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
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace codelib {

namespace {

// The names in an open folder, sorted as the file system lists them.
std::vector<QByteArray> sortedNames(int dirFd) {
    std::vector<QByteArray> names;
    // fdopendir takes over the descriptor it is given and closedir closes it, so a duplicate is
    // used and the caller's dirFd stays open.
    int dup = ::dup(dirFd);
    if (dup < 0) return names;
    DIR* d = ::fdopendir(dup);
    if (!d) {
        ::close(dup);
        return names;
    }
    while (struct dirent* e = ::readdir(d))
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
            names.emplace_back(e->d_name);
    ::closedir(d);
    // Names are compared in decoded form, in the order that fileSystemNameLess defines.
    std::sort(names.begin(), names.end(), [](const QByteArray& a, const QByteArray& b) {
        return win::fileSystemNameLess(win::decodePath(a.constData()),
                                       win::decodePath(b.constData()));
    });
    return names;
}

// Clears an open folder. Every step goes through the folder's descriptor
// and no step follows a symbolic link, so a link swapped in during the walk
// cannot lead it out of the tree.
bool clearAt(int dirFd) {
    // The names are listed in full before any deletion, so the folder is not changed while it is
    // being read.
    for (const QByteArray& name : sortedNames(dirFd)) {
        struct stat st;
        if (::fstatat(dirFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT) continue; // gone since the listing: nothing left to delete
            return win::failWithErrno();
        }
        // A subfolder is emptied first and then removed.
        if (S_ISDIR(st.st_mode)) {
            int sub =
                ::openat(dirFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub < 0) return win::failWithErrno();
            // sub is closed before ok is tested, so a failure leaks no descriptor.
            bool ok = clearAt(sub);
            ::close(sub);
            if (!ok) return false;
            if (::unlinkat(dirFd, name.constData(), AT_REMOVEDIR) != 0) return win::failWithErrno();
        } else {
            // A read-only entry that is not a link stops the walk with access denied; a link is
            // removed whatever its mode.
            if (win::isReadOnlyMode(st.st_mode) && !S_ISLNK(st.st_mode))
                return win::failWith(win::ERROR_ACCESS_DENIED);
            // An entry already gone counts as deleted.
            if (::unlinkat(dirFd, name.constData(), 0) != 0 && errno != ENOENT)
                return win::failWithErrno();
        }
    }
    return true;
}

} // namespace

bool FileExists(const QString& FileName) {
    std::vector<win::FindEntry> entries;
    if (!win::findFiles(FileName, entries)) return false;
    const win::FindEntry& first = entries.front();
    // A directory, or a dangling entry, does not count as a file.
    return !first.isDirectory() && !first.dangling;
}

bool DirExists(const QString& Dir) {
    uint32_t a = win::getFileAttributes(Dir);
    return a != win::INVALID_FILE_ATTRIBUTES && (a & win::FILE_ATTRIBUTE_DIRECTORY);
}

bool CreateDir(const QString& Dir) {
    return win::createDirectory(Dir);
}

bool ForceDirectories(const QString& Dir) {
    if (Dir.isEmpty()) return true;
    QString s = win::toPosix(Dir);
    // "/a/b/c/" becomes "/a/b/c"; "/" becomes empty, which is taken as the root.
    if (s.endsWith(u'/')) s.chop(1);
    if (s.isEmpty() || DirExists(s)) return true; // the root, or already there
    QString parent = ExtractFilePath(s);
    // Stops the recursion if ExtractFilePath gives back the name unchanged.
    if (parent == s) return true;
    // A bare relative name such as "x" has an empty parent and is created directly.
    if (!parent.isEmpty() && !ForceDirectories(parent)) return false;
    if (win::createDirectory(s)) return true;
    // Created by someone else between the test and the creation: the folder
    // is there, which is what the caller asked for.
    return win::lastError() == win::ERROR_ALREADY_EXISTS && DirExists(s);
}

bool CopyFile(const QString& Source, const QString& Dest, bool FailIfExists) {
    return win::copyFile(Source, Dest, FailIfExists);
}

bool MoveFile(const QString& Source, const QString& Dest) {
    return win::moveFile(Source, Dest);
}

bool DeleteFile(const QString& FileName) {
    return win::deleteFile(FileName);
}

// With BreakOnError, a failure at Files[2] returns 2 and stops. Without it, every file is tried
// and the result is -1 even when some fail.
int DeleteFiles(const QStringList& Files, bool BreakOnError) {
    for (qsizetype i = 0; i < Files.size(); ++i)
        if (!win::deleteFile(Files[i]) && BreakOnError) return int(i);
    return -1;
}

bool RemoveDir(const QString& Dir) {
    return win::removeDirectory(Dir);
}

bool ClearDir(const QString& Dir, bool RemoveDir) {
    // An empty name would be the root of the current volume on Windows; here
    // it is refused rather than cleared.
    if (Dir.isEmpty()) return win::failWith(win::ERROR_PATH_NOT_FOUND);
    // A trailing "/" would make open follow a final symbolic link despite O_NOFOLLOW, so it is
    // dropped.
    QString p = win::excludeDelimiter(Dir);
    int fd =
        ::open(win::encodePath(p).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        int err = errno;
        struct stat st;
        bool isLink = ::lstat(win::encodePath(p).constData(), &st) == 0 && S_ISLNK(st.st_mode);
        // A link in place of the folder is refused rather than followed.
        if (isLink) return win::failWith(win::ERROR_ACCESS_DENIED);
        if (err != ENOENT && err != ENOTDIR) return win::failWithErrno(err);
        // A missing folder, or a name that is not a folder, counts as already clear, but fails
        // when removal was asked for.
        return RemoveDir ? win::failWith(win::ERROR_PATH_NOT_FOUND) : true;
    }
    bool ok = clearAt(fd);
    ::close(fd);
    // Removal goes by path after the descriptor is closed, and only if clearing succeeded.
    if (ok && RemoveDir) ok = win::removeDirectory(p);
    return ok;
}

uint32_t GetFileAttr(const QString& FileName) {
    return win::getFileAttributes(FileName);
}

bool SetFileAttr(const QString& FileName, uint32_t Attributes) {
    return win::setFileAttributes(FileName, Attributes);
}

int64_t GetFileSize(const QString& FileName) {
    return win::fileSize(FileName);
}

int OpenFileW(const QString& FileName, int Mode) {
    win::FileAccess access;
    // The low two bits give 0 read, 1 write, 2 read/write; 3 is refused. Bits 2 and 3 are ignored.
    switch (Mode & 3) {
    case 0:
        access = win::FileAccess::Read;
        break;
    case 1:
        access = win::FileAccess::Write;
        break;
    case 2:
        access = win::FileAccess::ReadWrite;
        break;
    default:
        // The comma operator returns -1 after setting the error.
        return win::failWith(win::ERROR_INVALID_PARAMETER), -1;
    }
    win::FileShare share;
    // The high bits give the sharing: 0x22 means read/write with deny-write. Values above 4 are
    // refused.
    switch (Mode >> 4) {
    case 0:
    case 1:
        share = win::FileShare::Exclusive;
        break;
    case 2:
        share = win::FileShare::DenyWrite;
        break;
    case 3:
        share = win::FileShare::DenyRead;
        break;
    case 4:
        share = win::FileShare::DenyNone;
        break;
    default:
        return win::failWith(win::ERROR_INVALID_PARAMETER), -1;
    }
    return win::openFile(FileName, access, share);
}

QString GetExactFileName(const QString& FileName) {
    QString posix = win::toPosix(FileName);
    QString folder = ExtractFilePath(posix);
    std::vector<win::FindEntry> entries;
    // When the name is found, the name stored on disk is returned.
    if (win::findFiles(posix, entries)) return folder + entries.front().name;
    QString wanted = ExtractFileName(posix);
    // Wildcards, or a name without a final part, are returned unchanged in POSIX form.
    if (wanted.isEmpty() || win::hasWildcards(wanted)) return posix;
    // Otherwise every name in the folder is compared without regard to case: "/tmp/Readme.TXT"
    // finds a stored "readme.txt".
    if (!win::findFiles(folder + u'*', entries)) return posix;
    for (const win::FindEntry& e : entries)
        if (rtl::sameName(e.name, wanted)) return folder + e.name;
    return posix;
}

bool HasChildren(const QString& Path) {
    if (Path.isEmpty()) return false;
    std::vector<win::FindEntry> entries;
    // True when the folder lists at least one entry.
    return win::findFiles(win::includeDelimiter(Path) + u'*', entries);
}

} // namespace codelib
