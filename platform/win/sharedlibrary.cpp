/*
 * Implements the owning dlopen handle. openTrusted opens the file once and checks its status and
 * ELF header through that descriptor. It then loads the file through /proc/self/fd, so the loader
 * reads the checked file. Move assignment releases the current library before taking the other's
 * handle.
 */
#include "platform/win/sharedlibrary.h"

#include "platform/win/sharedobject.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace win {

SharedLibrary& SharedLibrary::operator=(SharedLibrary&& other) noexcept {
    if (this != &other) {
        // Unloads the library this object held first; otherwise its handle would be lost.
        close();
        handle_ = other.handle_;
        other.handle_ = nullptr;
    }
    return *this;
}

QString SharedLibrary::checkTrust(unsigned mode, unsigned owner, unsigned user) {
    if (!S_ISREG(mode)) return QStringLiteral("not a regular file");
    // Root-owned files pass as well as the user's own. For example, owner 1001 with user 1000
    // fails, while owner 0 passes.
    if (owner != user && owner != 0)
        return QStringLiteral("owned by another user (uid %1)").arg(owner);
    if (mode & S_IWOTH) return QStringLiteral("writable by others");
    return {};
}

bool SharedLibrary::openTrusted(const QString& path, QString* error) {
    auto fail = [error](const QString& why) {
        if (error) *error = why;
        return false;
    };
    // Any earlier library is unloaded even when this open then fails, leaving the object closed.
    close();
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(QString::fromLocal8Bit(std::strerror(errno)));
    struct FdGuard {
        int fd;
        ~FdGuard() { ::close(fd); }
    } guard{fd};
    struct stat st;
    if (::fstat(fd, &st) != 0) return fail(QString::fromLocal8Bit(std::strerror(errno)));
    QString why = checkTrust(st.st_mode, st.st_uid, ::getuid());
    if (!why.isEmpty()) return fail(why);
    if (!isLoadableSharedObject(fd))
        return fail(QStringLiteral("not a shared object of this machine"));
    // Loaded through the descriptor's own name, so the file loaded is the
    // file checked, whatever happens to the path meanwhile.
    const QString self = QStringLiteral("/proc/self/fd/%1").arg(fd);
    ::dlerror();
    handle_ = ::dlopen(QFile::encodeName(self).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* msg = ::dlerror();
        return fail(msg ? QString::fromLocal8Bit(msg) : QStringLiteral("the loader refused it"));
    }
    return true;
}

void* SharedLibrary::symbol(const char* name) const {
    return handle_ ? ::dlsym(handle_, name) : nullptr;
}

void SharedLibrary::close() noexcept {
    if (handle_) {
        ::dlclose(handle_);
        handle_ = nullptr;
    }
}

} // namespace win
