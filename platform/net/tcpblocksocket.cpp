#include "platform/net/tcpblocksocket.h"

#include "platform/net/blocksocket_p.h"
#include "platform/net/netcoding.h"
#include "platform/net/sslconnection.h"

#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <utility>

namespace net {

TTCPBlockSocket::TTCPBlockSocket() : TTCPBlockSocket(std::string()) {}

TTCPBlockSocket::TTCPBlockSocket(const std::string& stub) : TSocksBlockSocket(stub) {}

TTCPBlockSocket::TTCPBlockSocket(SSLFactory ssl) : TTCPBlockSocket(std::string()) {
    sslFactory_ = std::move(ssl);
}

TTCPBlockSocket::~TTCPBlockSocket() {
    CloseSocket();
}

int TTCPBlockSocket::GetSocketType() const {
    return SOCK_STREAM;
}

int TTCPBlockSocket::GetSocketProtocol() const {
    return IPPROTO_TCP;
}

void TTCPBlockSocket::CloseSocket() {
    if (ssl_) {
        if (fd_.load() >= 0) ssl_->Shutdown(-1); // one attempt, no wait
        ssl_.reset();
    }
    httpTunnel_ = false;
    usingSocks_ = false;
    TSocksBlockSocket::CloseSocket();
}

int64_t TTCPBlockSocket::readRaw(char* buf, int64_t size, int timeout) {
    if (!ssl_) return TSocksBlockSocket::readRaw(buf, size, timeout);
    if (fd_.load() < 0) {
        SetError(kErrNotConnected, "Not connected");
        return -1;
    }
    return ssl_->Read(buf, size, timeout);
}

bool TTCPBlockSocket::writeRaw(const char* data, int64_t size, int timeout) {
    if (!ssl_) return TSocksBlockSocket::writeRaw(data, size, timeout);
    if (fd_.load() < 0) {
        SetError(kErrNotConnected, "Not connected");
        return false;
    }
    return ssl_->Write(data, size, nonBlockMode_ ? NonblockSendTimeout : timeout);
}

bool TTCPBlockSocket::CanRead(int timeout) {
    if (ssl_ && ssl_->HasPending()) return true;
    return TSocksBlockSocket::CanRead(timeout);
}

int TTCPBlockSocket::WaitingData() {
    return TSocksBlockSocket::WaitingData() + (ssl_ ? ssl_->Pending() : 0);
}

bool TTCPBlockSocket::openTunnel(const std::string& host, const std::string& port) {
    TSocksBlockSocket::Connect(HTTPTunnelIP, HTTPTunnelPort);
    if (lastError_ != 0) return false;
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
    int code = 0;
    bool ok;
    {
        // The proxy's whole answer, however it trickles in.
        CallDeadline bound(*this, LineTimeLimit(HTTPTunnelTimeout), kErrTooSlow,
                           "Proxy answer not complete within " +
                               std::to_string(LineTimeLimit(HTTPTunnelTimeout)) + " ms");
        std::string line = RecvString(HTTPTunnelTimeout);
        ok = lastError_ == 0;
        if (ok) {
            const auto blank = line.find(' ');
            if (blank != std::string::npos) code = std::atoi(line.c_str() + blank + 1);
            for (int lines = 0; ok; ++lines) {
                if (lines > 100) {
                    SetError(kErrTunnel, "Proxy answer with too many header lines");
                    ok = false;
                    break;
                }
                line = RecvString(HTTPTunnelTimeout);
                ok = lastError_ == 0;
                if (line.empty()) break;
            }
        }
    }
    ConvertLineEnd = oldConvert;
    if (!ok) {
        const int err = lastError_;
        const std::string desc = lastErrorDesc_;
        closeDescriptor();
        SetError(err, desc);
        return false;
    }
    if (code != 200 || !buffer_.empty()) {
        closeDescriptor();
        SetError(kErrTunnel, "Proxy refused the tunnel: " + std::to_string(code));
        return false;
    }
    httpTunnel_ = true;
    return true;
}

void TTCPBlockSocket::Connect(const std::string& ip, const std::string& port) {
    ResetLastError();
    httpTunnel_ = false;
    if (!SocksIP.empty())
        socksConnect(ip, port);
    else if (!HTTPTunnelIP.empty())
        openTunnel(ip, port);
    else
        TSocksBlockSocket::Connect(ip, port);
    if (lastError_ == 0 && fd_.load() >= 0) {
        const int one = 1;
        ::setsockopt(fd_.load(), IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        connectedHost_ = stripBrackets(ip);
        if (OnAfterConnect) OnAfterConnect(this);
    }
    ExceptCheck();
}

void TTCPBlockSocket::Listen() {
    ResetLastError();
    if (!SocksIP.empty()) {
        socksListen();
        ExceptCheck();
        return;
    }
    if (fd_.load() < 0 && !makeSocket(Family == TSocketFamily::SF_IP6 ? AF_INET6 : AF_INET)) {
        ExceptCheck();
        return;
    }
    if (SockCheck(::listen(fd_.load(), SOMAXCONN)) == 0) {
        GetSins();
        status(THookSocketReason::HR_Listen,
               GetLocalSinIP() + ":" + std::to_string(GetLocalSinPort()));
    }
    ExceptCheck();
}

void TTCPBlockSocket::socksListen() {
    // The address the peer is expected from; what was bound, else any.
    std::string ip = "0.0.0.0", port = "0";
    if (fd_.load() >= 0) {
        GetSinLocal();
        ip = GetLocalSinIP();
        port = std::to_string(GetLocalSinPort());
        closeDescriptor();
    }
    usingSocks_ = false;
    socksBind_ = false;
    TBlockSocket::Connect(SocksIP, SocksPort);
    if (lastError_ != 0) return;
    bool ok;
    {
        CallDeadline bound(*this, SocksTimeout, kErrSocks, "SOCKS exchange timed out");
        ok = SocksOpen() && SocksRequest(2, ip, port) && SocksResponse();
    }
    if (!ok) {
        const int code = lastError_ == kErrStopped ? kErrStopped : kErrSocks;
        const std::string desc = lastErrorDesc_;
        closeDescriptor();
        SetError(code, desc);
        return;
    }
    // A proxy that answers "any address" listens where it was reached.
    if (SocksResponseIP == "0.0.0.0" || SocksResponseIP == "::") {
        GetSinRemote();
        SocksResponseIP = GetRemoteSinIP();
    }
    sockaddr_storage at{};
    if (numericAddress(SocksResponseIP, SocksResponsePort, at)) localSin_ = at;
    usingSocks_ = true;
    socksBind_ = true;
    ResetLastError();
    status(THookSocketReason::HR_Listen, SocksResponseIP + ":" + SocksResponsePort);
}

TSocket TTCPBlockSocket::socksAccept() {
    const int fd = fd_.load();
    // The second reply comes when the peer has connected to the proxy; a
    // wait that ends first leaves it to the next Accept.
    if (buffer_.empty() && !waitFor(fd, POLLIN, recvTimeout_)) return INVALID_SOCKET;
    socksBind_ = false;
    bool ok;
    {
        CallDeadline bound(*this, SocksTimeout, kErrSocks, "SOCKS exchange timed out");
        ok = SocksResponse();
    }
    if (!ok) {
        const int code = lastError_ == kErrStopped ? kErrStopped : kErrSocks;
        const std::string desc = lastErrorDesc_;
        closeDescriptor();
        SetError(code, desc);
        return INVALID_SOCKET;
    }
    sockaddr_storage peer{};
    const bool known = numericAddress(SocksResponseIP, SocksResponsePort, peer);
    // Handed over as an accepted descriptor, with what came after the reply.
    issueDescriptor(fd, this, std::exchange(buffer_, std::string()), known ? &peer : nullptr);
    fd_.store(-1);
    closeDescriptor(); // nothing left to close: resets the rest
    usingSocks_ = false;
    ResetLastError();
    status(THookSocketReason::HR_Accept, SocksResponseIP + ":" + SocksResponsePort);
    return fd;
}

TSocket TTCPBlockSocket::Accept() {
    ResetLastError();
    if (socksBind_) {
        const TSocket fd = socksAccept();
        ExceptCheck();
        return fd;
    }
    for (;;) {
        const int fd = fd_.load();
        if (fd < 0) {
            SetError(kErrNotConnected, "Not listening");
            break;
        }
        sockaddr_storage peer{};
        socklen_t len = sizeof peer;
        const int c =
            ::accept4(fd, reinterpret_cast<sockaddr*>(&peer), &len, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (c >= 0) {
            issueDescriptor(c, this);
            status(THookSocketReason::HR_Accept,
                   addressText(peer) + ":" + std::to_string(addressPort(peer)));
            return c;
        }
        if (errno == EINTR || errno == ECONNABORTED) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (nonBlockMode_) {
                SetError(kErrWouldBlock, {});
                break;
            }
            if (!waitFor(fd, POLLIN, recvTimeout_)) break;
            continue;
        }
        setErrno(errno);
        break;
    }
    ExceptCheck();
    return INVALID_SOCKET;
}

std::unique_ptr<TCustomSSL> TTCPBlockSocket::makeSSL() {
    std::unique_ptr<TCustomSSL> layer =
        sslFactory_ ? sslFactory_(*this) : std::make_unique<TSSLConnection>(*this);
    if (layer) {
        layer->CAFile = SSLCAFile;
        layer->Certificate = SSLCertificate;
        layer->PrivateKey = SSLPrivateKey;
        layer->CertificateFile = SSLCertificateFile;
        layer->PrivateKeyFile = SSLPrivateKeyFile;
        layer->ResumeSession = SSLResumeSession;
        layer->ReadAhead = SSLReadAhead;
    }
    return layer;
}

bool TTCPBlockSocket::runHandshake(bool server) {
    ResetLastError();
    const int fd = fd_.load();
    if (fd < 0) {
        SetError(kErrNotConnected, "Not connected");
        return false;
    }
    ssl_ = makeSSL();
    if (!ssl_) {
        SetError(kErrTLS, "TLS error: no TLS layer");
        return false;
    }
    // A peer that relays the handshake a few bytes at a time cannot hold it
    // past the whole bound.
    const int bound = LineTimeLimit(ConnectionTimeout);
    bool ok;
    {
        CallDeadline guard(*this, bound, kErrTooSlow,
                           "TLS handshake not complete within " + std::to_string(bound) + " ms");
        const std::string name = SSLHostName.empty() ? connectedHost_ : SSLHostName;
        ok = server ? ssl_->Accept(fd) : ssl_->Connect(fd, name);
    }
    if (!ok) {
        const int code = lastError_ ? lastError_ : kErrTLS;
        const std::string desc = lastErrorDesc_;
        ssl_.reset();
        closeDescriptor();
        SetError(code, desc);
        return false;
    }
    ResetLastError();
    return true;
}

void TTCPBlockSocket::SSLDoConnect() {
    runHandshake(false);
    ExceptCheck();
}

bool TTCPBlockSocket::SSLAcceptConnection() {
    const bool ok = runHandshake(true);
    ExceptCheck();
    return ok;
}

void TTCPBlockSocket::SSLDoShutdown() {
    ResetLastError();
    if (ssl_) {
        ssl_->Shutdown(ConnectionTimeout > 0 ? ConnectionTimeout : 5000);
        ssl_.reset();
        ResetLastError();
    }
    ExceptCheck();
}

} // namespace net
