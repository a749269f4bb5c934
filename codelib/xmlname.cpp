/*
 * Checks texts against the XML 1.0 name rules, and maps any text to a name and back. encode and
 * decode share escapeLength, so whatever decode will read as an escape is exactly what encode
 * escapes, including a literal underscore that starts such a pattern; this keeps decode(encode(t))
 * equal to t. Characters are judged as whole code points: a surrogate pair is combined first,
 * while a lone half is refused by isValid and escaped by encode.
 */
#include "codelib/xmlname.h"

namespace codelib {

namespace {

// XML 1.0 (fifth edition) NameStartChar and NameChar, ":" left out.
bool isNameStart(char32_t c) {
    return (c >= 'A' && c <= 'Z') || c == '_' || (c >= 'a' && c <= 'z') ||
           (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
           (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) ||
           (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
           (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0xEFFFF);
}

bool isNameChar(char32_t c) {
    return isNameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

bool isHex(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Length of an escape "_xHHHH_" or "_xHHHHHHHH_" starting at pos, or 0.
qsizetype escapeLength(const QString& s, qsizetype pos) {
    // Example: in "_x0041_" at pos 0 the four-digit end is 6, s[6] is "_" and all four digits are
    // hex, so 7 is returned. The eight-digit form is tried only when the four-digit one fails.
    if (pos + 1 >= s.size() || s[pos] != u'_' || s[pos + 1] != u'x') return 0;
    for (qsizetype digits : {4, 8}) {
        qsizetype end = pos + 2 + digits;
        if (end >= s.size() || s[end] != u'_') continue;
        bool ok = true;
        for (qsizetype i = pos + 2; i < end && ok; ++i)
            ok = isHex(s[i]);
        if (ok) return digits + 3;
    }
    return 0;
}

// "_x_" has no hex digits, so escapeLength never reads it as an escape, and it is free to stand
// for the empty text.
const QString kEmptyName = QStringLiteral("_x_");

void appendEscape(QString& out, char32_t c) {
    // Code points above U+FFFF take the eight-digit form, e.g. U+1F600 gives "_x0001F600_"; all
    // others take four, e.g. a space gives "_x0020_".
    const int digits = c > 0xFFFF ? 8 : 4;
    out += QStringLiteral("_x") +
           QString::number(uint(c), 16).rightJustified(digits, u'0').toUpper() + u'_';
}

} // namespace

bool XmlName::isValid(const QString& text, bool allowColon) {
    if (text.isEmpty()) return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool first = i == 0;
        char32_t c = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        } else if (text[i].isSurrogate()) {
            return false; // a lone half is no character at all
        }
        // With allowColon a colon passes in any position, the first one included.
        if (c == ':' && allowColon) continue;
        if (!(first ? isNameStart(c) : isNameChar(c))) return false;
    }
    return true;
}

QString XmlName::encode(const QString& text) {
    if (text.isEmpty()) return kEmptyName;
    // The text "_x_" itself would collide with the empty text's name, so its underscore is
    // escaped. decode reads "_x005F_" as "_" and copies "x_", which gives "_x_" back.
    if (text == kEmptyName) return QStringLiteral("_x005F_x_");
    QString out;
    out.reserve(text.size());
    bool first = true;
    for (qsizetype i = 0; i < text.size();) {
        char32_t c = text[i].unicode();
        qsizetype width = 1;
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            width = 2;
        }
        // An underscore that would read as the start of an escape is escaped itself.
        bool escape = first ? !isNameStart(c) : !isNameChar(c);
        if (c == u'_' && escapeLength(text, i) > 0) escape = true;
        if (escape)
            appendEscape(out, c);
        else
            out += text.mid(i, width);
        i += width;
        first = false;
    }
    return out;
}

QString XmlName::decode(const QString& name) {
    if (name == kEmptyName) return QString();
    if (!name.contains(QStringLiteral("_x"))) return name;
    QString out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size();) {
        qsizetype len = escapeLength(name, i);
        if (len == 0) {
            out += name[i++];
            continue;
        }
        char32_t c = name.mid(i + 2, len - 3).toUInt(nullptr, 16);
        // An eight-digit escape of a surrogate, or any code above U+10FFFF, is copied literally. A
        // four-digit surrogate escape still decodes to that lone half, which is how encode spells
        // a lone surrogate.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF && len == 11)) {
            out += name.mid(i, len); // not a character: keep the text as it stands
        } else if (c > 0xFFFF) {
            out += QChar(QChar::highSurrogate(c));
            out += QChar(QChar::lowSurrogate(c));
        } else {
            out += QChar(char16_t(c));
        }
        i += len;
    }
    return out;
}

} // namespace codelib
