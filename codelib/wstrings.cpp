/*
 * Implements UTF-16 text helpers in three layers: routines over zero-terminated char16_t buffers,
 * helpers over counted QStringView/QString text, and formatters that return 8-bit std::string.
 * Every substring search goes through findWhole, which retries QStringView::indexOf until a hit
 * splits no surrogate pair, so the Pos, Parse, Quote and Replace results always fall on character
 * boundaries. Several counted helpers first cut their inputs at the first zero unit with
 * beforeZero, so they agree with the zero-terminated routines. Apart from constant tables there is
 * no state, and the functions need no call order.
 */
#include "codelib/wstrings.h"

#include "platform/rtl/codepage.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/format.h"
#include "platform/rtl/textcase.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace codelib {

namespace {

// High (leading) surrogates are D800-DBFF; isLow below takes the trailing range DC00-DFFF.
inline bool isHigh(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
inline bool isLow(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// memcpy writes the word byte-wise, so dest need not be 4-byte aligned and no uint32_t lvalue is
// formed over foreign memory.
inline void storeWord(void* dest, int index, uint32_t value) {
    std::memcpy(static_cast<char*>(dest) + 4 * static_cast<size_t>(index), &value, 4);
}

// A lone zero unit that orEmpty hands out for a null pointer, so the scanning loops can always
// read a terminator instead of testing for null.
const char16_t kEmpty[1] = {0};
inline const char16_t* orEmpty(const char16_t* p) {
    return p ? p : kEmpty;
}

// The part of s before its first zero unit.
QStringView beforeZero(QStringView s) {
    const qsizetype z = s.indexOf(QChar(0));
    return z < 0 ? s : s.left(z);
}

// True when s[at, at + len) starts and ends on character boundaries (it
// splits no surrogate pair).
bool onBoundaries(QStringView s, qsizetype at, qsizetype len) {
    // A start inside a pair is a low surrogate right after a high one; in D83D DE00 a match at
    // index 1 is refused. s[at] is readable because callers pass a non-empty match.
    if (at > 0 && isLow(s[at].unicode()) && isHigh(s[at - 1].unicode())) return false;
    const qsizetype end = at + len;
    // The end < size test keeps the read inside s; a match reaching the end of s always ends on a
    // boundary.
    if (end < s.size() && isLow(s[end].unicode()) && isHigh(s[end - 1].unicode())) return false;
    return true;
}

// First index >= from of needle in hay that splits no surrogate pair, or -1.
qsizetype findWhole(QStringView hay, QStringView needle, qsizetype from) {
    // An empty needle counts as absent, so PosW, ParseEx and StrPosW never report a match of
    // nothing at position 0.
    if (needle.isEmpty()) return -1;
    for (;;) {
        const qsizetype p = hay.indexOf(needle, from);
        if (p < 0 || onBoundaries(hay, p, needle.size())) return p;
        // Only this start is skipped, so a later or overlapping hit is still found; for hay x D83D
        // DE00 and needle DE00 the hit at 2 is refused and the retry from 3 returns -1.
        from = p + 1;
    }
}

// The code point that ends just before index i, or that starts at i.
char32_t codePointBefore(QStringView s, qsizetype i) {
    // Needs i >= 1. A low surrogate at index 0, or one not preceded by a high surrogate, comes
    // back as the bare unit.
    char16_t c = s[i - 1].unicode();
    if (isLow(c) && i >= 2 && isHigh(s[i - 2].unicode()))
        return QChar::surrogateToUcs4(s[i - 2], s[i - 1]);
    return c;
}

char32_t codePointAt(QStringView s, qsizetype i) {
    // Needs i < s.size(); a high surrogate at the end of s is returned on its own.
    char16_t c = s[i].unicode();
    if (isHigh(c) && i + 1 < s.size() && isLow(s[i + 1].unicode()))
        return QChar::surrogateToUcs4(s[i], s[i + 1]);
    return c;
}

// A word boundary character: blank or punctuation (the platform's space and
// punctuation classes, which also hold symbols such as "+", "$", "<").
bool isWordBoundary(char32_t c) {
    return QChar::isSpace(c) || QChar::isPunct(c) || QChar::isSymbol(c);
}

// The decimal digits of |value|.
std::string magnitudeDigits(int64_t value) {
    // Negating in unsigned arithmetic gives the magnitude even for INT64_MIN, whose int64_t
    // negation would overflow; INT64_MIN yields 9223372036854775808.
    const uint64_t m =
        value < 0 ? 0ull - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    return std::to_string(m);
}

} // namespace

// --- Zero-terminated buffers ----------------------------------------------------

void FillDWord(uint32_t value, void* dest, int count) noexcept {
    // Zero and negative counts write nothing.
    if (count <= 0) return;
    // More than 32 words are stored by a plain loop in ascending order.
    if (count > 32) {
        for (int i = 0; i < count; ++i)
            storeWord(dest, i, value);
        return;
    }
    // One store per word, entered at the count and falling through to 1.
#define KS_STORE(n)                                                                                \
    case n:                                                                                        \
        storeWord(dest, n - 1, value);                                                             \
        [[fallthrough]];
    // One case a line: the formatter would fold the macro calls.
    // clang-format off
    switch (count) {
        // count 3 enters at KS_STORE(3) and falls through, storing words 2, 1 and 0 in that order
        // before reaching default.
        KS_STORE(32)
        KS_STORE(31)
        KS_STORE(30)
        KS_STORE(29)
        KS_STORE(28)
        KS_STORE(27)
        KS_STORE(26)
        KS_STORE(25)
        KS_STORE(24)
        KS_STORE(23)
        KS_STORE(22)
        KS_STORE(21)
        KS_STORE(20)
        KS_STORE(19)
        KS_STORE(18)
        KS_STORE(17)
        KS_STORE(16)
        KS_STORE(15)
        KS_STORE(14)
        KS_STORE(13)
        KS_STORE(12)
        KS_STORE(11)
        KS_STORE(10)
        KS_STORE(9)
        KS_STORE(8)
        KS_STORE(7)
        KS_STORE(6)
        KS_STORE(5)
        KS_STORE(4)
        KS_STORE(3)
        KS_STORE(2)
        KS_STORE(1)
    default:
        // Reached only after case 1 has stored word 0, because count is 1..32 here.
        break;
    }
    // clang-format on
#undef KS_STORE
}

uint32_t FillDWords(void* dest, int count, uint32_t value) noexcept {
    // value is returned unchanged, even when nothing is stored.
    if (count > 0) FillDWord(value, dest, count);
    return value;
}

int MoveDWords(const void* source, void* dest, int count) noexcept {
    // memmove, because the areas may overlap; count words are 4 * count bytes.
    if (count > 0 && source != dest) std::memmove(dest, source, 4 * static_cast<size_t>(count));
    return count;
}

char16_t* AllocWideBuffer(int count) noexcept {
    // The limit keeps count * 2 + 4 within INT32_MAX: the largest count, 1073741821, needs
    // 2147483646 bytes.
    if (count < 0 || count > (INT32_MAX - 4) / 2) return nullptr;
    const uint32_t bytes = static_cast<uint32_t>(count) * 2 + 4;
    // calloc zero-fills, so every unit reads as a terminator until it is written; count 0 gives a
    // 4-byte block whose text pointer sits at its end.
    char* block = static_cast<char*>(std::calloc(bytes, 1));
    if (!block) return nullptr;
    // The size word sits in front of the text; FreeWideBuffer steps back over it.
    std::memcpy(block, &bytes, 4);
    return reinterpret_cast<char16_t*>(block + 4);
}

void FreeWideBuffer(char16_t* buffer) noexcept {
    // Goes back the 4 bytes of the size word to the pointer that calloc returned, so only pointers
    // from AllocWideBuffer may be passed.
    if (buffer) std::free(reinterpret_cast<char*>(buffer) - 4);
}

int StrLenW(const char16_t* text) noexcept {
    if (!text) return 0;
    const char16_t* p = text;
    while (*p)
        ++p;
    return static_cast<int>(p - text);
}

const char16_t* StrScanW(const char16_t* text, char16_t unit) noexcept {
    text = orEmpty(text);
    for (;; ++text) {
        // The unit is tested before the terminator, so a search for unit 0 returns the
        // terminator's address.
        if (*text == unit) return text;
        if (!*text) return nullptr;
    }
}

const char16_t* StrRScanW(const char16_t* text, char16_t unit) noexcept {
    text = orEmpty(text);
    const char16_t* found = nullptr;
    for (;; ++text) {
        // found keeps the latest hit; for unit 0 it ends as the terminator.
        if (*text == unit) found = text;
        if (!*text) return found;
    }
}

const char16_t* StrPosW(const char16_t* text, const char16_t* sub) noexcept {
    if (!text || !sub || !*sub) return nullptr;
    const int n = StrLenW(text), m = StrLenW(sub);
    // A longer sub can never match. findWhole then refuses a hit that would start on the second
    // half of a pair in text.
    if (m > n) return nullptr;
    const qsizetype p = findWhole(QStringView(text, n), QStringView(sub, m), 0);
    return p < 0 ? nullptr : text + p;
}

const char16_t* StrEndW(const char16_t* text) noexcept {
    text = orEmpty(text);
    while (*text)
        ++text;
    return text;
}

int StrCompW(const char16_t* text1, const char16_t* text2) noexcept {
    // Indexed by unit >> 11: D800-DFFF move up by 0x2000, E000-FFFF down by
    // 0x800 (modulo 65536), which puts surrogates above every other unit.
    static constexpr std::array<int16_t, 32> kFixUp = [] {
        std::array<int16_t, 32> t{};
        t[27] = 0x2000;
        for (int i = 28; i < 32; ++i)
            t[i] = static_cast<int16_t>(0xF800);
        return t;
    }();
    text1 = orEmpty(text1);
    text2 = orEmpty(text2);
    for (size_t i = 0;; ++i) {
        // The fix-up in action: U+E000 becomes 0xD800, while the high surrogate 0xD83D becomes
        // 0xF83D. A text holding a supplementary character therefore sorts after one holding
        // U+E000, as code points do.
        const uint16_t a = static_cast<uint16_t>(text1[i] + kFixUp[text1[i] >> 11]);
        const uint16_t b = static_cast<uint16_t>(text2[i] + kFixUp[text2[i] >> 11]);
        if (a != b) return static_cast<int>(a) - static_cast<int>(b);
        // Only unit 0 maps to 0, so a == b at a terminator means both texts end here.
        if (!text1[i]) return 0;
    }
}

int StrICompW(const char16_t* text1, const char16_t* text2) {
    text1 = orEmpty(text1);
    text2 = orEmpty(text2);
    // StrLenW supplies the lengths, so the comparison stops at each terminator.
    return rtl::compareText(QStringView(text1, StrLenW(text1)), QStringView(text2, StrLenW(text2)));
}

char16_t* StrLCopyW(char16_t* dest, const char16_t* source, int maxLen) noexcept {
    source = orEmpty(source);
    int n = 0;
    while (n < maxLen && source[n])
        ++n;
    // Stopping at maxLen must not keep the first half of a pair.
    if (n > 0 && n == maxLen && isHigh(source[n - 1]) && isLow(source[n])) --n;
    // memmove, so dest and source may overlap.
    std::memmove(dest, source, static_cast<size_t>(n) * 2);
    dest[n] = 0;
    return dest;
}

// --- Counted strings ------------------------------------------------------------

QString FirstNonEmpty(const QString& a, const QString& b, const QString& c) {
    if (!a.isEmpty()) return a;
    if (!b.isEmpty()) return b;
    return c;
}

int CompareTextW(QStringView s1, QStringView s2) {
    return rtl::compareText(s1, s2);
}

bool SameTextW(QStringView s1, QStringView s2) {
    return rtl::sameText(s1, s2);
}

bool SameStrW(QStringView s1, QStringView s2) noexcept {
    // Cutting both at a zero unit matches StrCompW, which stops at each terminator.
    return beforeZero(s1) == beforeZero(s2);
}

int LastDelimiter(QStringView delimiters, QStringView s) noexcept {
    qsizetype i = s.size();
    while (i > 0) {
        qsizetype start = i - 1;
        // Steps back over a whole pair, so the test below compares a complete character.
        if (isLow(s[start].unicode()) && start > 0 && isHigh(s[start - 1].unicode())) --start;
        const QStringView ch = s.mid(start, i - start);
        // Zero is excluded explicitly, and findWhole refuses a single unit that occurs only as
        // half of a pair in delimiters; for "/\" and "a/b" the result is 2.
        if (ch != QStringView(u"\0", 1) && findWhole(delimiters, ch, 0) >= 0)
            return static_cast<int>(start + 1);
        i = start;
    }
    return 0;
}

QString Parse(QString& str, QChar separator) {
    return ParseEx(str, QStringView(&separator, 1));
}

QString ParseEx(QString& str, QStringView separator) {
    // The whole of str is searched, zero units included; an empty separator gives -1 here and so
    // returns all of str.
    const qsizetype p = findWhole(str, separator, 0);
    if (p < 0) {
        QString all = str;
        str.clear();
        return all;
    }
    QString head = str.left(p);
    // Removes the head together with the separator: str "a,b,c" with "," returns "a" and leaves
    // "b,c".
    str.remove(0, p + separator.size());
    return head;
}

QString AddSlash(const QString& fileName) {
    if (fileName.isEmpty() || fileName.endsWith(u'/') || fileName.endsWith(u'\\')) return fileName;
    return fileName + u'/';
}

QString DelSlash(const QString& fileName) {
    // Only one slash goes; "a//" becomes "a/".
    if (fileName.endsWith(u'/') || fileName.endsWith(u'\\'))
        return fileName.left(fileName.size() - 1);
    return fileName;
}

int PosW(QStringView sub, QStringView s) noexcept {
    // findWhole's -1 becomes 0, and a hit at index p becomes the 1-based p + 1.
    return static_cast<int>(findWhole(beforeZero(s), beforeZero(sub), 0) + 1);
}

int PosExW(QStringView sub, QStringView s, int offset) noexcept {
    if (offset == 0) return PosW(sub, s);
    // An offset below 1 searches from the start (it would otherwise give a
    // position before the text).
    const qsizetype start = offset < 1 ? 0 : offset - 1;
    // An offset past the end, such as 5 on a text of 4 units, finds nothing.
    if (start >= s.size()) return 0;
    // The part from offset on is searched up to its own first zero.
    const qsizetype zero = s.indexOf(QChar(0), start);
    const QStringView hay = zero < 0 ? s : s.left(zero);
    // The search starts at start within the full hay, so the index is already relative to s:
    // PosExW("b", "abab", 3) searches from index 2 and gives 4.
    return static_cast<int>(findWhole(hay, beforeZero(sub), start) + 1);
}

int CharPos(QStringView s, QChar ch, int index) noexcept {
    if (s.isEmpty() || index < 1 || index > s.size()) return 0;
    // The 1-based index becomes the 0-based start: CharPos("a,b,c", ',', 3) searches from index 2
    // and returns 4.
    return static_cast<int>(findWhole(s, QStringView(&ch, 1), index - 1) + 1);
}

QString QuotedStr(QStringView s, QChar quote) {
    const QStringView scan = beforeZero(s);
    const QStringView q(&quote, 1);
    // Without a quote the whole s is enclosed, zero units and what follows them included; only the
    // doubling path below drops text after a zero.
    if (findWhole(scan, q, 0) < 0) return quote + s.toString() + quote;
    QString out(quote);
    qsizetype from = 0;
    // Each chunk ends with the quote it found, and one more quote is added: "it's" with ' becomes
    // 'it''s'.
    for (qsizetype p; (p = findWhole(scan, q, from)) >= 0; from = p + 1) {
        out += scan.mid(from, p + 1 - from);
        out += quote;
    }
    out += scan.mid(from);
    out += quote;
    return out;
}

QString UpperCaseW(QStringView s) {
    return rtl::upperCase(s);
}

QString StringReplaceEx(QStringView s, QStringView oldPattern, QStringView newPattern,
                        TReplaceFlags flags, bool wholeWord) {
    if (oldPattern.isEmpty()) return s.toString();
    const bool ignoreCase = flags & rfIgnoreCase;
    // Upper-casing keeps every position, so matches in the copies are matches
    // in s.
    const QString upperText = ignoreCase ? rtl::upperCase(s) : QString();
    const QString upperPattern = ignoreCase ? rtl::upperCase(oldPattern) : QString();
    const QStringView hay = ignoreCase ? QStringView(upperText) : s;
    const QStringView pattern = ignoreCase ? QStringView(upperPattern) : oldPattern;
    QString out;
    qsizetype pos = 0;
    for (qsizetype p; (p = findWhole(hay, pattern, pos)) >= 0;) {
        const qsizetype end = p + pattern.size();
        // Neighbours are read from s, not from the upper-cased copy, because positions agree; a
        // missing neighbour at either end counts as a boundary.
        if (wholeWord && ((p > 0 && !isWordBoundary(codePointBefore(s, p))) ||
                          (end < s.size() && !isWordBoundary(codePointAt(s, end))))) {
            // A refused hit is copied through whole and the search resumes after it. In "cat
            // catalog" with "cat" as a whole word, the second hit stays as it is.
            out += s.mid(pos, end - pos);
            pos = end;
            continue;
        }
        out += s.mid(pos, p - pos);
        out += newPattern;
        pos = end;
        // Only a counted replacement ends the loop without rfReplaceAll; refused whole-word hits
        // do not.
        if (!(flags & rfReplaceAll)) break;
    }
    // Copies the text after the last match, or all of s when nothing matched.
    out += s.mid(pos);
    return out;
}

QString ReplaceAll(QStringView s, QStringView oldPattern, QStringView newPattern, bool wholeWord) {
    return StringReplaceEx(s, oldPattern, newPattern, rfReplaceAll, wholeWord);
}

QString ReplaceAllText(QStringView s, QStringView oldPattern, QStringView newPattern,
                       bool wholeWord) {
    return StringReplaceEx(s, oldPattern, newPattern, rfReplaceAll | rfIgnoreCase, wholeWord);
}

// --- Conversions and formatting -------------------------------------------------

std::string IntToDigits(int64_t value, int digits) {
    const std::string body = magnitudeDigits(value);
    const std::string sign = value < 0 ? "-" : "";
    // The count is signed, so a width shorter than the text pads nothing. Value -5 with digits 3
    // gives body "5", sign "-", one zero, "-05".
    const long zeros = static_cast<long>(digits) - static_cast<long>(sign.size() + body.size());
    return sign + (zeros > 0 ? std::string(static_cast<size_t>(zeros), '0') : std::string()) + body;
}

bool TextToBool(std::string_view s) {
    if (s.empty()) return false;
    int i;
    // The integer test comes first, so "0" and "-3" are decided by their sign; "2.5" fails it and
    // is tried as a float.
    if (rtl::TryStrToInt(s, i)) return i > 0;
    double d;
    if (rtl::TryStrToFloat(s, d)) return d > 0;
    for (const char* word : {"True", "Yes", "T", "Y"})
        if (rtl::sameName(s, std::string_view(word))) return true;
    return false;
}

bool TextToBool(QStringView s) {
    // The text is converted to 8-bit text with rtl::toAnsi and then goes through the
    // std::string_view overload.
    return TextToBool(std::string_view(rtl::toAnsi(s)));
}

int32_t FileTimeToFileDate(int64_t fileTime) {
    // 100-ns ticks from 1601-01-01 to 1970-01-01.
    constexpr int64_t kUnixEpoch = 116444736000000000LL;
    // Negative file times give 0.
    if (fileTime < 0) return 0;
    int64_t seconds = (fileTime - kUnixEpoch) / 10000000;
    // Division truncates toward zero, so a time before 1970 leaves a negative remainder and
    // seconds drops by one to the floor: -5 ticks gives 0, then -1.
    if ((fileTime - kUnixEpoch) % 10000000 < 0) --seconds;
    const time_t t = static_cast<time_t>(seconds);
    struct tm local;
    if (!localtime_r(&t, &local)) return 0;
    const int year = local.tm_year + 1900;
    // The 7-bit year field holds offsets 0..127 from 1980, hence 2107.
    if (year < 1980 || year > 2107) return 0;
    const uint32_t date =
        static_cast<uint32_t>((year - 1980) << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
    const uint32_t time =
        static_cast<uint32_t>(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
    // The shift is done in uint32_t so a year offset with bit 6 set cannot overflow a signed int;
    // the result is then reinterpreted as int32_t.
    return static_cast<int32_t>(date << 16 | time);
}

QString FormatFileDate(int32_t fileDate) {
    rtl::TDateTime dt;
    // A date or time that does not decode gives an empty QString.
    if (!rtl::TryFileDateToDateTime(fileDate, dt)) return {};
    return rtl::DateTimeToStr(dt);
}

std::string FormatFileSize(int64_t fileSize, bool quickConvert) {
    if (fileSize == -1) return {};
    if (fileSize == 0) return "0 KB";
    if (quickConvert) {
        // Kilobytes rounded up, in wide arithmetic so the largest sizes do
        // not overflow.
        const __int128 kb = (static_cast<__int128>(fileSize) + 1023) / 1024;
        return rtl::FormatFloat(std::string_view("###,###,###.## KB"), static_cast<double>(kb));
    }
    double value;
    const char* unit;
    // 1 MiB and 1 GiB are the thresholds: 1536 gives "1.50 KB", and 1048576 gives "1.00 MB".
    if (fileSize < 1048576) {
        value = fileSize / 1024.0;
        unit = " KB";
    } else if (fileSize < 1073741824) {
        value = fileSize / 1048576.0;
        unit = " MB";
    } else {
        value = fileSize / 1073741824.0;
        unit = " GB";
    }
    return rtl::Format(std::string_view("%.2f"), {value}) + unit;
}

std::string FormatAttr(uint32_t attr) {
    // bits[i] pairs with letter i of "rahsce", and a clear bit turns that letter into '-'; attr
    // 0x21 gives "ra----".
    static const uint32_t bits[6] = {0x1, 0x20, 0x2, 0x4, 0x800, 0x4000};
    std::string out = "rahsce";
    for (int i = 0; i < 6; ++i)
        if (!(attr & bits[i])) out[static_cast<size_t>(i)] = '-';
    return out;
}

std::string FormatTime(int64_t seconds) {
    // 3725 gives "01:02:05"; hours are not wrapped, so 360000 gives "100:00:00".
    return IntToDigits(seconds / 3600, 2) + ":" + IntToDigits(seconds % 3600 / 60, 2) + ":" +
           IntToDigits(seconds % 60, 2);
}

std::string FormatTimeMSecs(int64_t milliSeconds) {
    // 61005 gives "01:01.005": 1 minute, 1 second and 5 milliseconds padded to three digits.
    return IntToDigits(milliSeconds / 60000, 2) + ":" +
           IntToDigits(milliSeconds % 60000 / 1000, 2) + "." + IntToDigits(milliSeconds % 1000, 3);
}

} // namespace codelib
