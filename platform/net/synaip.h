#pragma once
// Address tests and conversions for scripts: the 32-bit form of an IPv4
// address (first octet in the high byte) and the reversed forms that reverse
// name lookups use.

#include <cstdint>
#include <string>
#include <string_view>

namespace net::syna {

// Four decimal parts 0..255 of one to three digits, dots between.
bool IsIP(std::string_view value);
// An IPv6 address as RFC 4291 writes it (an embedded IPv4 tail allowed).
bool IsIP6(std::string_view value);
// The address in network byte order: 4 bytes for IPv4, 16 for IPv6; empty
// for anything else.
std::string IPToID(std::string_view host);
std::string IpToStr(int32_t value);
// 0 for a text that is not an IPv4 address.
int32_t StrToIp(std::string_view value);
// "1.2.3.4" gives "4.3.2.1" (the parts of any dotted text are reversed).
std::string ReverseIP(std::string_view value);
// The 32 nibbles of an IPv6 address, last first, dot-separated, without the
// ".ip6.arpa" suffix; empty for a text that is not an IPv6 address.
std::string ReverseIP6(std::string_view value);

} // namespace net::syna
