/*
 * Answers Windows-style questions about the system and process from POSIX sources: gethostname,
 * the password database, the C environment, the loader's link map and /proc/self. The functions
 * are independent of each other and report failures through the shared last-error helpers.
 */
#include "platform/win/sysinfo.h"

#include "platform/win/lasterror.h"
#include "platform/win/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <climits>
#include <dlfcn.h>
#include <link.h>
#include <pwd.h>
#include <unistd.h>

namespace win {

QString computerName() {
    char buf[HOST_NAME_MAX + 1] = {};
    // Passing one byte less than the buffer keeps a final zero even if the name is cut.
    if (::gethostname(buf, sizeof buf - 1) != 0) return failWithErrno(), QString();
    QString name = QString::fromUtf8(buf);
    qsizetype dot = name.indexOf(u'.');
    // A name that starts with a dot is kept whole, since only a dot past index 0 cuts.
    return dot > 0 ? name.left(dot) : name;
}

QString userName() {
    // The password entry wins over $USER; the last error is set only when both give nothing.
    if (const passwd* pw = ::getpwuid(::geteuid())) return QString::fromUtf8(pw->pw_name);
    QString user = QFile::decodeName(qgetenv("USER"));
    if (user.isEmpty()) failWith(ERROR_NOT_FOUND);
    return user;
}

QString environmentVariable(const QString& name) {
    // Empty names and names containing '=' return empty without setting the last error.
    if (name.isEmpty() || name.contains(u'=')) return QString();
    const char* v = ::getenv(name.toUtf8().constData());
    if (!v) return failWith(ERROR_NOT_FOUND), QString();
    return QString::fromUtf8(v);
}

QString moduleFileName(void* module) {
    if (!module) {
        char buf[PATH_MAX];
        // readlink adds no terminator, so n bounds the bytes copied.
        ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
        if (n <= 0) return failWithErrno(), QString();
        return decodePath(QByteArray(buf, n).constData());
    }
    link_map* map = nullptr;
    if (::dlinfo(module, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name) {
        failWith(ERROR_MOD_NOT_FOUND);
        return QString();
    }
    // The program's own entry in the link map has an empty name.
    if (!*map->l_name) return moduleFileName(nullptr);
    // Relative link-map names resolve against the current folder at the time of the call.
    return QDir::cleanPath(QDir::current().absoluteFilePath(decodePath(map->l_name)));
}

QString fullPathName(const QString& path) {
    QString p = toPosix(path);
    if (p.isEmpty()) return failWith(ERROR_INVALID_NAME), QString();
    bool trailing = p.endsWith(u'/');
    QString full = QDir::cleanPath(QDir::current().absoluteFilePath(p));
    // cleanPath drops a trailing "/", so it is put back: "a/b/" in /home gives /home/a/b/.
    if (trailing && !full.endsWith(u'/')) full += u'/';
    return full;
}

QStringList commandLine() {
    // Before an application object exists, the kernel's NUL-separated command line is read; empty
    // parts, including the one after the final NUL, are dropped.
    if (QCoreApplication::instance()) return QCoreApplication::arguments();
    QStringList args;
    QFile f(QStringLiteral("/proc/self/cmdline"));
    if (f.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> parts = f.readAll().split('\0');
        for (const QByteArray& part : parts)
            if (!part.isEmpty()) args << QString::fromLocal8Bit(part);
    }
    return args;
}

} // namespace win
