#pragma once
// TDgramBlockSocket: a datagram socket. Connect only sets the remote
// address; sends go there as datagrams, and each receive takes one
// datagram and records its sender as the remote address. With SocksIP
// set, datagrams go through a SOCKS5 proxy's UDP relay (UDP ASSOCIATE).

#include "platform/net/sockssocket.h"

#include <memory>

namespace net {

class TDgramBlockSocket : public TSocksBlockSocket {
    KS_RTL_CLASS(TDgramBlockSocket, "TDgramBlockSocket", TSocksBlockSocket)
public:
    TDgramBlockSocket();
    explicit TDgramBlockSocket(const std::string& stub);

    void Connect(const std::string& ip, const std::string& port) override;
    int SendBufferTo(const void* buffer, int length) override;
    int RecvBufferFrom(void* buffer, int length) override;
    int GetSocketType() const override;
    int GetSocketProtocol() const override;
    void CloseSocket() override;

protected:
    int64_t readRaw(char* buf, int64_t size, int timeout) override;
    bool writeRaw(const char* data, int64_t size, int timeout) override;
    bool ensureSocketForSend() override;

private:
    // With SocksIP set: the SOCKS5 UDP association, made at the first send
    // or receive (a control connection kept open while it lasts, and the
    // proxy's relay address every datagram goes through).
    bool associate();
    int64_t readRelayed(char* buf, int64_t size, int timeout);
    // One datagram into buf and its sender into from, waiting as the socket's
    // mode says; -1 with the error set.
    int64_t receiveFrom(char* buf, size_t size, int timeout, sockaddr_storage& from);
    std::unique_ptr<TSocksBlockSocket> socksControl_;
    sockaddr_storage relay_{};
};

} // namespace net
