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

// What openRegularFile opened, or why it did not.
struct OpenedFile {
    int fd = -1;             // the descriptor (the caller closes it), -1 on failure
    int error = 0;           // errno of the failure; EISDIR for a folder
    bool notRegular = false; // the name is a pipe, a device or a socket
    qint64 size = 0;         // the file's size when it was opened
    explicit operator bool() const noexcept { return fd >= 0; }
    // The cause in the system's words, or "It is not a regular file".
    QString reason() const;
};

// The one way to open a file that a script or a user names: flags are
// open(2)'s access flags (O_CREAT and O_TRUNC allowed). A name that exists
// and is not a regular file is refused before it is opened (opening a FIFO
// blocks until its other end opens, opening a device may act on it); the
// open itself does not block and what it opened is checked again, in case
// the name was replaced meanwhile.
OpenedFile openRegularFile(const QString& path, int flags);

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
