#include "platform/net/socketregistry.h"
#include "platform/net/tcpblocksocket.h"
#include "platform/net/tests/testserver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using net::TTCPBlockSocket;
using net::testing::Connection;
using net::testing::TestServer;

TEST(TcpBlockSocket, ReadsLinesWithAndWithoutLineEndConversion) {
    TestServer server([](Connection& c) {
        c.readBytes(4);
        c.send("one\r\ntwo\nthree\r\nfour\r\nrest");
    });
    TTCPBlockSocket s;
    s.Connect("127.0.0.1", server.portText());
    ASSERT_EQ(s.LastError(), 0) << s.LastErrorDesc();
    EXPECT_EQ(s.GetRemoteSinIP(), "127.0.0.1");
    s.SendString("ping");
    ASSERT_EQ(s.LastError(), 0);
    s.ConvertLineEnd = true;
    EXPECT_EQ(s.RecvString(2000), "one");
    EXPECT_EQ(s.RecvString(2000), "two");
    // Without conversion only CR LF ends a line.
    s.ConvertLineEnd = false;
    EXPECT_EQ(s.RecvString(2000), "three");
    EXPECT_EQ(s.RecvBufferStr(4, 2000), "four");
    EXPECT_EQ(s.RecvString(2000), "");
    EXPECT_EQ(s.RecvString(2000), "");
    EXPECT_EQ(s.LastError(), net::kErrClosed); // "rest" never got its line end
}

TEST(TcpBlockSocket, ReportsTimeoutsRefusalsAndLongLines) {
    TestServer silent([](Connection& c) { c.readBytes(1, 3000); });
    TTCPBlockSocket s;
    s.Connect("127.0.0.1", silent.portText());
    ASSERT_EQ(s.LastError(), 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(s.RecvString(200), "");
    EXPECT_EQ(s.LastError(), net::kErrTimeout);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    s.SendString("x");

    int closedPort;
    {
        TestServer gone([](Connection&) {});
        closedPort = gone.port();
    }
    TTCPBlockSocket refused;
    refused.Connect("127.0.0.1", std::to_string(closedPort));
    EXPECT_NE(refused.LastError(), 0);
    EXPECT_FALSE(refused.Connected());

    TTCPBlockSocket unresolved;
    unresolved.Connect("no-such-host.invalid", "80");
    EXPECT_EQ(unresolved.LastError(), net::kErrResolve);

    TestServer endless([](Connection& c) { c.send(std::string(300000, 'a')); });
    TTCPBlockSocket longLine;
    longLine.MaxLineLength = 100000;
    longLine.Connect("127.0.0.1", endless.portText());
    EXPECT_EQ(longLine.RecvString(2000), "");
    EXPECT_EQ(longLine.LastError(), net::kErrLineTooLong);
}

TEST(TcpBlockSocket, AbortFromAnotherThreadEndsAWait) {
    TestServer silent([](Connection& c) { c.readBytes(1, 3000); });
    TTCPBlockSocket s;
    s.Connect("127.0.0.1", silent.portText());
    ASSERT_EQ(s.LastError(), 0);
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        s.Abort();
    });
    const auto start = std::chrono::steady_clock::now();
    s.RecvString(20000);
    stopper.join();
    EXPECT_EQ(s.LastError(), net::kErrStopped);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    s.SendString("x");
}

TEST(TcpBlockSocket, HooksSeeTrafficAndHeartbeats) {
    TestServer server([](Connection& c) {
        c.readBytes(5);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        c.send("hello\r\n");
    });
    TTCPBlockSocket s;
    int64_t sent = 0, received = 0;
    int beats = 0;
    bool connected = false;
    s.OnMonitor = [&](net::TBlockSocket*, bool writing, const void*, int32_t len) {
        (writing ? sent : received) += len;
    };
    s.OnStatus = [&](net::TBlockSocket*, net::THookSocketReason r, const std::string&) {
        connected |= r == net::THookSocketReason::HR_Connect;
    };
    s.OnHeartbeat = [&](net::TBlockSocket*) { ++beats; };
    s.HeartbeatRate = 20;
    s.Connect("127.0.0.1", server.portText());
    s.SendString("hello");
    EXPECT_EQ(s.RecvString(3000), "hello");
    EXPECT_TRUE(connected);
    EXPECT_EQ(sent, 5);
    EXPECT_EQ(received, 7);
    EXPECT_GE(beats, 2);
}

TEST(SocketRegistry, EverySocketIsListedWithItsThreadForItsLife) {
    const int before = net::SocketList().count();
    std::thread::id creator;
    TTCPBlockSocket* worker = nullptr;
    {
        TTCPBlockSocket here;
        std::unique_ptr<TTCPBlockSocket> there;
        std::thread t([&] {
            there = std::make_unique<TTCPBlockSocket>();
            worker = there.get();
            creator = std::this_thread::get_id();
        });
        t.join();
        EXPECT_EQ(net::SocketList().count(), before + 2);
        int mine = 0, theirs = 0;
        net::SocketList().forEach([&](net::TBlockSocket* s, std::thread::id id) {
            if (s == &here && id == std::this_thread::get_id()) ++mine;
            if (s == worker && id == creator) ++theirs;
        });
        EXPECT_EQ(mine, 1);
        EXPECT_EQ(theirs, 1);
    }
    EXPECT_EQ(net::SocketList().count(), before);
}

} // namespace
