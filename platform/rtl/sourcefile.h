#pragma once
// Source texts named by outside input (scripts, units, forms and the headers
// the catalogue reads): the one reader the script host and the script editor
// share. Only regular files are read: a pipe would block and a device
// (/dev/zero) would read without end, so the name is checked before it is
// opened (opening a device may act on it), opened without blocking, and what
// was opened is checked again in case the name was replaced in between. A
// file larger than the bound is refused rather than read. The text is
// decoded with decodeTextPreferUtf8 (textfile.h).

#include "platform/rtl/textfile.h"

#include <QByteArray>
#include <QString>

namespace rtl {

// No script, unit or form comes near this; a file beyond it is refused.
inline constexpr qint64 kMaxSourceFileBytes = qint64(32) << 20;

struct FileBytes : FileResult {
    QByteArray bytes;
};

// Reads a regular file whole, at most limit bytes (a file that is or grows
// larger is refused). A missing file, a folder, a pipe, a device or a file
// over the bound gives a result that is not ok, its message naming the file.
FileBytes readRegularFile(const QString& path, qint64 limit = kMaxSourceFileBytes);
// readRegularFile, then decodeTextPreferUtf8.
TextFileContent readSourceText(const QString& path);

} // namespace rtl
