#pragma once
// Where a script's shared library is loaded from.

#include <string>

namespace pascal {

// The file to load for a library name (UTF-8), the first that exists of:
//  1. programFolder/name;
//  2. the first file of that name in programFolder/modules/binary/ or,
//     depth-first, its sub-folders (folders in the order the file system
//     lists them, linked folders not followed);
//  3. entry/name for each absolute entry of pathVariable (split at ':'), in
//     order - relative and empty entries, which mean the current folder,
//     are skipped;
//  4. the bare name, so that the system's own library search applies - only
//     when it holds no '/' or is an absolute path; a relative path would be
//     taken from the current folder, and gives "" (nothing to load).
// An empty name gives "".
std::string FindDllFile(const std::string& name, const std::string& programFolder,
                        const std::string& pathVariable);

// The same for the running program: its executable's folder and the PATH of
// the environment.
std::string FindDllFile(const std::string& name);

} // namespace pascal
