/*
 * Thin entry points that hand script decoding and file reading to the shared rtl text readers.
 */
#include "host/scripttext.h"

#include "platform/rtl/sourcefile.h"

namespace host {

rtl::DecodedText decodeScriptText(QByteArrayView bytes) {
    return rtl::decodeTextPreferUtf8(bytes);
}

rtl::TextFileContent readScriptText(const QString& path) {
    return rtl::readSourceText(path);
}

} // namespace host
