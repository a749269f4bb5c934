#include "platform/net/tcpblocksocket.h"
#include "platform/net/tests/testserver.h"
#include "platform/net/tests/tlstestcert.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using net::TTCPBlockSocket;
using net::testing::Connection;
using net::testing::TestServer;
using net::testing::TlsTestCert;

class TlsTest : public ::testing::Test {
protected:
    TlsTestCert cert;
    QTemporaryDir dir;
    // Answers "hello" over TLS when the handshake succeeds.
    TestServer server{[this](Connection& c) {
        if (SSL* ssl = cert.accept(c.fd())) {
            char buf[16];
            if (SSL_read(ssl, buf, sizeof buf) > 0) SSL_write(ssl, "hello\r\n", 7);
            SSL_shutdown(ssl);
            SSL_free(ssl);
        }
    }};
    std::string caFile() {
        const std::string path = dir.filePath("ca.pem").toStdString();
        EXPECT_TRUE(cert.writePem(path));
        return path;
    }
};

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
