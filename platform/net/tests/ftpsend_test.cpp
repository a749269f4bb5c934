// The FTP client against pyftpdlib on 127.0.0.1 / ::1: plain, AUTH TLS and
// implicit TLS, every data mode, resume, ASCII, direct files, refused
// commands and server-to-server copies.
#include "platform/net/ftpsend.h"
#include "platform/net/synahash.h"

#include "platform/rtl/codepage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Declared so that posix_spawn can hand this process's environment to the child.
extern char** environ;

namespace {

using net::TFTPSend;

// A fixed seed gives the same bytes on every run, so a failure repeats exactly; each generator
// output is masked to one byte.
std::string randomBytes(size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (char& c : s)
        c = char(gen() & 0xFF);
    return s;
}

std::string readFile(const QString& path) {
    QFile f(path);
    // Returns "<missing>" instead of failing, so an absent file shows up as a content mismatch in
    // the comparison.
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return f.readAll().toStdString();
}

void writeFile(const QString& path, const std::string& data) {
    QFile f(path);
    // ASSERT inside a void helper only returns from the helper; the calling test keeps running.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data.data(), qint64(data.size()));
}

// pyftpdlib in a child process, serving root as user "user"/"secret".
class PyFtpServer {
public:
    // Starts the script with root, mode, work directory and host, and reads the port it prints as
    // its first stdout line; an empty port means the start failed.
    PyFtpServer(const QString& root, const std::string& mode, const std::string& host,
                const QString& work) {
        const std::string script = std::string(KS_NET_TEST_DATA) + "/ftpserver.py";
        const std::string rootArg = QFile::encodeName(root).toStdString();
        const std::string workArg = QFile::encodeName(work).toStdString();
        const std::string log = workArg + "/server-" + mode + ".log";
        // Stdout comes back through a pipe; stderr goes to a per-mode log in the work directory
        // for diagnosis.
        int out[2];
        if (::pipe(out) != 0) return;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, out[1], 1);
        // The child closes its copy of the read end, so only the parent holds it.
        posix_spawn_file_actions_addclose(&fa, out[0]);
        posix_spawn_file_actions_addopen(&fa, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::vector<std::string> args = {"/usr/bin/python3", script, rootArg, mode, workArg, host};
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        // On spawn failure pid_ is -1, the read loop is skipped and port_ stays empty, so ok()
        // reports false.
        if (posix_spawn(&pid_, argv[0], &fa, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&fa);
        ::close(out[1]);
        std::string line;
        pollfd p{out[0], POLLIN, 0};
        // Reads until a newline arrives, the child closes stdout, or 15000 ms pass with nothing to
        // read.
        while (pid_ > 0 && line.find('\n') == std::string::npos && ::poll(&p, 1, 15000) > 0) {
            char buf[64];
            const ssize_t n = ::read(out[0], buf, sizeof buf);
            if (n <= 0) break;
            line.append(buf, size_t(n));
        }
        ::close(out[0]);
        // Keeps the text before the first newline; without any newline the whole read text is
        // kept.
        port_ = line.substr(0, line.find('\n'));
        // The TLS tests point the client's SSLCAFile at this path in the work directory.
        caFile_ = workArg + "/ca.pem";
    }
    // Sends SIGTERM and then waits, so the child has exited and is reaped before the test moves
    // on.
    ~PyFtpServer() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    // Success is judged only by having read a port.
    bool ok() const { return !port_.empty(); }
    const std::string& port() const { return port_; }
    const std::string& caFile() const { return caFile_; }

private:
    pid_t pid_ = -1;
    std::string port_, caFile_;
};

class FtpTest : public ::testing::Test {
protected:
    // Each test gets a fresh temporary directory: root is what the server serves, and work takes
    // the logs and the CA file.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir(dir_.path()).mkdir("root"));
        ASSERT_TRUE(QDir(dir_.path()).mkdir("work"));
        root_ = dir_.path() + "/root";
    }
    // Uses EXPECT rather than ASSERT because the helper returns a value; callers ASSERT ok()
    // themselves.
    std::unique_ptr<PyFtpServer> start(const std::string& mode,
                                       const std::string& host = "127.0.0.1") {
        auto s = std::make_unique<PyFtpServer>(root_, mode, host, dir_.path() + "/work");
        EXPECT_TRUE(s->ok()) << "pyftpdlib did not start (python3-pyftpdlib installed?)";
        return s;
    }
    // Points a client at a started server with the credentials the script serves.
    static void target(TFTPSend& ftp, const PyFtpServer& s, const std::string& host = "127.0.0.1") {
        ftp.TargetHost = host;
        ftp.TargetPort = s.port();
        ftp.UserName = "user";
        ftp.Password = "secret";
        ftp.Timeout = 10000;
    }
    QTemporaryDir dir_;
    QString root_;
};

TEST_F(FtpTest, LogsInAndWalksDirectories) {
    auto server = start("plain");
    ASSERT_TRUE(server->ok());
    TFTPSend ftp;
    target(ftp, *server);
    std::vector<std::string> seen;
    // OnStatus reports both sent commands (response false) and replies. Only commands are kept, so
    // the checks below look at what was sent.
    ftp.OnStatus = [&](TFTPSend*, bool response, const std::string& v) {
        if (!response) seen.push_back(v);
    };
    ASSERT_TRUE(ftp.Login()) << ftp.ResultString() << ftp.Sock()->LastErrorDesc();
    EXPECT_TRUE(ftp.CanResume());
    EXPECT_FALSE(ftp.IsTLS());
    EXPECT_EQ(ftp.GetCurrentDir(), "/");
    // The name holds double quotes, which a directory reply quotes by doubling them. GetCurrentDir
    // must undo this to return /sub "q".
    EXPECT_TRUE(ftp.CreateDir("sub \"q\""));
    EXPECT_TRUE(ftp.ChangeWorkingDir("sub \"q\""));
    EXPECT_EQ(ftp.GetCurrentDir(), "/sub \"q\"");
    EXPECT_TRUE(ftp.ChangeToParentDir());
    EXPECT_TRUE(ftp.NoOp());
    EXPECT_TRUE(ftp.DeleteDir("sub \"q\""));
    EXPECT_FALSE(ftp.ChangeWorkingDir("missing"));
    // The server's refusal code stays readable in ResultCode after the failed call.
    EXPECT_EQ(ftp.ResultCode(), 550);
    EXPECT_TRUE(ftp.Logout());
    // The password never reaches the status hook.
    EXPECT_NE(std::find(seen.begin(), seen.end(), "PASS ****"), seen.end());
    EXPECT_EQ(std::find(seen.begin(), seen.end(), "PASS secret"), seen.end());

    // A separate client with a wrong password; 530 is the reply for a refused login.
    TFTPSend wrong;
    target(wrong, *server);
    wrong.Password = "nope";
    EXPECT_FALSE(wrong.Login());
    EXPECT_EQ(wrong.ResultCode(), 530);
}

TEST_F(FtpTest, EveryDataModeStoresAndRetrievesTheSameBytes) {
    const struct {
        const char* name;
        const char* host;
        bool passive;
    } modes[] = {{"PASV", "127.0.0.1", true},
                 {"PORT", "127.0.0.1", false},
                 {"EPSV", "::1", true},
                 {"EPRT", "::1", false}};
    // 3 << 20 is 3 MiB, large enough to need many reads on the data connection.
    const std::string data = randomBytes(3 << 20, 17);
    for (const auto& m : modes) {
        SCOPED_TRACE(m.name);
        auto server = start("plain", m.host);
        ASSERT_TRUE(server->ok());
        TFTPSend ftp;
        target(ftp, *server, m.host);
        // Passive mode makes the client open the data connection (PASV/EPSV); otherwise the server
        // connects back (PORT/EPRT).
        ftp.PassiveMode = m.passive;
        std::vector<std::string> commands;
        ftp.OnStatus = [&](TFTPSend*, bool response, const std::string& v) {
            // Only the first four characters of each command are kept, so "PORT h,p" and similar
            // can be matched against the mode name.
            if (!response) commands.push_back(v.substr(0, 4));
        };
        ASSERT_TRUE(ftp.Login()) << ftp.Sock()->LastErrorDesc();
        // StoreFile uploads whatever the data stream holds.
        ftp.DataStream()->WriteBuffer(data.data(), int64_t(data.size()));
        ASSERT_TRUE(ftp.StoreFile("blob.bin", false))
            << ftp.ResultString() << " / " << ftp.Sock()->LastErrorDesc();
        EXPECT_EQ(net::syna::MD5(readFile(root_ + "/blob.bin")), net::syna::MD5(data));
        // Cleared so that the stream holds only the downloaded bytes afterwards.
        ftp.DataStream()->Clear();
        ASSERT_TRUE(ftp.RetrieveFile("blob.bin", false)) << ftp.Sock()->LastErrorDesc();
        const QByteArray got = ftp.DataStream()->readRemaining();
        EXPECT_EQ(net::syna::MD5(got.toStdString()), net::syna::MD5(data));
        // FileSize asks the server for the size; it must match the byte count that was uploaded.
        EXPECT_EQ(ftp.FileSize("blob.bin"), int64_t(data.size()));
        ASSERT_TRUE(ftp.List("", false));
        ASSERT_EQ(ftp.FtpList()->Count(), 1);
        EXPECT_EQ(ftp.FtpList()->Items(0)->FileName, "blob.bin");
        EXPECT_EQ(ftp.FtpList()->Items(0)->FileSize, int64_t(data.size()));
        EXPECT_FALSE(ftp.FtpList()->Items(0)->Directory);
        ASSERT_TRUE(ftp.List("", true));
        EXPECT_EQ(ftp.FtpList()->Lines()->Strings(0), "blob.bin");
        EXPECT_TRUE(ftp.DeleteFile("blob.bin"));
        // Proves the expected command was actually sent, so a silent switch to another mode fails
        // the case.
        EXPECT_NE(std::find(commands.begin(), commands.end(), m.name), commands.end());
        ftp.Logout();
    }
}

TEST_F(FtpTest, ResumesBothWaysAndKeepsAsciiLineEnds) {
    auto server = start("plain");
    ASSERT_TRUE(server->ok());
    TFTPSend ftp;
    target(ftp, *server);
    ASSERT_TRUE(ftp.Login());
    const std::string data = randomBytes(700000, 5);

    // Download: the first part is there, the rest is fetched from REST.
    writeFile(root_ + "/whole.bin", data);
    // The stream already holds the first 300000 bytes. With resume on, RetrieveFile fetches from
    // that offset and appends, giving all 700000 bytes.
    ftp.DataStream()->WriteBuffer(data.data(), 300000);
    ASSERT_TRUE(ftp.RetrieveFile("whole.bin", true)) << ftp.Sock()->LastErrorDesc();
    EXPECT_EQ(ftp.DataStream()->Size(), int64_t(data.size()));
    EXPECT_EQ(ftp.DataStream()->readRemaining().toStdString(), data);

    // Upload: the server has the first part.
    writeFile(root_ + "/part.bin", data.substr(0, 123456));
    // The server copy has 123456 bytes and the stream holds the full data, so resume sends only
    // the tail from that offset.
    ASSERT_TRUE(ftp.StoreFile("part.bin", true)) << ftp.Sock()->LastErrorDesc();
    EXPECT_EQ(readFile(root_ + "/part.bin"), data);

    // ASCII: CR LF on the wire, the server's own line ends on its disk.
    ftp.BinaryMode = false;
    ftp.DataStream()->Clear();
    ftp.DataStream()->WriteBuffer("one\r\ntwo\r\n", 10);
    ASSERT_TRUE(ftp.StoreFile("text.txt", false));
    EXPECT_EQ(readFile(root_ + "/text.txt"), "one\ntwo\n");
    ASSERT_TRUE(ftp.RetrieveFile("text.txt", false));
    EXPECT_EQ(ftp.DataStream()->readRemaining().toStdString(), "one\r\ntwo\r\n");
    ftp.Logout();
}

TEST_F(FtpTest, DirectFilesTakeCp1251NamesAndOneCallHelpersWork) {
    auto server = start("plain");
    ASSERT_TRUE(server->ok());
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QString::fromUtf8("Локальная")));
    // The direct-file path is a byte string with backslash separators built via rtl::toAnsi. The
    // later reads of localPath show that it names the same file.
    const std::string local =
        rtl::toAnsi(dir_.path()) + "\\\xcb\xee\xea\xe0\xeb\xfc\xed\xe0\xff\\f.bin";
    const QString localPath = dir_.path() + QString::fromUtf8("/Локальная/f.bin");
    const std::string data = randomBytes(200000, 9);
    writeFile(localPath, data);

    // The one-call helpers log in, copy between the remote file and the local file, and log out.
    ASSERT_TRUE(net::FtpPutFile("127.0.0.1", server->port(), "up.bin", local, "user", "secret"));
    EXPECT_EQ(readFile(root_ + "/up.bin"), data);
    QFile::remove(localPath);
    ASSERT_TRUE(net::FtpGetFile("127.0.0.1", server->port(), "up.bin", local, "user", "secret"));
    EXPECT_EQ(readFile(localPath), data);
    // A missing remote file makes the helper return false.
    EXPECT_FALSE(net::FtpGetFile("127.0.0.1", server->port(), "none", local, "user", "secret"));

    // Resume into the direct file.
    writeFile(localPath, data.substr(0, 1000));
    TFTPSend ftp;
    target(ftp, *server);
    // With DirectFile set, transfers read from and write to DirectFileName instead of the data
    // stream.
    ftp.DirectFile = true;
    ftp.DirectFileName = local;
    ASSERT_TRUE(ftp.Login());
    // The local file holds 1000 bytes; resume fetches from there and appends the rest.
    ASSERT_TRUE(ftp.RetrieveFile("up.bin", true));
    EXPECT_EQ(readFile(localPath), data);
    ftp.Logout();
}

TEST_F(FtpTest, AuthTlsProtectsControlAndData) {
    auto server = start("tls");
    ASSERT_TRUE(server->ok());
    const std::string data = randomBytes(500000, 3);

    TFTPSend ftp;
    target(ftp, *server);
    // AutoTLS upgrades the control connection after connecting. IsDataTLS then shows that the data
    // connections are protected too.
    ftp.AutoTLS = true;
    ftp.Sock()->SSLCAFile = server->caFile();
    ASSERT_TRUE(ftp.Login()) << ftp.ResultString() << " / " << ftp.Sock()->LastErrorDesc();
    EXPECT_TRUE(ftp.IsTLS());
    EXPECT_TRUE(ftp.IsDataTLS());
    ftp.DataStream()->WriteBuffer(data.data(), int64_t(data.size()));
    ASSERT_TRUE(ftp.StoreFile("secure.bin", false)) << ftp.Sock()->LastErrorDesc();
    EXPECT_EQ(readFile(root_ + "/secure.bin"), data);
    ftp.DataStream()->Clear();
    ASSERT_TRUE(ftp.RetrieveFile("secure.bin", false)) << ftp.Sock()->LastErrorDesc();
    EXPECT_EQ(ftp.DataStream()->readRemaining().toStdString(), data);
    ASSERT_TRUE(ftp.List("", false));
    EXPECT_EQ(ftp.FtpList()->Count(), 1);
    // Active data gets TLS as well; the client is the TLS client there too.
    ftp.PassiveMode = false;
    ftp.DataStream()->Clear();
    ASSERT_TRUE(ftp.RetrieveFile("secure.bin", false)) << ftp.Sock()->LastErrorDesc();
    EXPECT_EQ(ftp.DataStream()->readRemaining().toStdString(), data);
    ftp.Logout();

    // The certificate must check out: without the test CA the login fails.
    TFTPSend untrusted;
    target(untrusted, *server);
    untrusted.AutoTLS = true;
    EXPECT_FALSE(untrusted.Login());
    EXPECT_EQ(untrusted.Sock()->LastError(), net::kErrTLS);

    // This server wants TLS: a plain login is refused before PASS.
    TFTPSend plain;
    target(plain, *server);
    // Login reports false when the server refuses the unprotected login.
    EXPECT_FALSE(plain.Login());
}

TEST_F(FtpTest, ImplicitTlsFromTheFirstByte) {
    auto server = start("implicit");
    ASSERT_TRUE(server->ok());
    TFTPSend ftp;
    target(ftp, *server);
    // FullSSL starts TLS on connect, with no AUTH exchange, and the data connection is protected
    // as well.
    ftp.FullSSL = true;
    ftp.Sock()->SSLCAFile = server->caFile();
    ASSERT_TRUE(ftp.Login()) << ftp.ResultString() << " / " << ftp.Sock()->LastErrorDesc();
    EXPECT_TRUE(ftp.IsTLS());
    EXPECT_TRUE(ftp.IsDataTLS());
    ftp.DataStream()->WriteBuffer("implicit", 8);
    ASSERT_TRUE(ftp.StoreFile("i.txt", false)) << ftp.Sock()->LastErrorDesc();
    EXPECT_EQ(readFile(root_ + "/i.txt"), "implicit");
    ftp.Logout();
}

TEST_F(FtpTest, AbortFromAnotherThreadEndsTheTransferAndKeepsTheReplies) {
    auto server = start("plain");
    ASSERT_TRUE(server->ok());
    writeFile(root_ + "/slow.bin", randomBytes(4 << 20, 21));
    TFTPSend ftp;
    target(ftp, *server);
    ASSERT_TRUE(ftp.Login());
    ftp.DSock()->MaxRecvBandwidth = 512 * 1024; // some eight seconds for the file
    // Abort runs on another thread 300 ms in, while RetrieveFile is blocked in the slowed
    // download.
    std::thread stopper([&ftp] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ftp.Abort();
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(ftp.RetrieveFile("slow.bin", false));
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
    stopper.join();
    // The 3000 ms bound lies far below the roughly eight seconds the full file would take, so the
    // abort ended the transfer.
    EXPECT_LT(ms, 3000);
    // The stream holds only part of the 4 MiB file.
    EXPECT_LT(ftp.DataStream()->Size(), int64_t(4 << 20));
    // The transfer's and the ABOR's answers were both read: the next
    // command gets its own.
    EXPECT_TRUE(ftp.NoOp()) << ftp.ResultString();
    EXPECT_EQ(ftp.ResultCode(), 200);
    ftp.Logout();
}

TEST_F(FtpTest, LineBreaksInArgumentsAreRefusedUnsent) {
    auto server = start("plain");
    ASSERT_TRUE(server->ok());
    writeFile(root_ + "/keep.txt", "x");
    TFTPSend ftp;
    target(ftp, *server);
    ASSERT_TRUE(ftp.Login());
    // Snapshot of bytes sent on the control connection. It must be unchanged after all the refused
    // calls, proving none of them wrote anything.
    const int sent = ftp.Sock()->SendCounter();
    // Three variants: CR LF, bare LF and NUL. The NUL name needs the length constructor (15)
    // because a C string would stop at the NUL.
    for (const std::string& name :
         {std::string("a\r\nDELE keep.txt"), std::string("a\nDELE keep.txt"),
          std::string("a\0DELE keep.txt", 15)}) {
        // FTPCommand returns 0 and sets kErrRefused instead of sending. DeleteFile, RetrieveFile
        // and RenameFile fail the same way with such names.
        EXPECT_EQ(ftp.FTPCommand("CWD " + name), 0);
        EXPECT_EQ(ftp.Sock()->LastError(), net::kErrRefused);
        EXPECT_FALSE(ftp.DeleteFile(name));
        EXPECT_FALSE(ftp.RetrieveFile(name, false));
        EXPECT_FALSE(ftp.RenameFile("keep.txt", name));
    }
    EXPECT_EQ(ftp.Sock()->SendCounter(), sent);
    // The control connection is still in step, so NoOp gets its own reply.
    EXPECT_TRUE(ftp.NoOp());
    EXPECT_TRUE(QFile::exists(root_ + "/keep.txt"));

    TFTPSend injected;
    target(injected, *server);
    // A user name with a line break makes Login fail, and keep.txt survives.
    injected.UserName = "user\r\nDELE keep.txt";
    EXPECT_FALSE(injected.Login());
    EXPECT_TRUE(QFile::exists(root_ + "/keep.txt"));
}

TEST_F(FtpTest, InterServerTransferCopiesBetweenServers) {
    auto from = start("plain");
    ASSERT_TRUE(QDir(dir_.path()).mkdir("root2"));
    const QString root2 = dir_.path() + "/root2";
    // A second server with its own root, built directly so it lives until the end of the test.
    PyFtpServer to(root2, "plain", "127.0.0.1", dir_.path() + "/work");
    ASSERT_TRUE(from->ok() && to.ok());
    const std::string data = randomBytes(250000, 11);
    writeFile(root_ + "/src.bin", data);
    // Logs into both servers and copies src.bin on the first to dst.bin on the second; the result
    // is read from root2.
    ASSERT_TRUE(net::FtpInterServerTransfer("127.0.0.1", from->port(), "src.bin", "user", "secret",
                                            "127.0.0.1", to.port(), "dst.bin", "user", "secret"));
    EXPECT_EQ(readFile(root2 + "/dst.bin"), data);
}

} // namespace
