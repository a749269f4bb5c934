#pragma once
// TUDPBlockSocket: UDP with broadcast and multicast.

#include "platform/net/dgramblocksocket.h"

#include <netinet/in.h>

namespace net {

class TUDPBlockSocket : public TDgramBlockSocket {
    KS_RTL_CLASS(TUDPBlockSocket, "TUDPBlockSocket", TDgramBlockSocket)
public:
    TUDPBlockSocket();
    explicit TUDPBlockSocket(const std::string& stub);

    void EnableBroadcast(bool value);
    // Joins (leaves) a multicast group on the default interface.
    void AddMulticast(const std::string& mcastIP);
    void DropMulticast(const std::string& mcastIP);
    void EnableMulticastLoop(bool value);
    int MulticastTTL() const;
    void SetMulticastTTL(int value);

    // The IPv4 address of the interface that joins and multicast sends use
    // (C++ only). Empty: the system's choice, which follows the default
    // route (tests keep to loopback with "127.0.0.1").
    std::string MulticastInterface;

protected:
    bool writeRaw(const char* data, int64_t size, int timeout) override;

private:
    void membership(const std::string& mcastIP, bool join);
    // The interface as a number; false with the error set for a bad text.
    bool interfaceAddress(in_addr& out);
    int multicastTTL_ = 1;
    bool interfaceSet_ = false; // IP_MULTICAST_IF is set on the descriptor
};

} // namespace net
