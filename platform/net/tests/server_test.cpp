// Our own listening sockets: echo over IPv4 and IPv6, descriptors taken
// over only when this layer issued them, accept stopped from another thread.
#include "platform/net/tcpblocksocket.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using net::TTCPBlockSocket;
using Clock = std::chrono::steady_clock;

// Each host binds port "0" so the system picks a free port, which GetLocalSinPort reads back.
TEST(ServerSocket, EchoesOverIpv4AndIpv6) {
    for (const char* host : {"127.0.0.1", "::1"}) {
        SCOPED_TRACE(host);
        TTCPBlockSocket listener;
        listener.Bind(host, "0");
        listener.Listen();
        ASSERT_EQ(listener.LastError(), 0) << listener.LastErrorDesc();
        // IP6used is true only for the ::1 listener.
        EXPECT_EQ(listener.IP6used(), std::string(host) == "::1");
        const std::string port = std::to_string(listener.GetLocalSinPort());
        // Accepts one connection and echoes each line until a receive fails, which happens when
        // the client closes or after 5000 ms of silence.
        std::thread server([&listener] {
            TTCPBlockSocket conn;
            conn.SetSocket(listener.Accept());
            ASSERT_EQ(conn.LastError(), 0) << conn.LastErrorDesc();
            for (;;) {
                const std::string line = conn.RecvString(5000);
                if (conn.LastError() != 0) break;
                conn.SendString("echo " + line + "\r\n");
            }
        });
        TTCPBlockSocket client;
        client.Connect(host, port);
        ASSERT_EQ(client.LastError(), 0) << client.LastErrorDesc();
        EXPECT_EQ(client.GetRemoteSinIP(), host);
        EXPECT_EQ(client.GetRemoteSinPort(), listener.GetLocalSinPort());
        // Both lines go out in one send; RecvString splits them and returns each without its line
        // end.
        client.SendString("one\r\ntwo\r\n");
        EXPECT_EQ(client.RecvString(5000), "echo one");
        EXPECT_EQ(client.RecvString(5000), "echo two");
        // 10 bytes sent for "one\r\ntwo\r\n"; 20 received for two 10-byte "echo ..\r\n" replies.
        EXPECT_EQ(client.SendCounter(), 10);
        EXPECT_EQ(client.RecvCounter(), 20);
        // Closing makes the server's receive fail, ending its loop so that join returns.
        client.CloseSocket();
        server.join();
    }
}

TEST(ServerSocket, OnlyAnIssuedDescriptorCanBeTakenOverAndOnlyOnce) {
    TTCPBlockSocket listener;
    listener.Bind("127.0.0.1", "0");
    listener.Listen();
    TTCPBlockSocket client;
    client.Connect("127.0.0.1", std::to_string(listener.GetLocalSinPort()));
    ASSERT_EQ(client.LastError(), 0);

    TTCPBlockSocket other;
    other.Connect("127.0.0.1", std::to_string(listener.GetLocalSinPort()));
    const int otherFd = other.Socket();
    ASSERT_GE(otherFd, 0);

    TTCPBlockSocket taker;
    // Five candidates are refused with kErrBadSocket: a number never issued, another client's
    // descriptor, this client's own, the listener's, and -1.
    for (const int forged : {12345, otherFd, client.Socket(), listener.Socket(), -1}) {
        taker.SetSocket(forged);
        EXPECT_EQ(taker.LastError(), net::kErrBadSocket) << forged;
        EXPECT_FALSE(taker.Connected());
    }
    // The refusals closed nothing.
    EXPECT_EQ(other.Socket(), otherFd);
    other.SendString("still open\r\n");
    EXPECT_EQ(other.LastError(), 0);

    // A descriptor returned by Accept is the kind that can be taken over.
    const int accepted = listener.Accept();
    ASSERT_GE(accepted, 0);
    taker.SetSocket(accepted);
    ASSERT_EQ(taker.LastError(), 0);
    EXPECT_EQ(taker.Socket(), accepted);
    TTCPBlockSocket second;
    // Taking the same accepted descriptor a second time is refused.
    second.SetSocket(accepted);
    EXPECT_EQ(second.LastError(), net::kErrBadSocket);
    // A forged write keeps the descriptor a socket already has.
    taker.SetSocket(otherFd);
    EXPECT_EQ(taker.Socket(), accepted);
    client.SendString("hi\r\n");
    EXPECT_EQ(taker.RecvString(2000), "hi");

    TTCPBlockSocket raising;
    // With RaiseExcept set, the refusal throws ESynapseError instead of only setting LastError.
    raising.RaiseExcept = true;
    EXPECT_THROW(raising.SetSocket(4242), net::ESynapseError);
}

TEST(ServerSocket, StopFlagFromAnotherThreadEndsAcceptAtOnce) {
    TTCPBlockSocket listener;
    listener.Bind("127.0.0.1", "0");
    listener.Listen();
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // Sets the stop flag from another thread 100 ms after Accept has begun blocking.
        listener.SetStopFlag(true);
    });
    const auto start = Clock::now();
    // The stopped Accept returns INVALID_SOCKET and sets LastError to kErrStopped.
    EXPECT_EQ(listener.Accept(), net::INVALID_SOCKET);
    stopper.join();
    EXPECT_EQ(listener.LastError(), net::kErrStopped);
    // The bound shows that Accept returned soon after the stop flag was set.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
    EXPECT_FALSE(listener.StopFlag()); // consumed by the wait it ended
}

} // namespace
