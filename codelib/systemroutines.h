#pragma once
// System folders and names, the environment, system messages, module file
// names and the command line. Folder routines with IncludeSlash give the
// folder with exactly one trailing "/" (true) or without one (false); a
// folder that cannot be had stays empty either way.

#include <QString>

namespace codelib {

// The folder of the system's shared libraries (see the README's table).
QString GetSystemDir(bool IncludeSlash);
inline QString GetSystemDirectory(bool IncludeSlash) {
    return GetSystemDir(IncludeSlash);
}
// "/usr/lib", the general library folder (see the README's table).
QString GetWindowsDir(bool IncludeSlash);
inline QString GetWindowsDirectory(bool IncludeSlash) {
    return GetWindowsDir(IncludeSlash);
}
// $TMPDIR, else "/tmp".
QString GetTempDir(bool IncludeSlash);
inline QString GetTempDirectory(bool IncludeSlash) {
    return GetTempDir(IncludeSlash);
}
inline QString GetTempPath(bool IncludeSlash) {
    return GetTempDir(IncludeSlash);
}
// The special folder of a CSIDL number, created when it does not exist;
// empty when there is none.
QString GetSpecDir(int CSIDL, bool IncludeSlash);

QString GetComputerName();
QString GetUserName();
// The variable's value; empty when it is not set.
QString GetEnvVar(const QString& Name);
inline QString GetEnvironmentVariable(const QString& Name) {
    return GetEnvVar(Name);
}
// The system's message text for a Win32 code, its line end kept (at most 255
// characters); empty when there is none.
QString SysErrorMessage(int ErrorCode);
// The full file name of a loaded module (a library handle, or null for the
// program).
QString GetModuleFileName(void* Instance);
// Its folder, with a trailing "/".
QString GetModuleFilePath(void* Instance);
// The command-line parameter: 0 the program's full file name, then the
// arguments; empty beyond them.
QString ParamStr(int Index);

} // namespace codelib
