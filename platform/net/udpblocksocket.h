#pragma once
// TUDPBlockSocket: UDP with broadcast and multicast.

#include "platform/net/dgramblocksocket.h"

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

private:
    void membership(const std::string& mcastIP, bool join);
    int multicastTTL_ = 1;
};

} // namespace net
