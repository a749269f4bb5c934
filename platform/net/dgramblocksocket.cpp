#include "platform/net/dgramblocksocket.h"

#include "platform/net/blocksocket_p.h"

#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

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
    if (lastError_ == 0 && fd_.load() < 0) makeSocket(remoteSin_.ss_family);
    if (lastError_ == 0) status(THookSocketReason::HR_Connect, ip + ":" + port);
    ExceptCheck();
}

bool TDgramBlockSocket::ensureSocketForSend() {
    if (remoteSin_.ss_family != AF_INET && remoteSin_.ss_family != AF_INET6) {
        SetError(kErrNotConnected, "No remote address");
        return false;
    }
    return makeSocket(remoteSin_.ss_family);
}

int64_t TDgramBlockSocket::readRaw(char* buf, int64_t size, int timeout) {
    for (;;) {
        const int fd = fd_.load();
        if (fd < 0) {
            SetError(kErrNotConnected, "Not bound");
            return -1;
        }
        sockaddr_storage from{};
        socklen_t len = sizeof from;
        const ssize_t n = ::recvfrom(fd, buf, static_cast<size_t>(size), 0,
                                     reinterpret_cast<sockaddr*>(&from), &len);
        if (n >= 0) {
            remoteSin_ = from;
            return n;
        }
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

bool TDgramBlockSocket::writeRaw(const char* data, int64_t size, int timeout) {
    for (;;) {
        const int fd = fd_.load();
        const ssize_t n =
            ::sendto(fd, data, static_cast<size_t>(size), MSG_NOSIGNAL,
                     reinterpret_cast<const sockaddr*>(&remoteSin_), addressLength(remoteSin_));
        if (n >= 0) return true;
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (!waitFor(fd, POLLOUT, nonBlockMode_ ? NonblockSendTimeout : timeout)) return false;
            continue;
        }
        setErrno(errno);
        return false;
    }
}

int TDgramBlockSocket::SendBufferTo(const void* buffer, int length) {
    return SendBuffer(buffer, length);
}

int TDgramBlockSocket::RecvBufferFrom(void* buffer, int length) {
    // One datagram, whatever is left of a line buffer aside.
    std::string saved = std::exchange(buffer_, std::string());
    int n = 0;
    if (fillBuffer(recvTimeout_)) {
        n = static_cast<int>(std::min(buffer_.size(), static_cast<size_t>(length)));
        std::copy_n(buffer_.data(), n, static_cast<char*>(buffer));
        ResetLastError();
    }
    buffer_ = std::move(saved);
    ExceptCheck();
    return n;
}

} // namespace net
