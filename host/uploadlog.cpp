/*
 * Splits a plug-in's log text at each CR LF and keeps the lines whose word before the first "=" is
 * Error, Info or Warning, compared without regard to case.
 */
#include "host/uploadlog.h"

#include "platform/rtl/textcase.h"

namespace host {

std::vector<UploadLogLine> parseUploadLog(QStringView log) {
    std::vector<UploadLogLine> lines;
    qsizetype start = 0;
    // The "<=" lets the last segment be read even when it is empty. end + 2 skips the separator;
    // for "Info=a", end is 6, one line is kept, and start becomes 8, which ends the loop.
    while (start <= log.size()) {
        qsizetype end = log.indexOf(u"\r\n", start);
        if (end < 0) end = log.size();
        const QStringView line = log.mid(start, end - start);
        // Only the first "=" splits the line: "Error=a=b" gives the text "a=b".
        const qsizetype eq = line.indexOf(u'=');
        if (eq >= 0) {
            const QStringView word = line.left(eq);
            const QString text = line.mid(eq + 1).toString();
            if (rtl::sameName(word, u"Error"))
                lines.push_back({UploadLogKind::Error, text});
            else if (rtl::sameName(word, u"Info"))
                lines.push_back({UploadLogKind::Info, text});
            else if (rtl::sameName(word, u"Warning"))
                lines.push_back({UploadLogKind::Warning, text});
        }
        start = end + 2;
    }
    return lines;
}

} // namespace host
