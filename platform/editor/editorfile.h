#pragma once
// The edit control's files. Loading detects the encoding: a byte-order mark
// decides (UTF-8, UTF-16 LE, UTF-16 BE); without one, text that is valid
// UTF-8 and holds non-ASCII bytes is UTF-8, anything else is 8-bit text in
// code page 1251. Saving always writes UTF-8 with a byte-order mark,
// durably (temporary file renamed over the old one), keeping the old file's
// permissions. Loading goes through the script host's reader
// (rtl/sourcefile.h): a file that is not a regular file (a folder, a pipe,
// a device, a link to one) or is over its size bound is refused with a
// message naming it, and nothing ever waits on a pipe.

#include "platform/rtl/textfile.h"

#include <QByteArrayView>
#include <QString>

namespace editor {

rtl::DecodedText decodeEditorText(QByteArrayView bytes);
rtl::TextFileContent loadEditorFile(const QString& path);
rtl::FileResult saveEditorFile(const QString& path, const QString& text);

} // namespace editor
