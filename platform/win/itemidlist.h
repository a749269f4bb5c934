#pragma once
// Shell item-identifier lists (PIDLs). Here a PIDL names one file-system
// item by its absolute path; PIDLs come from one allocator, which knows the
// blocks it handed out, so freeing a pointer it never gave is refused rather
// than corrupting memory.

#include <QString>

namespace win {

struct ItemIdList;
using PIDL = ItemIdList*;

// A new PIDL for an existing item (absolute, or relative to base when base is
// not null, else to the current folder); null with the last error set when
// the item does not exist.
PIDL parseDisplayName(const QString& path, PIDL base);
// A new PIDL for the root of the file systems: the folder that holds every
// mounted volume, the "computer's drives" of the shell.
PIDL drivesFolder();
// The item's path; empty for null or a pointer the allocator did not give.
QString itemPath(PIDL pidl);
// True when the allocator owns pidl (then it is freed), false otherwise.
bool freeItemIdList(PIDL pidl);
bool ownsItemIdList(PIDL pidl);

} // namespace win
