#pragma once
// Recognises a shared object that this process could load: what a plug-in
// library is on this system.

#include <QString>

namespace win {

// True when the file is an ELF shared object (ET_DYN) of this machine's
// architecture, word size and byte order. Only the header is read; the
// library is never loaded, so no code of it runs.
bool isLoadableSharedObject(const QString& path);
// The same for a file open for reading (its position is not used).
bool isLoadableSharedObject(int fd);

} // namespace win
