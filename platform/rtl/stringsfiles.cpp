/*
 * Checks raw bytes for a UTF-16 or UTF-8 byte-order mark, and saves a file durably. When the save
 * fails, the writer's message becomes an EFCreateError that names the file and gives the cause
 * with a capital first letter.
 */
#include "platform/rtl/stringsfiles.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/textfile.h"

namespace rtl::strfiles {

bool hasByteOrderMark(const QByteArray& bytes) {
    return bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") ||
           bytes.startsWith("\xEF\xBB\xBF");
}

void saveDurably(const QString& fileName, const QByteArray& bytes) {
    const FileResult r = writeFileDurably(fileName, bytes);
    if (r) return;
    // The writer's message names the file; keep only its cause.
    QString cause = r.error;
    // Everything up to and including the first quote, colon and space is cut off. If that sequence
    // is absent, the whole message is kept as the cause.
    const qsizetype colon = cause.indexOf(QLatin1String("\": "));
    if (colon >= 0) cause = cause.mid(colon + 3);
    if (!cause.isEmpty()) cause[0] = cause[0].toUpper();
    throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, cause));
}

} // namespace rtl::strfiles
