#include "platform/editor/editorfile.h"

#include "platform/rtl/oserror.h"
#include "platform/rtl/sourcefile.h"

#include <QFileInfo>
#include <cerrno>

namespace editor {

rtl::DecodedText decodeEditorText(QByteArrayView bytes) {
    return rtl::decodeTextPreferUtf8(bytes);
}

rtl::TextFileContent loadEditorFile(const QString& path) {
    // The script host's reader: what the editor shows is what a run compiles.
    return rtl::readSourceText(path);
}

rtl::FileResult saveEditorFile(const QString& path, const QString& text) {
    const QString name = rtl::toNativeSeparators(path);
    if (QFileInfo(name).isDir()) {
        rtl::FileResult r;
        r.ok = false;
        r.error = QStringLiteral("Не удаётся записать файл \"%1\": %2")
                      .arg(name, rtl::osErrorText(EISDIR));
        return r;
    }
    return rtl::writeFileDurably(name, rtl::encodeText(text, rtl::TextEncoding::Utf8, true));
}

} // namespace editor
