/*
 * Keeps the installed TrashService in a function-local static that starts as FreedesktopTrash and
 * is replaced through setTrashService. FreedesktopTrash first checks with lstat that the path
 * exists, then leaves the move to QFile::moveToTrash, turning each failure into a last-error code.
 * TrashDouble records every path and either refuses or hands the path to a fresh freedesktop
 * trash.
 */
#include "platform/win/trash.h"

#include "platform/win/lasterror.h"
#include "platform/win/paths.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>

namespace win {

namespace {

// Built on first use, so a service installed before any call replaces the default.
std::unique_ptr<TrashService>& installedTrash() {
    static std::unique_ptr<TrashService> service = std::make_unique<FreedesktopTrash>();
    return service;
}

} // namespace

TrashService& trashService() {
    return *installedTrash();
}

std::unique_ptr<TrashService> setTrashService(std::unique_ptr<TrashService> service) {
    // A null service is replaced by the default, so trashService never dereferences a null
    // pointer.
    if (!service) service = std::make_unique<FreedesktopTrash>();
    std::swap(installedTrash(), service);
    return service;
}

bool FreedesktopTrash::moveToTrash(const QString& path) {
    const QString p = toPosix(path);
    struct stat st;
    // lstat lets a dangling link still count as existing; ENOTDIR, a non-folder inside the path,
    // maps to path not found.
    if (::lstat(encodePath(p).constData(), &st) != 0) {
        setLastError(errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : ERROR_FILE_NOT_FOUND);
        return false;
    }
    // Qt only moves (renames) into a trash it can reach on the file's own
    // volume and never falls back to deleting.
    if (QFile::moveToTrash(p)) return true;
    // Every failure from Qt is reported as access denied.
    setLastError(ERROR_ACCESS_DENIED);
    return false;
}

bool TrashDouble::moveToTrash(const QString& path) {
    // Recorded before the refuse check, so refused paths appear too.
    asked << path;
    if (refuse) {
        setLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    return FreedesktopTrash().moveToTrash(path);
}

} // namespace win
