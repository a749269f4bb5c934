/*
 * Implements the script helpers over 8-bit std::string values: big-endian byte coding and hex
 * dumps, trimming, splitting and quoting of header-like text, 1-based searches, and small stream
 * and file utilities. Positions pass through pos1, which turns a 0-based find result into the
 * 1-based value scripts count and npos into 0. The Fetch family is the shared splitter:
 * ParseParametersEx and GetParameter feed a copy of their input through FetchEx until it is empty.
 * File names arrive as cp1251 text and go through rtl::fromAnsi before any system call.
 */
#include "platform/net/synautil.h"

#include "platform/net/urlparts.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/sourcefile.h"
#include "platform/rtl/stream.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/textfile.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace net::syna {

namespace {

// Folds only ASCII a-z, so sameAscii compares bytes above 0x7F exactly.
char upper(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 32) : c;
}

bool sameAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i])) return false;
    return true;
}

// Strips tabs as well as blanks, unlike TrimSP. Fetch, FetchEx and the parameter and header
// parsers rely on this wider set.
std::string_view trimBlanksTabs(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// A match at 0-based offset 4 gives 5.
int pos1(size_t p) {
    return p == std::string_view::npos ? 0 : int(p) + 1;
}

// Uses O_APPEND so each dump lands at the end, and fails silently when the file cannot be opened.
// If fdopen fails, the descriptor is closed here because no FILE owns it. Otherwise fclose closes
// it.
void appendLine(std::string_view dumpFile, const std::string& text) {
    // A script names the file: a FIFO's open would wait for its reader.
    const rtl::OpenedFile opened =
        rtl::openRegularFile(rtl::fromAnsi(dumpFile), O_WRONLY | O_CREAT | O_APPEND);
    if (!opened) return;
    FILE* f = ::fdopen(opened.fd, "ab");
    if (!f) {
        ::close(opened.fd);
        return;
    }
    std::fwrite(text.data(), 1, text.size(), f);
    std::fwrite("\r\n", 1, 2, f);
    std::fclose(f);
}

} // namespace

std::string localFileName(std::string_view ansiName) {
    return QFile::encodeName(rtl::toNativeSeparators(rtl::fromAnsi(ansiName))).toStdString();
}

// --- integers in bytes and dumps ----------------------------------------------

std::string CodeInt(uint16_t value) {
    // High byte first: 0x1234 gives the bytes 0x12 0x34.
    return {char(value >> 8), char(value & 0xFF)};
}

uint16_t DecodeInt(std::string_view value, int index) {
    // Reads through unsigned char so bytes from 0x80 up do not sign-extend. An index of 0, a
    // negative index or one past the end reads as 0, so DecodeInt("\x12", 1) is 0x1200.
    auto at = [&](int i) -> unsigned {
        return i >= 1 && size_t(i) <= value.size()
                   ? static_cast<unsigned char>(value[size_t(i - 1)])
                   : 0u;
    };
    return uint16_t(at(index) << 8 | at(index + 1));
}

std::string CodeLongInt(int32_t value) {
    const auto v = uint32_t(value);
    // Two CodeInt halves with the high word first. DecodeLongInt mirrors this by reading at index
    // and at index + 2.
    return CodeInt(uint16_t(v >> 16)) + CodeInt(uint16_t(v));
}

int32_t DecodeLongInt(std::string_view value, int index) {
    return int32_t(uint32_t(DecodeInt(value, index)) << 16 | DecodeInt(value, index + 2));
}

// Each input byte becomes six output bytes.
std::string DumpStr(std::string_view buffer) {
    static const char d[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : buffer) {
        const auto c = static_cast<unsigned char>(ch);
        out += " +#$";
        out += d[c >> 4];
        out += d[c & 15];
    }
    return out;
}

std::string DumpExStr(std::string_view buffer) {
    std::string out;
    for (const char c : buffer) {
        // Only ASCII letters are shown quoted. Digits, punctuation and bytes above 0x7F each go
        // through DumpStr as one-byte hex.
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
            out += " +'";
            out += c;
            out += '\'';
        } else {
            out += DumpStr(std::string_view(&c, 1));
        }
    }
    return out;
}

void Dump(std::string_view buffer, std::string_view dumpFile) {
    appendLine(dumpFile, DumpStr(buffer));
}

void DumpEx(std::string_view buffer, std::string_view dumpFile) {
    appendLine(dumpFile, DumpExStr(buffer));
}

// --- text -----------------------------------------------------------------------------

std::string TrimSPLeft(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    return std::string(s);
}

std::string TrimSPRight(std::string_view s) {
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return std::string(s);
}

std::string TrimSP(std::string_view s) {
    return TrimSPLeft(TrimSPRight(s));
}

std::string SeparateLeft(std::string_view value, std::string_view delimiter) {
    // An empty delimiter counts as absent; find("") would otherwise match at 0 and SeparateLeft
    // would answer an empty string.
    const size_t p = delimiter.empty() ? std::string_view::npos : value.find(delimiter);
    return std::string(value.substr(0, p));
}

std::string SeparateRight(std::string_view value, std::string_view delimiter) {
    const size_t p = delimiter.empty() ? std::string_view::npos : value.find(delimiter);
    if (p == std::string_view::npos) return std::string(value);
    return std::string(value.substr(p + delimiter.size()));
}

// Uses '"' as the quotation, so a delimiter inside a quoted value does not split it. For 'a=1;
// b="x;y"', the list gets "a=1" and "b=x;y".
void ParseParametersEx(std::string_view value, std::string_view delimiter,
                       rtl::TStrings* parameters) {
    if (!parameters) return;
    parameters->Clear();
    std::string rest(value);
    while (!rest.empty()) {
        const std::string part = FetchEx(rest, delimiter, "\"");
        // FetchEx has already shortened rest, so skipping an empty part, as in "a;;b", still makes
        // progress.
        if (part.empty()) continue;
        const size_t eq = part.find('=');
        if (eq == std::string::npos) {
            parameters->Add(part);
        } else {
            // Only the first '=' splits, so any later '=' stays in the value, and "name = value"
            // becomes "name=value".
            const std::string name(trimBlanksTabs(std::string_view(part).substr(0, eq)));
            const std::string v(trimBlanksTabs(std::string_view(part).substr(eq + 1)));
            parameters->Add(name + "=" + UnquoteStr(v, '"'));
        }
    }
}

void ParseParameters(std::string_view value, rtl::TStrings* parameters) {
    ParseParametersEx(value, ";", parameters);
}

// Returns at the first part whose name matches, skipping parts without '='.
// GetParameter("text/plain; charset=\"utf-8\"", "CHARSET") gives "utf-8".
std::string GetParameter(std::string_view value, std::string_view parameter) {
    std::string rest(value);
    while (!rest.empty()) {
        const std::string part = FetchEx(rest, ";", "\"");
        const size_t eq = part.find('=');
        if (eq == std::string::npos) continue;
        if (sameAscii(trimBlanksTabs(std::string_view(part).substr(0, eq)), parameter))
            return UnquoteStr(trimBlanksTabs(std::string_view(part).substr(eq + 1)), '"');
    }
    return {};
}

// Compares each item's prefix of value's length. An empty value matches the first item, giving 0
// for any non-empty list.
int IndexByBegin(std::string_view value, const rtl::TStrings* list) {
    if (!list) return -1;
    for (int i = 0; i < list->Count(); ++i) {
        const std::string item = list->Strings(i);
        if (item.size() >= value.size() &&
            sameAscii(std::string_view(item).substr(0, value.size()), value))
            return i;
    }
    return -1;
}

// The last '<' is used, and a missing '>' takes the rest of the text. Without '<', the text before
// the first '(' is the address: "a@b (Name)" gives "a@b".
std::string GetEmailAddr(std::string_view value) {
    const size_t open = value.rfind('<');
    if (open != std::string_view::npos) {
        const size_t close = value.find('>', open);
        return TrimSP(
            value.substr(open + 1, close == std::string_view::npos ? close : close - open - 1));
    }
    const size_t paren = value.find('(');
    return std::string(trimBlanksTabs(value.substr(0, paren)));
}

// The description is the text before the last '<'. Failing that, it is the text between the first
// '(' and the last ')', or the rest when no ')' follows. '"Name" <a@b>' gives "Name", and a bare
// "a@b" falls back to "a@b".
std::string GetEmailDesc(std::string_view value) {
    std::string desc;
    const size_t open = value.rfind('<');
    if (open != std::string_view::npos) {
        desc = std::string(trimBlanksTabs(value.substr(0, open)));
    } else {
        const size_t paren = value.find('(');
        if (paren != std::string_view::npos) {
            const size_t close = value.rfind(')');
            desc = std::string(trimBlanksTabs(value.substr(
                paren + 1, close == std::string_view::npos || close < paren ? std::string_view::npos
                                                                            : close - paren - 1)));
        }
    }
    desc = UnquoteStr(desc, '"');
    return desc.empty() ? GetEmailAddr(value) : desc;
}

std::string StrToHex(std::string_view value) {
    static const char d[] = "0123456789abcdef";
    std::string out;
    out.reserve(value.size() * 2);
    for (const char ch : value) {
        out += d[static_cast<unsigned char>(ch) >> 4];
        out += d[static_cast<unsigned char>(ch) & 15];
    }
    return out;
}

// Inserts bits at the front starting from the low one, and the do-while gives "0" for 0. A
// negative value shows all 32 bits. Digits only pads and never cuts: IntToBin(5, 8) is "00000101".
std::string IntToBin(int32_t value, uint8_t digits) {
    std::string out;
    auto v = uint32_t(value);
    do {
        out.insert(out.begin(), char('0' + (v & 1)));
        v >>= 1;
    } while (v);
    if (out.size() < digits) out.insert(0, digits - out.size(), '0');
    return out;
}

// Bits beyond 32 shift out of the top through unsigned wrap. An empty or non-binary start gives 0.
int32_t BinToInt(std::string_view value) {
    uint32_t r = 0;
    for (const char c : value) {
        if (c != '0' && c != '1') break;
        r = r * 2 + uint32_t(c - '0');
    }
    return int32_t(r);
}

// Splits net::ParseURL's Path at the first '?' and rejoins the two for the answer. For "/a?b=1",
// path is "/a", para is "b=1", and the answer is "/a?b=1".
std::string ParseURL(std::string_view url, std::string& prot, std::string& user, std::string& pass,
                     std::string& host, std::string& port, std::string& path, std::string& para) {
    const TURLParts p = net::ParseURL(url);
    prot = p.Prot;
    user = p.User;
    pass = p.Pass;
    host = p.Host;
    port = p.Port;
    const size_t q = p.Path.find('?');
    path = p.Path.substr(0, q);
    para = q == std::string::npos ? std::string() : p.Path.substr(q + 1);
    return para.empty() ? path : path + "?" + para;
}

int RPos(std::string_view sub, std::string_view value) {
    if (sub.empty()) return 0;
    return pos1(value.rfind(sub));
}

// from is 1-based, so from - 1 is the last 0-based start rfind may use. RPosEx("ab", "abab", 2) is
// 1, because the match at 3 starts after 2.
int RPosEx(std::string_view sub, std::string_view value, int from) {
    if (sub.empty() || from < 1) return 0;
    return pos1(value.rfind(sub, size_t(from - 1)));
}

// Adds a second byte only when it is the other line-end byte. So "\r\n" and "\n\r" are one
// terminator, while "\n\n" is two. "ab\r\ncd" gives 3 with the terminator CR LF.
int PosCRLF(std::string_view value, std::string& terminator) {
    terminator.clear();
    const size_t p = value.find_first_of("\r\n");
    if (p == std::string_view::npos) return 0;
    terminator = value.substr(p, 1);
    if (p + 1 < value.size() && (value[p + 1] == '\r' || value[p + 1] == '\n') &&
        value[p + 1] != value[p])
        terminator += value[p + 1];
    return int(p) + 1;
}

// A from below 1 counts as 1, and a from past the end answers 0 before any search.
int PosFrom(std::string_view subStr, std::string_view value, int from) {
    if (subStr.empty()) return 0;
    if (from < 1) from = 1;
    if (size_t(from) > value.size()) return 0;
    return pos1(value.find(subStr, size_t(from - 1)));
}

// Without a delimiter, swap moves the whole value into the result and leaves value empty, which
// ends callers' loops. Otherwise the delimiter is dropped from both parts: "a,b,c" with "," gives
// "a" and leaves "b,c".
std::string FetchBin(std::string& value, std::string_view delimiter) {
    const size_t p = delimiter.empty() ? std::string::npos : value.find(delimiter);
    std::string part;
    if (p == std::string::npos) {
        part.swap(value);
    } else {
        part = value.substr(0, p);
        value.erase(0, p + delimiter.size());
    }
    return part;
}

// Trimming the rest as well means the next call starts at the next part's text: "a , b" with ","
// gives "a" and leaves "b".
std::string Fetch(std::string& value, std::string_view delimiter) {
    std::string part(trimBlanksTabs(FetchBin(value, delimiter)));
    value = std::string(trimBlanksTabs(value));
    return part;
}

// Toggles quoted at each quotation mark and matches the delimiter only outside quotes. The marks
// stay in the returned part for callers such as ParseParametersEx to remove with UnquoteStr.
// 'x="a;b";y' with ";" and '"' gives 'x="a;b"' and leaves "y".
std::string FetchEx(std::string& value, std::string_view delimiter, std::string_view quotation) {
    if (quotation.empty()) return Fetch(value, delimiter);
    size_t i = 0;
    bool quoted = false;
    size_t cut = std::string::npos;
    while (i < value.size()) {
        if (value.compare(i, quotation.size(), quotation) == 0) {
            // A doubled quotation mark inside a quoted part stands for itself.
            if (quoted && value.compare(i + quotation.size(), quotation.size(), quotation) == 0)
                i += 2 * quotation.size();
            else {
                quoted = !quoted;
                i += quotation.size();
            }
            continue;
        }
        if (!quoted && !delimiter.empty() && value.compare(i, delimiter.size(), delimiter) == 0) {
            cut = i;
            break;
        }
        ++i;
    }
    std::string part;
    if (cut == std::string::npos) {
        part.swap(value);
    } else {
        part = value.substr(0, cut);
        value.erase(0, cut + delimiter.size());
    }
    value = std::string(trimBlanksTabs(value));
    return std::string(trimBlanksTabs(part));
}

// DEL (0x7F) and higher bytes count as text.
bool IsBinaryString(std::string_view value) {
    for (const char ch : value) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 && c != '\t' && c != '\r' && c != '\n') return true;
    }
    return false;
}

// Empty items before a non-empty one stay.
void StringsTrim(rtl::TStrings* value) {
    if (!value) return;
    while (value->Count() > 0 && value->Strings(value->Count() - 1).empty())
        value->Delete(value->Count() - 1);
}

// Depth starts at 1 after the first pairBegin. pairEnd is checked before pairBegin, so when both
// are the same text, the next occurrence closes the pair. GetBetween("(", ")", "f(a(b)c)d") gives
// "a(b)c".
std::string GetBetween(std::string_view pairBegin, std::string_view pairEnd,
                       std::string_view value) {
    if (pairBegin.empty() || pairEnd.empty()) return {};
    const size_t b = value.find(pairBegin);
    if (b == std::string_view::npos) return {};
    const size_t start = b + pairBegin.size();
    int depth = 1;
    for (size_t i = start; i < value.size();) {
        if (value.compare(i, pairEnd.size(), pairEnd) == 0) {
            if (--depth == 0) return std::string(value.substr(start, i - start));
            i += pairEnd.size();
        } else if (value.compare(i, pairBegin.size(), pairBegin) == 0) {
            ++depth;
            i += pairBegin.size();
        } else {
            ++i;
        }
    }
    return std::string(value.substr(start));
}

int CountOfChar(std::string_view value, char aChr) {
    int n = 0;
    for (const char c : value)
        n += c == aChr;
    return n;
}

// Stops at the first single quote and drops anything after it; without a closing quote the rest is
// kept. '"a""b"x' gives 'a"b'.
std::string UnquoteStr(std::string_view value, char quote) {
    if (value.empty() || value.front() != quote) return std::string(value);
    std::string out;
    for (size_t i = 1; i < value.size(); ++i) {
        if (value[i] == quote) {
            if (i + 1 < value.size() && value[i + 1] == quote) {
                out += quote;
                ++i;
                continue;
            }
            break;
        }
        out += value[i];
    }
    return out;
}

// Doubling each inner quote makes UnquoteStr(QuoteStr(s, q), q) give s back for any s.
std::string QuoteStr(std::string_view value, char quote) {
    std::string out(1, quote);
    for (const char c : value) {
        out += c;
        if (c == quote) out += quote;
    }
    out += quote;
    return out;
}

// Splits at the first colon only, so "Host: a:80" becomes "Host=a:80". Only the value is trimmed,
// not the name, and items without a colon stay as they are.
void HeadersToList(rtl::TStrings* value) {
    if (!value) return;
    for (int i = 0; i < value->Count(); ++i) {
        const std::string s = value->Strings(i);
        const size_t colon = s.find(':');
        if (colon == std::string::npos) continue;
        value->SetStrings(i,
                          s.substr(0, colon) + "=" +
                              std::string(trimBlanksTabs(std::string_view(s).substr(colon + 1))));
    }
}

// Always writes one blank after the colon, so a round trip turns "Name:value" into "Name: value".
void ListToHeaders(rtl::TStrings* value) {
    if (!value) return;
    for (int i = 0; i < value->Count(); ++i) {
        const std::string s = value->Strings(i);
        const size_t eq = s.find('=');
        if (eq == std::string::npos) continue;
        value->SetStrings(i, s.substr(0, eq) + ": " + s.substr(eq + 1));
    }
}

// --- the rest -------------------------------------------------------------------------

int32_t SwapBytes(int32_t value) {
    // Works on the unsigned value; 0x11223344 becomes 0x44332211.
    const auto v = uint32_t(value);
    return int32_t((v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24));
}

// Shrinks to the count Read reports, so a read that ends early answers fewer bytes. A negative
// count gives an empty string.
std::string ReadStrFromStream(rtl::TStream* stream, int len) {
    if (!stream || len <= 0) return {};
    std::string out(size_t(len), '\0');
    const int64_t n = stream->Read(out.data(), len);
    out.resize(size_t(std::max<int64_t>(n, 0)));
    return out;
}

void WriteStrToStream(rtl::TStream* stream, std::string_view value) {
    if (stream && !value.empty()) stream->WriteBuffer(value.data(), int64_t(value.size()));
}

// mkstemp replaces the six X's and creates the file exclusively. The descriptor is closed at once,
// so the empty file stays for the caller and only its name is returned. A '/' is added after the
// folder unless one is already there.
std::string GetTempFile(std::string_view dir, std::string_view prefix) {
    QString folder = rtl::toNativeSeparators(rtl::fromAnsi(dir));
    if (folder.isEmpty()) folder = QDir::tempPath();
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    // The prefix names a file, not a folder below dir.
    QString name = rtl::fromAnsi(prefix);
    name.replace(QLatin1Char('\\'), QLatin1Char('_')).replace(QLatin1Char('/'), QLatin1Char('_'));
    std::string templ = QFile::encodeName(folder + name).toStdString() + "XXXXXX";
    const int fd = ::mkstemp(templ.data());
    if (fd < 0) return {};
    ::close(fd);
    return rtl::toAnsi(QFile::decodeName(QByteArray::fromStdString(templ)));
}

// Cuts first, and resize pads only a shorter value: PadString("abc", 5, '.') is "abc..", and
// PadString("abcdef", 3, '.') is "abc".
std::string PadString(std::string_view value, int len, char pad) {
    if (len <= 0) return {};
    std::string out(value.substr(0, size_t(len)));
    out.resize(size_t(len), pad);
    return out;
}

} // namespace net::syna
