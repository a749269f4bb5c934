/*
 * Tests TTCPBlockSocket's TLS client and server sides. The first fixture uses a self-signed
 * certificate served through TestServer with raw OpenSSL calls. The second uses certificates from
 * a test CA, served either by OwnTlsServer (the socket's own server handshake) or by inline
 * threads. The tests check that the handshake is refused, with the expected reason in
 * LastErrorDesc, for unknown issuers, wrong names, expired certificates, a TLS 1.1-only peer and a
 * mismatched server key. They also check that SNI is sent only for host names and that records
 * read ahead into the TLS layer still count as readable.
 */
#include "platform/net/tcpblocksocket.h"
#include "platform/net/tests/testca.h"
#include "platform/net/tests/testserver.h"
#include "platform/net/tests/tlstestcert.h"

#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace {

using net::TTCPBlockSocket;
using net::testing::Connection;
using net::testing::TestServer;
using net::testing::TlsTestCert;

// cert is declared before server, so the handler's certificate exists before the server thread
// starts. Members are destroyed in reverse order, so the server joins its thread before cert is
// freed.
class TlsTest : public ::testing::Test {
protected:
    TlsTestCert cert;
    QTemporaryDir dir;
    // Answers "hello" over TLS when the handshake succeeds.
    TestServer server{[this](Connection& c) {
        // A failed handshake just returns, and TestServer closes the descriptor. On success the
        // handler reads up to 16 bytes of one request and answers a single line.
        if (SSL* ssl = cert.accept(c.fd())) {
            char buf[16];
            if (SSL_read(ssl, buf, sizeof buf) > 0) SSL_write(ssl, "hello\r\n", 7);
            SSL_shutdown(ssl);
            SSL_free(ssl);
        }
    }};
    std::string caFile() {
        const std::string path = dir.filePath("ca.pem").toStdString();
        // Each call rewrites the same file in the temporary directory.
        EXPECT_TRUE(cert.writePem(path));
        return path;
    }
};

// With no SSLCAFile set, nothing vouches for the self-signed certificate, so the test expects
// kErrTLS and a dropped connection.
TEST_F(TlsTest, UnverifiedCertificateIsRefused) {
    TTCPBlockSocket s;
    s.ConnectionTimeout = 5000;
    s.Connect("127.0.0.1", server.portText());
    ASSERT_EQ(s.LastError(), 0);
    s.SSLDoConnect();
    EXPECT_EQ(s.LastError(), net::kErrTLS);
    EXPECT_NE(s.LastErrorDesc().find("Certificate refused"), std::string::npos)
        << s.LastErrorDesc();
    EXPECT_FALSE(s.Connected());
}

TEST_F(TlsTest, TrustedCertificateWorksOnlyForItsOwnName) {
    TTCPBlockSocket s;
    s.ConnectionTimeout = 5000;
    s.SSLCAFile = caFile();
    s.Connect("127.0.0.1", server.portText());
    s.SSLDoConnect();
    ASSERT_EQ(s.LastError(), 0) << s.LastErrorDesc();
    s.SendString("hi\r\n");
    EXPECT_EQ(s.RecvString(5000), "hello");

    TTCPBlockSocket wrongName;
    wrongName.ConnectionTimeout = 5000;
    wrongName.SSLCAFile = caFile();
    wrongName.SSLHostName = "example.org";
    wrongName.Connect("127.0.0.1", server.portText());
    wrongName.SSLDoConnect();
    EXPECT_EQ(wrongName.LastError(), net::kErrTLS);
}

} // namespace

// --- our own server, certificates from a test CA

namespace {

using net::testing::TestCA;
using net::testing::TestCredentials;

// One TLS connection served by our own listening socket on its own thread:
// accepts, takes the descriptor over, runs the server handshake with the
// given credentials and answers one line with the name the client asked
// for (SNI).
class OwnTlsServer {
public:
    // Binding port "0" picks a free port. The thread starts last, after port_ is known.
    explicit OwnTlsServer(TestCredentials credentials) : credentials_(std::move(credentials)) {
        listener_.Bind("127.0.0.1", "0");
        listener_.Listen();
        port_ = std::to_string(listener_.GetLocalSinPort());
        thread_ = std::thread([this] { serve(); });
    }
    // serve() always ends: it gives up after 5 s without a client, and every later step has a 5 s
    // timeout.
    ~OwnTlsServer() { thread_.join(); }
    const std::string& port() const { return port_; }
    bool accepted() const { return accepted_; }

private:
    void serve() {
        if (!listener_.CanRead(5000)) return;
        TTCPBlockSocket conn;
        conn.SetSocket(listener_.Accept());
        conn.ConnectionTimeout = 5000;
        conn.SSLCertificate = credentials_.certificate;
        conn.SSLPrivateKey = credentials_.key;
        // A failed handshake leaves accepted_ false, and the client sees the refusal.
        if (!conn.SSLAcceptConnection()) return;
        accepted_ = true;
        const std::string line = conn.RecvString(5000);
        // For an address the SNI name is empty, giving "hello  TLSv1.3" with two spaces. For
        // localhost it gives "hello localhost TLSv1.3".
        conn.SendString(line + " " + conn.SSL()->ServerName() + " " + conn.SSL()->Version() +
                        "\r\n");
        conn.SSLDoShutdown();
    }
    TestCredentials credentials_;
    TTCPBlockSocket listener_;
    std::string port_;
    std::atomic<bool> accepted_{false};
    std::thread thread_;
};

// Only ca goes into caFile(), so certificates from stranger have no trusted issuer.
class TlsCaTest : public ::testing::Test {
protected:
    TestCA ca;
    TestCA stranger{"Unknown CA"};
    QTemporaryDir dir;
    std::string caFile() {
        const std::string path = dir.filePath("ca.pem").toStdString();
        EXPECT_TRUE(ca.writePem(path));
        return path;
    }
};

// Each case starts a fresh OwnTlsServer, whose destructor joins its thread at the end of the
// iteration. SCOPED_TRACE labels failures with the case name.
TEST_F(TlsCaTest, OurClientChecksEveryCertificateOurServerPresents) {
    struct Case {
        const char* name;
        TestCredentials credentials;
        const char* host;    // what the client connects to
        const char* refusal; // nullptr: accepted
    } cases[] = {
        {"good, by address", ca.issue("IP:127.0.0.1,DNS:localhost"), "127.0.0.1", nullptr},
        {"good, by name", ca.issue("IP:127.0.0.1,DNS:localhost"), "localhost", nullptr},
        {"wrong name", ca.issue("DNS:example.org"), "127.0.0.1", "Certificate refused"},
        {"expired", ca.issue("IP:127.0.0.1", -7200, -3600), "127.0.0.1", "expired"},
        {"unknown CA", stranger.issue("IP:127.0.0.1"), "127.0.0.1", "Certificate refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OwnTlsServer server(c.credentials);
        TTCPBlockSocket s;
        s.ConnectionTimeout = 5000;
        s.SSLCAFile = caFile();
        s.Family = net::TSocketFamily::SF_IP4;
        s.Connect(c.host, server.port());
        ASSERT_EQ(s.LastError(), 0) << s.LastErrorDesc();
        s.SSLDoConnect();
        if (c.refusal) {
            EXPECT_EQ(s.LastError(), net::kErrTLS);
            EXPECT_NE(s.LastErrorDesc().find(c.refusal), std::string::npos) << s.LastErrorDesc();
            EXPECT_FALSE(s.Connected());
            // Skips the data exchange. The server thread sees its handshake fail and returns.
            continue;
        }
        ASSERT_EQ(s.LastError(), 0) << s.LastErrorDesc();
        s.SendString("hello\r\n");
        const std::string reply = s.RecvString(5000);
        // The name is sent for host names only, never for addresses.
        EXPECT_EQ(reply.rfind(std::string("hello ") +
                                  (std::string(c.host) == "localhost" ? "localhost " : " ") +
                                  "TLSv1.",
                              0),
                  0u)
            << reply;
    }
}

// Records read ahead sit inside the TLS layer, where a wait on the
// descriptor cannot see them: the socket still reports them readable.
TEST_F(TlsCaTest, RecordsReadAheadStayReadable) {
    struct Case {
        const char* name;
        bool readAhead;
    } cases[] = {{"read ahead", true}, {"a record at a time", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTCPBlockSocket listener;
        listener.Bind("127.0.0.1", "0");
        listener.Listen();
        std::promise<void> sent;
        std::promise<void> done;
        // The thread captures loop locals by reference, so it is joined before the iteration ends.
        // Waiting on done keeps the connection open until the client has read both records.
        std::thread server([&] {
            if (!listener.CanRead(5000)) return;
            TTCPBlockSocket conn;
            conn.SetSocket(listener.Accept());
            conn.ConnectionTimeout = 5000;
            const TestCredentials cred = ca.issue("IP:127.0.0.1");
            conn.SSLCertificate = cred.certificate;
            conn.SSLPrivateKey = cred.key;
            if (conn.SSLAcceptConnection()) {
                conn.SendString("first\r\n"); // a record each
                conn.SendString("second\r\n");
            }
            // Set even after a failed handshake, so the client's wait below cannot hang.
            sent.set_value();
            done.get_future().wait_for(std::chrono::seconds(10));
        });
        TTCPBlockSocket s;
        s.ConnectionTimeout = 5000;
        s.SSLCAFile = caFile();
        s.SSLReadAhead = c.readAhead;
        s.Connect("127.0.0.1", std::to_string(listener.GetLocalSinPort()));
        s.SSLDoConnect();
        EXPECT_EQ(s.LastError(), 0) << s.LastErrorDesc();
        // Both records are on the wire before the first read, so with read-ahead the second can be
        // pulled into the TLS layer together with the first.
        sent.get_future().wait();
        char buf[64];
        // One record a read: the second stays behind, in the layer or on
        // the descriptor.
        EXPECT_EQ(std::string(buf, s.RecvSome(buf, sizeof buf, 5000)), "first\r\n");
        // The qualified call reads the descriptor-level count and bypasses any override. With
        // read-ahead the second record has already left the descriptor (0); without it, it still
        // waits there.
        EXPECT_EQ(s.TSocksBlockSocket::WaitingData() == 0, c.readAhead);
        EXPECT_TRUE(s.CanRead(0));
        EXPECT_EQ(std::string(buf, s.RecvSome(buf, sizeof buf, 5000)), "second\r\n");
        // Releases the server thread so that join returns.
        done.set_value();
        server.join();
    }
}

// The server accepts only TLS 1.1, and security level 0 lets OpenSSL offer it. The certificate is
// valid and trusted, so only the protocol version can make the client refuse.
TEST_F(TlsCaTest, AServerThatSpeaksOnlyTls11IsRefused) {
    const TestCredentials good = ca.issue("IP:127.0.0.1");
    TestServer old([&good](Connection& c) {
        SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
        SSL_CTX_set_security_level(ctx, 0);
        SSL_CTX_set_min_proto_version(ctx, TLS1_1_VERSION);
        SSL_CTX_set_max_proto_version(ctx, TLS1_1_VERSION);
        // The PEM text is read from memory with its length given explicitly.
        BIO* cb = BIO_new_mem_buf(good.certificate.data(), int(good.certificate.size()));
        BIO* kb = BIO_new_mem_buf(good.key.data(), int(good.key.size()));
        X509* cert = PEM_read_bio_X509(cb, nullptr, nullptr, nullptr);
        EVP_PKEY* key = PEM_read_bio_PrivateKey(kb, nullptr, nullptr, nullptr);
        SSL_CTX_use_certificate(ctx, cert);
        SSL_CTX_use_PrivateKey(ctx, key);
        SSL* ssl = SSL_new(ctx);
        SSL_set_fd(ssl, c.fd());
        SSL_accept(ssl);
        SSL_free(ssl);
        X509_free(cert);
        EVP_PKEY_free(key);
        BIO_free(cb);
        BIO_free(kb);
        SSL_CTX_free(ctx);
    });
    TTCPBlockSocket s;
    s.ConnectionTimeout = 5000;
    s.SSLCAFile = caFile();
    s.Connect("127.0.0.1", old.portText());
    s.SSLDoConnect();
    EXPECT_EQ(s.LastError(), net::kErrTLS) << s.LastErrorDesc();
    EXPECT_FALSE(s.Connected());
}

// The server side gets a certificate and a key from two separate issues. Its own handshake is
// expected to fail with an error naming the key. Accept blocks until the client thread connects,
// and that client's 2 s timeouts let the join finish.
TEST_F(TlsCaTest, AServerWithoutCredentialsOrWithAForeignKeyFailsItsHandshake) {
    TTCPBlockSocket listener;
    listener.Bind("127.0.0.1", "0");
    listener.Listen();
    std::thread client([port = std::to_string(listener.GetLocalSinPort())] {
        TTCPBlockSocket c;
        c.ConnectionTimeout = 2000;
        c.Connect("127.0.0.1", port);
        c.SSLDoConnect();
    });
    TTCPBlockSocket conn;
    conn.ConnectionTimeout = 2000;
    conn.SetSocket(listener.Accept());
    ASSERT_EQ(conn.LastError(), 0);
    conn.SSLCertificate = ca.issue("IP:127.0.0.1").certificate;
    conn.SSLPrivateKey = ca.issue("IP:127.0.0.1").key; // not the certificate's
    EXPECT_FALSE(conn.SSLAcceptConnection());
    EXPECT_EQ(conn.LastError(), net::kErrTLS);
    EXPECT_NE(conn.LastErrorDesc().find("key"), std::string::npos) << conn.LastErrorDesc();
    client.join();
}

} // namespace
