/*
 * Extends the datagram socket with broadcast, multicast loop, TTL and group membership, each
 * option going through delayOption. It also chooses the IPv4 interface for multicast joins and
 * sends. membership() parses the group as IPv4, then IPv6, creates a descriptor of that family if
 * none exists, and sets the join or leave option, reporting failures through SetError/setErrno and
 * ExceptCheck. writeRaw applies MulticastInterface to each IPv4 send before passing the datagram
 * to the base class.
 */
#include "platform/net/udpblocksocket.h"

#include "platform/net/blocksocket_p.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>

namespace net {

TUDPBlockSocket::TUDPBlockSocket() : TUDPBlockSocket(std::string()) {}

TUDPBlockSocket::TUDPBlockSocket(const std::string& stub) : TDgramBlockSocket(stub) {}

void TUDPBlockSocket::EnableBroadcast(bool value) {
    delayOption(TSynaOptionType::SOT_Broadcast, value, 0);
}

void TUDPBlockSocket::EnableMulticastLoop(bool value) {
    delayOption(TSynaOptionType::SOT_MulticastLoop, value, 0);
}

int TUDPBlockSocket::MulticastTTL() const {
    return multicastTTL_;
}

// The value is kept so MulticastTTL() reads it back without asking the descriptor. It starts at 1.
void TUDPBlockSocket::SetMulticastTTL(int value) {
    multicastTTL_ = value;
    delayOption(TSynaOptionType::SOT_MulticastTTL, true, value);
}

void TUDPBlockSocket::membership(const std::string& mcastIP, bool join) {
    // Clears any earlier error so that ExceptCheck, which runs on every exit path, reports only
    // this call's outcome.
    ResetLastError();
    const std::string ip = stripBrackets(mcastIP);
    in_addr v4{};
    in6_addr v6{};
    const bool isV4 = ::inet_pton(AF_INET, ip.c_str(), &v4) == 1;
    // Only the syntax is checked here. Whether the address is a multicast group is left to
    // setsockopt.
    if (!isV4 && ::inet_pton(AF_INET6, ip.c_str(), &v6) != 1) {
        SetError(kErrInvalid, "Not a multicast address: " + mcastIP);
        ExceptCheck();
        return;
    }
    // Joining before any bind or connect creates the descriptor in the group's address family.
    if (fd_.load() < 0 && !makeSocket(isV4 ? AF_INET : AF_INET6)) {
        ExceptCheck();
        return;
    }
    int rc;
    if (isV4) {
        ip_mreq m{};
        m.imr_multiaddr = v4;
        if (!interfaceAddress(m.imr_interface)) {
            ExceptCheck();
            return;
        }
        rc = ::setsockopt(fd_.load(), IPPROTO_IP, join ? IP_ADD_MEMBERSHIP : IP_DROP_MEMBERSHIP, &m,
                          sizeof m);
    } else {
        ipv6_mreq m{};
        m.ipv6mr_multiaddr = v6;
        // Interface 0 leaves the choice to the system; MulticastInterface applies to IPv4 only.
        m.ipv6mr_interface = 0;
        rc = ::setsockopt(fd_.load(), IPPROTO_IPV6, join ? IPV6_JOIN_GROUP : IPV6_LEAVE_GROUP, &m,
                          sizeof m);
    }
    if (rc != 0) setErrno(errno);
    ExceptCheck();
}

bool TUDPBlockSocket::interfaceAddress(in_addr& out) {
    // INADDR_ANY is kept when no interface is named.
    out.s_addr = htonl(INADDR_ANY);
    if (MulticastInterface.empty() || ::inet_pton(AF_INET, MulticastInterface.c_str(), &out) == 1)
        return true;
    SetError(kErrInvalid, "Not an IPv4 interface address: " + MulticastInterface);
    return false;
}

bool TUDPBlockSocket::writeRaw(const char* data, int64_t size, int timeout) {
    // Set for each datagram while an interface is named (a descriptor made
    // anew under the same number has lost it), and once more to undo it.
    const int fd = fd_.load();
    if (remoteSin_.ss_family == AF_INET && (!MulticastInterface.empty() || interfaceSet_)) {
        in_addr at{};
        // Unparseable interface text fails the write with the error set, and nothing is sent.
        if (!interfaceAddress(at)) return false;
        if (::setsockopt(fd, IPPROTO_IP, IP_MULTICAST_IF, &at, sizeof at) != 0) {
            setErrno(errno);
            return false;
        }
        interfaceSet_ = !MulticastInterface.empty();
    }
    return TDgramBlockSocket::writeRaw(data, size, timeout);
}

void TUDPBlockSocket::AddMulticast(const std::string& mcastIP) {
    membership(mcastIP, true);
}

void TUDPBlockSocket::DropMulticast(const std::string& mcastIP) {
    membership(mcastIP, false);
}

} // namespace net
