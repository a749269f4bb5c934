#pragma once
// Splits a URL the way the HTTP client needs it.

#include <string>
#include <string_view>

namespace net {

struct TURLParts {
    std::string Prot = "http"; // lower case
    std::string User, Pass;
    std::string Host;       // IPv6 addresses without their brackets
    std::string Port;       // default 80, 443 for https, 21 for ftp
    std::string Path = "/"; // path with its query
};

// Never fails: whatever is missing takes its default. "%xx" escapes in the
// user and password are decoded.
TURLParts ParseURL(std::string_view url);

} // namespace net
