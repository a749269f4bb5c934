// SOCKS 4, 4a and 5 against a small fake proxy; UDP, broadcast.
#include "platform/net/tcpblocksocket.h"
#include "platform/net/tests/testserver.h"
#include "platform/net/udpblocksocket.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <poll.h>

#include <cstring>
#include <mutex>

namespace {

using net::TTCPBlockSocket;
using net::TUDPBlockSocket;
using net::testing::Connection;
using net::testing::TestServer;

std::string hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// A SOCKS proxy that grants what it is asked (unless the login is wrong or
// the target port is 9), records the request bytes and then itself
// plays the target: it answers one line with "via socks".
class FakeSocks {
public:
    FakeSocks() : server_([this](Connection& c) { serve(c); }) {}
    std::string port() const { return server_.portText(); }
    std::string request() const {
        std::lock_guard lock(m_);
        return request_;
    }

private:
    void serve(Connection& c) {
        std::string seen;
        auto take = [&](size_t n) {
            const std::string b = c.readBytes(n, 2000);
            seen += b;
            return b;
        };
        auto done = [&] {
            std::lock_guard lock(m_);
            request_ = hex(seen);
        };
        const std::string first = take(1);
        if (first == "\x04") {
            const std::string head = take(7); // cmd, port, ip
            std::string user;
            for (std::string b; (b = take(1)) != std::string(1, '\0') && !b.empty();)
                user += b;
            if (head.substr(3, 3) == std::string(3, '\0'))
                for (std::string b; (b = take(1)) != std::string(1, '\0') && !b.empty();) {
                }
            done();
            const bool refuse = head[2] == 9;
            c.send(std::string("\x00", 1) + char(refuse ? 91 : 90) + std::string(6, '\0'));
            if (refuse) return;
        } else if (first == "\x05") {
            const std::string methods = take(uint8_t(take(1)[0]));
            if (methods.find('\x02') != std::string::npos) {
                c.send("\x05\x02");
                take(1);
                const std::string user = take(uint8_t(take(1)[0]));
                const std::string pass = take(uint8_t(take(1)[0]));
                const bool good = user == "user" && pass == "secret";
                if (!good) done(); // recorded before the client can look
                c.send(std::string("\x01", 1) + (good ? '\0' : '\x01'));
                if (!good) return;
            } else {
                c.send(std::string("\x05\x00", 2));
            }
            const std::string head = take(4);
            if (head[3] == 1) take(4);
            if (head[3] == 4) take(16);
            if (head[3] == 3) take(uint8_t(take(1)[0]));
            const std::string port = take(2);
            done();
            const bool refuse = port[1] == 9;
            c.send(std::string("\x05", 1) + (refuse ? '\x05' : '\0') +
                   std::string("\x00\x01\x7f\x00\x00\x01\x10\x00", 8));
            if (refuse) return;
        } else {
            return;
        }
        c.readBytes(4, 2000);
        c.send("via socks\r\n");
    }
    mutable std::mutex m_;
    std::string request_;
    TestServer server_;
};

TEST(Socks, EachVersionAsksTheProxyAsItShould) {
    struct Case {
        const char* name;
        net::TSocksType type;
        const char *user, *pass, *host, *port;
        bool resolver;
        const char* request; // hex of what the proxy got
        bool ok;
    } cases[] = {
        {"5, address", net::TSocksType::ST_Socks5, "", "", "10.1.2.3", "80", true,
         "050100050100010a0102030050", true},
        {"5, login, name", net::TSocksType::ST_Socks5, "user", "secret", "host.test", "443", true,
         "0502000201047573657206736563726574050100030968"
         "6f73742e7465737401bb",
         true},
        {"5, wrong login", net::TSocksType::ST_Socks5, "user", "bad", "10.1.2.3", "80", true,
         "050200020104757365720362616", false},
        {"5, refused", net::TSocksType::ST_Socks5, "", "", "10.1.2.3", "9", true,
         "050100050100010a0102030009", false},
        {"4, address", net::TSocksType::ST_Socks4, "me", "", "10.1.2.3", "80", true,
         "040100500a0102036d6500", true},
        {"4a, name", net::TSocksType::ST_Socks4, "", "", "host.test", "80", true,
         "04010050000000010068"
         "6f73742e7465737400",
         true},
        {"4, refused", net::TSocksType::ST_Socks4, "", "", "10.1.2.3", "9", true,
         "040100090a01020300", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSocks proxy;
        TTCPBlockSocket s;
        s.SocksIP = "127.0.0.1";
        s.SocksPort = proxy.port();
        s.SocksType = c.type;
        s.SocksUsername = c.user;
        s.SocksPassword = c.pass;
        s.SocksResolver = c.resolver;
        s.SocksTimeout = 3000;
        s.Connect(c.host, c.port);
        if (!c.ok) {
            EXPECT_EQ(s.LastError(), net::kErrSocks) << s.LastErrorDesc();
            EXPECT_FALSE(s.Connected());
            EXPECT_NE(s.SocksLastError(), 0);
            EXPECT_EQ(proxy.request().rfind(std::string(c.request).substr(0, 20), 0), 0u)
                << proxy.request();
            continue;
        }
        ASSERT_EQ(s.LastError(), 0) << s.LastErrorDesc();
        EXPECT_TRUE(s.UsingSocks());
        EXPECT_EQ(proxy.request(), c.request);
        s.SendString("ping");
        EXPECT_EQ(s.RecvString(2000), "via socks");
    }
}

// A SOCKS5 proxy that grants one BIND: it listens on 127.0.0.1, answers with
// that address, then with the peer's once it connects, and relays both ways.
class FakeSocksBind {
public:
    FakeSocksBind() : server_([this](Connection& c) { serve(c); }) {}
    std::string port() const { return server_.portText(); }

private:
    static std::string address(const std::string& ip, int port) {
        in_addr a{};
        ::inet_pton(AF_INET, ip.c_str(), &a);
        return std::string("\x05\x00\x00\x01", 4) + std::string(reinterpret_cast<char*>(&a), 4) +
               char(port >> 8) + char(port & 0xFF);
    }
    void serve(Connection& c) {
        if (c.readBytes(3, 2000) != std::string("\x05\x01\x00", 3)) return;
        c.send(std::string("\x05\x00", 2));
        const std::string head = c.readBytes(4, 2000);
        if (head.size() < 4 || head[1] != 2 || head[3] != 1) return; // BIND for an IPv4 address
        c.readBytes(6, 2000);
        TTCPBlockSocket listener;
        listener.Bind("127.0.0.1", "0");
        listener.Listen();
        c.send(address("127.0.0.1", listener.GetLocalSinPort()));
        listener.SetRecvTimeout(5000);
        TTCPBlockSocket peer;
        peer.SetSocket(listener.Accept());
        if (peer.LastError() != 0) return;
        c.send(address(peer.GetRemoteSinIP(), peer.GetRemoteSinPort()));
        for (;;) {
            pollfd p[2] = {{c.fd(), POLLIN, 0}, {peer.Socket(), POLLIN, 0}};
            if (::poll(p, 2, 5000) <= 0) return;
            char buf[4096];
            for (int i = 0; i < 2; ++i) {
                if (!p[i].revents) continue;
                const ssize_t n = ::recv(p[i].fd, buf, sizeof buf, 0);
                if (n <= 0) return;
                ::send(p[1 - i].fd, buf, size_t(n), MSG_NOSIGNAL);
            }
        }
    }
    TestServer server_;
};

TEST(Socks, BindListensAtTheProxyAndHandsTheRelayedConnectionOver) {
    FakeSocksBind proxy;
    TTCPBlockSocket listener;
    listener.SocksIP = "127.0.0.1";
    listener.SocksPort = proxy.port();
    listener.Listen();
    ASSERT_EQ(listener.LastError(), 0) << listener.LastErrorDesc();
    // The address to announce is the proxy's.
    EXPECT_EQ(listener.GetLocalSinIP(), "127.0.0.1");
    EXPECT_EQ(std::to_string(listener.GetLocalSinPort()), listener.SocksResponsePort);
    TTCPBlockSocket peer;
    peer.Connect(listener.GetLocalSinIP(), std::to_string(listener.GetLocalSinPort()));
    ASSERT_EQ(peer.LastError(), 0) << peer.LastErrorDesc();
    peer.SendString("hello\r\n");
    listener.SetRecvTimeout(5000);
    TTCPBlockSocket conn;
    conn.SetSocket(listener.Accept());
    ASSERT_EQ(conn.LastError(), 0) << listener.LastErrorDesc();
    EXPECT_FALSE(listener.Connected()); // it let go of the connection
    EXPECT_EQ(conn.GetRemoteSinPort(), peer.GetLocalSinPort());
    EXPECT_EQ(conn.RecvString(5000), "hello");
    conn.SendString("back\r\n");
    EXPECT_EQ(peer.RecvString(5000), "back");
    // One connection a BIND: the next Accept has nothing to wait on.
    EXPECT_EQ(listener.Accept(), net::INVALID_SOCKET);
    EXPECT_EQ(listener.LastError(), net::kErrNotConnected);
}

// A SOCKS5 proxy that grants one UDP association: it answers with a relay
// on 127.0.0.1 and passes datagrams between the client and the targets
// their headers name, until the control connection closes.
class FakeSocksUdp {
public:
    FakeSocksUdp() : server_([this](Connection& c) { serve(c); }) {}
    std::string port() const { return server_.portText(); }

private:
    static std::string header(const sockaddr_in& a) {
        return std::string("\0\0\0\x01", 4) +
               std::string(reinterpret_cast<const char*>(&a.sin_addr), 4) +
               std::string(reinterpret_cast<const char*>(&a.sin_port), 2);
    }
    void serve(Connection& c) {
        if (c.readBytes(3, 2000) != std::string("\x05\x01\x00", 3)) return;
        c.send(std::string("\x05\x00", 2));
        const std::string head = c.readBytes(4, 2000);
        if (head.size() < 4 || head[1] != 3 || head[3] != 1) return; // UDP ASSOCIATE, IPv4
        c.readBytes(6, 2000);
        const int relay = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(relay, reinterpret_cast<sockaddr*>(&at), sizeof at);
        socklen_t len = sizeof at;
        ::getsockname(relay, reinterpret_cast<sockaddr*>(&at), &len);
        c.send(std::string("\x05\x00\x00", 3) + header(at).substr(3));
        sockaddr_in client{};
        for (;;) {
            pollfd p[2] = {{c.fd(), POLLIN, 0}, {relay, POLLIN, 0}};
            if (::poll(p, 2, 5000) <= 0 || p[0].revents) break; // closed (or silent)
            char buf[2048];
            sockaddr_in from{};
            len = sizeof from;
            const ssize_t n =
                ::recvfrom(relay, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
            if (n <= 0) continue;
            if (client.sin_port == 0 || from.sin_port == client.sin_port) {
                client = from; // from the client: to the target its header names
                if (n < 10 || buf[3] != 1) continue;
                sockaddr_in target{};
                target.sin_family = AF_INET;
                std::memcpy(&target.sin_addr, buf + 4, 4);
                std::memcpy(&target.sin_port, buf + 8, 2);
                ::sendto(relay, buf + 10, size_t(n - 10), 0, reinterpret_cast<sockaddr*>(&target),
                         sizeof target);
            } else { // from a target: back to the client, its address in front
                const std::string out = header(from) + std::string(buf, size_t(n));
                ::sendto(relay, out.data(), out.size(), 0, reinterpret_cast<sockaddr*>(&client),
                         sizeof client);
            }
        }
        ::close(relay);
    }
    TestServer server_;
};

TEST(Socks, UdpGoesThroughTheProxysRelayBothWays) {
    FakeSocksUdp proxy;
    TUDPBlockSocket target;
    target.Bind("127.0.0.1", "0");
    TUDPBlockSocket client;
    client.SocksIP = "127.0.0.1";
    client.SocksPort = proxy.port();
    client.Connect("127.0.0.1", std::to_string(target.GetLocalSinPort()));
    client.SendString("ping");
    ASSERT_EQ(client.LastError(), 0) << client.LastErrorDesc();
    EXPECT_TRUE(client.UsingSocks());
    EXPECT_EQ(target.RecvPacket(5000), "ping");
    client.GetSinLocal();
    EXPECT_NE(target.GetRemoteSinPort(), client.GetLocalSinPort()); // it came from the relay
    target.SendString("pong");                                      // back to the relay
    EXPECT_EQ(client.RecvPacket(5000), "pong");
    // The sender is the target the relay named, not the relay.
    EXPECT_EQ(client.GetRemoteSinPort(), target.GetLocalSinPort());
    client.CloseSocket();
    EXPECT_FALSE(client.UsingSocks());
}

TEST(Udp, DatagramsGoBothWaysAndRecordTheirSender) {
    for (const char* host : {"127.0.0.1", "::1"}) {
        SCOPED_TRACE(host);
        TUDPBlockSocket server;
        server.Bind(host, "0");
        ASSERT_EQ(server.LastError(), 0) << server.LastErrorDesc();
        TUDPBlockSocket client;
        client.Connect(host, std::to_string(server.GetLocalSinPort()));
        client.SendString("first");
        client.SendString("second");
        ASSERT_EQ(client.LastError(), 0) << client.LastErrorDesc();
        EXPECT_EQ(server.RecvPacket(2000), "first"); // one datagram a packet
        EXPECT_EQ(server.RecvPacket(2000), "second");
        client.GetSinLocal();
        EXPECT_EQ(server.GetRemoteSinPort(), client.GetLocalSinPort());
        server.SendString("answer"); // to the last sender
        char buf[64];
        const int n = client.RecvBufferFrom(buf, sizeof buf);
        EXPECT_EQ(std::string(buf, size_t(n)), "answer");
        EXPECT_EQ(server.GetSocketProtocol(), IPPROTO_UDP);
    }
}

TEST(Udp, BroadcastNeedsToBeEnabled) {
    // The loopback network's broadcast address reaches a socket bound to it
    // without leaving the machine.
    TUDPBlockSocket receiver;
    receiver.EnableReuse(true);
    receiver.Bind("127.255.255.255", "0");
    ASSERT_EQ(receiver.LastError(), 0) << receiver.LastErrorDesc();
    const std::string port = std::to_string(receiver.GetLocalSinPort());
    TUDPBlockSocket sender;
    sender.Connect("127.255.255.255", port);
    sender.SendString("nobody asked");
    EXPECT_EQ(sender.LastError(), EACCES) << sender.LastErrorDesc();
    sender.EnableBroadcast(true);
    sender.SendString("to all");
    ASSERT_EQ(sender.LastError(), 0) << sender.LastErrorDesc();
    EXPECT_EQ(receiver.RecvPacket(2000), "to all");
}

TEST(Udp, MulticastJoinLeaveAndTtlStayOnLoopback) {
    // Joins and sends go through the loopback interface only. Whether a
    // group datagram was delivered is told by a plain datagram sent after
    // it: loopback delivers in order, so when the plain one comes first the
    // group one was not delivered.
    const std::string group = "239.255.42.99";
    // Bound to any address (a group datagram is not addressed to
    // 127.0.0.1), on a port found free first: "0.0.0.0" with port 0 binds
    // nothing.
    std::string port;
    {
        TUDPBlockSocket probe;
        probe.Bind("127.0.0.1", "0");
        port = std::to_string(probe.GetLocalSinPort());
    }
    TUDPBlockSocket receiver;
    receiver.EnableReuse(true);
    receiver.Bind("0.0.0.0", port);
    ASSERT_EQ(receiver.LastError(), 0) << receiver.LastErrorDesc();
    receiver.MulticastInterface = "127.0.0.1";
    TUDPBlockSocket sender;
    sender.MulticastInterface = "127.0.0.1";
    TUDPBlockSocket plain;
    plain.Connect("127.0.0.1", port);
    sender.EnableMulticastLoop(true);
    auto nextDelivered = [&](const std::string& text) {
        sender.Connect(group, port);
        sender.SendString(text);
        EXPECT_EQ(sender.LastError(), 0) << sender.LastErrorDesc();
        plain.SendString("marker");
        return receiver.RecvPacket(2000);
    };
    sender.SetMulticastTTL(0); // delivered on this machine only, whatever the interface
    EXPECT_EQ(sender.MulticastTTL(), 0);
    EXPECT_EQ(nextDelivered("before joining"), "marker");
    receiver.AddMulticast(group);
    ASSERT_EQ(receiver.LastError(), 0) << receiver.LastErrorDesc();
    EXPECT_EQ(nextDelivered("joined"), "joined");
    EXPECT_EQ(receiver.RecvPacket(2000), "marker");
    // (Turning the loop off cannot be seen here: the loopback interface
    // brings back all it sends.)
    receiver.DropMulticast(group);
    EXPECT_EQ(receiver.LastError(), 0) << receiver.LastErrorDesc();
    EXPECT_EQ(nextDelivered("after leaving"), "marker");

    sender.MulticastInterface = "not an address";
    sender.SendString("x");
    EXPECT_EQ(sender.LastError(), net::kErrInvalid);
    receiver.AddMulticast("no group");
    EXPECT_EQ(receiver.LastError(), net::kErrInvalid);
}

} // namespace
