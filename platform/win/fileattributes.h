#pragma once
// Windows file attributes synthesised from POSIX file status. Only what the
// file system really says is reported: the folder bit from the mode,
// read-only from the owner's write bit, hidden from a leading dot in the
// name, archive for regular files, reparse point for symbolic links.
// Compressed, encrypted and system are never set.

#include <QString>
#include <cstdint>
#include <sys/stat.h>

namespace win {

enum : uint32_t {
    FILE_ATTRIBUTE_READONLY = 0x1,
    FILE_ATTRIBUTE_HIDDEN = 0x2,
    FILE_ATTRIBUTE_SYSTEM = 0x4,
    FILE_ATTRIBUTE_DIRECTORY = 0x10,
    FILE_ATTRIBUTE_ARCHIVE = 0x20,
    FILE_ATTRIBUTE_NORMAL = 0x80,
    FILE_ATTRIBUTE_TEMPORARY = 0x100,
    FILE_ATTRIBUTE_REPARSE_POINT = 0x400,
    FILE_ATTRIBUTE_COMPRESSED = 0x800,
    FILE_ATTRIBUTE_NOT_CONTENT_INDEXED = 0x2000,
    FILE_ATTRIBUTE_ENCRYPTED = 0x4000,
    INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF,
};

// A file time: 100-nanosecond intervals since 1601-01-01 UTC.
using FileTime = uint64_t;
FileTime toFileTime(const struct timespec& ts);
struct timespec fromFileTime(FileTime ft);

// Attributes of an entry named `name` (the last path component) whose
// status is st. For a symbolic link pass the link's own status as st and the
// target's status (or nullptr when the link is broken) as target.
uint32_t attributesFromStat(const QString& name, const struct stat& st,
                            const struct stat* target = nullptr);
// Reads the attributes of path; INVALID_FILE_ATTRIBUTES with the last error
// set when they cannot be read.
uint32_t getFileAttributes(const QString& path);
// Applies attributes to path. Read-only sets or clears the owner's write bit;
// archive, normal, temporary and not-content-indexed have no POSIX meaning
// and are accepted as they are; hidden must agree with the name (it cannot be
// set on a name without a leading dot, nor cleared from one), and system,
// compressed and encrypted cannot be set: asking for either fails with
// ERROR_INVALID_PARAMETER and changes nothing.
bool setFileAttributes(const QString& path, uint32_t attributes);
// True when the entry's read-only attribute is set (a regular file without
// the owner's write bit). Checked before deleting or writing, because the
// system itself ignores it for the superuser.
bool isReadOnlyMode(mode_t mode);

} // namespace win
