#pragma once
// Shows a file selected in the desktop's file manager: the freedesktop
// FileManager1 interface on the session bus (ShowItems), else the file's
// folder opened through the shell-open seam.

#include <QString>

namespace win {

inline constexpr char kFileManagerService[] = "org.freedesktop.FileManager1";
inline constexpr char kFileManagerPath[] = "/org/freedesktop/FileManager1";

// Nothing for a file that does not exist (false). True when the file
// manager took the request or the folder was handed to the opener.
bool revealInFileManager(const QString& path);

} // namespace win
