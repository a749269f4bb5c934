#include "platform/rtl/wildcard.h"

#include "platform/rtl/textcase.h"

namespace rtl {

namespace {

// Simple per-character upper-casing keeps lengths, so positions in name and
// mask stay aligned while matching; NTFS compares names upper-cased too.
inline char16_t fold(QChar c) {
    return upperChar(c.unicode());
}

bool match(const QChar* n, qsizetype nl, const QChar* m, qsizetype ml) {
    qsizetype ni = 0, mi = 0, starM = -1, starN = 0;
    while (ni < nl) {
        if (mi < ml && m[mi] == u'*') {
            starM = mi++;
            starN = ni;
        } else if (mi < ml && (m[mi] == u'?' || fold(m[mi]) == fold(n[ni]))) {
            ++mi;
            ++ni;
        } else if (starM >= 0) {
            mi = starM + 1;
            ni = ++starN;
        } else {
            return false;
        }
    }
    // What is left of the mask may match nothing: stars, and question marks
    // at the end of the name.
    while (mi < ml && (m[mi] == u'*' || m[mi] == u'?'))
        ++mi;
    return mi == ml;
}

} // namespace

bool hasWildcards(const QString& mask) {
    return mask.contains(u'*') || mask.contains(u'?');
}

bool matchesMask(const QString& name, const QString& mask) {
    if (mask.isEmpty()) return false;
    if (mask == QLatin1String("*") || mask == QLatin1String("*.*")) return true;
    QString m = mask;
    if (m.endsWith(u'.') && m != QLatin1String(".") && m != QLatin1String("..")) {
        // "name." and "*." ask for names that have no extension.
        if (name.contains(u'.')) return false;
        m.chop(1);
    } else if (m.endsWith(QLatin1String(".*"))) {
        // "abc.*" also matches a plain "abc".
        QString stem = m.left(m.size() - 2);
        if (!name.contains(u'.') &&
            match(name.constData(), name.size(), stem.constData(), stem.size()))
            return true;
    }
    return match(name.constData(), name.size(), m.constData(), m.size());
}

} // namespace rtl
