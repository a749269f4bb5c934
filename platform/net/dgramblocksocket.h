#pragma once
// TDgramBlockSocket: a datagram socket. Connect only sets the remote
// address; sends go there as datagrams, and each receive takes one
// datagram and records its sender as the remote address.

#include "platform/net/sockssocket.h"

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

protected:
    int64_t readRaw(char* buf, int64_t size, int timeout) override;
    bool writeRaw(const char* data, int64_t size, int timeout) override;
    bool ensureSocketForSend() override;
};

} // namespace net
