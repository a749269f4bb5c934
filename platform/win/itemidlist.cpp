/*
 * Makes each PIDL a heap ItemIdList holding a path and records it in a mutex-guarded set of live
 * pointers. Lookups and frees check that set first, so a pointer the allocator never gave, or one
 * already freed, is never dereferenced.
 */
#include "platform/win/itemidlist.h"

#include "platform/win/lasterror.h"
#include "platform/win/paths.h"
#include "platform/win/sysinfo.h"

#include <mutex>
#include <sys/stat.h>
#include <unordered_set>

namespace win {

struct ItemIdList {
    QString path;
};

namespace {

std::mutex g_mutex;
std::unordered_set<ItemIdList*>& live() {
    static std::unordered_set<ItemIdList*> set;
    return set;
}

PIDL allocate(const QString& path) {
    auto* p = new ItemIdList{path};
    std::lock_guard lock(g_mutex);
    live().insert(p);
    return p;
}

} // namespace

PIDL parseDisplayName(const QString& path, PIDL base) {
    QString p = toPosix(path);
    if (p.isEmpty()) return failWith(ERROR_INVALID_PARAMETER), nullptr;
    // A relative path with a base is joined to the base's path; without a base, fullPathName
    // resolves it against the current folder.
    if (!p.startsWith(u'/') && base) {
        QString b = itemPath(base);
        if (b.isEmpty()) return failWith(ERROR_INVALID_PARAMETER), nullptr;
        p = includeDelimiter(b) + p;
    }
    QString full = fullPathName(p);
    // A trailing slash is dropped, except for "/" itself.
    if (full.size() > 1 && full.endsWith(u'/')) full.chop(1);
    struct stat st;
    // lstat is used, so a dangling link still counts as an existing item.
    if (::lstat(encodePath(full).constData(), &st) != 0) return failWithErrno(), nullptr;
    return allocate(full);
}

PIDL drivesFolder() {
    return allocate(QStringLiteral("/"));
}

bool ownsItemIdList(PIDL pidl) {
    std::lock_guard lock(g_mutex);
    return pidl && live().count(pidl);
}

QString itemPath(PIDL pidl) {
    std::lock_guard lock(g_mutex);
    if (!pidl || !live().count(pidl)) return QString();
    return pidl->path;
}

bool freeItemIdList(PIDL pidl) {
    {
        std::lock_guard lock(g_mutex);
        // Erasing under the lock makes a second free of the same pointer return false; the delete
        // runs outside the lock once no other call can find the pointer.
        if (!pidl || !live().erase(pidl)) return false;
    }
    delete pidl;
    return true;
}

} // namespace win
