#pragma once
// Script texts as the host reads them: scripts, units and headers. A
// byte-order mark decides as for every text file of the program; without
// one, text that is valid UTF-8 and holds non-ASCII bytes is UTF-8 (files
// written on Linux), anything else cp1251 (files written for Windows).

#include "platform/rtl/textfile.h"

#include <QByteArrayView>
#include <QString>

namespace host {

rtl::DecodedText decodeScriptText(QByteArrayView bytes);
// Reads a regular file whole with the reader the editor shares
// (rtl/sourcefile.h); a missing file, a folder, a pipe, a device or a file
// over its bound gives a result that is not ok, with a message naming the
// file.
rtl::TextFileContent readScriptText(const QString& path);

} // namespace host
