#pragma once
// TSSLConnection: TLS on libssl over a connected non-blocking descriptor of
// a TTCPBlockSocket. The peer's certificate is always verified against the
// system's trust store (and an optional extra CA file) and must name the
// host; there is no switch to turn that off.

#include <cstdint>
#include <string>

typedef struct ssl_st SSL;
typedef struct ssl_ctx_st SSL_CTX;

namespace net {

class TTCPBlockSocket;

class TSSLConnection {
public:
    explicit TSSLConnection(TTCPBlockSocket& socket);
    ~TSSLConnection();
    TSSLConnection(const TSSLConnection&) = delete;
    TSSLConnection& operator=(const TSSLConnection&) = delete;

    // Handshake with host-name and certificate checks; false with the
    // socket's error set (kErrTLS and the verification text).
    bool handshake(int fd, const std::string& hostName, const std::string& caFile, int timeout);
    // As read(2)/write(2): bytes moved, 0 on the peer's close, -1 on error
    // (the socket's error set). Each waits at most timeout.
    int64_t read(char* buf, int64_t size, int timeout);
    bool writeAll(const char* data, int64_t size, int timeout);
    bool pending() const;
    void shutdown();

private:
    // Waits as libssl asks after a WANT_READ/WANT_WRITE; false on timeout or
    // a fatal error (the socket's error set).
    bool retry(int rc, int timeout);

    TTCPBlockSocket& socket_;
    SSL_CTX* ctx_ = nullptr;
    SSL* ssl_ = nullptr;
};

} // namespace net
