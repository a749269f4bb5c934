/*
 * Takes paths apart as plain text once win::toPosix has turned "\" into "/"; only ExpandFileName
 * asks the system, through win::fullPathName. withoutTrailing lets folder forms treat "/a/b/" like
 * "/a/b", and extensionDot finds an extension only in the last component.
 */
#include "codelib/pathnames.h"

#include "platform/win/paths.h"
#include "platform/win/sysinfo.h"

namespace codelib {

namespace {

// The text with one trailing "/" set aside.
QString withoutTrailing(const QString& posix) {
    return posix.endsWith(u'/') ? posix.left(posix.size() - 1) : posix;
}

// Position of the extension's dot in a "/" path, or -1.
qsizetype extensionDot(const QString& posix) {
    // Scans from the end: "a.tar.gz" gives 5, its last dot, while in "/dir.x/file" a "/" comes
    // first and gives -1.
    for (qsizetype i = posix.size() - 1; i >= 0; --i) {
        if (posix[i] == u'.') return i;
        if (posix[i] == u'/') return -1;
    }
    return -1;
}

} // namespace

QString ExtractFilePath(const QString& FileName) {
    QString s = withoutTrailing(win::toPosix(FileName));
    qsizetype i = s.lastIndexOf(u'/');
    // From "/a/b/" the trimmed "/a/b" has its last "/" at 2, so left(3) gives "/a/".
    return i < 0 ? QString() : s.left(i + 1);
}

QString ExtractFileName(const QString& FileName) {
    QString s = win::toPosix(FileName);
    // With no "/" the index -1 becomes 0 and the whole text is kept.
    return s.mid(s.lastIndexOf(u'/') + 1);
}

QString ExtractFileExt(const QString& FileName) {
    QString s = win::toPosix(FileName);
    qsizetype dot = extensionDot(s);
    return dot < 0 ? QString() : s.mid(dot);
}

QString GetFileExt(const QString& FullFileName) {
    return ExtractFileExt(FullFileName).mid(1);
}

QString GetFileName(const QString& FullFileName) {
    QString name = ExtractFileName(FullFileName);
    qsizetype dot = extensionDot(name);
    return dot < 0 ? name : name.left(dot);
}

QString ChangeFileExt(const QString& FileName, const QString& Extension) {
    QString s = win::toPosix(FileName);
    qsizetype dot = extensionDot(s);
    // Extension is appended as given, so it carries its own dot: "a.txt" with ".md" gives "a.md".
    return (dot < 0 ? s : s.left(dot)) + Extension;
}

QString ExpandFileName(const QString& FileName) {
    return win::fullPathName(FileName);
}

QString GetPrevDir(const QString& FilePath) {
    QString s = withoutTrailing(win::toPosix(FilePath));
    qsizetype i = s.lastIndexOf(u'/');
    if (i < 0 || s.isEmpty()) return QString();
    // "/a" has its only "/" at 0 and gives the root; "/" trims to "", has no "/" and gives "".
    return i == 0 ? QStringLiteral("/") : s.left(i);
}

QString GetDirName(const QString& FilePath) {
    QString s = win::toPosix(FilePath);
    // The root is returned before trimming, which would leave nothing.
    if (s == QLatin1String("/")) return s;
    s = withoutTrailing(s);
    return s.mid(s.lastIndexOf(u'/') + 1);
}

} // namespace codelib
