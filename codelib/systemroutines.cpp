/*
 * Wrappers over the win:: platform layer for system folders, names, the environment, messages,
 * module file names and the command line. The four folder routines share one helper that adds or
 * strips the trailing delimiter. ParamStr takes index 0 from the module file name and the higher
 * indexes from the parsed command line.
 */
#include "codelib/systemroutines.h"

#include "codelib/pathnames.h"

#include "platform/win/lasterror.h"
#include "platform/win/paths.h"
#include "platform/win/specialfolders.h"
#include "platform/win/sysinfo.h"

namespace codelib {

namespace {

QString slashed(const QString& folder, bool include) {
    // An empty result is returned untouched, so a folder that cannot be had never turns into a
    // bare "/" when IncludeSlash is true.
    if (folder.isEmpty()) return folder;
    if (include) return win::includeDelimiter(folder);
    return win::excludeDelimiter(folder);
}

} // namespace

QString GetSystemDir(bool IncludeSlash) {
    return slashed(win::systemFolder(), IncludeSlash);
}

QString GetWindowsDir(bool IncludeSlash) {
    return slashed(win::windowsFolder(), IncludeSlash);
}

QString GetTempDir(bool IncludeSlash) {
    return slashed(win::tempFolder(), IncludeSlash);
}

QString GetSpecDir(int CSIDL, bool IncludeSlash) {
    return slashed(win::specialFolder(CSIDL, true), IncludeSlash);
}

QString GetComputerName() {
    return win::computerName();
}

QString GetUserName() {
    return win::userName();
}

QString GetEnvVar(const QString& Name) {
    return win::environmentVariable(Name);
}

QString SysErrorMessage(int ErrorCode) {
    // The system text is cut to its first 255 characters; a shorter message, line end included,
    // passes unchanged.
    return win::systemMessage(uint32_t(ErrorCode)).left(255);
}

QString GetModuleFileName(void* Instance) {
    return win::moduleFileName(Instance);
}

QString GetModuleFilePath(void* Instance) {
    // The folder part of the module's full name; for a program at /opt/app/bin/app this is
    // "/opt/app/bin/".
    return ExtractFilePath(win::moduleFileName(Instance));
}

QString ParamStr(int Index) {
    // Index 0 is answered from the module name, not from the command line's first entry.
    if (Index == 0) return win::moduleFileName(nullptr);
    const QStringList args = win::commandLine();
    // Negative indexes and those past the last argument give an empty string: with args {"app",
    // "-x"}, ParamStr(1) is "-x" and ParamStr(2) is empty.
    return Index > 0 && Index < args.size() ? args[Index] : QString();
}

} // namespace codelib
