/*
 * Normalises path text so that "\" and "/" are treated alike, running toPosix before any other
 * step.
 */
#include "platform/win/paths.h"

#include <QFile>

namespace win {

QString toPosix(const QString& path) {
    QString r = path;
    r.replace(u'\\', u'/');
    return r;
}

QByteArray encodePath(const QString& path) {
    return QFile::encodeName(toPosix(path));
}

QString decodePath(const char* name) {
    return QFile::decodeName(name);
}

QString includeDelimiter(const QString& path) {
    // "a\" keeps its single separator and becomes "a/", while "a" becomes "a/".
    if (path.isEmpty() || isDelimiter(path.back())) return toPosix(path);
    return toPosix(path) + PathDelimiter;
}

QString excludeDelimiter(const QString& path) {
    QString r = toPosix(path);
    // Only one separator is removed: "a//" becomes "a/", and "/" alone is kept as the root.
    if (r.size() > 1 && r.endsWith(PathDelimiter)) r.chop(1);
    return r;
}

QStringList splitPathList(const QString& list) {
    // Splits on ":" and does not pass the entries through toPosix.
    return list.split(u':', Qt::SkipEmptyParts);
}

} // namespace win
