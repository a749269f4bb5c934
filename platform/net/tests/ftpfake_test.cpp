// The FTP client against small fake servers of our own, for what a real
// server would not do: a PASV reply naming another host, a data connection
// from a stranger, endless or trickling replies.
#include "platform/net/ftpsend.h"

#include "platform/net/tests/manualclock.h"
#include "platform/net/tests/testca.h"
#include "platform/net/tests/testserver.h"
#include "platform/net/tests/tlstestcert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using net::TFTPSend;

// A control connection scripted by the test: handler(line) answers each
// command line the client sends.
class FakeFtp {
public:
    using Handler = std::function<void(net::TTCPBlockSocket& control, const std::string& line)>;
    explicit FakeFtp(Handler handler, std::string greeting = "220 fake\r\n")
        : handler_(std::move(handler)), greeting_(std::move(greeting)) {
        listener_.Bind("127.0.0.1", "0");
        listener_.Listen();
        port_ = std::to_string(listener_.GetLocalSinPort());
        thread_ = std::thread([this] {
            net::TTCPBlockSocket control;
            listener_.SetRecvTimeout(10000);
            control.SetSocket(listener_.Accept());
            if (control.LastError() != 0) return;
            control.SendString(greeting_);
            for (;;) {
                const std::string line = control.RecvString(10000);
                if (control.LastError() != 0) break;
                handler_(control, line);
            }
        });
    }
    ~FakeFtp() {
        listener_.Abort();
        thread_.join();
    }
    const std::string& port() const { return port_; }

private:
    Handler handler_;
    std::string greeting_;
    net::TTCPBlockSocket listener_;
    std::string port_;
    std::thread thread_;
};

// Answers the login and the REST probe; false for anything else.
bool answerLogin(net::TTCPBlockSocket& c, const std::string& line) {
    if (line.rfind("USER", 0) == 0)
        c.SendString("331 pass\r\n");
    else if (line.rfind("PASS", 0) == 0)
        c.SendString("230 in\r\n");
    else if (line.rfind("REST", 0) == 0)
        c.SendString("350 ok\r\n");
    else if (line.rfind("TYPE", 0) == 0 || line.rfind("QUIT", 0) == 0)
        c.SendString("200 ok\r\n");
    else
        return false;
    return true;
}

TEST(FtpFake, PassiveDataGoesToTheControlPeerWhateverThePasvReplyNames) {
    net::TTCPBlockSocket data;
    data.Bind("127.0.0.1", "0");
    data.Listen();
    const int dataPort = data.GetLocalSinPort();
    std::string dataPeer;
    FakeFtp server([&](net::TTCPBlockSocket& c, const std::string& line) {
        if (answerLogin(c, line)) return;
        if (line == "PASV") {
            c.SendString("227 Entering Passive Mode (127,0,0,2," + std::to_string(dataPort / 256) +
                         "," + std::to_string(dataPort % 256) + ")\r\n");
        } else if (line == "RETR f") {
            c.SendString("150 here\r\n");
            net::TTCPBlockSocket conn;
            data.SetRecvTimeout(5000);
            conn.SetSocket(data.Accept());
            dataPeer = conn.GetRemoteSinIP();
            conn.SendString("payload");
            conn.CloseSocket();
            c.SendString("226 done\r\n");
        } else {
            c.SendString("502 no\r\n");
        }
    });
    TFTPSend ftp;
    ftp.TargetHost = "127.0.0.1";
    ftp.TargetPort = server.port();
    ftp.Timeout = 5000;
    ASSERT_TRUE(ftp.Login());
    ASSERT_TRUE(ftp.RetrieveFile("f", false)) << ftp.Sock()->LastErrorDesc();
    EXPECT_EQ(ftp.DataStream()->readRemaining().toStdString(), "payload");
    EXPECT_EQ(ftp.DataIP(), "127.0.0.2"); // kept for server-to-server transfers
    EXPECT_EQ(dataPeer, "127.0.0.1");
    EXPECT_EQ(ftp.DSock()->LastError(), net::kErrClosed);
}

TEST(FtpFake, ActiveDataIsTakenOnlyFromTheControlPeer) {
    std::string strangerResult;
    FakeFtp server([&](net::TTCPBlockSocket& c, const std::string& line) {
        if (answerLogin(c, line)) return;
        if (line.rfind("PORT ", 0) == 0) {
            // "PORT h1,h2,h3,h4,p1,p2": connect there first from another
            // local address, then from the control connection's own.
            int n[6] = {};
            std::sscanf(line.c_str() + 5, "%d,%d,%d,%d,%d,%d", &n[0], &n[1], &n[2], &n[3], &n[4],
                        &n[5]);
            const std::string port = std::to_string(n[4] * 256 + n[5]);
            c.SendString("200 ok\r\n");
            const std::string stor = c.RecvString(5000);
            c.SendString("150 go\r\n");
            net::TTCPBlockSocket stranger, proper;
            stranger.Bind("127.0.0.2", "0");
            stranger.Connect("127.0.0.1", port);
            stranger.SendString("forged");
            proper.Connect("127.0.0.1", port);
            std::string got;
            proper.RecvToClose(got, 5000, 1 << 20);
            std::string forged;
            stranger.RecvToClose(forged, 2000, 1 << 20);
            strangerResult = forged + "|" + std::to_string(stranger.LastError());
            c.SendString(got == "upload" ? "226 stored\r\n" : "550 wrong data: " + got + "\r\n");
        } else {
            c.SendString("502 no\r\n");
        }
    });
    TFTPSend ftp;
    ftp.TargetHost = "127.0.0.1";
    ftp.TargetPort = server.port();
    ftp.Timeout = 5000;
    ftp.PassiveMode = false;
    ASSERT_TRUE(ftp.Login());
    ftp.DataStream()->WriteBuffer("upload", 6);
    EXPECT_TRUE(ftp.StoreFile("f", false)) << ftp.ResultString() << ftp.Sock()->LastErrorDesc();
    // The stranger's connection was closed unread (its read ends at our
    // close, with nothing).
    EXPECT_EQ(strangerResult, "|0");
}

// On the test's clock (ManualClock): the trickling server moves it on by
// its pause once the client has taken a line, so the case ends at its bound
// however slowly the machine runs.
TEST(FtpFake, EndlessAndTricklingRepliesEndWithinTheirBounds) {
    constexpr int kTimeout = 1000;
    constexpr net::testing::ManualClock::Ms kPause(200);
    net::TTCPBlockSocket listener;
    listener.Bind("127.0.0.1", "0");
    listener.Listen();
    const std::string port = std::to_string(listener.GetLocalSinPort());
    for (const bool trickle : {false, true}) {
        SCOPED_TRACE(trickle ? "trickle" : "flood");
        net::testing::ManualClock clock;
        std::atomic<bool> done{false};
        std::thread server([&] {
            net::TTCPBlockSocket c;
            listener.SetRecvTimeout(0); // no bound: the client comes
            c.SetSocket(listener.Accept());
            c.SendString("220-hello\r\n");
            while (!done && c.LastError() == 0) {
                c.SendString("220-more of the same\r\n");
                if (trickle && !clock.advanceWhenIdle(kPause)) break;
            }
        });
        TFTPSend ftp;
        ftp.TargetHost = "127.0.0.1";
        ftp.TargetPort = port;
        ftp.Timeout = kTimeout;
        EXPECT_FALSE(ftp.Login());
        clock.finish();
        EXPECT_EQ(ftp.Sock()->LastError(), trickle ? net::kErrTooSlow : net::kErrTooLarge)
            << ftp.Sock()->LastErrorDesc();
        // A reply's bound is twice Timeout; the flood ends on its line count.
        const long long bound = trickle ? 2 * kTimeout : 0;
        EXPECT_GE(clock.elapsed().count(), bound);
        EXPECT_LE(clock.elapsed().count(), bound + kPause.count());
        done = true;
        ftp.Sock()->CloseSocket();
        server.join();
    }
}

TEST(FtpFake, FirewallModesLogOnInTheirOrder) {
    const struct {
        int mode;
        std::vector<std::string> commands;
    } cases[] = {
        {0, {"USER me@far:2121", "PASS pw"}},
        {1, {"USER fw", "PASS fwpw", "SITE far:2121", "USER me", "PASS pw"}},
        {2, {"USER fw", "PASS fwpw", "USER me@far:2121", "PASS pw"}},
        {3, {"USER fw", "PASS fwpw", "OPEN far:2121", "USER me", "PASS pw"}},
        {4, {"USER me@fw@far:2121", "PASS pw@fwpw"}},
        {5, {"USER me@far:2121 fw", "PASS pw", "ACCT fwpw"}},
        {6, {"USER fw@far:2121", "PASS fwpw", "USER me", "PASS pw"}},
        {7, {"USER fw", "PASS fwpw", "USER me", "PASS pw"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        std::vector<std::string> seen;
        std::mutex lock;
        FakeFtp firewall([&](net::TTCPBlockSocket& s, const std::string& line) {
            {
                std::lock_guard<std::mutex> g(lock);
                seen.push_back(line);
            }
            if (line.rfind("USER", 0) == 0)
                s.SendString("331 pass\r\n");
            else if (line.rfind("PASS", 0) == 0)
                s.SendString(c.mode == 5 ? "332 account\r\n" : "230 in\r\n");
            else if (line.rfind("ACCT", 0) == 0)
                s.SendString("230 in\r\n");
            else
                s.SendString(line.rfind("SITE", 0) == 0 || line.rfind("OPEN", 0) == 0 ||
                                     line.rfind("TYPE", 0) == 0 || line.rfind("QUIT", 0) == 0
                                 ? "200 ok\r\n"
                                 : "502 no\r\n");
        });
        TFTPSend ftp;
        ftp.TargetHost = "far";
        ftp.TargetPort = "2121";
        ftp.UserName = "me";
        ftp.Password = "pw";
        ftp.FWHost = "127.0.0.1";
        ftp.FWPort = firewall.port();
        ftp.FWUsername = "fw";
        ftp.FWPassword = "fwpw";
        ftp.FWMode = c.mode;
        ftp.Timeout = 5000;
        ASSERT_TRUE(ftp.Login()) << ftp.ResultString();
        ftp.Logout();
        std::lock_guard<std::mutex> g(lock);
        ASSERT_GE(seen.size(), c.commands.size());
        EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + long(c.commands.size())),
                  c.commands);
    }
}

TEST(FtpFake, PasswordsNeverReachTheHooksInTheClear) {
    // Mode 5 sends the firewall's password as ACCT.
    for (const int mode : {0, 5}) {
        SCOPED_TRACE(mode);
        std::vector<std::string> seen;
        std::mutex lock;
        FakeFtp server([&](net::TTCPBlockSocket& c, const std::string& line) {
            {
                std::lock_guard<std::mutex> g(lock);
                seen.push_back(line);
            }
            if (line.rfind("PASS", 0) == 0 && mode == 5)
                c.SendString("332 account\r\n");
            else if (line.rfind("ACCT", 0) == 0)
                c.SendString("230 in\r\n");
            else if (!answerLogin(c, line))
                c.SendString("502 no\r\n");
        });
        TFTPSend ftp;
        ftp.TargetHost = "127.0.0.1";
        ftp.TargetPort = server.port();
        ftp.UserName = "me";
        ftp.Password = "s3cret-pw";
        if (mode == 5) {
            ftp.TargetHost = "far";
            ftp.FWHost = "127.0.0.1";
            ftp.FWPort = server.port();
            ftp.FWUsername = "fw";
            ftp.FWPassword = "fw-s3cret";
            ftp.FWMode = mode;
        }
        ftp.Timeout = 5000;
        std::string shown;
        ftp.Sock()->OnMonitor = [&](net::TBlockSocket*, bool writing, const void* p, int32_t n) {
            if (writing) shown.append(static_cast<const char*>(p), size_t(n));
        };
        ftp.OnStatus = [&](TFTPSend*, bool, const std::string& text) { shown += text + "\n"; };
        ASSERT_TRUE(ftp.Login()) << ftp.ResultString();
        EXPECT_EQ(shown.find("s3cret"), std::string::npos) << shown;
        EXPECT_NE(shown.find("PASS ****\r\n"), std::string::npos) << shown;
        EXPECT_NE(shown.find("USER "), std::string::npos); // the rest is shown as sent
        std::lock_guard<std::mutex> g(lock);
        // The server got the real ones.
        EXPECT_NE(
            std::find(seen.begin(), seen.end(), mode == 5 ? "ACCT fw-s3cret" : "PASS s3cret-pw"),
            seen.end());
    }
}

TEST(FtpFake, TelnetAbortOverTlsTravelsInsideTheRecords) {
    net::testing::TestCA ca;
    const net::testing::TestCredentials cred = ca.issue("IP:127.0.0.1");
    const std::string caFile =
        (std::filesystem::temp_directory_path() / ("ks-ftpfake-ca-" + std::to_string(::getpid())))
            .string();
    ASSERT_TRUE(ca.writePem(caFile));
    std::vector<std::string> seen;
    std::mutex lock;
    FakeFtp server([&](net::TTCPBlockSocket& c, const std::string& line) {
        {
            std::lock_guard<std::mutex> g(lock);
            seen.push_back(line);
        }
        if (line == "AUTH TLS") {
            c.SendString("234 go\r\n");
            c.SSLCertificate = cred.certificate;
            c.SSLPrivateKey = cred.key;
            c.SSLAcceptConnection();
        } else if (line.rfind("PBSZ", 0) == 0 || line.rfind("PROT", 0) == 0) {
            c.SendString("200 ok\r\n");
        } else if (line.find("ABOR") != std::string::npos) {
            // no answer: QUIT's comes next
        } else if (!answerLogin(c, line)) {
            c.SendString("502 no\r\n");
        }
    });
    TFTPSend ftp;
    ftp.TargetHost = "127.0.0.1";
    ftp.TargetPort = server.port();
    ftp.AutoTLS = true;
    ftp.Sock()->SSLCAFile = caFile;
    ftp.Timeout = 5000;
    ASSERT_TRUE(ftp.Login()) << ftp.Sock()->LastErrorDesc();
    ftp.TelnetAbort();
    // QUIT answered over the same records: the stream is still whole.
    EXPECT_TRUE(ftp.Logout());
    std::remove(caFile.c_str());
    std::lock_guard<std::mutex> g(lock);
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[seen.size() - 2], "\xFF\xF4\xFF\xF2"
                                     "ABOR");
    EXPECT_EQ(seen.back(), "QUIT");
}

// An FTP server over TLS that, as some do, takes a data connection only when
// it resumes the control connection's session (one server context for both,
// so its tickets are good on either). Raw libssl on blocking descriptors.
class ReuseRequiringFtp {
public:
    explicit ReuseRequiringFtp(const net::testing::TlsTestCert& cert)
        : cert_(cert), server_([this](net::testing::Connection& c) { serve(c.fd()); }) {}
    std::string port() const { return server_.portText(); }
    // Whether each data connection resumed, in order.
    std::vector<bool> reused() {
        std::lock_guard g(lock_);
        return reused_;
    }

private:
    static std::string plainLine(int fd) {
        std::string line;
        char ch;
        while (::recv(fd, &ch, 1, 0) == 1 && ch != '\n')
            if (ch != '\r') line += ch;
        return line;
    }
    static std::string tlsLine(SSL* ssl) {
        std::string line;
        char ch;
        while (SSL_read(ssl, &ch, 1) == 1 && ch != '\n')
            if (ch != '\r') line += ch;
        return line;
    }
    static void put(SSL* ssl, const std::string& text) {
        SSL_write(ssl, text.data(), int(text.size()));
    }
    void serve(int fd) {
        ::send(fd, "220 hi\r\n", 8, MSG_NOSIGNAL);
        if (plainLine(fd) != "AUTH TLS") return;
        ::send(fd, "234 go\r\n", 8, MSG_NOSIGNAL);
        SSL* ssl = cert_.accept(fd);
        if (!ssl) return;
        net::TTCPBlockSocket listener;
        for (;;) {
            const std::string line = tlsLine(ssl);
            if (line.empty() || line == "QUIT") break;
            if (line.rfind("USER", 0) == 0) {
                put(ssl, "331 pass\r\n");
            } else if (line.rfind("REST", 0) == 0) {
                put(ssl, "350 ok\r\n");
            } else if (line == "PASV") {
                listener.CloseSocket();
                listener.Bind("127.0.0.1", "0");
                listener.Listen();
                const int p = listener.GetLocalSinPort();
                put(ssl, "227 Entering Passive Mode (127,0,0,1," + std::to_string(p / 256) + "," +
                             std::to_string(p % 256) + ")\r\n");
            } else if (line == "RETR f") {
                put(ssl, "150 here\r\n");
                listener.SetRecvTimeout(10000);
                const int dataFd = listener.Accept();
                if (dataFd >= 0) ::fcntl(dataFd, F_SETFL, ::fcntl(dataFd, F_GETFL) & ~O_NONBLOCK);
                SSL* data = dataFd >= 0 ? cert_.accept(dataFd) : nullptr;
                const bool resumed = data && SSL_session_reused(data) == 1;
                {
                    std::lock_guard g(lock_);
                    reused_.push_back(resumed);
                }
                if (resumed) SSL_write(data, "payload", 7);
                if (data) {
                    SSL_shutdown(data);
                    SSL_free(data);
                }
                if (dataFd >= 0) ::close(dataFd);
                put(ssl, resumed ? "226 done\r\n" : "522 session reuse required\r\n");
            } else {
                put(ssl, "200 ok\r\n"); // PASS, PBSZ, PROT, TYPE
            }
        }
        put(ssl, "221 bye\r\n");
        SSL_shutdown(ssl);
        SSL_free(ssl);
    }
    const net::testing::TlsTestCert& cert_;
    std::mutex lock_;
    std::vector<bool> reused_;
    net::testing::TestServer server_;
};

TEST(FtpFake, TlsDataConnectionsResumeTheControlSession) {
    net::testing::TlsTestCert cert;
    const std::string caFile =
        (std::filesystem::temp_directory_path() / ("ks-ftpreuse-ca-" + std::to_string(::getpid())))
            .string();
    ASSERT_TRUE(cert.writePem(caFile));
    ReuseRequiringFtp server(cert);
    TFTPSend ftp;
    ftp.TargetHost = "127.0.0.1";
    ftp.TargetPort = server.port();
    ftp.AutoTLS = true;
    ftp.Sock()->SSLCAFile = caFile;
    ftp.Timeout = 5000;
    ASSERT_TRUE(ftp.Login()) << ftp.Sock()->LastErrorDesc();
    ASSERT_TRUE(ftp.IsDataTLS());
    // Twice: each data connection resumes, not only the first.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(ftp.RetrieveFile("f", false)) << ftp.ResultString();
        EXPECT_EQ(ftp.DataStream()->readRemaining().toStdString(), "payload");
    }
    EXPECT_TRUE(ftp.Logout());
    std::remove(caFile.c_str());
    EXPECT_EQ(server.reused(), (std::vector<bool>{true, true}));
}

} // namespace
