#include "scriptapi/program/widestringreplace.h"

#include "platform/rtl/textcase.h"

namespace scriptapi {

namespace {

bool isBorder(QChar ch) {
    return ch.isSpace() || ch.isPunct();
}

} // namespace

QString WideStringReplace(QStringView text, QStringView oldPattern, QStringView newPattern,
                          bool replaceAll, bool ignoreCase, bool wholeWord) {
    if (oldPattern.isEmpty()) return text.toString();
    // Upper-casing keeps every position (one unit for one unit), so a match
    // in the copies is a match in the text.
    const QString upperText = ignoreCase ? rtl::upperCase(text) : QString();
    const QString upperPattern = ignoreCase ? rtl::upperCase(oldPattern) : QString();
    const QStringView hay = ignoreCase ? QStringView(upperText) : text;
    const QStringView pattern = ignoreCase ? QStringView(upperPattern) : oldPattern;
    QString out;
    out.reserve(text.size());
    qsizetype pos = 0; // start of the remaining text
    qsizetype from = 0;
    while (true) {
        const qsizetype p = hay.indexOf(pattern, from);
        if (p < 0) break;
        const qsizetype end = p + pattern.size();
        if (wholeWord) {
            // Before: the output built so far followed by the remaining text.
            const bool atRemaining = p == pos;
            const bool hasBefore = !atRemaining || !out.isEmpty();
            const QChar before = !atRemaining ? text[p - 1] : hasBefore ? out.back() : QChar();
            const bool beforeOk = !hasBefore || isBorder(before);
            const bool afterOk = end >= text.size() || isBorder(text[end]);
            if (!beforeOk || !afterOk) {
                from = end; // kept as it is; the search goes on behind it
                continue;
            }
        }
        out += text.mid(pos, p - pos);
        out += newPattern;
        pos = end;
        from = end;
        if (!replaceAll) break;
    }
    out += text.mid(pos);
    return out;
}

} // namespace scriptapi
