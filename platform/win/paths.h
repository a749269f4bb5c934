#pragma once
// Path text shared by every file routine: the operating system separates
// folders with "/", while scripts and files written for Windows use "\".
// Every routine that takes a path passes it through toPosix() first.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace win {

inline constexpr QChar PathDelimiter = u'/';

// The path with every "\" turned into "/".
QString toPosix(const QString& path);
// True for "/" and "\", the two characters counted as folder separators.
inline bool isDelimiter(QChar c) {
    return c == u'/' || c == u'\\';
}
// The path in the file system's encoding (UTF-8), after toPosix().
QByteArray encodePath(const QString& path);
// A name as the file system stores it, decoded to UTF-16.
QString decodePath(const char* name);
// The path with one "/" appended unless it is empty or already ends with a
// separator: an empty path (a failed query) stays empty.
QString includeDelimiter(const QString& path);
// The path with one trailing separator removed, except for the root "/".
QString excludeDelimiter(const QString& path);
// A PATH-like list split on ":" (empty entries dropped).
QStringList splitPathList(const QString& list);

} // namespace win
