/*
 * Finds the mount that holds a path and describes it. volumeInformation resolves the path
 * canonically, stats it for its device numbers, and hands /proc/self/mountinfo to findMount, which
 * keeps the deepest mount point of that device covering the path. For a device source, the label
 * comes from whichever /dev/disk/by-label link resolves to the same device. unescape decodes the
 * escapes that both sources use.
 */
#include "platform/win/volumes.h"

#include "platform/win/lasterror.h"
#include "platform/win/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace win {

namespace {

// mountinfo and the label links escape blanks and odd bytes as "\ooo" or
// "\xHH".
QString unescape(const QByteArray& s) {
    // Escapes are collected as bytes and decoded as UTF-8 only at the end, so a multi-byte name
    // escaped byte by byte comes back whole.
    QByteArray out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        // The hex form needs a backslash, "x" and two digits; if they are not hex, the octal
        // branch is not tried for that backslash.
        if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] == 'x') {
            bool ok = false;
            int v = s.mid(i + 2, 2).toInt(&ok, 16);
            if (ok) {
                out += char(v);
                // With the loop's own step this skips the backslash and the three escape
                // characters.
                i += 3;
                continue;
            }
        } else if (s[i] == '\\' && i + 3 < s.size()) {
            bool ok = false;
            // Three octal digits, e.g. "\040" gives 32, a blank.
            int v = s.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out += char(v);
                i += 3;
                continue;
            }
        }
        out += s[i];
    }
    return QString::fromUtf8(out);
}

bool underMount(const QString& path, const QString& mount) {
    // The root mount covers every path.
    if (mount == QLatin1String("/")) return true;
    // The slash keeps "/mnt/a" from covering "/mnt/ab".
    return path == mount || path.startsWith(mount + u'/');
}

QString labelOf(const QString& source) {
    QDir labels(QStringLiteral("/dev/disk/by-label"));
    // The source may itself be a link, so both sides are compared after resolving; a missing
    // device gives no label.
    QString device = QFileInfo(source).canonicalFilePath();
    if (device.isEmpty()) return QString();
    // The links lead to device nodes, which Qt lists only with QDir::System.
    const QStringList names = labels.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        if (QFileInfo(labels.filePath(name)).canonicalFilePath() == device)
            return unescape(QFile::encodeName(name));
    }
    return QString();
}

} // namespace

bool findMount(const QByteArray& mountinfo, unsigned major, unsigned minor, const QString& path,
               VolumeInfo& info) {
    bool found = false;
    qsizetype bestLength = -1;
    const QList<QByteArray> lines = mountinfo.split('\n');
    for (const QByteArray& line : lines) {
        // id parent major:minor root mountpoint options [optional...] - fstype source superoptions
        QList<QByteArray> f = line.split(' ');
        // Six fixed fields, the "-" separator and three after it make at least ten.
        if (f.size() < 10) continue;
        // Optional fields vary in number, so the separator is searched from field six on.
        qsizetype dash = f.indexOf("-", 6);
        // The file system type and source must both follow the separator.
        if (dash < 0 || dash + 2 >= f.size()) continue;
        QList<QByteArray> dev = f[2].split(':');
        if (dev.size() != 2 || dev[0].toUInt() != major || dev[1].toUInt() != minor) continue;
        QString mount = unescape(f[4]);
        // Only a strictly longer mount point wins, so among equal lengths the first listed stays;
        // for "/media/u/stick/a" on a device mounted at "/" and "/media/u/stick", the second is
        // kept.
        if (!underMount(path, mount) || mount.size() <= bestLength) continue;
        bestLength = mount.size();
        info.mountPoint = mount;
        info.fileSystem = unescape(f[dash + 1]);
        info.source = unescape(f[dash + 2]);
        found = true;
    }
    return found;
}

bool volumeInformation(const QString& path, VolumeInfo& info) {
    // Cleared first so no field from an earlier call survives a failure.
    info = VolumeInfo();
    // canonicalFilePath follows links and is empty for a missing path, so the mount found is the
    // one holding the link's target.
    QString full = QFileInfo(toPosix(path)).canonicalFilePath();
    struct stat st;
    if (full.isEmpty() || ::stat(encodePath(full).constData(), &st) != 0)
        return failWith(ERROR_PATH_NOT_FOUND);
    QFile f(QStringLiteral("/proc/self/mountinfo"));
    if (!f.open(QIODevice::ReadOnly)) return failWith(ERROR_NOT_READY);
    if (!findMount(f.readAll(), major(st.st_dev), minor(st.st_dev), full, info))
        return failWith(ERROR_INVALID_DRIVE);
    // Only sources that are paths are looked up; a source named like "tmpfs" gets no label.
    if (info.source.startsWith(u'/')) info.label = labelOf(info.source);
    setLastError(ERROR_SUCCESS);
    return true;
}

} // namespace win
