#pragma once
// TSocksBlockSocket: a TBlockSocket that can reach its peer through a SOCKS
// proxy (SOCKS5 with or without a login, SOCKS4 and, for names the proxy
// resolves, SOCKS4a). With SocksIP set, a TCP Connect goes to the proxy and
// asks it for the connection; the exchange is bounded by SocksTimeout.

#include "platform/net/blocksocket.h"

namespace net {

class TSocksBlockSocket : public TBlockSocket {
    KS_RTL_CLASS(TSocksBlockSocket, "TSocksBlockSocket", TBlockSocket)
public:
    TSocksBlockSocket();
    explicit TSocksBlockSocket(const std::string& stub);

    // SOCKS5: the method choice and the login; SOCKS4: nothing to do.
    bool SocksOpen();
    // Cmd 1 connect, 2 bind, 3 UDP associate, for IP:Port.
    bool SocksRequest(uint8_t cmd, const std::string& ip, const std::string& port);
    // Reads the proxy's answer; the address it names goes to
    // SocksResponseIP/SocksResponsePort.
    bool SocksResponse();

    bool UsingSocks() const { return usingSocks_; }
    int SocksLastError() const { return socksLastError_; }

    std::string SocksIP;
    std::string SocksPort = "1080";
    std::string SocksUsername;
    std::string SocksPassword;
    int SocksTimeout = 60000;
    // True: names go to the proxy to resolve; false: resolved here.
    bool SocksResolver = true;
    TSocksType SocksType = TSocksType::ST_Socks5;
    std::string SocksResponseIP, SocksResponsePort;

protected:
    // Connects through the proxy: Connect to it, then open and request.
    bool socksConnect(const std::string& ip, const std::string& port);
    bool socksFail(int code, const std::string& desc);

    bool usingSocks_ = false;
    int socksLastError_ = 0;
};

} // namespace net
