#pragma once
// Names and facts of the running system and process, as the Windows calls
// of the same purpose give them.

#include <QString>
#include <QStringList>

namespace win {

// The host name (up to its first dot), empty on failure.
QString computerName();
// The login name of the effective user, empty on failure.
QString userName();
// The variable's value, empty when it is not set (variables and values are
// taken as UTF-8).
QString environmentVariable(const QString& name);
// The full file name of a loaded module: a handle from dlopen, or null for
// the program itself. Empty, with the last error set, when the handle names
// no module.
QString moduleFileName(void* module);
// The absolute form of a path, "." and ".." removed as text (symbolic links
// are not resolved), a trailing "/" kept; relative paths are resolved
// against the current folder.
QString fullPathName(const QString& path);
// The command line: the program's file name, then its arguments.
QStringList commandLine();

} // namespace win
