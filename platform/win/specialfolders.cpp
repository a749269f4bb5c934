/*
 * Maps CSIDL numbers to folder paths using the XDG environment variables, the user-dirs.dirs file
 * and the password database, falling back to fixed defaults under the home folder or the system.
 * specialFolder picks a resolver by the low byte of the number, optionally creates the result
 * through makePath, and reports through the last-error helpers: a failure code on an unknown
 * number or a failed create, ERROR_SUCCESS otherwise. homeFolder is the root of every relative
 * default, so it affects most results. No state is kept; each call rereads the environment and the
 * file.
 */
#include "platform/win/specialfolders.h"

#include "platform/win/lasterror.h"
#include "platform/win/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cerrno>
#include <dlfcn.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace win {

namespace {

// An unset variable yields an empty byte array and so an empty string; bytes are decoded with the
// file-name encoding.
QString env(const char* name) {
    return QFile::decodeName(qgetenv(name));
}

// An XDG base folder: the variable when it holds an absolute path, else the
// default below the home folder.
QString baseFolder(const char* var, const char* fallback) {
    QString v = env(var);
    // Empty or relative values are ignored, e.g. XDG_DATA_HOME=data gives $HOME/.local/share.
    if (v.startsWith(u'/')) return QDir::cleanPath(v);
    return homeFolder() + u'/' + QLatin1String(fallback);
}

// A user folder from $XDG_<KEY>_DIR, else the line of user-dirs.dirs, else
// $HOME/<fallback>.
QString userFolder(const char* key, const char* fallback) {
    // For key DOCUMENTS this is XDG_DOCUMENTS_DIR, used both as the variable name and as the key
    // looked up in user-dirs.dirs.
    QByteArray var = QByteArray("XDG_") + key + "_DIR";
    QString v = env(var.constData());
    if (v.startsWith(u'/')) return QDir::cleanPath(v);
    // The file is reread on every call; a missing or unreadable file falls through to the $HOME
    // default.
    QFile f(baseFolder("XDG_CONFIG_HOME", ".config") + QStringLiteral("/user-dirs.dirs"));
    if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&f);
        while (!in.atEnd()) {
            QString line = in.readLine().trimmed();
            // Only lines starting exactly with the name and '=' match, so comment lines and lines
            // with a space before '=' are skipped; the first match with an absolute value wins,
            // and later lines are tried if it is not absolute.
            if (!line.startsWith(QLatin1String(var) + u'=')) continue;
            QString value = line.mid(var.size() + 1).trimmed();
            // One pair of enclosing quotes is stripped; characters inside are kept as written.
            if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
                value = value.mid(1, value.size() - 2);
            // $HOME is replaced only as a prefix, e.g. "$HOME/Work" becomes <home>/Work.
            if (value.startsWith(QLatin1String("$HOME"))) value = homeFolder() + value.mid(5);
            if (value.startsWith(u'/')) return QDir::cleanPath(value);
        }
    }
    return homeFolder() + u'/' + QLatin1String(fallback);
}

// Creates path with its missing parents by recursing on the text before the last '/' before making
// path itself. An existing non-folder sets ERROR_DIRECTORY; new folders get mode 0700, owner only.
bool makePath(const QString& path) {
    QByteArray p = encodePath(path);
    struct stat st;
    if (::stat(p.constData(), &st) == 0) return S_ISDIR(st.st_mode) || failWith(ERROR_DIRECTORY);
    qsizetype slash = path.lastIndexOf(u'/');
    // A slash at index 0 (a top-level name such as /a) ends the recursion, so "/" itself is never
    // created.
    if (slash > 0 && !makePath(path.left(slash))) return false;
    // EEXIST counts as success, covering a folder made by someone else between the stat and the
    // mkdir.
    if (::mkdir(p.constData(), 0700) == 0 || errno == EEXIST) return true;
    return failWithErrno();
}

} // namespace

// $HOME when absolute, else the effective user's password entry, else "/".
QString homeFolder() {
    QString h = env("HOME");
    if (h.startsWith(u'/')) return QDir::cleanPath(h);
    if (const passwd* pw = ::getpwuid(::geteuid())) return QFile::decodeName(pw->pw_dir);
    return QStringLiteral("/");
}

// An empty or relative $TMPDIR falls back to /tmp; cleanPath drops any trailing "/" and
// includeDelimiter puts one back, e.g. TMPDIR=/var/tmp/ gives /var/tmp/.
QString tempFolder() {
    QString t = env("TMPDIR");
    if (!t.startsWith(u'/')) t = QStringLiteral("/tmp");
    return includeDelimiter(QDir::cleanPath(t));
}

QString systemFolder() {
    Dl_info info{};
    // Asks the dynamic loader which shared object holds getpid, the C library, and returns its
    // folder with links resolved; a failed lookup or an unresolvable folder gives /usr/lib.
    if (::dladdr(reinterpret_cast<void*>(&::getpid), &info) && info.dli_fname) {
        QFileInfo fi(QFile::decodeName(info.dli_fname));
        QString dir = fi.canonicalPath();
        if (!dir.isEmpty()) return dir;
    }
    return QStringLiteral("/usr/lib");
}

QString windowsFolder() {
    return QStringLiteral("/usr/lib");
}

QString specialFolder(int csidl, bool create) {
    // The flag folds into create; masking with 0xFF then drops it and any other high bits, so
    // 0x801A selects CSIDL_APPDATA with creation.
    if (csidl & CSIDL_FLAG_CREATE) create = true;
    QString path;
    switch (csidl & 0xFF) {
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY:
        path = userFolder("DESKTOP", "Desktop");
        break;
    case CSIDL_PERSONAL:
        path = userFolder("DOCUMENTS", "Documents");
        break;
    case CSIDL_MYMUSIC:
        path = userFolder("MUSIC", "Music");
        break;
    case CSIDL_MYVIDEO:
        path = userFolder("VIDEOS", "Videos");
        break;
    case CSIDL_MYPICTURES:
        path = userFolder("PICTURES", "Pictures");
        break;
    case CSIDL_TEMPLATES:
        path = userFolder("TEMPLATES", "Templates");
        break;
    case CSIDL_APPDATA:
    case CSIDL_LOCAL_APPDATA:
        // Roaming and local application data share one folder here.
        path = baseFolder("XDG_DATA_HOME", ".local/share");
        break;
    case CSIDL_INTERNET_CACHE:
        path = baseFolder("XDG_CACHE_HOME", ".cache");
        break;
    case CSIDL_PROGRAMS:
        path = baseFolder("XDG_DATA_HOME", ".local/share") + QStringLiteral("/applications");
        break;
    case CSIDL_FONTS:
        path = baseFolder("XDG_DATA_HOME", ".local/share") + QStringLiteral("/fonts");
        break;
    case CSIDL_STARTUP:
        path = baseFolder("XDG_CONFIG_HOME", ".config") + QStringLiteral("/autostart");
        break;
    case CSIDL_PROFILE:
        path = homeFolder();
        break;
    case CSIDL_COMMON_APPDATA: {
        QString dirs = env("XDG_DATA_DIRS");
        QStringList list = splitPathList(dirs);
        // Only the first entry of $XDG_DATA_DIRS is used, and only when it is absolute.
        path = list.isEmpty() || !list.first().startsWith(u'/') ? QStringLiteral("/usr/local/share")
                                                                : QDir::cleanPath(list.first());
        break;
    }
    case CSIDL_WINDOWS:
        path = windowsFolder();
        break;
    case CSIDL_SYSTEM:
        path = systemFolder();
        break;
    case CSIDL_PROGRAM_FILES:
        path = QStringLiteral("/usr/local");
        break;
    default:
        // Numbers with no mapping, such as CSIDL_DRIVES, end here with no folder.
        failWith(ERROR_FILE_NOT_FOUND);
        return QString();
    }
    // A failed create returns empty with the error makePath left; success clears the last error.
    if (create && !makePath(path)) return QString();
    setLastError(ERROR_SUCCESS);
    return path;
}

} // namespace win
