/*
 * Parses IPv4 text with its own digit scanner and IPv6 text through inet_pton, and builds the
 * script-facing tests and conversions on those two parsers. An IPv4 value travels as a uint32_t
 * with the first octet in the high byte, and IPToID, IpToStr and StrToIp all use that order.
 * ReverseIP splits on dots without parsing, while ReverseIP6 needs a valid IPv6 address.
 */
#include "platform/net/synaip.h"

#include <arpa/inet.h>
#include <vector>

namespace net::syna {

namespace {

bool parseIp4(std::string_view v, uint32_t& out) {
    uint32_t r = 0;
    int parts = 0;
    size_t i = 0;
    while (parts < 4) {
        const size_t start = i;
        unsigned part = 0;
        while (i < v.size() && v[i] >= '0' && v[i] <= '9' && i - start < 3)
            part = part * 10 + unsigned(v[i++] - '0');
        if (i == start || part > 255) return false;
        r = r << 8 | part;
        if (++parts < 4) {
            if (i >= v.size() || v[i] != '.') return false;
            ++i;
        }
    }
    if (i != v.size()) return false;
    out = r;
    return true;
}

// inet_pton needs a terminated string, so the view is copied first. 45 bytes is the longest IPv6
// text with an IPv4 tail, so longer input is refused before the copy.
bool parseIp6(std::string_view v, unsigned char out[16]) {
    if (v.empty() || v.size() > 45) return false;
    const std::string s(v);
    return ::inet_pton(AF_INET6, s.c_str(), out) == 1;
}

} // namespace

bool IsIP(std::string_view value) {
    uint32_t a;
    return parseIp4(value, a);
}

bool IsIP6(std::string_view value) {
    unsigned char a[16];
    return parseIp6(value, a);
}

std::string IPToID(std::string_view host) {
    uint32_t a4;
    if (parseIp4(host, a4)) return {char(a4 >> 24), char(a4 >> 16), char(a4 >> 8), char(a4)};
    unsigned char a6[16];
    if (parseIp6(host, a6)) return std::string(reinterpret_cast<char*>(a6), 16);
    return {};
}

std::string IpToStr(int32_t value) {
    const auto v = uint32_t(value);
    return std::to_string(v >> 24) + "." + std::to_string((v >> 16) & 255) + "." +
           std::to_string((v >> 8) & 255) + "." + std::to_string(v & 255);
}

int32_t StrToIp(std::string_view value) {
    uint32_t a = 0;
    return parseIp4(value, a) ? int32_t(a) : 0;
}

// Splits at every dot and keeps empty parts, so "a..b" gives "b..a" and a text without dots comes
// back unchanged.
std::string ReverseIP(std::string_view value) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t i = 0; i <= value.size(); ++i)
        if (i == value.size() || value[i] == '.') {
            parts.push_back(value.substr(start, i - start));
            start = i + 1;
        }
    std::string out;
    for (size_t i = parts.size(); i-- > 0;) {
        out += parts[i];
        if (i) out += '.';
    }
    return out;
}

std::string ReverseIP6(std::string_view value) {
    unsigned char a[16];
    if (!parseIp6(value, a)) return {};
    static const char d[] = "0123456789abcdef";
    std::string out;
    // Each byte gives its low nibble, then its high nibble, starting from the last byte, so an
    // address ending in ::1 begins "1.0.0.0.".
    for (int i = 15; i >= 0; --i) {
        out += d[a[i] & 15];
        out += '.';
        out += d[a[i] >> 4];
        if (i) out += '.';
    }
    return out;
}

} // namespace net::syna
