/*
 * Converts between byte strings in numbered code pages and UTF-16 text. The ANSI conversions use
 * the hand-written 1251 table, and UTF-8 and UTF-16 use the loops here; every other listed page
 * goes through an ICU converter opened for each call. decode and encode first map alias numbers
 * through findCodePage and then dispatch on the resolved number. Bytes with no character become
 * U+FFFD, characters with no byte become '?', and lone surrogates become U+FFFD. Failure means an
 * unknown page, an unavailable converter or an ICU error, and is reported as nullopt plus an
 * optional message.
 */
#include "platform/rtl/codepage.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

namespace rtl {

namespace {

// Windows code page 1251, bytes 0x80-0xFF (the lower half is ASCII). The
// byte 0x98 has no character in the published table; it maps to U+0098, as
// Windows' own conversion and the WHATWG encoding standard do, so that every
// byte survives a round trip.
constexpr char16_t kHigh1251[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, // C0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, // C8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, // D0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, // D8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, // E0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, // E8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, // F0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F, // F8
};

// Pairs a UTF-16 unit with the upper-half byte (0x80 + table index) that decodes to it.
struct Reverse {
    char16_t unit;
    unsigned char byte;
};

// The reverse table: the upper half sorted by unit, searched by bisection.
constexpr std::array<Reverse, 128> makeReverse() {
    // Built at compile time: each table entry is paired with its byte, then sorted by unit so
    // reverseLookup can bisect.
    std::array<Reverse, 128> r{};
    for (int i = 0; i < 128; ++i)
        r[i] = {kHigh1251[i], static_cast<unsigned char>(0x80 + i)};
    std::sort(r.begin(), r.end(),
              [](const Reverse& a, const Reverse& b) { return a.unit < b.unit; });
    return r;
}
constexpr std::array<Reverse, 128> kReverse1251 = makeReverse();

int reverseLookup(char16_t c) noexcept {
    // Units below 0x80 are ASCII and map to themselves, so only the upper half is searched; for
    // example 'A' (0x41) returns 0x41.
    if (c < 0x80) return c;
    auto it = std::lower_bound(kReverse1251.begin(), kReverse1251.end(), c,
                               [](const Reverse& r, char16_t u) { return r.unit < u; });
    // lower_bound gives the first entry with unit >= c, so a hit needs equality; -1 tells callers
    // there is no byte for this unit.
    if (it != kReverse1251.end() && it->unit == c) return it->byte;
    return -1;
}

inline bool isHigh(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
inline bool isLow(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// A valid surrogate pair encodes a character outside the 1251 repertoire, so it yields a single
// '?' rather than two; a lone surrogate fails the lookup and also becomes '?'.
template <class Out> void appendAnsi(Out& out, const char16_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        char16_t c = p[i];
        if (isHigh(c) && i + 1 < n && isLow(p[i + 1])) {
            out.push_back('?');
            ++i;
            continue;
        }
        int b = reverseLookup(c);
        out.push_back(b < 0 ? '?' : static_cast<char>(b));
    }
}

// Example: U+1F600 minus 0x10000 is 0xF600, giving high unit 0xD800 + 0x3D = 0xD83D and low unit
// 0xDC00 + 0x200 = 0xDE00.
template <class Out> void appendUtf16(Out& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

// UTF-8 decoder following the Unicode standard's table of well-formed byte
// sequences; an ill-formed maximal subpart yields one U+FFFD.
template <class Out> void decodeUtf8(Out& out, std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = s.size();
    size_t i = 0;
    while (i < n) {
        unsigned b = p[i];
        if (b < 0x80) {
            out.push_back(static_cast<char16_t>(b));
            ++i;
            continue;
        }
        int need;
        // lo and hi bound only the first continuation byte; the narrowed ranges reject overlong
        // forms after E0 and F0, surrogates after ED, and values above U+10FFFF after F4.
        unsigned lo = 0x80, hi = 0xBF;
        char32_t cp;
        // C0 and C1 could only start overlong two-byte forms, so they fall through to the else
        // branch with stray continuation bytes and F5-FF.
        if (b >= 0xC2 && b <= 0xDF) {
            need = 1;
            cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            need = 2;
            cp = b & 0x0F;
            if (b == 0xE0) lo = 0xA0;
            if (b == 0xED) hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            need = 3;
            cp = b & 0x07;
            if (b == 0xF0) lo = 0x90;
            if (b == 0xF4) hi = 0x8F;
        } else {
            out.push_back(u'\xFFFD');
            ++i;
            continue;
        }
        size_t j = i + 1;
        bool ok = true;
        // On a bad or missing byte j stops at that byte, so it is re-read as a new start; example:
        // E2 82 41 gives one U+FFFD for E2 82, then 'A'.
        for (int k = 0; k < need; ++k, ++j) {
            unsigned lower = k == 0 ? lo : 0x80, upper = k == 0 ? hi : 0xBF;
            if (j >= n || p[j] < lower || p[j] > upper) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (p[j] & 0x3F);
        }
        if (ok)
            appendUtf16(out, cp);
        else
            out.push_back(u'\xFFFD');
        // On success j is already one past the last byte of the sequence.
        i = j;
    }
}

// Example: U+00E9 is below 0x800, giving 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string encodeUtf8(const char16_t* p, size_t n) {
    std::string out;
    // Only an estimate; appendUtf8 may still grow the string for text with many three-byte
    // characters.
    out.reserve(n + n / 2);
    for (size_t i = 0; i < n; ++i) {
        char16_t c = p[i];
        if (isHigh(c) && i + 1 < n && isLow(p[i + 1])) {
            // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600, written as four
            // bytes.
            appendUtf8(out, 0x10000 + ((char32_t(c) - 0xD800) << 10) + (p[i + 1] - 0xDC00));
            ++i;
        } else if (isHigh(c) || isLow(c)) {
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, c);
        }
    }
    return out;
}

// UTF-16 bytes of either order; an odd last byte and lone surrogates become
// U+FFFD.
QString decodeUtf16(std::string_view bytes, bool bigEndian) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    // An odd trailing byte is left out of the unit count and handled after the loop.
    const size_t units = bytes.size() / 2;
    QString raw(static_cast<qsizetype>(units), Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(raw.data());
    for (size_t i = 0; i < units; ++i) {
        unsigned a = p[2 * i], b = p[2 * i + 1];
        // Example: bytes 41 00 give 0x0041 in little-endian order and 0x4100 in big-endian order.
        d[i] = static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
    }
    // The repair copy is made only when a lone surrogate is present; otherwise the raw string is
    // moved out.
    QString out = hasLoneSurrogates(raw) ? repairSurrogates(raw) : std::move(raw);
    if (bytes.size() % 2) out.append(QChar(0xFFFD));
    return out;
}

std::string encodeUtf16(QStringView text, bool bigEndian) {
    // Repairing first means the bytes written are always well-formed UTF-16.
    QString fixed = repairSurrogates(text);
    std::string out;
    out.reserve(static_cast<size_t>(fixed.size()) * 2);
    for (QChar qc : fixed) {
        char16_t c = qc.unicode();
        // a is the low byte and b the high byte; little-endian writes the low byte first, and
        // big-endian swaps them.
        char a = static_cast<char>(c & 0xFF), b = static_cast<char>(c >> 8);
        if (bigEndian) std::swap(a, b);
        out.push_back(a);
        out.push_back(b);
    }
    return out;
}

struct CodePageEntry {
    int number;
    const char* name; // the ICU converter name (canonical, to avoid ambiguous aliases)
};

// The code pages served through ICU. 1251, UTF-8 and UTF-16 are converted by
// the code above and only named here.
constexpr CodePageEntry kCodePages[] = {
    {37, "ibm-37_P100-1995"},
    {437, "ibm-437_P100-1995"},
    {500, "ibm-500_P100-1995"},
    {720, "ibm-720_P100-1997"},
    {737, "ibm-737_P100-1997"},
    {775, "ibm-775_P100-1996"},
    {850, "ibm-850_P100-1995"},
    {852, "ibm-852_P100-1995"},
    {855, "ibm-855_P100-1995"},
    {857, "ibm-857_P100-1995"},
    {858, "ibm-858_P100-1997"},
    {860, "ibm-860_P100-1995"},
    {861, "ibm-861_P100-1995"},
    {862, "ibm-862_P100-1995"},
    {863, "ibm-863_P100-1995"},
    {864, "ibm-864_X110-1999"},
    {865, "ibm-865_P100-1995"},
    {866, "ibm-866_P100-1995"},
    {869, "ibm-869_P100-1995"},
    {874, "windows-874-2000"},
    {932, "ibm-943_P15A-2003"},
    {936, "windows-936-2000"},
    {949, "windows-949-2000"},
    {950, "windows-950-2000"},
    {1026, "ibm-1026_P100-1995"},
    {1200, "UTF-16LE"},
    {1201, "UTF-16BE"},
    {1250, "ibm-5346_P100-1998"},
    {1251, "windows-1251"},
    {1252, "ibm-5348_P100-1997"},
    {1253, "ibm-5349_P100-1998"},
    {1254, "ibm-5350_P100-1998"},
    {1255, "ibm-9447_P100-2002"},
    {1256, "ibm-9448_X100-2005"},
    {1257, "ibm-9449_P100-2002"},
    {1258, "ibm-5354_P100-1998"},
    {10000, "macos-0_2-10.2"},
    {10007, "macos-7_3-10.2"},
    {10029, "macos-29-10.2"},
    {12000, "UTF-32LE"},
    {12001, "UTF-32BE"},
    {20127, "US-ASCII"},
    {20866, "ibm-878_P100-1996"},
    {20932, "euc-jp-2007"},
    {21866, "ibm-1168_P100-2002"},
    {28591, "ISO-8859-1"},
    {28592, "ibm-912_P100-1995"},
    {28593, "ibm-913_P100-2000"},
    {28594, "ibm-914_P100-1995"},
    {28595, "ibm-915_P100-1995"},
    {28596, "ibm-1089_P100-1995"},
    {28597, "ibm-9005_X110-2007"},
    {28598, "ibm-5012_P100-1999"},
    {28599, "ibm-920_P100-1995"},
    {28603, "ibm-921_P100-1995"},
    {28605, "ibm-923_P100-1998"},
    {50220, "ISO_2022,locale=ja,version=0"},
    {51932, "euc-jp-2007"},
    {51949, "ibm-970_P110_P110-2006_U2"},
    {52936, "HZ"},
    {54936, "gb18030"},
    {65000, "UTF-7"},
    {65001, "UTF-8"},
};

// Maps the alias constants to a concrete page number; any other number passes through unchanged.
int resolveAlias(int codePage) {
    switch (codePage) {
    case kCodePageAcp:
    case kCodePageThreadAcp:
        return kCodePageAnsi;
    case kCodePageOem:
        return 866;
    case kCodePageMac:
        return 10007;
    default:
        return codePage;
    }
}

// Linear scan of kCodePages after alias resolution; returns nullptr for any number not listed.
const CodePageEntry* findCodePage(int codePage) {
    codePage = resolveAlias(codePage);
    for (const CodePageEntry& e : kCodePages)
        if (e.number == codePage) return &e;
    return nullptr;
}

// The pages where every valid character is encodable, so encode repairs surrogates instead of
// installing a '?' substitute.
bool isUnicodeCodePage(int cp) {
    return cp == 1200 || cp == 1201 || cp == 12000 || cp == 12001 || cp == 65000 || cp == 65001;
}

// The error pointer is optional; with nullptr the message is dropped and callers see only the
// nullopt.
void setError(QString* error, QString text) {
    if (error) *error = std::move(text);
}

// Bytes that have no character become U+FFFD, whatever substitute the
// converter's own table prefers (some single-byte tables pick U+001A).
void U_CALLCONV toUnicodeReplacement(const void*, UConverterToUnicodeArgs* args, const char*,
                                     int32_t, UConverterCallbackReason reason, UErrorCode* err) {
    // Only the unassigned, illegal and irregular reasons carry bytes to replace.
    if (reason > UCNV_IRREGULAR) return; // reset, close and clone need nothing
    static const UChar kReplacement[1] = {0xFFFD};
    *err = U_ZERO_ERROR;
    ucnv_cbToUWriteUChars(args, kReplacement, 1, 0, err);
}

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// The converter is closed by the Converter deleter on every return path of the caller; on failure
// the message names the number, the ICU name and the ICU error.
Converter openConverter(const CodePageEntry& e, QString* error) {
    UErrorCode status = U_ZERO_ERROR;
    Converter c(ucnv_open(e.name, &status));
    if (U_FAILURE(status) || !c) {
        setError(error, QStringLiteral("Code page %1 (%2) is not available: %3")
                            .arg(e.number)
                            .arg(QLatin1String(e.name), QLatin1String(u_errorName(status))));
        return nullptr;
    }
    return c;
}

QString unknownCodePage(int codePage) {
    return QStringLiteral("Unknown code page %1").arg(codePage);
}

} // namespace

char16_t ansiToWideChar(unsigned char c) noexcept {
    // Bytes below 0x80 are ASCII; the rest index the 1251 table at c - 0x80.
    return c < 0x80 ? c : kHigh1251[c - 0x80];
}

char wideToAnsiChar(char16_t c) noexcept {
    int b = reverseLookup(c);
    // Units with no 1251 byte become '?'.
    return b < 0 ? '?' : static_cast<char>(b);
}

bool isAnsiChar(char16_t c) noexcept {
    // True for ASCII units and for every unit in the upper half of the 1251 table.
    return reverseLookup(c) >= 0;
}

QString fromAnsi(std::string_view s) {
    // Each byte yields exactly one unit, so the output has the input's length and is filled in
    // place.
    QString out(static_cast<qsizetype>(s.size()), Qt::Uninitialized);
    QChar* d = out.data();
    for (size_t i = 0; i < s.size(); ++i)
        d[i] = QChar(ansiToWideChar(static_cast<unsigned char>(s[i])));
    return out;
}

std::string toAnsi(QStringView s) {
    std::string out;
    // One byte per unit is an upper bound, since a surrogate pair yields a single '?'.
    out.reserve(static_cast<size_t>(s.size()));
    appendAnsi(out, reinterpret_cast<const char16_t*>(s.utf16()), static_cast<size_t>(s.size()));
    return out;
}

std::u16string ansiToWide(std::string_view s) {
    std::u16string out(s.size(), u'\0');
    for (size_t i = 0; i < s.size(); ++i)
        out[i] = ansiToWideChar(static_cast<unsigned char>(s[i]));
    return out;
}

std::string wideToAnsi(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    appendAnsi(out, s.data(), s.size());
    return out;
}

QString fromUtf8(std::string_view s) {
    QString out;
    // s.size() bounds the result: every byte yields at most one unit (a four-byte sequence gives
    // two units), so decoding never reallocates.
    out.reserve(static_cast<qsizetype>(s.size()));
    decodeUtf8(out, s);
    return out;
}

std::u16string utf8ToUtf16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    decodeUtf8(out, s);
    return out;
}

std::string toUtf8(QStringView s) {
    return encodeUtf8(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<size_t>(s.size()));
}

std::string utf16ToUtf8(std::u16string_view s) {
    return encodeUtf8(s.data(), s.size());
}

bool hasLoneSurrogates(QStringView s) noexcept {
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        char16_t c = s[i].unicode();
        // A valid pair is skipped as a whole so its low half is not taken for a lone one.
        if (isHigh(c) && i + 1 < n && isLow(s[i + 1].unicode()))
            ++i;
        else if (isHigh(c) || isLow(c))
            return true;
    }
    return false;
}

QString repairSurrogates(QStringView s) {
    // Works on a copy and replaces each lone surrogate in place, so the length never changes;
    // example: D800 0041 becomes FFFD 0041.
    QString out = s.toString();
    const qsizetype n = out.size();
    QChar* d = out.data();
    for (qsizetype i = 0; i < n; ++i) {
        char16_t c = d[i].unicode();
        if (isHigh(c) && i + 1 < n && isLow(d[i + 1].unicode()))
            ++i;
        else if (isHigh(c) || isLow(c))
            d[i] = QChar(0xFFFD);
    }
    return out;
}

bool isCodePageKnown(int codePage) noexcept {
    return findCodePage(codePage) != nullptr;
}

const char* codePageName(int codePage) noexcept {
    const CodePageEntry* e = findCodePage(codePage);
    // Unknown pages give an empty string rather than nullptr.
    return e ? e->name : "";
}

std::optional<QString> decode(std::string_view bytes, int codePage, QString* error) {
    const CodePageEntry* e = findCodePage(codePage);
    if (!e) {
        setError(error, unknownCodePage(codePage));
        return std::nullopt;
    }
    // Dispatch uses the resolved number, so alias numbers also reach the in-house converters.
    switch (e->number) {
    case kCodePageAnsi:
        return fromAnsi(bytes);
    case kCodePageUtf8:
        return fromUtf8(bytes);
    case kCodePageUtf16LE:
        return decodeUtf16(bytes, false);
    case kCodePageUtf16BE:
        return decodeUtf16(bytes, true);
    default:
        break;
    }
    Converter c = openConverter(*e, error);
    if (!c) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    // The replacement callback has to be installed before converting, or the converter's own
    // substitute would be used.
    ucnv_setToUCallBack(c.get(), toUnicodeReplacement, nullptr, nullptr, nullptr, &status);
    // Every byte yields at most two UTF-16 units (a replacement or a pair), so
    // one pass with this capacity always fits.
    const size_t capacity = bytes.size() * 2 + 16;
    QString out(static_cast<qsizetype>(capacity), Qt::Uninitialized);
    UChar* target = reinterpret_cast<UChar*>(out.data());
    UChar* const start = target;
    const char* source = bytes.data();
    // Passing true marks the input as complete, so a truncated sequence at the end goes to the
    // callback instead of being held back.
    ucnv_toUnicode(c.get(), &target, start + capacity, &source, bytes.data() + bytes.size(),
                   nullptr, true, &status);
    if (U_FAILURE(status)) {
        setError(error, QStringLiteral("Conversion from code page %1 failed: %2")
                            .arg(e->number)
                            .arg(QLatin1String(u_errorName(status))));
        return std::nullopt;
    }
    // Shrinks to the units actually written; the buffer was sized for the worst case.
    out.truncate(target - start);
    return out;
}

std::optional<std::string> encode(QStringView text, int codePage, QString* error) {
    const CodePageEntry* e = findCodePage(codePage);
    if (!e) {
        setError(error, unknownCodePage(codePage));
        return std::nullopt;
    }
    switch (e->number) {
    case kCodePageAnsi:
        return toAnsi(text);
    case kCodePageUtf8:
        return toUtf8(text);
    case kCodePageUtf16LE:
        return encodeUtf16(text, false);
    case kCodePageUtf16BE:
        return encodeUtf16(text, true);
    default:
        break;
    }
    Converter c = openConverter(*e, error);
    if (!c) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    // In the Unicode encodings only lone surrogates are unmappable; they are
    // repaired first. Elsewhere an unmappable character becomes '?'.
    QString repaired;
    if (isUnicodeCodePage(e->number)) {
        repaired = repairSurrogates(text);
        text = repaired;
    } else {
        // Installs '?' as the substitute so unmappable characters are replaced instead of failing
        // the conversion.
        ucnv_setSubstChars(c.get(), "?", 1, &status);
        ucnv_setFromUCallBack(c.get(), UCNV_FROM_U_CALLBACK_SUBSTITUTE, nullptr, nullptr, nullptr,
                              &status);
    }
    std::string out;
    // A first guess only; an overflow makes the loop retry with the exact length ICU reports.
    size_t capacity = static_cast<size_t>(text.size()) * 4 + 16;
    for (;;) {
        out.resize(capacity);
        status = U_ZERO_ERROR;
        int32_t n = ucnv_fromUChars(c.get(), out.data(), static_cast<int32_t>(out.size()),
                                    reinterpret_cast<const UChar*>(text.utf16()),
                                    static_cast<int32_t>(text.size()), &status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            // On overflow ICU returns the needed length in n; the converter is reset because the
            // failed pass left state in it.
            capacity = static_cast<size_t>(n) + 16;
            ucnv_reset(c.get());
            continue;
        }
        if (U_FAILURE(status)) {
            setError(error, QStringLiteral("Conversion to code page %1 failed: %2")
                                .arg(e->number)
                                .arg(QLatin1String(u_errorName(status))));
            return std::nullopt;
        }
        // Trims to the n bytes actually written.
        out.resize(static_cast<size_t>(n));
        return out;
    }
}

} // namespace rtl
