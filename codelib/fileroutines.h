#pragma once
// Existence tests, creation, copying, moving, deletion and clearing of files
// and folders, and their attributes. Paths may use "\" or "/". Failures come
// back as False, -1 or 0xFFFFFFFF and leave a Win32 code in the thread's last
// error (for SysErrorMessage); nothing raises.

#include <QString>
#include <QStringList>
#include <cstdint>

namespace codelib {

// The first entry matching FileName (a name or a mask) exists and is not a
// folder (a symbolic link counts when its target exists).
bool FileExists(const QString& FileName);
// Dir's attributes can be read and have the folder bit.
bool DirExists(const QString& Dir);
inline bool DirectoryExists(const QString& Dir) {
    return DirExists(Dir);
}

// Creates one folder.
bool CreateDir(const QString& Dir);
inline bool CreateDirectory(const QString& Dir) {
    return CreateDir(Dir);
}
// Creates Dir and its missing parents. A folder that another process
// creates meanwhile counts as created.
bool ForceDirectories(const QString& Dir);
inline bool ForceDirs(const QString& Dir) {
    return ForceDirectories(Dir);
}

// Copies a file; with FailIfExists an existing Dest makes it fail. A copy
// onto itself and a read-only Dest fail.
bool CopyFile(const QString& Source, const QString& Dest, bool FailIfExists);
// Moves or renames a file or folder on one volume; an existing Dest makes it
// fail (it is never replaced).
bool MoveFile(const QString& Source, const QString& Dest);
inline bool RenameFile(const QString& OldName, const QString& NewName) {
    return MoveFile(OldName, NewName);
}
// Deletes one file (or symbolic link); a read-only file is not deleted.
bool DeleteFile(const QString& FileName);
// Deletes the files in order. With BreakOnError it stops at the first
// failure and returns its 0-based index; otherwise it tries all. -1 when it
// did not stop.
int DeleteFiles(const QStringList& Files, bool BreakOnError);

// Removes an empty folder.
bool RemoveDir(const QString& Dir);
inline bool RmDir(const QString& Dir) {
    return RemoveDir(Dir);
}
inline bool DeleteDir(const QString& Dir) {
    return RemoveDir(Dir);
}
inline bool DeleteDirectory(const QString& Dir) {
    return RemoveDir(Dir);
}
inline bool RemoveDirectory(const QString& Dir) {
    return RemoveDir(Dir);
}
// Deletes the folder's contents recursively, and the folder itself when
// RemoveDir is set. Entries go in sorted order; after the first failure
// nothing more is deleted and the result is False. Read-only files are not
// deleted. Symbolic links inside are deleted as links, never followed; a Dir
// that is itself a link, or an empty Dir, is refused. A folder that does not
// exist counts as cleared, but fails the removal when RemoveDir is set.
bool ClearDir(const QString& Dir, bool RemoveDir);
inline bool ClearDirectory(const QString& Dir, bool RemoveDir) {
    return ClearDir(Dir, RemoveDir);
}

// The attribute bits; 0xFFFFFFFF when they cannot be read.
uint32_t GetFileAttr(const QString& FileName);
inline uint32_t GetFileAttributes(const QString& FileName) {
    return GetFileAttr(FileName);
}
bool SetFileAttr(const QString& FileName, uint32_t Attributes);
inline bool SetFileAttributes(const QString& FileName, uint32_t Attributes) {
    return SetFileAttr(FileName, Attributes);
}
// The file's size in bytes; -1 when it cannot be read.
int64_t GetFileSize(const QString& FileName);
// Opens an existing file with the platform's open modes (access Mode and 3:
// 0 read, 1 write, 2 read and write; sharing Mode shr 4: 0 to 4) and returns
// its descriptor, or -1 for an invalid mode or a failure.
int OpenFileW(const QString& FileName, int Mode);
// The folder part of FileName + the first entry matching FileName as stored
// on disk: the exact name when it exists, else a name differing only in
// letter case. FileName unchanged when nothing matches.
QString GetExactFileName(const QString& FileName);
// The folder holds at least one entry (files count as well as folders).
// A missing trailing separator is supplied, so that the folder itself is
// never taken for its own child.
bool HasChildren(const QString& Path);

} // namespace codelib
