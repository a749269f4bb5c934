/*
 * Implements the search declared in synsearch.h. It cuts out the slice of the text inside the
 * clamped range and scans only that slice, forwards with indexOf or backwards with lastIndexOf.
 * For whole-word searches it rejects any hit whose neighbours in the full text are word
 * characters.
 */
#include "platform/editor/synsearch.h"

#include <algorithm>

namespace editor {

bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

namespace {

// A hit is a whole word when the characters just before and just after it are not word characters.
// They are read from the full text, not the range, and the text's start and end count as
// boundaries.
bool wholeWordAt(QStringView text, qsizetype at, qsizetype length) {
    if (at > 0 && isWordChar(text[at - 1])) return false;
    const qsizetype end = at + length;
    return end >= text.size() || !isWordChar(text[end]);
}

} // namespace

qsizetype findText(QStringView text, QStringView needle, qsizetype start, SearchRange range,
                   bool backwards, bool matchCase, bool wholeWord) {
    const qsizetype n = needle.size();
    // Clamping keeps 0 <= from <= to <= size. An empty needle, or a range shorter than the needle,
    // finds nothing.
    range.from = std::clamp<qsizetype>(range.from, 0, text.size());
    range.to = std::clamp<qsizetype>(range.to, range.from, text.size());
    if (n == 0 || range.to - range.from < n) return -1;
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // Only the range is searched: a hit may not run past either end.
    const QStringView scope = text.mid(range.from, range.to - range.from);
    if (!backwards) {
        // A start before the range moves to the range's start, and the position becomes relative
        // to scope. For example, start 0 with range {2, 8} gives at = 0.
        qsizetype at = std::max<qsizetype>(start, range.from) - range.from;
        while (at <= scope.size() - n) {
            at = scope.indexOf(needle, at, cs);
            if (at < 0) return -1;
            if (!wholeWord || wholeWordAt(text, range.from + at, n)) return range.from + at;
            // A rejected whole-word hit restarts one character past itself, so overlapping
            // candidates are still tried.
            ++at;
        }
        return -1;
    }
    // The last hit ending at or before start begins at or before start - n.
    qsizetype at = std::min<qsizetype>(start, range.to) - range.from - n;
    while (at >= 0) {
        at = scope.lastIndexOf(needle, at, cs);
        if (at < 0) return -1;
        if (!wholeWord || wholeWordAt(text, range.from + at, n)) return range.from + at;
        --at;
    }
    return -1;
}

} // namespace editor
