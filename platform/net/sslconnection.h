#pragma once
// TSSLConnection: TCustomSSL on libssl over a connected non-blocking
// descriptor of a TBlockSocket, whose waits (timeouts, deadlines, StopFlag,
// heartbeat) it uses while libssl wants to read or write.

#include "platform/net/customssl.h"

typedef struct ssl_st SSL;
typedef struct ssl_ctx_st SSL_CTX;

namespace net {

class TBlockSocket;

class TSSLConnection : public TCustomSSL {
    KS_RTL_CLASS(TSSLConnection, "TSSLConnection", TCustomSSL)
public:
    explicit TSSLConnection(TBlockSocket& socket);
    ~TSSLConnection() override;

    bool Connect(int fd, const std::string& hostName) override;
    bool Accept(int fd) override;
    int64_t Read(char* buf, int64_t size, int timeout) override;
    bool Write(const char* data, int64_t size, int timeout) override;
    int Pending() const override;
    bool HasPending() const override;
    bool Shutdown(int timeout) override;
    std::string ServerName() const override;
    std::string Version() const override;
    std::shared_ptr<const void> Session() const override;
    bool SessionReused() const override;

private:
    // Waits as libssl asks after a WANT_READ/WANT_WRITE; false on timeout or
    // a fatal error (the socket's error set).
    bool retry(int rc, int timeout);
    bool fail(const std::string& what);
    bool loadServerCredentials();
    void applyReadAhead();
    static constexpr int kReadAheadBuffer = 256 * 1024;
    bool handshake(bool server);

    TBlockSocket& socket_;
    SSL_CTX* ctx_ = nullptr;
    SSL* ssl_ = nullptr;
    int timeout_ = 0;
};

} // namespace net
