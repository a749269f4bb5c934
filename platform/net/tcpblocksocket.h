#pragma once
// TTCPBlockSocket: a TCP socket, client or server. Connect goes directly,
// through a SOCKS proxy (SocksIP) or an HTTP CONNECT tunnel (HTTPTunnelIP),
// then calls OnAfterConnect. Listen and Accept serve; an accepted
// descriptor is taken over by writing it into another socket's Socket.
// TLS runs on either side: SSLDoConnect verifies the server's chain and
// name, SSLAcceptConnection presents the certificate set from C++.

#include "platform/net/customssl.h"
#include "platform/net/sockssocket.h"

namespace net {

class TTCPBlockSocket : public TSocksBlockSocket {
    KS_RTL_CLASS(TTCPBlockSocket, "TTCPBlockSocket", TSocksBlockSocket)
public:
    // Makes the TLS layer for one connection.
    using SSLFactory = std::function<std::unique_ptr<TCustomSSL>(TTCPBlockSocket&)>;

    TTCPBlockSocket();
    explicit TTCPBlockSocket(const std::string& stub);
    // CreateWithSSL: TLS from the given layer instead of libssl's.
    explicit TTCPBlockSocket(SSLFactory ssl);
    ~TTCPBlockSocket() override;

    void CloseSocket() override;
    void Connect(const std::string& ip, const std::string& port) override;
    // Listens on the bound address (an ephemeral port on any address when
    // nothing was bound). With SocksIP set the proxy listens (SOCKS BIND):
    // the address it listens on is then the local one (GetLocalSinIP/Port,
    // and SocksResponseIP/Port), to announce to the peer.
    virtual void Listen();
    // The next connection; INVALID_SOCKET on error. Waits up to the receive
    // timeout (SetRecvTimeout; 0: without end, StopFlag ends it). Through a
    // proxy there is one: the connection to the proxy, which now relays the
    // peer, is handed over (this socket lets go of it) and the peer's
    // address is SocksResponseIP/Port and the taker's remote address.
    virtual TSocket Accept();
    // Client handshake; the whole of it is bounded by twice
    // ConnectionTimeout.
    void SSLDoConnect();
    // Ends TLS (close_notify both ways); the connection stays open.
    void SSLDoShutdown();
    // Server handshake with SSLCertificate/SSLPrivateKey (or their files).
    bool SSLAcceptConnection();
    bool CanRead(int timeout) override;
    int WaitingData() override;
    int GetSocketType() const override;
    int GetSocketProtocol() const override;

    bool HTTPTunnel() const { return httpTunnel_; }
    // The TLS layer of the connection (nullptr without TLS).
    TCustomSSL* SSL() const { return ssl_.get(); }

    std::string HTTPTunnelIP, HTTPTunnelPort, HTTPTunnelUser, HTTPTunnelPass;
    int HTTPTunnelTimeout = 30000;
    SocketHook OnAfterConnect;

    // TLS settings (C++ only). The peer name to verify (empty: the host
    // given to Connect) and extra trust; the server's certificate and key as
    // PEM texts or files (a certificate text may carry its chain after it).
    std::string SSLHostName;
    std::string SSLCAFile;
    std::string SSLCertificate, SSLPrivateKey;
    std::string SSLCertificateFile, SSLPrivateKeyFile;
    // A session to offer at the next SSLDoConnect (another connection's
    // SSL()->Session()); servers that insist on it get the FTP data
    // connection resumed from the control one.
    std::shared_ptr<const void> SSLResumeSession;
    // TCustomSSL::ReadAhead for the next handshake: for clients that keep
    // TLS to the end of the connection (HTTP).
    bool SSLReadAhead = false;

protected:
    int64_t readRaw(char* buf, int64_t size, int timeout) override;
    bool writeRaw(const char* data, int64_t size, int timeout) override;
    bool openTunnel(const std::string& host, const std::string& port);
    void socksListen();
    TSocket socksAccept();
    std::unique_ptr<TCustomSSL> makeSSL();
    bool runHandshake(bool server);

    SSLFactory sslFactory_;
    std::unique_ptr<TCustomSSL> ssl_;
    bool httpTunnel_ = false;
    bool socksBind_ = false; // a SOCKS BIND awaits its second reply
    std::string connectedHost_;
};

} // namespace net
