#pragma once
// The last step of the unit search: the first regular file of a name below a
// folder, in the order the platform lists a tree (GetFileList with "*",
// recursive: each folder's sub-folders first, by the file system's name
// order, then its own files; links to folders are not followed). Only the
// folder entries are read, and only entries whose name matches are looked
// at more closely, so a miss in a large tree costs one pass of reading
// folders and nothing else.

#include <QString>
#include <QStringList>

namespace host {

// For each name, the full path of the first regular file of that name below
// root (names compared without regard to the letters A to Z), or an empty
// string. The walk stops as soon as names[0] is found, since it wins over the
// others; the later names then stay empty.
QStringList FirstFilesBelow(const QString& root, const QStringList& names);

} // namespace host
