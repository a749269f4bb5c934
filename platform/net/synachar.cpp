/*
 * Converts 8-bit text between the TMimeChar sets in two iconv steps: it decodes the text to UTF-32
 * code points, optionally remaps those with a table, and encodes them into the target. kCharsets
 * is indexed by the enum value, which is checked at compile time, and gives each set its MIME
 * name, its iconv name and its aliases. Name lookups compare spellings put into one normal form.
 * When a set has no iconv name, or a converter cannot be opened, the text comes back unchanged.
 * IdealCharsetCoding reuses the same decode and encode steps to count the characters each
 * candidate set would lose.
 */
#include "platform/net/synachar.h"

#include "platform/rtl/codepage.h"

#include <cerrno>
#include <climits>
#include <iconv.h>

namespace net::syna {

namespace {

// An empty aliases string means the set has no other names.
struct Charset {
    TMimeChar value;
    const char* id;      // MIME name
    const char* iconv;   // iconv name, nullptr when iconv lacks the set
    const char* aliases; // more names, comma-separated
};

// One row per set, in the order of TMimeChar.
// clang-format off
constexpr Charset kCharsets[] = {
    {TMimeChar::ISO_8859_1, "ISO-8859-1", "ISO-8859-1", "LATIN1,US-ASCII,ASCII,L1"},
    {TMimeChar::ISO_8859_2, "ISO-8859-2", "ISO-8859-2", "LATIN2,L2"},
    {TMimeChar::ISO_8859_3, "ISO-8859-3", "ISO-8859-3", "LATIN3,L3"},
    {TMimeChar::ISO_8859_4, "ISO-8859-4", "ISO-8859-4", "LATIN4,L4"},
    {TMimeChar::ISO_8859_5, "ISO-8859-5", "ISO-8859-5", "CYRILLIC"},
    {TMimeChar::ISO_8859_6, "ISO-8859-6", "ISO-8859-6", "ARABIC"},
    {TMimeChar::ISO_8859_7, "ISO-8859-7", "ISO-8859-7", "GREEK"},
    {TMimeChar::ISO_8859_8, "ISO-8859-8", "ISO-8859-8", "HEBREW,ISO-8859-8-I"},
    {TMimeChar::ISO_8859_9, "ISO-8859-9", "ISO-8859-9", "LATIN5,L5"},
    {TMimeChar::ISO_8859_10, "ISO-8859-10", "ISO-8859-10", "LATIN6,L6"},
    {TMimeChar::ISO_8859_13, "ISO-8859-13", "ISO-8859-13", "LATIN7"},
    {TMimeChar::ISO_8859_14, "ISO-8859-14", "ISO-8859-14", "LATIN8"},
    {TMimeChar::ISO_8859_15, "ISO-8859-15", "ISO-8859-15", "LATIN9,LATIN-9"},
    {TMimeChar::CP1250, "windows-1250", "CP1250", ""},
    {TMimeChar::CP1251, "windows-1251", "CP1251", ""},
    {TMimeChar::CP1252, "windows-1252", "CP1252", ""},
    {TMimeChar::CP1253, "windows-1253", "CP1253", ""},
    {TMimeChar::CP1254, "windows-1254", "CP1254", ""},
    {TMimeChar::CP1255, "windows-1255", "CP1255", ""},
    {TMimeChar::CP1256, "windows-1256", "CP1256", ""},
    {TMimeChar::CP1257, "windows-1257", "CP1257", ""},
    {TMimeChar::CP1258, "windows-1258", "CP1258", ""},
    {TMimeChar::KOI8_R, "KOI8-R", "KOI8-R", "CSKOI8R"},
    {TMimeChar::CP895, "CP895", nullptr, "KAMENICKY"},
    {TMimeChar::CP852, "IBM852", "CP852", ""},
    {TMimeChar::UCS_2, "ISO-10646-UCS-2", "UCS-2BE", "UCS-2,UCS-2BE"},
    {TMimeChar::UCS_4, "ISO-10646-UCS-4", "UCS-4BE", "UCS-4,UCS-4BE"},
    {TMimeChar::UTF_8, "UTF-8", "UTF-8", "UTF8"},
    {TMimeChar::UTF_7, "UTF-7", "UTF-7", "UNICODE-1-1-UTF-7"},
    {TMimeChar::UTF_7mod, "UTF-7-IMAP", "UTF-7-IMAP", "UTF-7MOD"},
    {TMimeChar::UCS_2LE, "UCS-2LE", "UCS-2LE", ""},
    {TMimeChar::UCS_4LE, "UCS-4LE", "UCS-4LE", ""},
    {TMimeChar::UTF_16, "UTF-16", "UTF-16BE", "UTF-16BE"},
    {TMimeChar::UTF_16LE, "UTF-16LE", "UTF-16LE", ""},
    {TMimeChar::UTF_32, "UTF-32", "UTF-32BE", "UTF-32BE"},
    {TMimeChar::UTF_32LE, "UTF-32LE", "UTF-32LE", ""},
    {TMimeChar::C99, "C99", nullptr, ""},
    {TMimeChar::JAVA, "JAVA", nullptr, ""},
    {TMimeChar::ISO_8859_16, "ISO-8859-16", "ISO-8859-16", "LATIN10"},
    {TMimeChar::KOI8_U, "KOI8-U", "KOI8-U", ""},
    {TMimeChar::KOI8_RU, "KOI8-RU", "KOI8-RU", ""},
    {TMimeChar::CP862, "IBM862", "CP862", ""},
    {TMimeChar::CP866, "IBM866", "CP866", ""},
    {TMimeChar::MAC, "macintosh", "MACINTOSH", "MAC,X-MAC-ROMAN,MACROMAN"},
    {TMimeChar::MACCE, "x-mac-ce", "MAC-CENTRALEUROPE", "MACCE,X-MAC-CENTRALEURROMAN"},
    {TMimeChar::MACICE, "x-mac-icelandic", "MAC-IS", "MACICELAND"},
    {TMimeChar::MACCRO, "x-mac-croatian", nullptr, "MACCROATIAN"},
    {TMimeChar::MACRO, "x-mac-romanian", nullptr, "MACROMANIA"},
    {TMimeChar::MACCYR, "x-mac-cyrillic", "MAC-CYRILLIC", "MACCYRILLIC"},
    {TMimeChar::MACUK, "x-mac-ukrainian", "MAC-UK", "MACUKRAINIAN"},
    {TMimeChar::MACGR, "x-mac-greek", nullptr, "MACGREEK"},
    {TMimeChar::MACTU, "x-mac-turkish", nullptr, "MACTURKISH"},
    {TMimeChar::MACHEB, "x-mac-hebrew", nullptr, "MACHEBREW"},
    {TMimeChar::MACAR, "x-mac-arabic", nullptr, "MACARABIC"},
    {TMimeChar::MACTH, "x-mac-thai", nullptr, "MACTHAI"},
    {TMimeChar::ROMAN8, "hp-roman8", "HP-ROMAN8", "ROMAN8,R8"},
    {TMimeChar::NEXTSTEP, "NEXTSTEP", nullptr, ""},
    {TMimeChar::ARMASCII, "ARMSCII-8", "ARMSCII-8", ""},
    {TMimeChar::GEORGIAN_AC, "GEORGIAN-ACADEMY", "GEORGIAN-ACADEMY", ""},
    {TMimeChar::GEORGIAN_PS, "GEORGIAN-PS", "GEORGIAN-PS", ""},
    {TMimeChar::KOI8_T, "KOI8-T", "KOI8-T", ""},
    {TMimeChar::MULELAO, "MULELAO-1", nullptr, ""},
    {TMimeChar::CP1133, "IBM-CP1133", "CP1133", ""},
    {TMimeChar::TIS620, "TIS-620", "TIS-620", "TIS620"},
    {TMimeChar::CP874, "windows-874", "CP874", ""},
    {TMimeChar::VISCII, "VISCII", "VISCII", ""},
    {TMimeChar::TCVN, "TCVN5712-1", "TCVN5712-1", "TCVN"},
    {TMimeChar::ISO_IR_14, "ISO646-JP", "ISO-IR-14", "ISO-IR-14,JIS_C6220-1969-RO"},
    {TMimeChar::JIS_X0201, "JIS_X0201", nullptr, ""},
    {TMimeChar::JIS_X0208, "JIS_X0208", nullptr, "JIS_C6226-1983"},
    {TMimeChar::JIS_X0212, "JIS_X0212-1990", nullptr, "JIS_X0212"},
    {TMimeChar::GB1988_80, "GB_1988-80", "GB_1988-80", "ISO646-CN"},
    {TMimeChar::GB2312_80, "GB_2312-80", nullptr, ""},
    {TMimeChar::ISO_IR_165, "ISO-IR-165", nullptr, ""},
    {TMimeChar::ISO_IR_149, "KS_C_5601-1987", nullptr, "ISO-IR-149,KSC5601"},
    {TMimeChar::EUC_JP, "EUC-JP", "EUC-JP", ""},
    {TMimeChar::SHIFT_JIS, "Shift_JIS", "SHIFT_JIS", "SJIS,MS_KANJI"},
    {TMimeChar::CP932, "windows-31j", "CP932", ""},
    {TMimeChar::ISO_2022_JP, "ISO-2022-JP", "ISO-2022-JP", ""},
    {TMimeChar::ISO_2022_JP1, "ISO-2022-JP-1", nullptr, ""},
    {TMimeChar::ISO_2022_JP2, "ISO-2022-JP-2", "ISO-2022-JP-2", ""},
    {TMimeChar::GB2312, "GB2312", "EUC-CN", "EUC-CN"},
    {TMimeChar::CP936, "GBK", "CP936", ""},
    {TMimeChar::GB18030, "GB18030", "GB18030", ""},
    {TMimeChar::ISO_2022_CN, "ISO-2022-CN", "ISO-2022-CN", ""},
    {TMimeChar::ISO_2022_CNE, "ISO-2022-CN-EXT", "ISO-2022-CN-EXT", ""},
    {TMimeChar::HZ, "HZ-GB-2312", nullptr, "HZ"},
    {TMimeChar::EUC_TW, "EUC-TW", "EUC-TW", ""},
    {TMimeChar::BIG5, "Big5", "BIG5", ""},
    {TMimeChar::CP950, "CP950", "CP950", ""},
    {TMimeChar::BIG5_HKSCS, "Big5-HKSCS", "BIG5-HKSCS", ""},
    {TMimeChar::EUC_KR, "EUC-KR", "EUC-KR", ""},
    {TMimeChar::CP949, "CP949", "CP949", "UHC,KS_C_5601-1987-UHC"},
    {TMimeChar::CP1361, "JOHAB", "JOHAB", ""},
    {TMimeChar::ISO_2022_KR, "ISO-2022-KR", "ISO-2022-KR", ""},
    {TMimeChar::CP737, "CP737", "CP737", ""},
    {TMimeChar::CP775, "IBM775", "CP775", ""},
    {TMimeChar::CP853, "CP853", nullptr, ""},
    {TMimeChar::CP855, "IBM855", "CP855", ""},
    {TMimeChar::CP857, "IBM857", "CP857", ""},
    {TMimeChar::CP858, "IBM00858", "CP858", ""},
    {TMimeChar::CP860, "IBM860", "CP860", ""},
    {TMimeChar::CP861, "IBM861", "CP861", ""},
    {TMimeChar::CP863, "IBM863", "CP863", ""},
    {TMimeChar::CP864, "IBM864", "CP864", ""},
    {TMimeChar::CP865, "IBM865", "CP865", ""},
    {TMimeChar::CP869, "IBM869", "CP869", ""},
    {TMimeChar::CP1125, "CP1125", "CP1125", ""},
};
// clang-format on
static_assert(std::size(kCharsets) == kMimeCharCount);

// row() reads kCharsets[int(v)] as v's row, so the build fails if a row is added, removed or
// moved.
constexpr bool rowsInOrder() {
    for (int i = 0; i < kMimeCharCount; ++i)
        if (int(kCharsets[i].value) != i) return false;
    return true;
}
static_assert(rowsInOrder(), "one row per TMimeChar, in its order");

const Charset& row(TMimeChar v) {
    const int i = int(v);
    // A value outside 0..107 (an enum class over uint8_t can hold up to 255) falls back to row 0,
    // ISO-8859-1, instead of reading past the table.
    return kCharsets[i >= 0 && i < kMimeCharCount ? i : 0];
}

// Upper case, '_' as '-', "X-" dropped, "WINDOWS-" and "IBM" as "CP",
// "ISO8859" as "ISO-8859", so that the usual spellings of a name meet.
std::string normalName(std::string_view s) {
    std::string n;
    for (const char c : s) {
        // Dropping quotes lets a quoted header value such as "utf-8" match.
        if (c == ' ' || c == '\t' || c == '"') continue;
        n += c == '_' ? '-' : (c >= 'a' && c <= 'z' ? char(c - 32) : c);
    }
    // "X-" goes first, so "x-mac-ce" becomes "MAC-CE", the same as the table's own id after
    // normalising.
    if (n.rfind("X-", 0) == 0) n.erase(0, 2);
    // "windows-1250" becomes "CP1250", which matches the row's iconv name.
    if (n.rfind("WINDOWS-", 0) == 0) n = "CP" + n.substr(8);
    if (n.rfind("IBM-", 0) == 0) n.erase(0, 4);
    // "IBM852" becomes "CP852". For "IBM00858" the result is "CP00858", then zeros after "CP" are
    // dropped while more than five characters remain: "CP0858", then "CP858".
    if (n.rfind("IBM", 0) == 0 && n.size() > 3 && n[3] >= '0' && n[3] <= '9') {
        n = "CP" + n.substr(3);
        while (n.size() > 5 && n[2] == '0')
            n.erase(2, 1);
    }
    // "ISO88591" becomes "ISO-88591" here and then "ISO-8859-1" on the next line; "ISO-8859" alone
    // is left as it is.
    if (n.rfind("ISO8859", 0) == 0) n.insert(3, "-");
    if (n.rfind("ISO-8859", 0) == 0 && n.size() > 8 && n[8] != '-') n.insert(8, "-");
    return n;
}

// Owns one iconv descriptor. iconv_open returns (iconv_t)-1 on failure, and ok() and the
// destructor test for that value; copying is deleted so the descriptor is closed only once.
class Iconv {
public:
    Iconv(const char* to, const char* from) : cd_(::iconv_open(to, from)) {}
    ~Iconv() {
        if (ok()) ::iconv_close(cd_);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool ok() const { return cd_ != iconv_t(-1); }
    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

// The text as code points; undecodable bytes become U+FFFD.
bool decodeToUtf32(std::string_view value, const char* from, std::u32string& out) {
    // The target is UTF-32LE, so the code points are assembled from bytes below regardless of the
    // host's byte order.
    Iconv cd("UTF-32LE", from);
    if (!cd.ok()) return false;
    // The buffer starts at four bytes per input byte plus 64; E2BIG grows it whenever that is not
    // enough.
    std::string buf(value.size() * 4 + 64, '\0');
    char* in = const_cast<char*>(value.data());
    size_t inLeft = value.size();
    char* outp = buf.data();
    size_t outLeft = buf.size();
    while (inLeft > 0) {
        // A result other than -1 means all input was consumed.
        if (::iconv(cd.get(), &in, &inLeft, &outp, &outLeft) != size_t(-1)) break;
        if (errno == E2BIG) {
            const size_t used = size_t(outp - buf.data());
            // The offset is saved before the resize because resize may move the data.
            buf.resize(buf.size() * 2);
            outp = buf.data() + used;
            outLeft = buf.size() - used;
            continue;
        }
        // A byte that is not part of a character, or a character cut short
        // at the end: one replacement character, then go on after it.
        if (outLeft < 4) {
            const size_t used = size_t(outp - buf.data());
            buf.resize(buf.size() + 64);
            outp = buf.data() + used;
            outLeft = buf.size() - used;
        }
        // U+FFFD as four little-endian bytes.
        const char fffd[4] = {char(0xFD), char(0xFF), 0, 0};
        std::copy(fffd, fffd + 4, outp);
        outp += 4;
        outLeft -= 4;
        ++in;
        --inLeft;
    }
    // Sets that combine characters hold the last one back until the end.
    if (outLeft < 64) {
        const size_t used = size_t(outp - buf.data());
        buf.resize(buf.size() + 64);
        outp = buf.data() + used;
        outLeft = buf.size() - used;
    }
    ::iconv(cd.get(), nullptr, nullptr, &outp, &outLeft);
    const size_t used = size_t(outp - buf.data());
    out.clear();
    out.reserve(used / 4);
    // Only whole 4-byte units are read, so a partial tail, if any, is ignored.
    for (size_t i = 0; i + 4 <= used; i += 4) {
        const auto* b = reinterpret_cast<const unsigned char*>(buf.data() + i);
        // b[3] is widened to uint32_t before the shift so that bytes of 0x80 and above do not
        // shift into an int's sign bit.
        out += char32_t(b[0] | b[1] << 8 | b[2] << 16 | uint32_t(b[3]) << 24);
    }
    return true;
}

// Encodes code points; each one the target lacks becomes '?' and counts as
// lost.
bool encodeFromUtf32(const std::u32string& text, const char* to, bool translit, std::string& out,
                     int* lost = nullptr) {
    // The //TRANSLIT suffix asks iconv to approximate characters the target lacks before it
    // reports EILSEQ.
    const std::string target = translit ? std::string(to) + "//TRANSLIT" : std::string(to);
    Iconv cd(target.c_str(), "UTF-32LE");
    if (!cd.ok()) return false;
    std::string in;
    in.reserve(text.size() * 4);
    // The code points are serialised back into UTF-32LE bytes as the converter's input.
    for (const char32_t c : text)
        for (int k = 0; k < 4; ++k)
            in += char((c >> (8 * k)) & 0xFF);
    out.assign(in.size() + 64, '\0');
    char* inp = in.data();
    size_t inLeft = in.size();
    char* outp = out.data();
    size_t outLeft = out.size();
    int missing = 0;
    auto grow = [&]() {
        const size_t used = size_t(outp - out.data());
        // The buffer doubles plus 64 bytes; the write offset is kept because the data may move.
        out.resize(out.size() * 2 + 64);
        outp = out.data() + used;
        outLeft = out.size() - used;
    };
    while (inLeft > 0) {
        if (::iconv(cd.get(), &inp, &inLeft, &outp, &outLeft) != size_t(-1)) break;
        if (errno == E2BIG) {
            grow();
            continue;
        }
        // An incomplete input (EINVAL) or another error stops the conversion. What was written so
        // far is kept and the function still returns true.
        if (errno != EILSEQ || inLeft < 4) break;
        // The character is missing from the target: '?' instead, written
        // through the same converter so that a stateful set stays in step.
        ++missing;
        char q[4] = {'?', 0, 0, 0};
        char* qp = q;
        size_t qLeft = 4;
        while (::iconv(cd.get(), &qp, &qLeft, &outp, &outLeft) == size_t(-1) && errno == E2BIG)
            grow();
        inp += 4;
        inLeft -= 4;
    }
    // The final shift sequence of a stateful set.
    while (::iconv(cd.get(), nullptr, nullptr, &outp, &outLeft) == size_t(-1) && errno == E2BIG)
        grow();
    // Trims the buffer to the bytes actually written.
    out.resize(size_t(outp - out.data()));
    if (lost) *lost = missing;
    return true;
}

// Treats the table as (character, replacement) pairs, where the first matching pair wins, and a
// replacement of 0 deletes the character. With fewer than two entries, nothing changes. Because
// the entries are uint16_t, only code points up to U+FFFF can match. For example, {0x2014, 0x2D,
// 0xAD, 0} turns an em dash into '-' and drops soft hyphens. Each character scans the whole table.
void transform(std::u32string& text, const std::vector<uint16_t>& table) {
    if (table.size() < 2) return;
    std::u32string out;
    out.reserve(text.size());
    for (const char32_t c : text) {
        char32_t r = c;
        bool found = false;
        for (size_t i = 0; i + 1 < table.size(); i += 2)
            if (table[i] == c) {
                r = table[i + 1];
                found = true;
                break;
            }
        if (!found || r != 0) out += r;
    }
    text.swap(out);
}

} // namespace

TMimeSetChar MimeSet(std::initializer_list<TMimeChar> values) {
    TMimeSetChar s;
    for (const TMimeChar v : values)
        s.set(size_t(v));
    return s;
}

// IdealCharsetCoding tries these sets in enum order, not in the order they are listed here.
const TMimeSetChar IdealCharsets = MimeSet(
    {TMimeChar::ISO_8859_1, TMimeChar::ISO_8859_2, TMimeChar::ISO_8859_3, TMimeChar::ISO_8859_4,
     TMimeChar::ISO_8859_5, TMimeChar::ISO_8859_6, TMimeChar::ISO_8859_7, TMimeChar::ISO_8859_8,
     TMimeChar::ISO_8859_9, TMimeChar::ISO_8859_10, TMimeChar::KOI8_R, TMimeChar::KOI8_U,
     TMimeChar::GB2312, TMimeChar::EUC_KR, TMimeChar::ISO_2022_JP, TMimeChar::EUC_TW});

const char* iconvName(TMimeChar value) {
    return row(value).iconv;
}

std::string CharsetConversionTrans(std::string_view value, TMimeChar charFrom, TMimeChar charTo,
                                   const std::vector<uint16_t>& transformTable, bool translit) {
    const char* from = iconvName(charFrom);
    const char* to = iconvName(charTo);
    // Inputs above INT_MAX/8 bytes are returned unchanged, as is text in a set that iconv lacks.
    if (!from || !to || value.size() > size_t(INT_MAX) / 8) return std::string(value);
    // The same set with no table returns the bytes as they are, without replacing undecodable
    // bytes; with a table, the text round-trips through UTF-32 so that the table is applied.
    if (charFrom == charTo && transformTable.size() < 2) return std::string(value);
    std::u32string text;
    if (!decodeToUtf32(value, from, text)) return std::string(value);
    transform(text, transformTable);
    std::string out;
    if (!encodeFromUtf32(text, to, translit, out)) return std::string(value);
    return out;
}

std::string CharsetConversionEx(std::string_view value, TMimeChar charFrom, TMimeChar charTo,
                                const std::vector<uint16_t>& transformTable) {
    return CharsetConversionTrans(value, charFrom, charTo, transformTable, false);
}

std::string CharsetConversion(std::string_view value, TMimeChar charFrom, TMimeChar charTo) {
    return CharsetConversionTrans(value, charFrom, charTo, {}, false);
}

// These are fixed values, not read from the environment or the locale.
TMimeChar GetCurCP() {
    return TMimeChar::CP1251;
}
TMimeChar GetCurOEMCP() {
    return TMimeChar::CP866;
}

TMimeChar GetCPFromID(std::string_view value) {
    const std::string name = normalName(value);
    // A name that is empty after normalising, such as one of only blanks, maps to ISO_8859_1.
    if (name.empty()) return TMimeChar::ISO_8859_1;
    // Each row's MIME id, iconv name and aliases are normalised and compared, and the first row in
    // table order wins. For example, "Windows-1251" becomes "CP1251", which equals the CP1251
    // row's iconv name.
    for (const Charset& c : kCharsets) {
        if (normalName(c.id) == name || (c.iconv && normalName(c.iconv) == name)) return c.value;
        std::string_view aliases = c.aliases;
        while (!aliases.empty()) {
            const size_t comma = aliases.find(',');
            if (normalName(aliases.substr(0, comma)) == name) return c.value;
            // The last alias has no comma after it, so npos ends the scan.
            aliases =
                comma == std::string_view::npos ? std::string_view() : aliases.substr(comma + 1);
        }
    }
    return TMimeChar::ISO_8859_1;
}

std::string GetIDFromCP(TMimeChar value) {
    // Values out of range give "ISO-8859-1", through row().
    return row(value).id;
}

bool NeedCharsetConversion(std::string_view value) {
    for (const char c : value)
        if (static_cast<unsigned char>(c) > 0x7F) return true;
    return false;
}

TMimeChar IdealCharsetCoding(std::string_view value, TMimeChar charFrom,
                             const TMimeSetChar& charTo) {
    std::u32string text;
    const char* from = iconvName(charFrom);
    // The text is decoded only once; if charFrom has no converter, charFrom is returned.
    if (!from || !decodeToUtf32(value, from, text)) return charFrom;
    TMimeChar best = charFrom;
    int bestLost = INT_MAX;
    for (int i = 0; i < kMimeCharCount; ++i) {
        // Sets outside charTo, sets without an iconv name, and converters that fail to open are
        // skipped.
        if (!charTo.test(size_t(i)) || !kCharsets[i].iconv) continue;
        std::string out;
        int lost = 0;
        if (!encodeFromUtf32(text, kCharsets[i].iconv, false, out, &lost)) continue;
        // Strict < keeps the first set on a tie, and the loop stops at the first set that loses
        // nothing. For example, Russian letters only in CP1251, tested against IdealCharsets:
        // ISO-8859-1 to -4 each lose every letter, ISO-8859-5 loses none and is chosen before
        // KOI8_R is tried.
        if (lost < bestLost) {
            bestLost = lost;
            best = TMimeChar(i);
            if (lost == 0) break;
        }
    }
    return best;
}

std::string GetBOM(TMimeChar value) {
    // The marks are given in each set's byte order; UCS_2 and UTF_16 are big-endian here, matching
    // their iconv names UCS-2BE and UTF-16BE.
    switch (value) {
    case TMimeChar::UTF_8:
        return "\xEF\xBB\xBF";
    case TMimeChar::UTF_7:
        return "+/v8";
    case TMimeChar::UCS_2:
    case TMimeChar::UTF_16:
        return "\xFE\xFF";
    case TMimeChar::UCS_2LE:
    case TMimeChar::UTF_16LE:
        return "\xFF\xFE";
    case TMimeChar::UCS_4:
    case TMimeChar::UTF_32:
        // The length is passed explicitly because the text contains NUL bytes, where a plain
        // C-string constructor would stop.
        return std::string("\0\0\xFE\xFF", 4);
    case TMimeChar::UCS_4LE:
    case TMimeChar::UTF_32LE:
        return std::string("\xFF\xFE\0\0", 4);
    default:
        return {};
    }
}

std::u16string StringToWide(std::string_view value) {
    return rtl::ansiToWide(value);
}

std::string WideToString(std::u16string_view value) {
    return rtl::wideToAnsi(value);
}

} // namespace net::syna
