#pragma once
// Path dissection as pure text. Paths may use "\" or "/"; results use "/".
// The Windows rules are kept where they carry over and re-expressed for a
// single POSIX root "/" where they counted drive letters.

#include <QString>

namespace codelib {

// The path up to and including its last separator, one trailing separator
// set aside first: "/a/b.txt" and "/a/b/" give "/a/"; no separator gives "".
QString ExtractFilePath(const QString& FileName);
// The text after the last separator; the whole text when it has none; empty
// when it ends in one.
QString ExtractFileName(const QString& FileName);
// The extension with its dot, taken from the file-name part only
// ("/dir.x/file" has none); empty when there is none.
QString ExtractFileExt(const QString& FileName);
// The extension without its dot.
QString GetFileExt(const QString& FullFileName);
// The file name without folder and extension: "archive.tar.gz" gives
// "archive.tar".
QString GetFileName(const QString& FullFileName);
// FileName without its extension, then Extension appended.
QString ChangeFileExt(const QString& FileName, const QString& Extension);
// The absolute path ("." and ".." removed as text, relative names against
// the current folder); empty for an empty name.
QString ExpandFileName(const QString& FileName);
// The parent folder without trailing separator: "/a/b" and "/a/b/" give
// "/a"; a folder in the root gives the root "/"; the root and a bare name
// have no parent and give "".
QString GetPrevDir(const QString& FilePath);
// The last component, one trailing separator removed: "/a/b/" gives "b"; the
// root gives "/".
QString GetDirName(const QString& FilePath);

} // namespace codelib
