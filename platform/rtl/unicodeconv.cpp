/*
 * Converts UTF-16 QStrings to and from UTF-7 bytes, zero-terminated UCS-4 arrays and little-endian
 * UCS-2 byte strings. The UTF-7 encoder and decoder share the base64 alphabet and the set of
 * directly written characters. The decoder reports every malformed input through invalidUtf7,
 * which throws EConvertError. The UCS-4 pair joins surrogate pairs on the way out and splits
 * values above U+FFFF on the way back.
 */
#include "platform/rtl/unicodeconv.h"

#include "platform/rtl/exceptions.h"

namespace rtl {

namespace {

// Index is the 6-bit value; base64Value is its inverse.
const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int base64Value(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    // -1 marks a character outside base64, which ends a run in the decoder.
    return -1;
}

// RFC 2152's set D plus the blank and the line characters.
bool direct(char16_t c) {
    if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
        return true;
    switch (c) {
    case u'\'':
    case u'(':
    case u')':
    case u',':
    case u'-':
    case u'.':
    case u'/':
    case u':':
    case u'?':
    case u' ':
    case u'\t':
    case u'\r':
    case u'\n':
        return true;
    default:
        return false;
    }
}

[[noreturn]] void invalidUtf7() {
    throw EConvertError(QStringLiteral("Invalid UTF7"));
}

} // namespace

std::string WideStringToUTF7(QStringView s) {
    std::string out;
    out.reserve(static_cast<size_t>(s.size()) * 2);
    qsizetype i = 0;
    while (i < s.size()) {
        const char16_t c = s[i].unicode();
        // "+" is escaped as "+-" wherever it appears, even between base64 runs.
        if (c == u'+') {
            out += "+-";
            ++i;
            continue;
        }
        if (direct(c)) {
            out.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        // A run of characters that need base64.
        out.push_back('+');
        uint32_t bits = 0;
        int nbits = 0;
        // The run continues until a direct character or "+". Each unit adds 16 bits and every full
        // 6-bit group is written at once, so at most 20 bits are pending and older bits may shift
        // off the top. Example: U+00E9 gives "A" and "O" from 12 bits, and its last 4 bits become
        // "k", so the whole run is "+AOk-".
        while (i < s.size() && !direct(s[i].unicode()) && s[i] != u'+') {
            bits = (bits << 16) | s[i].unicode();
            nbits += 16;
            while (nbits >= 6) {
                nbits -= 6;
                out.push_back(kBase64[(bits >> nbits) & 0x3F]);
            }
            ++i;
        }
        // The remaining bits are padded with zero bits to make a last base64 character.
        if (nbits > 0) out.push_back(kBase64[(bits << (6 - nbits)) & 0x3F]);
        out.push_back('-'); // always closed, so no following character is read as base64
    }
    return out;
}

QString UTF7ToWideString(std::string_view s) {
    QString out;
    out.reserve(static_cast<qsizetype>(s.size()));
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c > 127) invalidUtf7();
        if (c != '+') {
            out.append(QChar(static_cast<char16_t>(c)));
            ++i;
            continue;
        }
        ++i;
        // "+-" decodes to a single "+".
        if (i < s.size() && s[i] == '-') {
            out.append(u'+');
            ++i;
            continue;
        }
        // A shift must open a base64 run: "+" at the end or before any other
        // character is malformed.
        if (i == s.size() || base64Value(static_cast<unsigned char>(s[i])) < 0) invalidUtf7();
        uint32_t bits = 0;
        int nbits = 0;
        while (i < s.size()) {
            const int v = base64Value(static_cast<unsigned char>(s[i]));
            if (v < 0) break;
            bits = (bits << 6) | static_cast<uint32_t>(v);
            nbits += 6;
            // One UTF-16 unit is emitted for every 16 bits. "AOk" gives 18 bits: one unit, U+00E9,
            // with 2 bits left over.
            if (nbits >= 16) {
                nbits -= 16;
                out.append(QChar(static_cast<char16_t>((bits >> nbits) & 0xFFFF)));
            }
            ++i;
        }
        // What is left must be fewer than six bits, all zero.
        if (nbits >= 6 || (bits & ((1u << nbits) - 1)) != 0) invalidUtf7();
        // Only a "-" ending the run is consumed; any other terminating character is read as direct
        // text on the next pass.
        if (i < s.size() && s[i] == '-') ++i;
    }
    return out;
}

std::vector<std::uint32_t> WideStringToUCS4String(QStringView s) {
    std::vector<std::uint32_t> r;
    r.reserve(static_cast<size_t>(s.size()) + 1);
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        // A lone or reversed surrogate is stored as its own 16-bit value.
        if (QChar::isHighSurrogate(c) && i + 1 < s.size() &&
            QChar::isLowSurrogate(s[i + 1].unicode())) {
            r.push_back(QChar::surrogateToUcs4(c, s[i + 1].unicode()));
            ++i;
        } else {
            r.push_back(c);
        }
    }
    // The terminating 0 comes after all characters, even for an empty string.
    r.push_back(0);
    return r;
}

QString UCS4StringToWideString(const std::vector<std::uint32_t>& s) {
    QString r;
    // The last element is taken as the terminator whatever its value; an empty vector gives an
    // empty string.
    const size_t n = s.empty() ? 0 : s.size() - 1;
    r.reserve(static_cast<qsizetype>(n));
    for (size_t i = 0; i < n; ++i) {
        const uint32_t v = s[i];
        if (v <= 0xFFFF) {
            r.append(QChar(static_cast<char16_t>(v)));
        } else if (v <= 0x10FFFF) {
            r.append(QChar(QChar::highSurrogate(v)));
            r.append(QChar(QChar::lowSurrogate(v)));
        } else {
            r.append(QChar(0xFFFD));
        }
    }
    return r;
}

QString UCS2ToWideString(std::string_view bytes) {
    QString r;
    r.resize(static_cast<qsizetype>(bytes.size() / 2));
    // Low byte first: the bytes 0x41 0x00 give "A".
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        r[static_cast<qsizetype>(i / 2)] = QChar(static_cast<char16_t>(
            static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8));
    return r;
}

std::string WideStringToUCS2(QStringView s) {
    std::string r;
    r.resize(static_cast<size_t>(s.size()) * 2);
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        // Low byte first, then high, matching UCS2ToWideString.
        r[static_cast<size_t>(i) * 2] = static_cast<char>(c & 0xFF);
        r[static_cast<size_t>(i) * 2 + 1] = static_cast<char>(c >> 8);
    }
    return r;
}

} // namespace rtl
