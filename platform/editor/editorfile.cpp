#include "platform/editor/editorfile.h"

#include "platform/rtl/sourcefile.h"

namespace editor {

rtl::DecodedText decodeEditorText(QByteArrayView bytes) {
    return rtl::decodeTextPreferUtf8(bytes);
}

rtl::TextFileContent loadEditorFile(const QString& path) {
    // The script host's reader: what the editor shows is what a run compiles.
    return rtl::readSourceText(path);
}

rtl::FileResult saveEditorFile(const QString& path, const QString& text) {
    // The durable write refuses a folder (or a link to one) itself.
    return rtl::writeFileDurably(path, rtl::encodeText(text, rtl::TextEncoding::Utf8, true));
}

} // namespace editor
