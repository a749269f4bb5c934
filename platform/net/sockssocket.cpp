/*
 * Connects through a SOCKS4 or SOCKS5 proxy: socksConnect opens a plain connection to the proxy,
 * then runs SocksOpen (method and login), SocksRequest (command, address, port) and SocksResponse
 * (the proxy's reply) in that order under one deadline. Each step returns false at the first
 * socket error. Protocol failures set socksLastError_ to the proxy's code, or -1, and the socket
 * error to kErrSocks. On any failure the descriptor is closed and usingSocks_ stays false.
 */
#include "platform/net/sockssocket.h"

#include "platform/net/blocksocket_p.h"

#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>

namespace net {

TSocksBlockSocket::TSocksBlockSocket() : TSocksBlockSocket(std::string()) {}

TSocksBlockSocket::TSocksBlockSocket(const std::string& stub) : TBlockSocket(stub) {}

// Keeps the proxy's code beside the socket error and returns false, so callers can return its
// result directly.
bool TSocksBlockSocket::socksFail(int code, const std::string& desc) {
    socksLastError_ = code;
    SetError(kErrSocks, desc);
    return false;
}

bool TSocksBlockSocket::SocksOpen() {
    socksLastError_ = 0;
    // SOCKS4 has no method negotiation, so nothing is sent here.
    if (SocksType == TSocksType::ST_Socks4) return true;
    const bool login = !SocksUsername.empty();
    // The greeting offers only "no authentication", or, when a username is set, also
    // username/password (method 2).
    SendString(login ? std::string("\x05\x02\x00\x02", 4) : std::string("\x05\x01\x00", 3));
    if (lastError_ != 0) return false;
    const std::string choice = RecvBufferStr(2, SocksTimeout);
    if (lastError_ != 0) return false;
    if (choice[0] != 0x05) return socksFail(-1, "Not a SOCKS5 proxy");
    const auto method = static_cast<uint8_t>(choice[1]);
    // The proxy chose no authentication; a configured login is then not sent.
    if (method == 0x00) return true;
    if (method != 0x02 || !login)
        return socksFail(method, "SOCKS5 proxy accepts no method we offer");
    if (SocksUsername.size() > 255 || SocksPassword.size() > 255)
        return socksFail(-1, "SOCKS5 login longer than 255 bytes");
    // Username/password subnegotiation: version 1, then each field after a one-byte length, which
    // is why both are capped at 255 above.
    SendString(std::string(1, '\x01') + char(SocksUsername.size()) + SocksUsername +
               char(SocksPassword.size()) + SocksPassword);
    if (lastError_ != 0) return false;
    const std::string answer = RecvBufferStr(2, SocksTimeout);
    if (lastError_ != 0) return false;
    if (answer[1] != 0x00)
        return socksFail(static_cast<uint8_t>(answer[1]), "SOCKS5 login refused");
    return true;
}

bool TSocksBlockSocket::SocksRequest(uint8_t cmd, const std::string& ipIn,
                                     const std::string& port) {
    socksLastError_ = 0;
    // Brackets are stripped so an IPv6 literal such as [::1] parses; the port goes big-endian,
    // e.g. 443 becomes bytes 0x01 0xBB.
    const std::string ip = stripBrackets(ipIn);
    const uint16_t portNo = ResolvePort(port);
    const std::string portBytes{char(portNo >> 8), char(portNo & 0xFF)};
    in_addr v4{};
    in6_addr v6{};
    bool isV4 = ::inet_pton(AF_INET, ip.c_str(), &v4) == 1;
    bool isV6 = !isV4 && ::inet_pton(AF_INET6, ip.c_str(), &v6) == 1;
    std::string host = ip;
    if (!isV4 && !isV6 && !SocksResolver) {
        // Resolved here: the proxy gets the address.
        const std::string resolved = ResolveName(ip);
        if (lastError_ != 0) return false;
        host = resolved;
        isV4 = ::inet_pton(AF_INET, host.c_str(), &v4) == 1;
        isV6 = !isV4 && ::inet_pton(AF_INET6, host.c_str(), &v6) == 1;
    }
    std::string request;
    if (SocksType == TSocksType::ST_Socks4) {
        if (isV6) return socksFail(-1, "SOCKS4 cannot reach an IPv6 address");
        request = std::string(1, '\x04') + char(cmd) + portBytes;
        if (isV4) {
            request.append(reinterpret_cast<const char*>(&v4), 4);
            request += SocksUsername + '\0';
        } else {
            // SOCKS4a: 0.0.0.1 and the name after the user.
            request += std::string("\0\0\0\x01", 4) + SocksUsername + '\0' + host + '\0';
        }
    } else {
        // SOCKS5 request: version, command, a zero byte, then address type 1 (4 bytes), 4 (16
        // bytes) or 3 (a name after its length byte), then the port.
        request = std::string("\x05", 1) + char(cmd) + '\0';
        if (isV4) {
            request += '\x01';
            request.append(reinterpret_cast<const char*>(&v4), 4);
        } else if (isV6) {
            request += '\x04';
            request.append(reinterpret_cast<const char*>(&v6), 16);
        } else {
            if (host.size() > 255) return socksFail(-1, "Host name longer than 255 bytes");
            request += '\x03';
            request += char(host.size());
            request += host;
        }
        request += portBytes;
    }
    SendString(request);
    return lastError_ == 0;
}

bool TSocksBlockSocket::SocksResponse() {
    socksLastError_ = 0;
    SocksResponseIP.clear();
    SocksResponsePort.clear();
    if (SocksType == TSocksType::ST_Socks4) {
        // A SOCKS4 reply is 8 bytes: a zero byte, status 90 for granted, the port, then an IPv4
        // address.
        const std::string r = RecvBufferStr(8, SocksTimeout);
        if (lastError_ != 0) return false;
        if (r[0] != 0x00) return socksFail(-1, "Not a SOCKS4 reply");
        const auto code = static_cast<uint8_t>(r[1]);
        if (code != 90) return socksFail(code, "SOCKS4 request refused: " + std::to_string(code));
        SocksResponsePort = std::to_string(uint8_t(r[2]) << 8 | uint8_t(r[3]));
        char text[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, r.data() + 4, text, sizeof text);
        SocksResponseIP = text;
        return true;
    }
    // SOCKS5 reply head: version, status, a reserved byte, address type; the type decides how many
    // address bytes follow before the two port bytes.
    const std::string head = RecvBufferStr(4, SocksTimeout);
    if (lastError_ != 0) return false;
    if (head[0] != 0x05) return socksFail(-1, "Not a SOCKS5 reply");
    const auto code = static_cast<uint8_t>(head[1]);
    if (code != 0) return socksFail(code, "SOCKS5 request refused: " + std::to_string(code));
    std::string addr;
    switch (head[3]) {
    case 0x01: {
        const std::string a = RecvBufferStr(4, SocksTimeout);
        if (lastError_ != 0) return false;
        char text[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, a.data(), text, sizeof text);
        addr = text;
        break;
    }
    case 0x04: {
        const std::string a = RecvBufferStr(16, SocksTimeout);
        if (lastError_ != 0) return false;
        char text[INET6_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET6, a.data(), text, sizeof text);
        addr = text;
        break;
    }
    case 0x03: {
        // A name reply gives its length in one byte, so at most 255 bytes are read.
        const uint8_t len = RecvByte(SocksTimeout);
        if (lastError_ != 0) return false;
        addr = RecvBufferStr(len, SocksTimeout);
        if (lastError_ != 0) return false;
        break;
    }
    default:
        return socksFail(-1, "SOCKS5 reply with an unknown address type");
    }
    const std::string p = RecvBufferStr(2, SocksTimeout);
    if (lastError_ != 0) return false;
    // Both fields are set only after the whole reply is read, so a failed read leaves them empty.
    SocksResponseIP = addr;
    SocksResponsePort = std::to_string(uint8_t(p[0]) << 8 | uint8_t(p[1]));
    return true;
}

bool TSocksBlockSocket::socksConnect(const std::string& ip, const std::string& port) {
    // Cleared first so a failed attempt never leaves the socket marked as going through the proxy.
    usingSocks_ = false;
    TBlockSocket::Connect(SocksIP, SocksPort);
    if (lastError_ != 0) return false;
    bool ok;
    {
        // The deadline covers all three steps together and is scoped to end before the socket is
        // closed below.
        CallDeadline bound(*this, SocksTimeout, kErrSocks, "SOCKS exchange timed out");
        ok = SocksOpen() && SocksRequest(1, ip, port) && SocksResponse();
    }
    if (!ok) {
        // A stop keeps its own code; the description is saved before closing and set again
        // afterwards.
        const int code = lastError_ == kErrStopped ? kErrStopped : kErrSocks;
        const std::string desc = lastErrorDesc_;
        closeDescriptor();
        SetError(code, desc);
        return false;
    }
    usingSocks_ = true;
    return true;
}

} // namespace net
