#include "platform/editor/editorfile.h"

#include <QFile>
#include <QFileInfo>

namespace editor {

namespace {

QString nativeName(const QString& path) {
    return rtl::toNativeSeparators(path);
}

} // namespace

rtl::DecodedText decodeEditorText(QByteArrayView bytes) {
    return rtl::decodeTextPreferUtf8(bytes);
}

rtl::TextFileContent loadEditorFile(const QString& path) {
    rtl::TextFileContent result;
    const QString name = nativeName(path);
    const QFileInfo info(name);
    if (!info.exists()) {
        result.ok = false;
        result.error =
            QStringLiteral("Cannot open file \"%1\". No such file or directory").arg(name);
        return result;
    }
    if (!info.isFile()) {
        result.ok = false;
        result.error =
            QStringLiteral("Cannot open file \"%1\". It is not a regular file").arg(name);
        return result;
    }
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly)) {
        result.ok = false;
        result.error = QStringLiteral("Cannot open file \"%1\". %2").arg(name, f.errorString());
        return result;
    }
    const QByteArray bytes = f.readAll();
    static_cast<rtl::DecodedText&>(result) = decodeEditorText(bytes);
    return result;
}

rtl::FileResult saveEditorFile(const QString& path, const QString& text) {
    const QString name = nativeName(path);
    if (QFileInfo(name).isDir()) {
        rtl::FileResult r;
        r.ok = false;
        r.error = QStringLiteral("Cannot create file \"%1\". It is a folder").arg(name);
        return r;
    }
    return rtl::writeFileDurably(name, rtl::encodeText(text, rtl::TextEncoding::Utf8, true));
}

} // namespace editor
