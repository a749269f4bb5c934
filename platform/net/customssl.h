#pragma once
// TCustomSSL: the TLS layer of a TCP socket, one per connection. The socket
// makes it for each handshake (through the factory it was created with) and
// drops it when TLS ends. Both sides speak TLS 1.2 at least; a client always
// verifies the peer's chain and name, and nothing turns that off.

#include "platform/rtl/object.h"

#include <cstdint>
#include <memory>
#include <string>

namespace net {

class TCustomSSL : public rtl::TObject {
    KS_RTL_CLASS(TCustomSSL, "TCustomSSL", rtl::TObject)
public:
    ~TCustomSSL() override = default;

    // The client handshake on a connected descriptor: the peer's chain
    // against the system's trust store plus CAFile, its name against
    // hostName (a name or an IP address). False with the socket's error set.
    virtual bool Connect(int fd, const std::string& hostName) = 0;
    // The server handshake, presenting Certificate/PrivateKey (PEM texts)
    // or CertificateFile/PrivateKeyFile.
    virtual bool Accept(int fd) = 0;
    // As read(2): bytes moved, 0 on the peer's close, -1 on error.
    virtual int64_t Read(char* buf, int64_t size, int timeout) = 0;
    virtual bool Write(const char* data, int64_t size, int timeout) = 0;
    // Decrypted bytes waiting inside the layer.
    virtual int Pending() const = 0;
    // Whether the layer holds anything to read: decrypted bytes, or records
    // it read ahead from the descriptor (which a wait on the descriptor
    // would not see).
    virtual bool HasPending() const { return Pending() > 0; }
    // Sends close_notify and waits (at most timeout) for the peer's; the
    // descriptor stays open for plain traffic.
    virtual bool Shutdown(int timeout) = 0;
    // The name a client asked for (SNI), on the server side.
    virtual std::string ServerName() const = 0;
    // The negotiated protocol ("TLSv1.3").
    virtual std::string Version() const = 0;
    // A client connection's session, to resume on another connection to the
    // same server (an FTP data connection); empty when there is none.
    virtual std::shared_ptr<const void> Session() const { return {}; }
    // Whether the handshake resumed ResumeSession.
    virtual bool SessionReused() const { return false; }
    // A session from Session() that the next Connect offers to resume (the
    // server still proves itself: the chain and name are checked as ever).
    std::shared_ptr<const void> ResumeSession;

    // Read records ahead, a large block a system call, instead of a
    // record's header and then its body. Only for connections that never
    // go back to plain traffic: bytes that follow the peer's close_notify
    // may already sit in the layer when TLS ends.
    bool ReadAhead = false;

    std::string CAFile;
    std::string Certificate, PrivateKey;         // PEM texts
    std::string CertificateFile, PrivateKeyFile; // PEM files
};

} // namespace net
