#include "host/scripttext.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace host {

namespace {

bool hasBom(QByteArrayView b) {
    return (b.size() >= 2 && ((uchar(b[0]) == 0xFF && uchar(b[1]) == 0xFE) ||
                              (uchar(b[0]) == 0xFE && uchar(b[1]) == 0xFF))) ||
           (b.size() >= 3 && uchar(b[0]) == 0xEF && uchar(b[1]) == 0xBB && uchar(b[2]) == 0xBF);
}

bool isAscii(QByteArrayView b) {
    for (char c : b)
        if (uchar(c) >= 0x80) return false;
    return true;
}

} // namespace

rtl::DecodedText decodeScriptText(QByteArrayView bytes) {
    if (hasBom(bytes) || isAscii(bytes)) return rtl::decodeText(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return {std::move(text), rtl::TextEncoding::Utf8, false};
    return rtl::decodeText(bytes);
}

rtl::TextFileContent readScriptText(const QString& path) {
    rtl::TextFileContent result;
    const QString native = rtl::toNativeSeparators(path);
    // Only regular files: opening a pipe or a device would block or read
    // without end.
    const QFileInfo info(native);
    if (!info.isFile()) {
        result.ok = false;
        result.error =
            info.exists()
                ? QStringLiteral("Cannot open file \"%1\". It is not a regular file").arg(native)
                : QStringLiteral("Cannot open file \"%1\". No such file or directory").arg(native);
        return result;
    }
    QFile file(native);
    // Unbuffered: the file is read whole at once, and a read buffer would
    // only cost an allocation per file (the catalogue reads thousands).
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        result.ok = false;
        result.error =
            QStringLiteral("Cannot open file \"%1\". %2").arg(native, file.errorString());
        return result;
    }
    static_cast<rtl::DecodedText&>(result) = decodeScriptText(file.readAll());
    return result;
}

} // namespace host
