#pragma once
// File information as the shell gives it, taken from the freedesktop MIME
// database by the name alone (the file is never opened): the type name and
// the index of the type's icon in the system image list.

#include <QString>
#include <cstdint>

namespace win {

enum : uint32_t {
    SHGFI_LARGEICON = 0x0,
    SHGFI_SMALLICON = 0x1,
    SHGFI_OPENICON = 0x2,
    SHGFI_USEFILEATTRIBUTES = 0x10,
    SHGFI_ICON = 0x100,
    SHGFI_DISPLAYNAME = 0x200,
    SHGFI_TYPENAME = 0x400,
    SHGFI_PIDL = 0x8,
    SHGFI_SYSICONINDEX = 0x4000,
};

struct ShellFileInfo {
    QString typeName;
    QString iconName;
    int iconIndex = -1;
};

// Information for a file name taken as an entry with the given attributes
// (a folder when FILE_ATTRIBUTE_DIRECTORY is set, else an ordinary file).
// Fails only for an empty name.
bool shellFileInfo(const QString& fileName, uint32_t attributes, uint32_t flags,
                   ShellFileInfo& info);

// The shell's display name of an existing item: its last path component,
// "/" for the root; empty when the item does not exist.
QString displayName(const QString& path);

} // namespace win
