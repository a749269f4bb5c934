/*
 * Exercises the blocking TCP socket class and the process-wide socket registry, against local test
 * servers and against pairs of these sockets joined through a loopback listener. Failures do not
 * throw unless RaiseExcept is set: each test checks the code left in LastError after a call.
 * Several tests end a blocked receive from a second thread with Abort, AbortSocket or the stop
 * flag, and time the call to show the wait ended early. Hook tests record which callbacks fire, in
 * what order and with what byte counts. One test installs a stub resolver and removes it again
 * before releasing it.
 */
#include "platform/net/socketregistry.h"
#include "platform/net/tcpblocksocket.h"
#include "platform/net/tests/testserver.h"
#include "platform/rtl/streamstring.h"
#include "platform/rtl/stringlist.h"

#include <gtest/gtest.h>

#include <chrono>
#include <netdb.h>
#include <thread>

namespace {

using net::TTCPBlockSocket;
using net::testing::Connection;
using net::testing::TestServer;

TEST(TcpBlockSocket, ReadsLinesWithAndWithoutLineEndConversion) {
    TestServer server([](Connection& c) {
        // The server waits for the 4-byte "ping" before it answers, so the reply cannot arrive
        // before the client has sent.
        c.readBytes(4);
        c.send("one\r\ntwo\nthree\r\nfour\r\nrest");
    });
    TTCPBlockSocket s;
    s.Connect("127.0.0.1", server.portText());
    ASSERT_EQ(s.LastError(), 0) << s.LastErrorDesc();
    EXPECT_EQ(s.GetRemoteSinIP(), "127.0.0.1");
    s.SendString("ping");
    ASSERT_EQ(s.LastError(), 0);
    // With conversion on, a bare LF also ends a line, which is how "two\n" yields "two".
    s.ConvertLineEnd = true;
    EXPECT_EQ(s.RecvString(2000), "one");
    EXPECT_EQ(s.RecvString(2000), "two");
    // Without conversion only CR LF ends a line.
    s.ConvertLineEnd = false;
    EXPECT_EQ(s.RecvString(2000), "three");
    // RecvBufferStr takes exactly 4 raw bytes, leaving "\r\nrest" buffered.
    EXPECT_EQ(s.RecvBufferStr(4, 2000), "four");
    // The CR LF left after "four" reads as an empty line; the next call then meets the server's
    // close.
    EXPECT_EQ(s.RecvString(2000), "");
    EXPECT_EQ(s.RecvString(2000), "");
    EXPECT_EQ(s.LastError(), net::kErrClosed); // "rest" never got its line end
}

TEST(TcpBlockSocket, ReportsTimeoutsRefusalsAndLongLines) {
    // The handler waits up to 3 s for one byte, so the connection stays open and silent while the
    // 200 ms receive runs out.
    TestServer silent([](Connection& c) { c.readBytes(1, 3000); });
    TTCPBlockSocket s;
    s.Connect("127.0.0.1", silent.portText());
    ASSERT_EQ(s.LastError(), 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(s.RecvString(200), "");
    EXPECT_EQ(s.LastError(), net::kErrTimeout);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // This is the byte the silent server waits for, so its handler can finish without waiting out
    // its 3 s.
    s.SendString("x");

    // A server that is built and destroyed inside the block leaves behind a port that no longer
    // listens, so the connect below is expected to be refused.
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
    // Names under .invalid never resolve, so the attempt fails at resolution rather than at
    // connect.
    unresolved.Connect("no-such-host.invalid", "80");
    EXPECT_EQ(unresolved.LastError(), net::kErrResolve);

    // 300000 bytes with no line end, against a 100000-byte limit: the read gives up on length
    // before the 2 s timeout.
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
    // After 100 ms the other thread aborts the 20 s wait; the 5 s bound shows the receive did not
    // run to its timeout.
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        s.Abort();
    });
    const auto start = std::chrono::steady_clock::now();
    s.RecvString(20000);
    stopper.join();
    EXPECT_EQ(s.LastError(), net::kErrStopped);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // Releases the silent server's handler, which is waiting for one byte.
    s.SendString("x");
}

// The server holds its reply for 200 ms, so with HeartbeatRate 20 the receive waits long enough
// for at least two heartbeats.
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
    // SendString adds no line end: "hello" is 5 bytes sent, while the 7 received include the CR LF
    // that RecvString strips.
    EXPECT_EQ(sent, 5);
    EXPECT_EQ(received, 7);
    EXPECT_GE(beats, 2);
}

// Each live socket is listed with the id of the thread that created it. "there" is created on t
// but destroyed on this thread when the block ends, and the count still drops back, so removal
// does not depend on which thread destroys the socket.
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

// --- the receive forms, their bounds, the hooks

namespace {

using Clock = std::chrono::steady_clock;

TEST(BlockSocket, FramedSendsAndReceivesMeetEachOther) {
    TTCPBlockSocket listener;
    // Port "0" lets the system pick a free port, which GetLocalSinPort then reports for the
    // connect.
    listener.Bind("127.0.0.1", "0");
    listener.Listen();
    TTCPBlockSocket a;
    a.Connect("127.0.0.1", std::to_string(listener.GetLocalSinPort()));
    TTCPBlockSocket b;
    // b takes over the descriptor that Accept returns, so it becomes the server end of the pair.
    b.SetSocket(listener.Accept());
    ASSERT_EQ(b.LastError(), 0);

    a.SendByte(0xFE);
    a.SendInteger(0x01020304);
    a.SendBlock("block");
    rtl::TStringStream out("stream data");
    a.SendStream(&out);
    // "stream data" has "data" at offset 7, so SendStreamIndy sends only those 4 bytes.
    out.SetPosition(7);
    a.SendStreamIndy(&out);
    a.SendString("a;b||rest");
    ASSERT_EQ(a.LastError(), 0);

    // PeekByte leaves the byte buffered, so RecvByte returns the same 0xFE.
    EXPECT_EQ(b.PeekByte(2000), 0xFE);
    EXPECT_EQ(b.RecvByte(2000), 0xFE);
    EXPECT_EQ(b.RecvBufferStr(4, 2000), std::string("\x04\x03\x02\x01", 4)); // little-endian
    EXPECT_EQ(b.RecvBlock(2000), "block");
    rtl::TStringStream in;
    b.RecvStream(&in, 2000);
    EXPECT_EQ(in.DataString(), "stream data");
    rtl::TStringStream indy;
    b.RecvStreamIndy(&indy, 2000);
    EXPECT_EQ(indy.DataString(), "data");
    EXPECT_EQ(b.RecvTerminated(2000, ";"), "a");
    EXPECT_EQ(b.RecvTerminated(2000, "||"), "b");
    // After ";" and "||" have been consumed, the 4 bytes of "rest" are all that is pending.
    EXPECT_EQ(b.WaitingDataEx(), 4);
    a.CloseSocket();
    rtl::TStringStream rest;
    // A raw stream has no length or terminator; it reads until the peer closes.
    b.RecvStreamRaw(&rest, 2000);
    EXPECT_EQ(rest.DataString(), "rest");
    EXPECT_EQ(b.LastError(), 0); // the peer's close ends a raw stream
}

// Both cases trickle one byte per 50 ms for up to 3 s, longer than either bound. With
// InterPacketTimeout each 500 ms wait is met by a new byte, so only the line limit, whatever
// LineTimeLimit(500) returns, ends the call with kErrTooSlow. Without it, the 500 ms covers the
// whole call and ends it with kErrTimeout.
TEST(BlockSocket, LineReadsAreBoundedInLengthAndInTime) {
    struct Case {
        const char* name;
        bool interPacket;
        int expectCode;
    } cases[] = {{"each wait 500 ms, the line twice that", true, net::kErrTooSlow},
                 {"the whole call 500 ms", false, net::kErrTimeout}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One byte every 50 ms, never a line end.
        TestServer trickle([](Connection& conn) {
            for (int i = 0; i < 60; ++i) {
                // MSG_NOSIGNAL turns a send to a closed client into an error return instead of
                // SIGPIPE.
                if (::send(conn.fd(), "x", 1, MSG_NOSIGNAL) <= 0) break; // the client left
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        });
        TTCPBlockSocket s;
        s.InterPacketTimeout = c.interPacket;
        s.Connect("127.0.0.1", trickle.portText());
        const auto start = Clock::now();
        EXPECT_EQ(s.RecvTerminated(500, "\r\n"), "");
        const auto took = Clock::now() - start;
        EXPECT_EQ(s.LastError(), c.expectCode) << s.LastErrorDesc();
        const int bound = c.interPacket ? TTCPBlockSocket::LineTimeLimit(500) : 500;
        EXPECT_GE(took, std::chrono::milliseconds(bound - 50));
        EXPECT_LT(took, std::chrono::milliseconds(2 * bound));
        // What arrived stays buffered for whoever reads next.
        EXPECT_FALSE(s.LineBuffer().empty());
    }

    TestServer longLine([](Connection& c) { c.send(std::string(5000, 'y') + "\r\n"); });
    TTCPBlockSocket s;
    // The 5000 bytes before the CR LF exceed the 1000-byte limit, so the line is refused even
    // though it is complete.
    s.MaxLineLength = 1000;
    s.Connect("127.0.0.1", longLine.portText());
    EXPECT_EQ(s.RecvString(2000), "");
    EXPECT_EQ(s.LastError(), net::kErrLineTooLong);
}

TEST(BlockSocket, HooksComeInTheirOrder) {
    TestServer server([](Connection& c) { c.readBytes(2, 2000); });
    TTCPBlockSocket s;
    std::vector<std::string> seen;
    s.OnStatus = [&](net::TBlockSocket*, net::THookSocketReason r, const std::string&) {
        seen.push_back("status " + std::to_string(int(r)));
    };
    s.OnCreateSocket = [&](net::TBlockSocket* who) {
        // The descriptor already exists when OnCreateSocket runs.
        EXPECT_GE(who->Socket(), 0);
        seen.push_back("create");
    };
    s.OnAfterConnect = [&](net::TBlockSocket* who) {
        EXPECT_TRUE(who->Connected());
        seen.push_back("after connect");
    };
    s.OnReadFilter = [&](net::TBlockSocket*, std::string& value) { value = "[" + value + "]"; };
    // Connecting by name rather than by address makes the resolving steps report their status.
    s.Connect("localhost", server.portText());
    s.SendString("hi");
    s.CloseSocket();
    using R = net::THookSocketReason;
    auto st = [](R r) { return "status " + std::to_string(int(r)); };
    // Only one HR_WriteCount for the single send, and no read events, because nothing is received
    // before the close.
    const std::vector<std::string> expected = {st(R::HR_ResolvingBegin), st(R::HR_ResolvingEnd),
                                               st(R::HR_SocketCreate),   "create",
                                               st(R::HR_Connect),        "after connect",
                                               st(R::HR_WriteCount),     st(R::HR_SocketClose)};
    EXPECT_EQ(seen, expected);

    // The read filter sees and may change every packet before it is handed out.
    TestServer talker([](Connection& c) { c.send("abc\r\n"); });
    TTCPBlockSocket f;
    f.OnReadFilter = [](net::TBlockSocket*, std::string& value) {
        for (char& ch : value)
            ch = char(std::toupper(static_cast<unsigned char>(ch)));
    };
    f.Connect("127.0.0.1", talker.portText());
    EXPECT_EQ(f.RecvString(2000), "ABC");
}

TEST(BlockSocket, BandwidthCapsHoldTheRate) {
    TTCPBlockSocket listener;
    listener.Bind("127.0.0.1", "0");
    listener.Listen();
    TTCPBlockSocket a;
    a.Connect("127.0.0.1", std::to_string(listener.GetLocalSinPort()));
    TTCPBlockSocket b;
    b.SetSocket(listener.Accept());
    const std::string data(100000, 'z');

    // The reader thread drains b while a is throttled, so the time taken measures the sender's cap
    // alone.
    a.MaxSendBandwidth = 200000; // bytes a second: 100 kB take half a second
    auto start = Clock::now();
    std::thread reader([&] { b.RecvBufferStr(int(data.size()), 5000); });
    a.SendString(data);
    reader.join();
    auto took = Clock::now() - start;
    EXPECT_GE(took, std::chrono::milliseconds(400));
    EXPECT_LT(took, std::chrono::milliseconds(3000));

    a.MaxSendBandwidth = 0;
    // The second half caps the receiver instead: the same 100000 bytes at 200000 bytes a second,
    // again about 0.5 s.
    b.SetMaxBandwidth(200000);
    start = Clock::now();
    a.SendString(data);
    EXPECT_EQ(b.RecvBufferStr(int(data.size()), 5000).size(), data.size());
    took = Clock::now() - start;
    EXPECT_GE(took, std::chrono::milliseconds(400));
    EXPECT_LT(took, std::chrono::milliseconds(3000));
}

TEST(BlockSocket, ResolvingObeysTheConnectTimeoutAndTheStopFlag) {
    // A resolver that answers only when the test ends.
    auto release = std::make_shared<std::atomic<bool>>(false);
    // Connect returns while this resolver is still looping, so the lambda holds its own share of
    // the flag rather than a reference to the test's local.
    TTCPBlockSocket::SetResolverForTests([release](const std::string&, const std::string&, int, int,
                                                   bool, std::vector<sockaddr_storage>&) {
        while (!release->load())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return EAI_NONAME;
    });
    TTCPBlockSocket s;
    // A 300 ms limit that also bounds name resolution; the 600 ms check shows Connect does not
    // wait for the resolver.
    s.ConnectionTimeout = 300;
    auto start = Clock::now();
    s.Connect("slow.example", "80");
    EXPECT_EQ(s.LastError(), net::kErrTimeout) << s.LastErrorDesc();
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(600));

    TTCPBlockSocket t; // no timeout: only the flag ends it
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // With no connection timeout, only the stop flag can end t's wait on the resolver.
        t.SetStopFlag(true);
    });
    start = Clock::now();
    t.Connect("slow.example", "80");
    stopper.join();
    EXPECT_EQ(t.LastError(), net::kErrStopped);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
    // The stub is removed first, then released, so the resolver calls still running return
    // EAI_NONAME and finish.
    TTCPBlockSocket::SetResolverForTests({});
    release->store(true);
}

TEST(BlockSocket, AbortSocketFromAnotherThreadEndsTheCallAndCloses) {
    TestServer silent([](Connection& c) { c.readBytes(1, 3000); });
    TTCPBlockSocket s;
    s.Connect("127.0.0.1", silent.portText());
    ASSERT_EQ(s.LastError(), 0);
    std::thread aborter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // Called from another thread, AbortSocket must both end the 20 s receive and leave the
        // socket closed.
        s.AbortSocket();
    });
    const auto start = Clock::now();
    s.RecvString(20000);
    aborter.join();
    EXPECT_EQ(s.LastError(), net::kErrStopped);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
    EXPECT_FALSE(s.Connected());
    // On its own thread it closes at once.
    TTCPBlockSocket own;
    own.Connect("127.0.0.1", silent.portText());
    // On the socket's own thread, with no call in progress, AbortSocket closes it at once.
    own.AbortSocket();
    EXPECT_FALSE(own.Connected());
}

TEST(BlockSocket, ErrorsRaiseWhenAsked) {
    TTCPBlockSocket s;
    // With RaiseExcept set, the error is thrown as ESynapseError carrying the same code that
    // LastError would hold.
    s.RaiseExcept = true;
    try {
        s.RecvString(100);
        FAIL() << "no exception";
    } catch (const net::ESynapseError& e) {
        EXPECT_EQ(e.ErrorCode, net::kErrNotConnected);
        EXPECT_STREQ(e.className(), "ESynapseError");
    }
    s.RaiseExcept = false;
    s.RecvString(100);
    EXPECT_EQ(s.LastError(), net::kErrNotConnected);
    EXPECT_EQ(s.GetErrorDescEx(), "Not connected");
    // GetErrorDesc is static: it maps a code to text without a socket.
    EXPECT_EQ(net::TBlockSocket::GetErrorDesc(net::kErrTimeout), "Connection timed out");
    s.ResetLastError();
    EXPECT_EQ(s.LastError(), 0);
}

} // namespace

namespace {

TEST(BlockSocket, ResolverMethodsAnswerForLocalNames) {
    TTCPBlockSocket s;
    EXPECT_EQ(s.ResolvePort("8080"), 8080);
    EXPECT_EQ(s.ResolveName("127.0.0.1"), "127.0.0.1");
    // A bracketed IPv6 literal comes back without its brackets.
    EXPECT_EQ(s.ResolveName("[::1]"), "::1");
    rtl::TStringList ips;
    s.ResolveNameToIP("localhost", &ips);
    EXPECT_EQ(s.LastError(), 0) << s.LastErrorDesc();
    EXPECT_GE(ips.IndexOf("127.0.0.1"), 0) << ips.Text();
    // A failed lookup leaves kErrResolve in LastError, as Connect does for the same name.
    s.ResolveName("no-such-host.invalid");
    EXPECT_EQ(s.LastError(), net::kErrResolve);
    EXPECT_FALSE(s.LocalName().empty());
}

} // namespace
