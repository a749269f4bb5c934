#pragma once
// File operations with Windows semantics over POSIX calls, guarding the
// user's data where the two systems differ: a move never replaces an
// existing target, a copy onto itself is refused, and a file whose read-only
// attribute is set is neither deleted nor opened for writing (the system
// itself lets the superuser do both). Failures return false (or -1) and leave
// a Win32 code in lastError().

#include <QString>
#include <cstdint>

namespace win {

// Access and sharing of openFile, as the platform's open modes spell them.
enum class FileAccess { Read, Write, ReadWrite };
enum class FileShare { Exclusive, DenyWrite, DenyRead, DenyNone };

// Opens an existing file (never a folder, never through a symbolic link in
// the last component) and returns its descriptor, or -1. The sharing mode is
// accepted and not enforced: Linux has no mandatory sharing between opens.
int openFile(const QString& path, FileAccess access, FileShare share);
void closeFile(int fd);

// Size of a file in bytes, or -1 when it cannot be read (a folder gives -1).
int64_t fileSize(const QString& path);

bool createDirectory(const QString& path);
// Removes an empty folder (not a symbolic link to one).
bool removeDirectory(const QString& path);
// Deletes a file or a symbolic link; a folder or a read-only file fails with
// ERROR_ACCESS_DENIED.
bool deleteFile(const QString& path);
// Moves or renames a file or folder on one volume. An existing target makes
// it fail with ERROR_ALREADY_EXISTS; another volume with
// ERROR_NOT_SAME_DEVICE.
bool moveFile(const QString& from, const QString& to);
// Copies a file with its permissions and modification time. With
// failIfExists an existing target fails with ERROR_FILE_EXISTS; a read-only
// target fails with ERROR_ACCESS_DENIED; source and target naming the same
// file fails with ERROR_SHARING_VIOLATION. The target appears complete or
// not at all (written beside it, then renamed).
bool copyFile(const QString& from, const QString& to, bool failIfExists);

} // namespace win
