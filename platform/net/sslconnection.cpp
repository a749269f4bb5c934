/*
 * Runs a libssl session over a TBlockSocket descriptor that is already connected, either as a
 * client (Connect, which checks the certificate and the host name) or as a server (Accept, with
 * credentials from PEM text or files). When a libssl call answers WANT_READ or WANT_WRITE, retry
 * waits through the socket's waitFor, and the caller repeats the call. Closes and errors become
 * the socket's error through SetError. Connect or Accept creates ctx_ and ssl_, which only the
 * destructor frees; Read, Write and Shutdown need ssl_ set by one of them. The OpenSSL error queue
 * is cleared before calls so that errors read afterwards belong to that call.
 */
#include "platform/net/sslconnection.h"

#include "platform/net/blocksocket.h"

#include <csignal>
#include <mutex>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>

namespace net {

namespace {

// Drains the whole OpenSSL error queue into one text joined by "; ", so the queue is empty
// afterwards; the text is empty when nothing was queued.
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

// libssl writes with plain write(2): a peer that has gone would raise
// SIGPIPE and end the program instead of failing the call.
void ignoreSigpipe() {
    // The signal disposition is process-wide, so it is set only once; call_once also keeps
    // concurrent first connections from racing on it.
    static std::once_flag once;
    std::call_once(once, [] { std::signal(SIGPIPE, SIG_IGN); });
}

} // namespace

// Only a reference is kept, so the socket must outlive this connection.
TSSLConnection::TSSLConnection(TBlockSocket& socket) : socket_(socket) {}

TSSLConnection::~TSSLConnection() {
    // ssl_ was made from ctx_, so it is released first.
    if (ssl_) SSL_free(ssl_);
    if (ctx_) SSL_CTX_free(ctx_);
}

// Always returns false, so callers can write "return fail(...)"; any queued OpenSSL errors are
// appended to the message.
bool TSSLConnection::fail(const std::string& what) {
    const std::string errors = opensslErrors();
    socket_.SetError(kErrTLS, "TLS error: " + what + (errors.empty() ? "" : ": " + errors));
    return false;
}

// True means the wait succeeded and the caller should repeat the same libssl call. A close_notify,
// or a SYSCALL error with nothing queued (a bare TCP close), is reported as kErrClosed; anything
// else is kErrTLS with the queued text, or with the numeric code when nothing was queued.
bool TSSLConnection::retry(int rc, int timeout) {
    const int err = SSL_get_error(ssl_, rc);
    const int fd = SSL_get_fd(ssl_);
    if (err == SSL_ERROR_WANT_READ) return socket_.waitFor(fd, POLLIN, timeout);
    if (err == SSL_ERROR_WANT_WRITE) return socket_.waitFor(fd, POLLOUT, timeout);
    if (err == SSL_ERROR_ZERO_RETURN) {
        socket_.SetError(kErrClosed, "Connection closed by the peer");
        return false;
    }
    std::string text = opensslErrors();
    if (err == SSL_ERROR_SYSCALL && text.empty()) {
        socket_.SetError(kErrClosed, "Connection closed by the peer");
        return false;
    }
    socket_.SetError(kErrTLS, "TLS error: " + (text.empty() ? std::to_string(err) : text));
    return false;
}

void TSSLConnection::applyReadAhead() {
    // Called before SSL_new in Connect and Accept, so the new session takes these settings from
    // the context; with ReadAhead off, libssl's defaults stay.
    if (!ReadAhead) return;
    // A record is at most about 16 KiB: a buffer of many of them lets one
    // read bring a burst of records instead of two reads for each.
    SSL_CTX_set_read_ahead(ctx_, 1);
    SSL_CTX_set_default_read_buffer_len(ctx_, kReadAheadBuffer);
}

// Repeats SSL_accept or SSL_connect until it returns 1, waiting up to timeout_ whenever libssl
// wants I/O.
bool TSSLConnection::handshake(bool server) {
    for (;;) {
        const int rc = server ? SSL_accept(ssl_) : SSL_connect(ssl_);
        if (rc == 1) return true;
        const int err = SSL_get_error(ssl_, rc);
        // On a client's fatal failure, the verify result is checked first, so that a rejected
        // certificate gives its specific reason instead of the generic handshake error, which is
        // cleared from the queue.
        if (!server && err != SSL_ERROR_WANT_READ && err != SSL_ERROR_WANT_WRITE) {
            const long verify = SSL_get_verify_result(ssl_);
            if (verify != X509_V_OK) {
                ERR_clear_error();
                socket_.SetError(kErrTLS, std::string("Certificate refused: ") +
                                              X509_verify_cert_error_string(verify));
                return false;
            }
        }
        if (!retry(rc, timeout_)) return false;
    }
}

bool TSSLConnection::Connect(int fd, const std::string& hostName) {
    ignoreSigpipe();
    ERR_clear_error();
    timeout_ = socket_.ConnectionTimeout;
    ctx_ = SSL_CTX_new(TLS_client_method());
    if (!ctx_) return fail("no context");
    // TLS 1.2 is the lowest version accepted.
    SSL_CTX_set_min_proto_version(ctx_, TLS1_2_VERSION);
    // With SSL_VERIFY_PEER on a client, a chain that does not verify against the system roots, or
    // against CAFile when it is given, ends the handshake.
    SSL_CTX_set_verify(ctx_, SSL_VERIFY_PEER, nullptr);
    SSL_CTX_set_default_verify_paths(ctx_);
    if (!CAFile.empty() && SSL_CTX_load_verify_locations(ctx_, CAFile.c_str(), nullptr) != 1)
        return fail("cannot load " + CAFile);
    applyReadAhead();
    ssl_ = SSL_new(ctx_);
    if (!ssl_ || SSL_set_fd(ssl_, fd) != 1) return fail("no connection");
    // The certificate must name the host (or carry its IP address).
    X509_VERIFY_PARAM* param = SSL_get0_param(ssl_);
    X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    if (X509_VERIFY_PARAM_set1_ip_asc(param, hostName.c_str()) != 1) {
        if (hostName.empty() || X509_VERIFY_PARAM_set1_host(param, hostName.c_str(), 0) != 1) {
            socket_.SetError(kErrTLS, "TLS error: no host name to verify");
            return false;
        }
        SSL_set_tlsext_host_name(ssl_, hostName.c_str());
    }
    if (ResumeSession)
        SSL_set_session(ssl_, static_cast<SSL_SESSION*>(const_cast<void*>(ResumeSession.get())));
    if (!handshake(false)) return false;
    // Even after a successful handshake, the connection is refused unless a peer certificate was
    // presented and verified.
    if (SSL_get_verify_result(ssl_) != X509_V_OK || !SSL_get0_peer_certificate(ssl_)) {
        socket_.SetError(kErrTLS, "Certificate refused");
        return false;
    }
    return true;
}

bool TSSLConnection::loadServerCredentials() {
    // PEM text in Certificate takes precedence over CertificateFile; PrivateKey and PrivateKeyFile
    // follow the same rule below.
    if (!Certificate.empty()) {
        BIO* bio = BIO_new_mem_buf(Certificate.data(), static_cast<int>(Certificate.size()));
        X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
        bool ok = cert && SSL_CTX_use_certificate(ctx_, cert) == 1;
        // The context holds its own reference after SSL_CTX_use_certificate, so the local copy is
        // freed here.
        X509_free(cert);
        // The rest of the text: the chain up to the CA.
        while (ok) {
            X509* extra = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
            if (!extra) break;
            // On success, the context takes ownership of extra, so it is freed only when adding it
            // fails.
            if (SSL_CTX_add_extra_chain_cert(ctx_, extra) != 1) X509_free(extra);
        }
        // The loop stops at the first block that does not parse; the end of the text always leaves
        // such an error queued, and this drops it.
        ERR_clear_error();
        BIO_free(bio);
        if (!ok) return fail("bad server certificate");
    } else if (!CertificateFile.empty()) {
        if (SSL_CTX_use_certificate_chain_file(ctx_, CertificateFile.c_str()) != 1)
            return fail("cannot load " + CertificateFile);
    } else {
        socket_.SetError(kErrTLS, "TLS error: no server certificate");
        return false;
    }
    if (!PrivateKey.empty()) {
        BIO* bio = BIO_new_mem_buf(PrivateKey.data(), static_cast<int>(PrivateKey.size()));
        EVP_PKEY* key = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
        const bool ok = key && SSL_CTX_use_PrivateKey(ctx_, key) == 1;
        EVP_PKEY_free(key);
        BIO_free(bio);
        if (!ok) return fail("bad server key");
    } else if (PrivateKeyFile.empty() ||
               SSL_CTX_use_PrivateKey_file(ctx_, PrivateKeyFile.c_str(), SSL_FILETYPE_PEM) != 1) {
        return fail("cannot load the server key");
    }
    // Fails when the key's public part does not match the loaded certificate.
    if (SSL_CTX_check_private_key(ctx_) != 1) return fail("the key does not fit the certificate");
    return true;
}

bool TSSLConnection::Accept(int fd) {
    ignoreSigpipe();
    ERR_clear_error();
    timeout_ = socket_.ConnectionTimeout;
    // The verify mode is left unset, so the server does not ask the client for a certificate.
    ctx_ = SSL_CTX_new(TLS_server_method());
    if (!ctx_) return fail("no context");
    SSL_CTX_set_min_proto_version(ctx_, TLS1_2_VERSION);
    if (!loadServerCredentials()) return false;
    applyReadAhead();
    ssl_ = SSL_new(ctx_);
    if (!ssl_ || SSL_set_fd(ssl_, fd) != 1) return fail("no connection");
    return handshake(true);
}

// Returns a byte count above 0, 0 at the end of the data, or -1 with the socket's error set. The
// request is capped at 1 GiB because SSL_read takes an int.
int64_t TSSLConnection::Read(char* buf, int64_t size, int timeout) {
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
        // libssl may also report a bare TCP close as an SSL error with this reason; the queue is
        // cleared so that the error does not surface later.
        if (err == SSL_ERROR_SSL &&
            ERR_GET_REASON(ERR_peek_error()) == SSL_R_UNEXPECTED_EOF_WHILE_READING) {
            ERR_clear_error();
            return 0;
        }
        if (!retry(rc, timeout)) return -1;
    }
}

// Loops until every byte is written. After a WANT_* wait, the same pointer and length are passed
// again, as libssl requires.
bool TSSLConnection::Write(const char* data, int64_t size, int timeout) {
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

int TSSLConnection::Pending() const {
    return ssl_ ? SSL_pending(ssl_) : 0;
}

// Unlike Pending, this also counts raw bytes that read-ahead has buffered but not yet decrypted,
// which a poll on the descriptor would not show.
bool TSSLConnection::HasPending() const {
    return ssl_ && SSL_has_pending(ssl_) == 1;
}

// The first SSL_shutdown sends our close_notify and returns 0; the second returns 1 once the
// peer's close_notify arrives. Each wait gives back its round through --round. A negative timeout
// means no waiting, so the first WANT_* gives up. The result is true only when both notifies were
// exchanged, or when there is no session.
bool TSSLConnection::Shutdown(int timeout) {
    if (!ssl_) return true;
    for (int round = 0; round < 2; ++round) {
        ERR_clear_error();
        const int rc = SSL_shutdown(ssl_);
        if (rc == 1) return true;
        if (rc == 0) continue; // ours sent; now the peer's
        const int err = SSL_get_error(ssl_, rc);
        if (err != SSL_ERROR_WANT_READ && err != SSL_ERROR_WANT_WRITE) break;
        if (timeout < 0 || !retry(rc, timeout)) break;
        --round;
    }
    ERR_clear_error();
    return false;
}

std::string TSSLConnection::ServerName() const {
    // On a server, this is the SNI name the client sent; on a client, the name set in Connect;
    // empty when there is none.
    const char* name = ssl_ ? SSL_get_servername(ssl_, TLSEXT_NAMETYPE_host_name) : nullptr;
    return name ? name : "";
}

std::string TSSLConnection::Version() const {
    return ssl_ ? SSL_get_version(ssl_) : "";
}

std::shared_ptr<const void> TSSLConnection::Session() const {
    // SSL_get1_session adds a reference, which the deleter releases when the last shared copy goes
    // away.
    SSL_SESSION* session = ssl_ ? SSL_get1_session(ssl_) : nullptr;
    if (!session) return {};
    return std::shared_ptr<const void>(session, [](const void* p) {
        SSL_SESSION_free(static_cast<SSL_SESSION*>(const_cast<void*>(p)));
    });
}

bool TSSLConnection::SessionReused() const {
    return ssl_ && SSL_session_reused(ssl_) == 1;
}

} // namespace net
