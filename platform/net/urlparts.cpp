/*
 * Splits a URL into TURLParts by peeling pieces off a string_view in order: surrounding blanks,
 * the scheme, the path with its query, the user info, then host and port. Percent escapes are
 * decoded only in the user and password, and a missing port takes the scheme's default.
 */
#include "platform/net/urlparts.h"

#include "platform/rtl/textcase.h"

namespace net {

namespace {

// Returns -1 for a non-hex character, which callers test with >= 0.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string decodePercent(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // A '%' is decoded only when two hex digits follow. "a%41b" becomes "aAb", while "%4" or
        // "%zz" stay as written.
        if (s[i] == '%' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 && hexValue(s[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

} // namespace

TURLParts ParseURL(std::string_view url) {
    TURLParts r;
    // Blanks around the URL are not part of it.
    while (!url.empty() && static_cast<unsigned char>(url.front()) <= ' ')
        url.remove_prefix(1);
    while (!url.empty() && static_cast<unsigned char>(url.back()) <= ' ')
        url.remove_suffix(1);
    const size_t scheme = url.find("://");
    if (scheme != std::string_view::npos && url.find_first_of("/?") > scheme) {
        r.Prot = rtl::asciiLowerCase(url.substr(0, scheme));
        url.remove_prefix(scheme + 3);
    }
    const size_t pathAt = url.find_first_of("/?");
    std::string_view authority = url.substr(0, pathAt);
    if (pathAt != std::string_view::npos) {
        r.Path = std::string(url.substr(pathAt));
        // A query with no path, as in "host?q=1", gets the path "/?q=1".
        if (r.Path.front() == '?') r.Path.insert(0, "/");
    }
    // The host starts after the last '@'. The user ends at the first ':', so a password may
    // contain ':'.
    const size_t at = authority.rfind('@');
    if (at != std::string_view::npos) {
        const std::string_view info = authority.substr(0, at);
        const size_t colon = info.find(':');
        r.User = decodePercent(info.substr(0, colon));
        if (colon != std::string_view::npos) r.Pass = decodePercent(info.substr(colon + 1));
        authority.remove_prefix(at + 1);
    }
    std::string_view portText;
    // "[::1]:8080" gives host "::1" and port "8080". Without a ']', the rest is taken as the host
    // with no port.
    if (!authority.empty() && authority.front() == '[') {
        const size_t close = authority.find(']');
        if (close != std::string_view::npos) {
            r.Host = std::string(authority.substr(1, close - 1));
            if (close + 1 < authority.size() && authority[close + 1] == ':')
                portText = authority.substr(close + 2);
        } else {
            r.Host = std::string(authority.substr(1));
        }
    } else {
        const size_t colon = authority.find(':');
        r.Host = std::string(authority.substr(0, colon));
        if (colon != std::string_view::npos) portText = authority.substr(colon + 1);
    }
    // An empty port, as in "host:", also falls back to the scheme's default.
    if (!portText.empty())
        r.Port = std::string(portText);
    else if (r.Prot == "https")
        r.Port = "443";
    else if (r.Prot == "ftp")
        r.Port = "21";
    else
        r.Port = "80";
    return r;
}

} // namespace net
