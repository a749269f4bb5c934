#pragma once
// What the socket classes share inside the layer.

#include <string>
#include <sys/socket.h>

namespace net {

class TBlockSocket;

// Puts an accepted descriptor on the list of those a socket may take over
// (TBlockSocket::SetSocket); the issuer closes the ones nobody took.
void issueDescriptor(int fd, const TBlockSocket* issuer);

// "[::1]" -> "::1": IPv6 literals as written in URLs.
std::string stripBrackets(const std::string& host);
// The numeric address of a socket address ("" for none).
std::string addressText(const sockaddr_storage& sa);
int addressPort(const sockaddr_storage& sa);
socklen_t addressLength(const sockaddr_storage& sa);

} // namespace net
