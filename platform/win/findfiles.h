#pragma once
// Folder enumeration with the results Windows gives: entries matching a mask,
// sorted as NTFS lists them (by upper-cased UTF-16 units), each with its
// synthesised attributes, 64-bit size and file times. "." and ".." are never
// listed.

#include "platform/win/fileattributes.h"

#include <QString>
#include <vector>

namespace win {

struct FindEntry {
    QString name;
    uint32_t attributes = 0;
    int64_t size = 0;
    FileTime creationTime = 0; // the status-change time: POSIX keeps no birth time portably
    FileTime lastAccessTime = 0;
    FileTime lastWriteTime = 0;
    bool dangling = false; // a symbolic link whose target is missing

    bool isDirectory() const { return attributes & FILE_ATTRIBUTE_DIRECTORY; }
    // A symbolic link: walks never descend through one.
    bool isLink() const { return attributes & FILE_ATTRIBUTE_REPARSE_POINT; }
};

// Lists the entries of a pattern "folder/mask" (the last component is the
// mask, or a plain name). On success entries holds at least one entry; when
// nothing matches the result is false with ERROR_FILE_NOT_FOUND, and a
// folder that cannot be read gives ERROR_PATH_NOT_FOUND (or the system's
// reason).
bool findFiles(const QString& pattern, std::vector<FindEntry>& entries);

// The order in which NTFS lists names: upper-cased units compared as numbers,
// ties broken by the units themselves so the order is total.
bool fileSystemNameLess(const QString& a, const QString& b);

} // namespace win
