#include "platform/net/tcpblocksocket.h"

#include "platform/net/netcoding.h"
#include "platform/net/socketregistry.h"
#include "platform/net/sslconnection.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace net {

namespace {

using Clock = std::chrono::steady_clock;

// Host names in brackets are IPv6 literals as written in URLs.
std::string stripBrackets(const std::string& host) {
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
        return host.substr(1, host.size() - 2);
    return host;
}

std::string addressText(const sockaddr* sa) {
    char buf[INET6_ADDRSTRLEN] = {};
    if (sa->sa_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(sa)->sin_addr, buf, sizeof buf);
    else if (sa->sa_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(sa)->sin6_addr, buf, sizeof buf);
    return buf;
}

} // namespace

TTCPBlockSocket::TTCPBlockSocket() {
    // Registered first, so that the connection window can hook every socket.
    SocketList().registerSocket(this);
    wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

TTCPBlockSocket::~TTCPBlockSocket() {
    CloseSocket();
    if (wakeFd_ >= 0) ::close(wakeFd_);
    SocketList().unregisterSocket(this);
}

void TTCPBlockSocket::setError(int code, const std::string& desc) {
    lastError_ = code;
    lastErrorDesc_ = desc;
    if (code != 0) status(THookSocketReason::HR_Error, std::to_string(code) + "," + desc);
}

void TTCPBlockSocket::setErrno(int code) {
    setError(code, code == 0 ? std::string() : std::string(std::strerror(code)));
}

void TTCPBlockSocket::status(THookSocketReason reason, const std::string& value) {
    if (OnStatus) OnStatus(this, reason, value);
}

void TTCPBlockSocket::Abort() noexcept {
    stop_.store(true);
    if (wakeFd_ >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] ssize_t n = ::write(wakeFd_, &one, sizeof one);
    }
}

bool TTCPBlockSocket::waitFor(short events, int timeout) {
    const auto start = Clock::now();
    for (;;) {
        if (stop_.exchange(false)) {
            uint64_t drained;
            while (::read(wakeFd_, &drained, sizeof drained) > 0) {
            }
            setError(kErrStopped, "Operation aborted");
            return false;
        }
        int slice = -1;
        if (timeout > 0) {
            const auto spent =
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
            if (spent >= timeout) {
                setError(kErrTimeout, "Connection timed out");
                return false;
            }
            slice = static_cast<int>(timeout - spent);
        }
        if (HeartbeatRate > 0 && OnHeartbeat && (slice < 0 || slice > HeartbeatRate))
            slice = HeartbeatRate;
        pollfd fds[2] = {{fd_, events, 0}, {wakeFd_, POLLIN, 0}};
        const int rc = ::poll(fds, wakeFd_ >= 0 ? 2 : 1, slice);
        if (rc < 0) {
            if (errno == EINTR) continue;
            setErrno(errno);
            return false;
        }
        if (rc > 0 && fds[0].revents != 0) return true;
        if (rc == 0 && HeartbeatRate > 0 && OnHeartbeat) OnHeartbeat(this);
    }
}

void TTCPBlockSocket::Bind(const std::string& ip, const std::string& port) {
    bindIp_ = ip == "0.0.0.0" ? std::string() : ip;
    bindPort_ = port == "0" ? std::string() : port;
}

bool TTCPBlockSocket::connectDirect(const std::string& hostIn, const std::string& port) {
    CloseSocket();
    const std::string host = stripBrackets(hostIn);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* list = nullptr;
    status(THookSocketReason::HR_ResolvingBegin, host + ":" + port);
    const int gai = ::getaddrinfo(host.empty() ? "127.0.0.1" : host.c_str(),
                                  port.empty() ? "0" : port.c_str(), &hints, &list);
    status(THookSocketReason::HR_ResolvingEnd, host + ":" + port);
    if (gai != 0 || !list) {
        setError(kErrResolve, std::string("Host not found: ") + ::gai_strerror(gai));
        return false;
    }
    int lastCode = ECONNREFUSED;
    for (addrinfo* a = list; a; a = a->ai_next) {
        const int fd =
            ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            lastCode = errno;
            continue;
        }
        status(THookSocketReason::HR_SocketCreate, std::to_string(a->ai_family));
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &SizeRecvBuffer, sizeof SizeRecvBuffer);
        ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &SizeSendBuffer, sizeof SizeSendBuffer);
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        if (!bindIp_.empty() || !bindPort_.empty()) {
            addrinfo bh{};
            bh.ai_family = a->ai_family;
            bh.ai_socktype = SOCK_STREAM;
            bh.ai_flags = AI_PASSIVE;
            addrinfo* bl = nullptr;
            const std::string bip = stripBrackets(bindIp_);
            if (::getaddrinfo(bip.empty() ? nullptr : bip.c_str(),
                              bindPort_.empty() ? "0" : bindPort_.c_str(), &bh, &bl) != 0 ||
                !bl || ::bind(fd, bl->ai_addr, bl->ai_addrlen) != 0) {
                lastCode = bl ? errno : EADDRNOTAVAIL;
                if (bl) ::freeaddrinfo(bl);
                ::close(fd);
                continue;
            }
            ::freeaddrinfo(bl);
            status(THookSocketReason::HR_Bind, bindIp_ + ":" + bindPort_);
        }
        fd_ = fd;
        bool reached = ::connect(fd, a->ai_addr, a->ai_addrlen) == 0;
        if (!reached) {
            if (errno != EINPROGRESS)
                lastCode = errno;
            else if (waitFor(POLLOUT, ConnectionTimeout))
                reached = true;
            else
                lastCode = lastError_;
        }
        if (reached) {
            int err = 0;
            socklen_t len = sizeof err;
            ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
            if (err == 0) {
                remoteIp_ = addressText(a->ai_addr);
                ::freeaddrinfo(list);
                connectedHost_ = host;
                setError(0, {});
                status(THookSocketReason::HR_Connect, host + ":" + port);
                return true;
            }
            lastCode = err;
        }
        fd_ = -1;
        ::close(fd);
        if (lastCode == kErrStopped) break;
    }
    ::freeaddrinfo(list);
    if (lastCode == kErrStopped)
        setError(kErrStopped, "Operation aborted");
    else if (lastCode == kErrTimeout)
        setError(kErrTimeout, "Connection timed out");
    else
        setErrno(lastCode);
    return false;
}

bool TTCPBlockSocket::openTunnel(const std::string& host, const std::string& port) {
    if (!connectDirect(HTTPTunnelIP, HTTPTunnelPort)) return false;
    const std::string target =
        (host.find(':') != std::string::npos && host.front() != '[' ? "[" + host + "]" : host) +
        ":" + port;
    std::string request = "CONNECT " + target + " HTTP/1.0\r\n";
    if (!HTTPTunnelUser.empty())
        request += "Proxy-Authorization: Basic " +
                   EncodeBase64(HTTPTunnelUser + ":" + HTTPTunnelPass) + "\r\n";
    request += "\r\n";
    SendString(request);
    if (lastError_ != 0) return false;
    const bool oldConvert = ConvertLineEnd;
    ConvertLineEnd = true;
    std::string line = RecvString(HTTPTunnelTimeout);
    bool ok = lastError_ == 0;
    int code = 0;
    if (ok) {
        const auto blank = line.find(' ');
        if (blank != std::string::npos) code = std::atoi(line.c_str() + blank + 1);
        while (ok) {
            line = RecvString(HTTPTunnelTimeout);
            ok = lastError_ == 0;
            if (line.empty()) break;
        }
    }
    ConvertLineEnd = oldConvert;
    if (!ok) return false;
    if (code != 200 || !buffer_.empty()) {
        CloseSocket();
        setError(kErrTunnel, "Proxy refused the tunnel: " + std::to_string(code));
        return false;
    }
    connectedHost_ = stripBrackets(host);
    return true;
}

void TTCPBlockSocket::Connect(const std::string& host, const std::string& port) {
    if (!HTTPTunnelIP.empty())
        openTunnel(host, port);
    else
        connectDirect(host, port);
}

void TTCPBlockSocket::SSLDoConnect() {
    if (fd_ < 0) {
        setError(kErrNotConnected, "Not connected");
        return;
    }
    ssl_ = std::make_unique<TSSLConnection>(*this);
    const std::string name = SSLHostName.empty() ? connectedHost_ : SSLHostName;
    if (!ssl_->handshake(fd_, name, SSLCAFile, ConnectionTimeout > 0 ? ConnectionTimeout : 0)) {
        const int code = lastError_;
        const std::string desc = lastErrorDesc_;
        CloseSocket();
        setError(code, desc);
        return;
    }
    setError(0, {});
}

void TTCPBlockSocket::CloseSocket() {
    if (ssl_) {
        ssl_->shutdown();
        ssl_.reset();
    }
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
        status(THookSocketReason::HR_SocketClose);
    }
    buffer_.clear();
}

void TTCPBlockSocket::SendBuffer(const void* data, int64_t size) {
    if (fd_ < 0) {
        setError(kErrNotConnected, "Not connected");
        return;
    }
    const char* p = static_cast<const char*>(data);
    if (ssl_) {
        if (!ssl_->writeAll(p, size, SendTimeout)) return;
    } else {
        int64_t done = 0;
        while (done < size) {
            const ssize_t n = ::send(fd_, p + done, static_cast<size_t>(size - done), MSG_NOSIGNAL);
            if (n > 0) {
                done += n;
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                if (!waitFor(POLLOUT, SendTimeout)) return;
                continue;
            }
            setErrno(n < 0 ? errno : kErrClosed);
            return;
        }
    }
    if (OnMonitor) OnMonitor(this, true, data, static_cast<int32_t>(size));
    status(THookSocketReason::HR_WriteCount, std::to_string(size));
    setError(0, {});
}

void TTCPBlockSocket::SendString(const std::string& data) {
    SendBuffer(data.data(), static_cast<int64_t>(data.size()));
}

int64_t TTCPBlockSocket::readSome(char* buf, int64_t size, int timeout) {
    if (fd_ < 0) {
        setError(kErrNotConnected, "Not connected");
        return -1;
    }
    int64_t n;
    if (ssl_) {
        n = ssl_->read(buf, size, timeout);
    } else {
        for (;;) {
            n = ::recv(fd_, buf, static_cast<size_t>(size), 0);
            if (n >= 0) break;
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                if (!waitFor(POLLIN, timeout)) return -1;
                continue;
            }
            setErrno(errno);
            return -1;
        }
    }
    if (n > 0) {
        if (OnMonitor) OnMonitor(this, false, buf, static_cast<int32_t>(n));
        status(THookSocketReason::HR_ReadCount, std::to_string(n));
    }
    return n;
}

bool TTCPBlockSocket::fillBuffer(int timeout) {
    const int64_t chunk = SizeRecvBuffer > 0 ? SizeRecvBuffer : 65536;
    const size_t old = buffer_.size();
    buffer_.resize(old + static_cast<size_t>(chunk));
    const int64_t n = readSome(buffer_.data() + old, chunk, timeout);
    buffer_.resize(old + static_cast<size_t>(n > 0 ? n : 0));
    if (n == 0) setError(kErrClosed, "Connection closed by the peer");
    return n > 0;
}

std::string TTCPBlockSocket::RecvPacket(int timeout) {
    if (buffer_.empty() && !fillBuffer(timeout)) return {};
    setError(0, {});
    return std::exchange(buffer_, std::string());
}

std::string TTCPBlockSocket::RecvBufferEx(int64_t size, int timeout) {
    if (size <= 0) {
        setError(0, {});
        return {};
    }
    while (static_cast<int64_t>(buffer_.size()) < size)
        if (!fillBuffer(timeout)) return {};
    std::string out = buffer_.substr(0, static_cast<size_t>(size));
    buffer_.erase(0, static_cast<size_t>(size));
    setError(0, {});
    return out;
}

std::string TTCPBlockSocket::RecvString(int timeout) {
    size_t searched = 0;
    for (;;) {
        const size_t lf = buffer_.find('\n', searched);
        if (lf != std::string::npos && (ConvertLineEnd || (lf > 0 && buffer_[lf - 1] == '\r'))) {
            size_t end = lf;
            if (end > 0 && buffer_[end - 1] == '\r') --end;
            std::string line = buffer_.substr(0, end);
            buffer_.erase(0, lf + 1);
            setError(0, {});
            return line;
        }
        if (lf != std::string::npos) {
            searched = lf + 1;
            continue;
        }
        searched = buffer_.size();
        if (MaxLineLength > 0 && static_cast<int64_t>(buffer_.size()) > MaxLineLength) {
            setError(kErrLineTooLong, "Line too long");
            return {};
        }
        if (!fillBuffer(timeout)) return {};
    }
}

bool TTCPBlockSocket::RecvToClose(std::string& out, int timeout, int64_t limit) {
    for (;;) {
        if (!buffer_.empty()) {
            if (limit > 0 && static_cast<int64_t>(out.size() + buffer_.size()) > limit) {
                setError(kErrTooLarge, "Reply too large");
                return false;
            }
            out += buffer_;
            buffer_.clear();
        }
        if (!fillBuffer(timeout)) {
            if (lastError_ == kErrClosed) {
                setError(0, {});
                return true;
            }
            return false;
        }
    }
}

bool TTCPBlockSocket::CanRead(int timeout) {
    if (!buffer_.empty() || (ssl_ && ssl_->pending())) return true;
    if (fd_ < 0) return false;
    pollfd p{fd_, POLLIN, 0};
    int rc;
    do {
        rc = ::poll(&p, 1, timeout < 0 ? -1 : timeout);
    } while (rc < 0 && errno == EINTR);
    return rc > 0;
}

int64_t TTCPBlockSocket::WaitingData() {
    int64_t n = static_cast<int64_t>(buffer_.size());
    if (fd_ >= 0) {
        int avail = 0;
        if (::ioctl(fd_, FIONREAD, &avail) == 0) n += avail;
    }
    return n;
}

} // namespace net
