/*
 * Carries datagrams over UDP on top of TSocksBlockSocket, whose I/O goes through the readRaw and
 * writeRaw hooks here. Without SocksIP these call recvfrom and sendto against remoteSin_, and
 * every receive replaces remoteSin_ with its sender. With SocksIP, the first send or receive runs
 * associate, which keeps a TCP control connection in socksControl_ and the relay address in
 * relay_. Each datagram then travels wrapped in the SOCKS5 UDP header. CloseSocket drops the
 * control connection, so the next send or receive makes a new association.
 */
#include "platform/net/dgramblocksocket.h"

#include "platform/net/blocksocket_p.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <vector>

namespace net {

TDgramBlockSocket::TDgramBlockSocket() : TDgramBlockSocket(std::string()) {}

TDgramBlockSocket::TDgramBlockSocket(const std::string& stub) : TSocksBlockSocket(stub) {}

int TDgramBlockSocket::GetSocketType() const {
    return SOCK_DGRAM;
}

int TDgramBlockSocket::GetSocketProtocol() const {
    return IPPROTO_UDP;
}

void TDgramBlockSocket::Connect(const std::string& ip, const std::string& port) {
    SetRemoteSin(ip, port);
    // No handshake: a socket of the address's family is made only when none exists yet, and later
    // calls reuse it.
    if (lastError_ == 0 && fd_.load() < 0) makeSocket(remoteSin_.ss_family);
    if (lastError_ == 0) status(THookSocketReason::HR_Connect, ip + ":" + port);
    ExceptCheck();
}

bool TDgramBlockSocket::ensureSocketForSend() {
    // Sending needs a destination; the family of the remote address decides the socket's family.
    if (remoteSin_.ss_family != AF_INET && remoteSin_.ss_family != AF_INET6) {
        SetError(kErrNotConnected, "No remote address");
        return false;
    }
    return makeSocket(remoteSin_.ss_family);
}

void TDgramBlockSocket::CloseSocket() {
    socksControl_.reset(); // the association ends with its control connection
    usingSocks_ = false;
    TSocksBlockSocket::CloseSocket();
}

bool TDgramBlockSocket::associate() {
    // One association per control connection: while socksControl_ lives, later sends and receives
    // reuse it.
    if (socksControl_) return true;
    if (SocksType != TSocksType::ST_Socks5)
        return socksFail(-1, "UDP through a proxy needs SOCKS5");
    // The datagram socket needs its port before the proxy is told of it.
    if (fd_.load() < 0 && !makeSocket(AF_INET)) return false;
    GetSinLocal();
    // An unbound socket reports port 0; binding to port 0 lets the kernel pick one, which is read
    // back so the proxy can be told it.
    if (GetLocalSinPort() == 0) {
        sockaddr_storage any{};
        numericAddress(family_ == AF_INET6 ? "::" : "0.0.0.0", "0", any);
        if (::bind(fd_.load(), reinterpret_cast<const sockaddr*>(&any), addressLength(any)) != 0) {
            setErrno(errno);
            return false;
        }
        GetSinLocal();
    }
    // A separate connection to the proxy itself, given the same credentials and timeouts; the
    // association lasts only while it stays open.
    auto control = std::make_unique<TSocksBlockSocket>();
    control->SocksUsername = SocksUsername;
    control->SocksPassword = SocksPassword;
    control->SocksTimeout = SocksTimeout;
    control->ConnectionTimeout = ConnectionTimeout;
    control->Connect(SocksIP, SocksPort);
    bool ok = control->LastError() == 0;
    if (ok) {
        CallDeadline bound(*control, SocksTimeout, kErrSocks, "SOCKS exchange timed out");
        // The address datagrams will come from is not known yet: any.
        ok = control->SocksOpen() &&
             control->SocksRequest(3, family_ == AF_INET6 ? "::" : "0.0.0.0",
                                   std::to_string(GetLocalSinPort())) &&
             control->SocksResponse();
    }
    if (!ok) {
        socksLastError_ = control->SocksLastError();
        // A stop keeps kErrStopped; every other failure becomes kErrSocks with the control
        // connection's description.
        SetError(control->LastError() == kErrStopped ? kErrStopped : kErrSocks,
                 control->LastErrorDesc());
        return false;
    }
    std::string ip = control->SocksResponseIP;
    // A relay given as the unspecified address is reached at the proxy's address as the control
    // connection saw it.
    if (ip == "0.0.0.0" || ip == "::") ip = control->GetRemoteSinIP(); // where it was reached
    if (!numericAddress(ip, control->SocksResponsePort, relay_))
        return socksFail(-1, "SOCKS5 relay address is not numeric: " + ip);
    socksControl_ = std::move(control);
    usingSocks_ = true;
    return true;
}

int64_t TDgramBlockSocket::readRelayed(char* buf, int64_t size, int timeout) {
    // Each datagram from the relay: RSV RSV FRAG ATYP ADDR PORT, then the
    // data. Fragments, and datagrams from anywhere but the relay, are
    // dropped.
    std::vector<char> in(static_cast<size_t>(size) + 262);
    for (;;) {
        sockaddr_storage from{};
        const int64_t n = receiveFrom(in.data(), in.size(), timeout, from);
        if (n < 0) return -1;
        if (addressText(from) != addressText(relay_) || addressPort(from) != addressPort(relay_))
            continue;
        const auto* b = reinterpret_cast<const unsigned char*>(in.data());
        size_t head = 0;
        // FRAG must be 0. The header is 10 bytes for IPv4 (4 + 4 + 2) and 22 for IPv6 (4 + 16 +
        // 2); domain-name senders are dropped.
        if (n >= 10 && b[2] == 0 && b[3] == 1)
            head = 10;
        else if (n >= 22 && b[2] == 0 && b[3] == 4)
            head = 22;
        else
            continue;
        char text[INET6_ADDRSTRLEN] = {};
        ::inet_ntop(b[3] == 1 ? AF_INET : AF_INET6, b + 4, text, sizeof text);
        sockaddr_storage sender{};
        // The port is the header's last two bytes, high byte first: 0x1F 0x90 gives 8080. The
        // sender becomes the remote, so a reply goes back to it.
        if (numericAddress(text, std::to_string(b[head - 2] << 8 | b[head - 1]), sender))
            remoteSin_ = sender;
        // Data beyond size is dropped, not kept for the next read.
        const size_t payload = std::min(static_cast<size_t>(n) - head, static_cast<size_t>(size));
        std::memcpy(buf, in.data() + head, payload);
        return static_cast<int64_t>(payload);
    }
}

int64_t TDgramBlockSocket::receiveFrom(char* buf, size_t size, int timeout,
                                       sockaddr_storage& from) {
    for (;;) {
        const int fd = fd_.load();
        if (fd < 0) {
            SetError(kErrNotConnected, "Not bound");
            return -1;
        }
        socklen_t len = sizeof from;
        const ssize_t n = ::recvfrom(fd, buf, size, 0, reinterpret_cast<sockaddr*>(&from), &len);
        if (n >= 0) return n;
        // Interrupted calls retry. In non-blocking mode an empty socket reports kErrWouldBlock;
        // otherwise it waits up to timeout for input and tries again.
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (nonBlockMode_) {
                SetError(kErrWouldBlock, {});
                return -1;
            }
            if (!waitFor(fd, POLLIN, timeout)) return -1;
            continue;
        }
        setErrno(errno);
        return -1;
    }
}

int64_t TDgramBlockSocket::readRaw(char* buf, int64_t size, int timeout) {
    if (!SocksIP.empty()) {
        if (!associate()) return -1;
        return readRelayed(buf, size, timeout);
    }
    sockaddr_storage from{};
    const int64_t n = receiveFrom(buf, static_cast<size_t>(size), timeout, from);
    // Without a proxy, the sender of each datagram becomes the remote address.
    if (n >= 0) remoteSin_ = from;
    return n;
}

bool TDgramBlockSocket::writeRaw(const char* data, int64_t size, int timeout) {
    std::string relayed;
    const sockaddr_storage* to = &remoteSin_;
    if (!SocksIP.empty()) {
        if (!associate()) return false;
        // The header names where the relay sends the data on.
        relayed.assign("\0\0\0", 3);
        if (remoteSin_.ss_family == AF_INET6) {
            relayed += '\x04';
            const auto& a = reinterpret_cast<const sockaddr_in6&>(remoteSin_);
            relayed.append(reinterpret_cast<const char*>(&a.sin6_addr), 16);
        } else {
            relayed += '\x01';
            const auto& a = reinterpret_cast<const sockaddr_in&>(remoteSin_);
            relayed.append(reinterpret_cast<const char*>(&a.sin_addr), 4);
        }
        // The port goes high byte first, so 53 becomes 0x00 0x35.
        const int port = addressPort(remoteSin_);
        relayed += char(port >> 8);
        relayed += char(port & 0xFF);
        relayed.append(data, static_cast<size_t>(size));
        data = relayed.data();
        size = static_cast<int64_t>(relayed.size());
        to = &relay_;
    }
    for (;;) {
        const int fd = fd_.load();
        const ssize_t n = ::sendto(fd, data, static_cast<size_t>(size), MSG_NOSIGNAL,
                                   reinterpret_cast<const sockaddr*>(to), addressLength(*to));
        if (n >= 0) return true;
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // Even in non-blocking mode a full send buffer is waited out, for NonblockSendTimeout
            // instead of timeout.
            if (!waitFor(fd, POLLOUT, nonBlockMode_ ? NonblockSendTimeout : timeout)) return false;
            continue;
        }
        setErrno(errno);
        return false;
    }
}

int TDgramBlockSocket::SendBufferTo(const void* buffer, int length) {
    // Datagrams already go to remoteSin_, so this is a plain send.
    return SendBuffer(buffer, length);
}

int TDgramBlockSocket::RecvBufferFrom(void* buffer, int length) {
    // One datagram, whatever is left of a line buffer aside.
    std::string saved = std::exchange(buffer_, std::string());
    int n = 0;
    if (fillBuffer(recvTimeout_)) {
        // A datagram longer than length is cut to length.
        n = static_cast<int>(std::min(buffer_.size(), static_cast<size_t>(length)));
        std::copy_n(buffer_.data(), n, static_cast<char*>(buffer));
        ResetLastError();
    }
    buffer_ = std::move(saved);
    ExceptCheck();
    return n;
}

} // namespace net
