#include "platform/net/sslconnection.h"

#include "platform/net/tcpblocksocket.h"

#include <csignal>
#include <mutex>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>

namespace net {

namespace {

std::string opensslErrors() {
    std::string text;
    while (const unsigned long e = ERR_get_error()) {
        char buf[256];
        ERR_error_string_n(e, buf, sizeof buf);
        if (!text.empty()) text += "; ";
        text += buf;
    }
    return text;
}

} // namespace

TSSLConnection::TSSLConnection(TTCPBlockSocket& socket) : socket_(socket) {}

TSSLConnection::~TSSLConnection() {
    if (ssl_) SSL_free(ssl_);
    if (ctx_) SSL_CTX_free(ctx_);
}

bool TSSLConnection::retry(int rc, int timeout) {
    const int err = SSL_get_error(ssl_, rc);
    if (err == SSL_ERROR_WANT_READ) return socket_.waitFor(POLLIN, timeout);
    if (err == SSL_ERROR_WANT_WRITE) return socket_.waitFor(POLLOUT, timeout);
    if (err == SSL_ERROR_ZERO_RETURN) {
        socket_.setError(kErrClosed, "Connection closed by the peer");
        return false;
    }
    std::string text = opensslErrors();
    if (err == SSL_ERROR_SYSCALL && text.empty()) {
        socket_.setError(kErrClosed, "Connection closed by the peer");
        return false;
    }
    socket_.setError(kErrTLS, "TLS error: " + (text.empty() ? std::to_string(err) : text));
    return false;
}

bool TSSLConnection::handshake(int fd, const std::string& hostName, const std::string& caFile,
                               int timeout) {
    // libssl writes with plain write(2): a peer that has gone would raise
    // SIGPIPE and end the program instead of failing the call.
    static std::once_flag sigpipe;
    std::call_once(sigpipe, [] { std::signal(SIGPIPE, SIG_IGN); });
    ERR_clear_error();
    ctx_ = SSL_CTX_new(TLS_client_method());
    if (!ctx_) {
        socket_.setError(kErrTLS, "TLS error: " + opensslErrors());
        return false;
    }
    SSL_CTX_set_min_proto_version(ctx_, TLS1_2_VERSION);
    SSL_CTX_set_verify(ctx_, SSL_VERIFY_PEER, nullptr);
    SSL_CTX_set_default_verify_paths(ctx_);
    if (!caFile.empty() && SSL_CTX_load_verify_locations(ctx_, caFile.c_str(), nullptr) != 1) {
        socket_.setError(kErrTLS, "TLS error: cannot load " + caFile);
        return false;
    }
    ssl_ = SSL_new(ctx_);
    if (!ssl_ || SSL_set_fd(ssl_, fd) != 1) {
        socket_.setError(kErrTLS, "TLS error: " + opensslErrors());
        return false;
    }
    // The certificate must name the host (or carry its IP address).
    X509_VERIFY_PARAM* param = SSL_get0_param(ssl_);
    X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    if (X509_VERIFY_PARAM_set1_ip_asc(param, hostName.c_str()) != 1) {
        if (hostName.empty() || X509_VERIFY_PARAM_set1_host(param, hostName.c_str(), 0) != 1) {
            socket_.setError(kErrTLS, "TLS error: no host name to verify");
            return false;
        }
        SSL_set_tlsext_host_name(ssl_, hostName.c_str());
    }
    for (;;) {
        const int rc = SSL_connect(ssl_);
        if (rc == 1) break;
        const int err = SSL_get_error(ssl_, rc);
        if (err != SSL_ERROR_WANT_READ && err != SSL_ERROR_WANT_WRITE) {
            const long verify = SSL_get_verify_result(ssl_);
            if (verify != X509_V_OK) {
                ERR_clear_error();
                socket_.setError(kErrTLS, std::string("Certificate refused: ") +
                                              X509_verify_cert_error_string(verify));
                return false;
            }
        }
        if (!retry(rc, timeout)) return false;
    }
    if (SSL_get_verify_result(ssl_) != X509_V_OK || !SSL_get0_peer_certificate(ssl_)) {
        socket_.setError(kErrTLS, "Certificate refused");
        return false;
    }
    return true;
}

int64_t TSSLConnection::read(char* buf, int64_t size, int timeout) {
    for (;;) {
        ERR_clear_error();
        const int want = size > (1 << 30) ? (1 << 30) : static_cast<int>(size);
        const int rc = SSL_read(ssl_, buf, want);
        if (rc > 0) return rc;
        const int err = SSL_get_error(ssl_, rc);
        // A clean close_notify, or a peer that just closed the TCP stream,
        // both end the data.
        if (err == SSL_ERROR_ZERO_RETURN) return 0;
        if (err == SSL_ERROR_SYSCALL && ERR_peek_error() == 0) return 0;
        if (err == SSL_ERROR_SSL &&
            ERR_GET_REASON(ERR_peek_error()) == SSL_R_UNEXPECTED_EOF_WHILE_READING) {
            ERR_clear_error();
            return 0;
        }
        if (!retry(rc, timeout)) return -1;
    }
}

bool TSSLConnection::writeAll(const char* data, int64_t size, int timeout) {
    int64_t done = 0;
    while (done < size) {
        ERR_clear_error();
        const int64_t left = size - done;
        const int rc =
            SSL_write(ssl_, data + done, left > (1 << 30) ? (1 << 30) : static_cast<int>(left));
        if (rc > 0) {
            done += rc;
            continue;
        }
        if (!retry(rc, timeout)) return false;
    }
    return true;
}

bool TSSLConnection::pending() const {
    return ssl_ && SSL_pending(ssl_) > 0;
}

void TSSLConnection::shutdown() {
    if (ssl_) {
        ERR_clear_error();
        SSL_shutdown(ssl_); // one attempt; the descriptor is non-blocking
        ERR_clear_error();
    }
}

} // namespace net
