#pragma once
// What the socket classes share inside the layer.

#include <string>
#include <sys/socket.h>

namespace net {

class TBlockSocket;

// Puts an accepted descriptor on the list of those a socket may take over
// (TBlockSocket::SetSocket); the issuer closes the ones nobody took.
// pending: bytes already read from it, which the taker reads first; peer:
// the address to report as the remote one (a connection a SOCKS proxy
// relays has the proxy as its socket peer).
void issueDescriptor(int fd, const TBlockSocket* issuer, std::string pending = {},
                     const sockaddr_storage* peer = nullptr);

// "[::1]" -> "::1": IPv6 literals as written in URLs.
std::string stripBrackets(const std::string& host);
// The numeric address of a socket address ("" for none).
std::string addressText(const sockaddr_storage& sa);
int addressPort(const sockaddr_storage& sa);
socklen_t addressLength(const sockaddr_storage& sa);
// A numeric IPv4 or IPv6 address and a port number into out; false for
// anything else (nothing is resolved).
bool numericAddress(const std::string& ip, const std::string& port, sockaddr_storage& out);

} // namespace net
