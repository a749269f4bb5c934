#include "platform/editor/editorfile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace editor {

namespace {

bool hasBom(QByteArrayView b) {
    const auto at = [&](qsizetype i) { return uchar(b[i]); };
    return (b.size() >= 2 &&
            ((at(0) == 0xFF && at(1) == 0xFE) || (at(0) == 0xFE && at(1) == 0xFF))) ||
           (b.size() >= 3 && at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF);
}

bool isAscii(QByteArrayView b) {
    for (char c : b)
        if (uchar(c) >= 0x80) return false;
    return true;
}

QString nativeName(const QString& path) {
    return rtl::toNativeSeparators(path);
}

} // namespace

rtl::DecodedText decodeEditorText(QByteArrayView bytes) {
    if (hasBom(bytes) || isAscii(bytes)) return rtl::decodeText(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return {std::move(text), rtl::TextEncoding::Utf8, false};
    return rtl::decodeText(bytes);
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
