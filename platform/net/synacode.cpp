/*
 * Implements the codings declared in synacode.h. The escape codings share one decoder and one
 * encoder, parametrised by the delimiter and, when encoding, by the set of bytes to escape. The
 * Base64, UU and XX decoders all turn symbols into 6-bit values and pass them to a Quads
 * accumulator, which emits bytes three at a time and settles a short group on flush. UU and XX
 * text is cut into lines by decodeLines, which takes a symbol-value function. The reverse lookup
 * tables are built from the constexpr alphabets during static initialisation.
 */
#include "platform/net/synacode.h"

#include "platform/net/netcoding.h"

#include <algorithm>
#include <array>

namespace net::syna {

namespace {

// Indexed by a nibble, so escapes come out in upper case, as in "=3D".
constexpr char kHex[] = "0123456789ABCDEF";
constexpr unsigned char kReFirst = 0x21; // reverse tables start at '!'
constexpr unsigned char kReLast = 0x7A;  // and end at 'z'
// 0x40 is 64, which no 6-bit symbol can have, so the v < 64 test in Decode4to3Ex rejects it.
constexpr char kReNone = 0x40;

// Gives -1 for any byte that is not a hex digit, so callers test both digits before they combine
// them.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Builds 90 entries, one for each byte from 0x21 to 0x7A. Only the first 64 alphabet characters
// are entered, so the Base64 pad '=' keeps the none mark, and alphabet bytes outside that range
// are left out.
std::string reverseTable(std::string_view alphabet) {
    std::string t(kReLast - kReFirst + 1, kReNone);
    for (size_t v = 0; v < 64 && v < alphabet.size(); ++v) {
        const auto c = static_cast<unsigned char>(alphabet[v]);
        if (c >= kReFirst && c <= kReLast) t[c - kReFirst] = static_cast<char>(v);
    }
    return t;
}

// Collects 6-bit symbols and hands out whole bytes.
class Quads {
public:
    explicit Quads(std::string& out) : out_(out) {}
    // Each symbol shifts six more bits in. After four symbols acc_ holds 24 bits, which are
    // written as three bytes, high byte first.
    void add(int v) {
        acc_ = (acc_ << 6) | unsigned(v);
        if (++n_ == 4) {
            out_ += char(acc_ >> 16);
            out_ += char(acc_ >> 8);
            out_ += char(acc_);
            n_ = 0;
            acc_ = 0;
        }
    }
    // Ends a short group: two symbols hold one byte, three hold two.
    void flush() {
        // Left-aligns the partial group to 24 bits. Example: two symbols of value 16 give acc_
        // 1040, shifted by 12 to 0x410000, which yields the single byte 0x41 ('A'). A single
        // leftover symbol carries fewer than 8 bits and is dropped.
        if (n_ >= 2) {
            const unsigned v = acc_ << (6 * (4 - n_));
            out_ += char(v >> 16);
            if (n_ == 3) out_ += char(v >> 8);
        }
        n_ = 0;
        acc_ = 0;
    }

private:
    std::string& out_;
    unsigned acc_ = 0;
    int n_ = 0;
};

// Lines of a UU-style coding; value(c) is a symbol's value or -1.
template <typename Value> std::string decodeLines(std::string_view text, Value value) {
    // Each line gets its own Quads, so a group never spans two lines. The first symbol states the
    // line's byte count; zero or an unknown symbol skips the line. Groups always decode to
    // multiples of three bytes, so the result is cut to the stated length. A line of length 1
    // yields three bytes from its one group and keeps one.
    std::string out;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.substr(0, 6) == "begin " || line == "end") continue;
        const int length = value(line[0]);
        if (length <= 0) continue;
        std::string bytes;
        Quads q(bytes);
        for (size_t i = 1; i < line.size(); ++i) {
            const int v = value(line[i]);
            if (v >= 0) q.add(v);
        }
        q.flush();
        if (bytes.size() > size_t(length)) bytes.resize(size_t(length));
        out += bytes;
    }
    return out;
}

int uuValue(char c) {
    const auto u = static_cast<unsigned char>(c);
    // Maps 0x20..0x60 by subtracting 0x20 and masking to six bits, so '`' (0x60, which would be
    // 64) becomes 0 and means the same as a blank.
    return u >= 0x20 && u <= 0x60 ? (u - 0x20) & 0x3F : -1;
}

// lineLength counts the output characters since the last break. put breaks before any token that
// would pass 75, which leaves room for the '=' of the soft break inside 76 characters. Tokens are
// whole, so an "=XX" escape is never split across lines.
std::string quotedPrintable(std::string_view value, std::string_view unsafe) {
    std::string out;
    size_t lineLength = 0;
    auto put = [&](std::string_view token) {
        if (lineLength + token.size() > 75) {
            out += "=\r\n";
            lineLength = 0;
        }
        out += token;
        lineLength += token.size();
    };
    for (size_t i = 0; i < value.size(); ++i) {
        const auto c = static_cast<unsigned char>(value[i]);
        // An input CR LF is copied as a hard break and resets the count. A lone CR or LF falls
        // through to the control-byte test and is escaped.
        if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n') {
            out += "\r\n";
            lineLength = 0;
            ++i;
            continue;
        }
        bool escape = c == '=' || c >= 0x7F || (c < 0x20 && c != '\t') ||
                      unsafe.find(char(c)) != std::string_view::npos;
        // For a blank or tab this test replaces the one above it. A blank in mid-line is therefore
        // literal even in the safe variant; it is escaped only when it ends the input or comes
        // right before CR LF.
        if (c == ' ' || c == '\t') {
            const std::string_view rest = value.substr(i + 1);
            escape = rest.empty() || rest.substr(0, 2) == "\r\n";
        }
        if (escape) {
            const char t[3] = {'=', kHex[c >> 4], kHex[c & 15]};
            put(std::string_view(t, 3));
        } else {
            put(std::string_view(&value[i], 1));
        }
    }
    return out;
}

} // namespace

// The cast to unsigned char makes a byte such as 0xE9 set bit 233 instead of a negative index.
TSpecials Specials(std::string_view chars) {
    TSpecials s;
    for (const char c : chars)
        s.set(static_cast<unsigned char>(c));
    return s;
}

const std::string ReTablebase64 = reverseTable(TableBase64);
const std::string ReTableUU = reverseTable(TableUU);
const std::string ReTableXX = reverseTable(TableXX);

// The output is never longer than the input, so reserving the input size avoids regrowth. Example
// with '%': "a%41%zz" gives "aA%zz", because "%41" becomes 'A' while "%zz" keeps its '%' and the
// letters are then copied.
std::string DecodeTriplet(std::string_view value, char delimiter) {
    std::string out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] != delimiter) {
            out += value[i];
            continue;
        }
        const std::string_view rest = value.substr(i + 1);
        if (rest.size() >= 2 && hexValue(rest[0]) >= 0 && hexValue(rest[1]) >= 0) {
            out += char(hexValue(rest[0]) * 16 + hexValue(rest[1]));
            i += 2;
        } else if (rest.substr(0, 2) == "\r\n") {
            i += 2;
        } else if (!rest.empty() && rest[0] == '\n') {
            i += 1;
        } else {
            out += delimiter;
        }
    }
    return out;
}

std::string DecodeQuotedPrintable(std::string_view value) {
    return DecodeTriplet(value, '=');
}

std::string DecodeURL(std::string_view value) {
    return DecodeTriplet(value, '%');
}

// The delimiter itself is escaped only if specials holds it; the URL sets do, so '%' becomes
// "%25".
std::string EncodeTriplet(std::string_view value, char delimiter, const TSpecials& specials) {
    std::string out;
    out.reserve(value.size());
    for (const char ch : value) {
        const auto c = static_cast<unsigned char>(ch);
        if (specials.test(c)) {
            out += delimiter;
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

std::string EncodeQuotedPrintable(std::string_view value) {
    return quotedPrintable(value, {});
}

std::string EncodeSafeQuotedPrintable(std::string_view value) {
    return quotedPrintable(value, "!\"#$@[\\]^`{|}~");
}

namespace {
// Starts with all 256 bytes set and clears only the letters, the digits and the kept characters.
// '%', control bytes and every byte from 0x80 therefore stay escaped.
TSpecials urlEscapes(std::string_view kept) {
    TSpecials s;
    s.set();
    for (int c = 'A'; c <= 'Z'; ++c)
        s.reset(size_t(c));
    for (int c = 'a'; c <= 'z'; ++c)
        s.reset(size_t(c));
    for (int c = '0'; c <= '9'; ++c)
        s.reset(size_t(c));
    for (const char c : kept)
        s.reset(static_cast<unsigned char>(c));
    return s;
}
} // namespace

std::string EncodeURLElement(std::string_view value) {
    // A function-local static, so the set is built once, on the first call.
    static const TSpecials escapes = urlEscapes("-._~");
    return EncodeTriplet(value, '%', escapes);
}

std::string EncodeURL(std::string_view value) {
    static const TSpecials escapes = urlEscapes("-._~:/?#[]@!$&'()*+,;=");
    return EncodeTriplet(value, '%', escapes);
}

// The reverse map is rebuilt on every call from the given alphabet. A pad flushes the current
// group without stopping the decode, so "QQ==QQ==" yields "AA": the first '=' emits 'A', and the
// later pads find an empty group and add nothing.
std::string Decode4to3(std::string_view value, std::string_view table) {
    std::array<int, 256> rev;
    rev.fill(-1);
    for (size_t v = 0; v < 64 && v < table.size(); ++v)
        rev[static_cast<unsigned char>(table[v])] = int(v);
    const int pad = table.size() > 64 ? static_cast<unsigned char>(table[64]) : -1;
    std::string out;
    out.reserve(value.size() / 4 * 3);
    Quads q(out);
    for (const char ch : value) {
        const auto c = static_cast<unsigned char>(ch);
        if (rev[c] >= 0)
            q.add(rev[c]);
        else if (int(c) == pad)
            q.flush();
    }
    q.flush();
    return out;
}

// table here is a reverse table and not an alphabet. Bytes below '!' or beyond the table's end are
// skipped, and so are entries of 64 or more. The Base64 pad '=' maps to 0x40 there, so it is
// skipped too, and only the final flush settles a short group.
std::string Decode4to3Ex(std::string_view value, std::string_view table) {
    std::string out;
    out.reserve(value.size() / 4 * 3);
    Quads q(out);
    for (const char ch : value) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < kReFirst || size_t(c - kReFirst) >= table.size()) continue;
        const auto v = static_cast<unsigned char>(table[c - kReFirst]);
        if (v < 64) q.add(v);
    }
    q.flush();
    return out;
}

// Alphabets shorter than 64 give an empty result. Example "A" (0x41): v is 0x410000, and the
// symbol values are 16, 16, 0, 0. Base64 pads the last two (k > n with n = 1), giving "QQ==". The
// UU alphabet has no 65th symbol, so it writes all four, giving "00``".
std::string Encode3to4(std::string_view value, std::string_view table) {
    if (table.size() < 64) return {};
    std::string out;
    out.reserve((value.size() + 2) / 3 * 4);
    const bool padded = table.size() > 64;
    for (size_t i = 0; i < value.size(); i += 3) {
        const size_t n = std::min<size_t>(3, value.size() - i);
        unsigned v = 0;
        for (size_t k = 0; k < 3; ++k)
            v = (v << 8) | (k < n ? static_cast<unsigned char>(value[i + k]) : 0u);
        for (size_t k = 0; k < 4; ++k) {
            if (padded && k > n)
                out += table[64];
            else
                out += table[(v >> (18 - 6 * k)) & 63];
        }
    }
    return out;
}

std::string DecodeBase64(std::string_view value) {
    return Decode4to3(value, TableBase64);
}

std::string EncodeBase64(std::string_view value) {
    return net::EncodeBase64(value);
}

std::string DecodeBase64mod(std::string_view value) {
    return Decode4to3(value, TableBase64mod);
}

std::string EncodeBase64mod(std::string_view value) {
    return Encode3to4(value, TableBase64mod);
}

std::string DecodeUU(std::string_view value) {
    return decodeLines(value, uuValue);
}

// 45 bytes encode to 60 symbols behind a length symbol taken from TableUU by the byte count. The
// last line may be shorter. CR LF goes only between lines, and empty input gives an empty string.
std::string EncodeUU(std::string_view value) {
    std::string out;
    for (size_t i = 0; i < value.size(); i += 45) {
        const std::string_view chunk = value.substr(i, 45);
        if (i) out += "\r\n";
        out += TableUU[chunk.size()];
        out += Encode3to4(chunk, TableUU);
    }
    return out;
}

std::string DecodeXX(std::string_view value) {
    // Symbol values are positions in TableXX, so '+' is 0. A line that begins with '+' states a
    // length of zero and is skipped.
    return decodeLines(value, [](char c) {
        const size_t v = TableXX.find(c);
        return v == std::string_view::npos ? -1 : int(v);
    });
}

// Each decoded byte is the input byte minus 42, modulo 256. An escaped byte first loses another
// 64, so "=J" gives 0x4A - 64 - 42, which wraps to 224. A '=' at the end of a line is dropped.
std::string DecodeYEnc(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    size_t pos = 0;
    while (pos < value.size()) {
        size_t end = value.find('\n', pos);
        if (end == std::string_view::npos) end = value.size();
        const std::string_view line = value.substr(pos, end - pos);
        pos = end + 1;
        if (line.substr(0, 2) == "=y") continue;
        for (size_t i = 0; i < line.size(); ++i) {
            auto c = static_cast<unsigned char>(line[i]);
            if (c == '\r') continue;
            if (c == '=') {
                if (++i == line.size()) break;
                c = static_cast<unsigned char>(static_cast<unsigned char>(line[i]) - 64);
            }
            out += char(static_cast<unsigned char>(c - 42));
        }
    }
    return out;
}

} // namespace net::syna
