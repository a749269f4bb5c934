/*
 * Derives a type name and icon for a file from its last path component alone, through the
 * freedesktop MIME database, and a display name for an item that lstat can find. Both functions
 * take the name from lastComponent, which first converts the path to POSIX form and applies
 * excludeDelimiter. shellFileInfo sets the last error both on success and on failure.
 */
#include "platform/win/shellinfo.h"

#include "platform/win/fileattributes.h"
#include "platform/win/lasterror.h"
#include "platform/win/paths.h"
#include "platform/win/systemiconlist.h"

#include <QMimeDatabase>
#include <QMimeType>

#include <sys/stat.h>

namespace win {

namespace {

// Returns the text after the last slash, or the whole text when there is no slash; for example
// "dir/file.txt" gives "file.txt", and a path that reduces to "/" stays "/".
QString lastComponent(const QString& path) {
    QString p = excludeDelimiter(toPosix(path));
    if (p == QLatin1String("/")) return p;
    qsizetype slash = p.lastIndexOf(u'/');
    return slash < 0 ? p : p.mid(slash + 1);
}

} // namespace

bool shellFileInfo(const QString& fileName, uint32_t attributes, uint32_t flags,
                   ShellFileInfo& info) {
    info = ShellFileInfo();
    QString name = lastComponent(fileName);
    if (name.isEmpty()) return failWith(ERROR_INVALID_PARAMETER);
    // The prefix also matters in the fallback below, which needs a dot past position 0: ".txt"
    // becomes "x.txt", so "txt" is still found as its extension.
    if (name.startsWith(u'.')) name.prepend(u'x'); // a bare extension (".txt") names its type
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        QMimeType dir = QMimeDatabase().mimeTypeForName(QStringLiteral("inode/directory"));
        info.typeName = dir.isValid() ? dir.comment() : QStringLiteral("Папка с файлами");
        info.iconName =
            (flags & SHGFI_OPENICON) ? QStringLiteral("folder-open") : QStringLiteral("folder");
    } else {
        QMimeType type = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension);
        // The database's default type counts as unknown, so such names take the fallback wording
        // instead of a generic type comment.
        if (type.isValid() && !type.isDefault()) {
            info.typeName = type.comment();
            info.iconName = type.iconName();
            if (info.iconName.isEmpty()) info.iconName = type.genericIconName();
        } else {
            // Names the database does not know get the shell's wording for an
            // unknown type.
            qsizetype dot = name.lastIndexOf(u'.');
            // For example, "x.tar" gives the extension "tar", shown in upper case; a name without
            // a dot gets the plain wording.
            QString ext = dot > 0 ? name.mid(dot + 1) : QString();
            info.typeName = ext.isEmpty() ? QStringLiteral("Файл")
                                          : QStringLiteral("Файл \"%1\"").arg(ext.toUpper());
            info.iconName = QStringLiteral("application-octet-stream");
        }
    }
    // The index is looked up only when asked for; otherwise it keeps the -1 from the reset at the
    // start.
    if (flags & SHGFI_SYSICONINDEX)
        info.iconIndex = SystemIconList::instance().indexOf(info.iconName);
    setLastError(ERROR_SUCCESS);
    return true;
}

// lstat lets a dangling link count as existing. An empty encoded path reports ENOENT, and the
// comma expression returns an empty string after setting the error.
QString displayName(const QString& path) {
    QByteArray p = encodePath(path);
    struct stat st;
    if (p.isEmpty() || ::lstat(p.constData(), &st) != 0)
        return failWithErrno(p.isEmpty() ? ENOENT : errno), QString();
    return lastComponent(path);
}

} // namespace win
