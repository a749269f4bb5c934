#pragma once
// File enumeration and search over sorted folder listings. Walks never
// descend through symbolic links to folders, so a link cannot make them loop
// or leave the tree.

#include <QString>
#include <QStringList>

namespace codelib {

// Adds to Files every file of Root matching Mask; with Recurse the files of
// the sub-folders first (each sub-folder's files after those of its own
// sub-folders), in sorted order. Entries are Root + relative path with
// AddPath, else the relative path ("sub/file.txt"). Files is not cleared
// first. An empty Root lists nothing.
void GetFileList(const QString& Root, const QString& Mask, bool Recurse, bool AddPath,
                 QStringList& Files);

// The full path of the first file of Dir matching FileName (a name or a
// mask); with Recurse the sub-folders are searched next, in sorted order,
// each recursively. Empty when nothing is found.
QString FindFileInDir(const QString& Dir, const QString& FileName, bool Recurse);

} // namespace codelib
