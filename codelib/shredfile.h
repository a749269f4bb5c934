#pragma once
// Secure overwriting of a file before it is deleted.

#include <QString>
#include <cstdint>
#include <functional>

namespace codelib {

// Overwrites the file Times × 2 times (2 when Times is negative), passes
// alternating the bytes 0x3E and 0xC1 so that the last pass writes 0xC1,
// each pass flushed to disk, then deletes it. Times = 0, an empty file or
// one whose size cannot be read is deleted without overwriting. A file that
// cannot be opened for writing (read-only, a symbolic link, missing) is left
// alone; an error during the passes still deletes the file. True when the
// file was deleted.
bool ShredFile(const QString& FileName, int Times);

// Called after each pass has been flushed, with the pass's 1-based number
// and its fill byte: lets tests check what reached the file.
using ShredPassObserver = std::function<void(const QString& fileName, int pass, uint8_t fill)>;
void SetShredPassObserver(ShredPassObserver observer);

} // namespace codelib
