/*
 * Exercises THTTPSend and the codelib Http helpers against local servers: the exact bytes each
 * request sends, how replies of every framing and content coding become ResultCode, Headers and
 * Document, and how oversized, malformed, slow or hostile replies fail with a particular socket
 * error. CannedServer hands out its replies in order across all connections and records each
 * request, so tests can compare what was sent and count connections; gzip, pack, chunk and ok
 * build the reply bytes. Memory-bound cases run in a child process under an address-space limit.
 * Timing cases read a ManualClock that the server moves on, so their bounds do not depend on
 * machine speed.
 */
#include "codelib/httpsend.h"

#include "platform/net/tests/manualclock.h"
#include "platform/net/tests/testserver.h"
#include "platform/net/tests/tlstestcert.h"
#include "platform/rtl/streamstring.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <sys/resource.h>
#include <thread>

namespace {

using codelib::THTTPSend;
using net::testing::Connection;
using net::testing::ManualClock;
using net::testing::TestServer;

// Answers each request with the next canned reply; a reply ending in the
// marker "<close>" is sent without it and the connection is closed.
class CannedServer {
public:
    // next_ is shared by all connections, so replies are consumed in order whichever connection
    // asks; a client that reconnects gets the next reply, not the first one again.
    explicit CannedServer(std::vector<std::string> replies)
        : replies_(std::move(replies)), server_([this](Connection& c) { serve(c); }) {}
    std::string url(const std::string& path = "/") const { return server_.url(path); }
    std::string portText() const { return server_.portText(); }
    int connections() const { return server_.connections(); }
    // Returns a copy taken under the lock, since serve appends to the list while the test reads
    // it.
    std::vector<std::string> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    // Gives an empty string when fewer requests arrived, so a test can compare without checking
    // the count first.
    std::string request(size_t i = 0) const {
        const auto r = requests();
        return i < r.size() ? r[i] : std::string();
    }

private:
    // Serves one connection until the client closes (an empty request) or the replies run out. A
    // request that arrives after the last reply is still recorded, and serve then returns without
    // answering it.
    void serve(Connection& c) {
        for (;;) {
            const std::string req = c.readRequest();
            if (req.empty()) return;
            std::string reply;
            {
                std::lock_guard lock(mutex_);
                requests_.push_back(req);
                if (next_ >= replies_.size()) return;
                reply = replies_[next_++];
            }
            // Seven is the length of "<close>"; the marker itself is never sent.
            const bool close =
                reply.size() >= 7 && reply.compare(reply.size() - 7, 7, "<close>") == 0;
            if (close) reply.resize(reply.size() - 7);
            c.send(reply);
            if (close) return;
        }
    }
    // Mutable so that the const readers can lock it.
    mutable std::mutex mutex_;
    std::vector<std::string> replies_;
    size_t next_ = 0;
    std::vector<std::string> requests_;
    TestServer server_; // last: stops before the rest goes
};

// Builds a gzip member of data. windowBits 16 + MAX_WBITS asks zlib for the gzip wrapper. An
// output buffer of deflateBound plus 64 bytes lets one deflate call with Z_FINISH produce the
// whole stream, which is then trimmed to total_out.
std::string gzip(const std::string& data) {
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&z, data.size()) + 64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// deflate in zlib form (windowBits > 0) or raw (< 0).
std::string pack(const std::string& data, int windowBits) {
    // Uses the same single-call scheme as gzip; windowBits alone picks the wrapper.
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, windowBits, 9, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&z, data.size()) + 64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// One piece of chunked transfer coding: the size in lower-case hex, CRLF, the data, CRLF. For 16
// bytes of data the size line is "10".
std::string chunk(const std::string& data) {
    char size[16];
    std::snprintf(size, sizeof size, "%zx\r\n", data.size());
    return size + data + "\r\n";
}

// The whole Document, whatever its current position.
std::string document(THTTPSend& http) {
    return http.Document()->bytes().toStdString();
}

// A 200 reply framed by Content-Length, with extra inserted as header lines (each ending in CRLF)
// before the blank line. ok("hi") is "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nhi".
std::string ok(const std::string& body, const std::string& extra = {}) {
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" + extra +
           "\r\n" + body;
}

// The lines THTTPSend puts after every other header in the requests checked here, just before the
// blank line.
const std::string kAddedLines = "Accept: image/gif, image/x-xbitmap, image/jpeg, "
                                "application/x-shockwave-flash, */*\r\n"
                                "Accept-Language: ru\r\n"
                                "Accept-Encoding: gzip, deflate\r\n";

// The method is upper-cased ("get" becomes "GET"), the default protocol is 1.0 and Host carries
// the port. DownloadSize counts the body's 2 bytes and UploadSize the whole request. Afterwards,
// the first Headers line is the reply's status line.
TEST(HttpSend, PlainGetSendsTheDefaultRequest) {
    CannedServer server({ok("hi")});
    THTTPSend http;
    ASSERT_TRUE(http.HTTPMethod("get", server.url("/a?b=1")));
    EXPECT_EQ(server.request(), "GET /a?b=1 HTTP/1.0\r\nHost: 127.0.0.1:" + server.portText() +
                                    "\r\nUser-Agent: " + THTTPSend::kDefaultUserAgent + "\r\n" +
                                    kAddedLines + "\r\n");
    EXPECT_EQ(http.ResultCode, 200);
    EXPECT_EQ(http.ResultString, "OK");
    EXPECT_EQ(document(http), "hi");
    EXPECT_EQ(http.DownloadSize, 2);
    EXPECT_EQ(http.UploadSize, int(server.request().size()));
    EXPECT_EQ(http.Headers()->Strings(0), "HTTP/1.1 200 OK");
}

// Fixes the order of the head: Host; Authorization from the URL's user part; Connection: close
// because KeepAlive is off; cookies joined by "; "; Range; User-Agent; Content-Type and
// Content-Length because a body is present; the caller's own headers; and the added lines last.
// The body follows the blank line.
TEST(HttpSend, EveryHeaderGoesInItsPlace) {
    CannedServer server({ok("")});
    THTTPSend http;
    http.Headers()->Add("X-Mine: 1");
    http.Cookies()->Add("a=1");
    http.Cookies()->Add("b=2");
    http.RangeStart = 10;
    http.RangeEnd = 20;
    http.KeepAlive = false;
    http.MimeType = "text/plain";
    http.Document()->WriteBuffer("body", 4);
    ASSERT_TRUE(http.HTTPMethod("POST", server.url("/p").replace(0, 7, "http://u:p@")));
    EXPECT_EQ(server.request(), "POST /p HTTP/1.0\r\nHost: 127.0.0.1:" + server.portText() +
                                    "\r\nAuthorization: Basic dTpw\r\nConnection: close\r\n"
                                    "Cookie: a=1; b=2\r\nRange: bytes=10-20\r\nUser-Agent: " +
                                    THTTPSend::kDefaultUserAgent +
                                    "\r\nContent-Type: text/plain\r\nContent-Length: 4\r\n"
                                    "X-Mine: 1\r\n" +
                                    kAddedLines + "\r\nbody");
}

// A Range line is sent when either end is non-zero, and an end of 0 leaves the range open
// ("bytes=5-"); with both at 0 none is sent, as the plain GET shows. An empty UserAgent drops the
// User-Agent line, and AddPortNumberToHost false writes Host without its port.
TEST(HttpSend, HostLineAndRangeForms) {
    struct Case {
        bool addPort;
        int start, end;
        std::string host, range;
    } cases[] = {
        {true, 5, 0, "with port", "Range: bytes=5-\r\n"},
        {false, 0, 7, "", "Range: bytes=0-7\r\n"},
    };
    for (const Case& c : cases) {
        CannedServer server({ok("")});
        THTTPSend http;
        http.AddPortNumberToHost = c.addPort;
        http.RangeStart = c.start;
        http.RangeEnd = c.end;
        http.UserAgent.clear();
        ASSERT_TRUE(http.HTTPMethod("GET", server.url()));
        // c.host only flags whether a port is expected; the real port text takes its place.
        std::string host = c.host;
        if (!host.empty()) host = ":" + server.portText();
        EXPECT_EQ(server.request(), "GET / HTTP/1.0\r\nHost: 127.0.0.1" + host + "\r\n" + c.range +
                                        kAddedLines + "\r\n");
    }
}

// Transfer-Encoding chunked wins over the Content-Length of 3, and a chunk extension after ";" is
// skipped. A reply without Content-Length is read to the close. HEAD and 204 replies take no body,
// and an interim 100 is passed over. Bytes with no status line give code 0 and become the body.
// MimeType is the trimmed Content-Type, or "text/html" when none is sent. Codings listed as
// "deflate, gzip" were applied in that order, so the body is gzip of deflate.
TEST(HttpSend, RepliesOfEveryShape) {
    struct Case {
        const char* name;
        std::string method, reply;
        int code;
        std::string body, mime;
    } cases[] = {
        {"chunked", "GET",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nContent-Length: 3\r\n\r\n"
         "10; ext\r\n0123456789abcdef\r\n\r\n5\r\nvwxyz\r\n0\r\n\r\n",
         200, "0123456789abcdefvwxyz", "text/html"},
        {"to close", "GET",
         "HTTP/1.0 404 Not Found\r\nContent-Type:  text/plain \r\n\r\nmissing<close>", 404,
         "missing", "text/plain"},
        {"head", "HEAD", "HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\n", 200, "", "text/html"},
        {"no content", "GET", "HTTP/1.1 204 No Content\r\n\r\n", 204, "", "text/html"},
        {"interim", "GET", "HTTP/1.1 100 Continue\r\n\r\n" + ok("fine"), 200, "fine", "text/html"},
        {"no status", "GET", "hello\r\nworld<close>", 0, "hello\r\nworld", "text/html"},
        {"gzip", "GET", ok(gzip("unpacked text"), "Content-Encoding: gzip\r\n"), 200,
         "unpacked text", "text/html"},
        {"header name in any case", "GET", ok(gzip("loud"), "content-encoding: GZIP\r\n"), 200,
         "loud", "text/html"},
        {"x-gzip", "GET", ok(gzip("old name"), "Content-Encoding: x-gzip\r\n"), 200, "old name",
         "text/html"},
        {"deflate as zlib", "GET",
         ok(pack("zlib body", MAX_WBITS), "Content-Encoding: deflate\r\n"), 200, "zlib body",
         "text/html"},
        {"deflate raw", "GET", ok(pack("raw body", -MAX_WBITS), "Content-Encoding: deflate\r\n"),
         200, "raw body", "text/html"},
        {"identity", "GET", ok("as is", "Content-Encoding: identity\r\n"), 200, "as is",
         "text/html"},
        {"two codings", "GET",
         ok(gzip(pack("twice", MAX_WBITS)),
            "Content-Encoding: deflate\r\nContent-Encoding: gzip\r\n"),
         200, "twice", "text/html"},
        {"two codings, raw deflate inside", "GET",
         ok(gzip(pack("raw twice", -MAX_WBITS)), "Content-Encoding: deflate, gzip\r\n"), 200,
         "raw twice", "text/html"},
        {"two codings, inner output in many pieces", "GET",
         ok(gzip(pack(std::string(700000, 'p') + "end", MAX_WBITS)),
            "Content-Encoding: deflate,gzip\r\n"),
         200, std::string(700000, 'p') + "end", "text/html"},
        {"chunked gzip", "GET",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nContent-Encoding: gzip\r\n\r\n" +
             chunk(gzip("in chunks")) + "0\r\n\r\n",
         200, "in chunks", "text/html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CannedServer server({c.reply});
        THTTPSend http;
        ASSERT_TRUE(http.HTTPMethod(c.method, server.url()));
        EXPECT_EQ(http.ResultCode, c.code);
        EXPECT_EQ(document(http), c.body);
        EXPECT_EQ(http.MimeType, c.mime);
        // Each case leaves Document at position 0, ready to be read from its start.
        EXPECT_EQ(http.Document()->Position(), 0);
    }
}

// The code is the second field and the text is everything after it, trimmed only at its ends, so
// "HTTP/1.0 404  Not  Found " keeps its inner double spaces. A code that is missing or not a
// number gives 0, and the text is still taken.
TEST(HttpSend, DecodeStatusTable) {
    struct Case {
        const char* line;
        int code;
        const char* text;
    } cases[] = {{"HTTP/1.1 200 OK", 200, "OK"},
                 {"HTTP/1.0 404  Not  Found ", 404, "Not  Found"},
                 {"HTTP/1.1 301", 301, ""},
                 {"HTTP/1.1 abc def", 0, "def"},
                 {"HTTP/1.1", 0, ""}};
    THTTPSend http;
    for (const Case& c : cases) {
        http.DecodeStatus(c.line);
        EXPECT_EQ(http.ResultCode, c.code) << c.line;
        EXPECT_EQ(http.ResultString, c.text) << c.line;
    }
}

// Set-Cookie is matched in any case. Spaces around the name and value are dropped, as are
// attributes after ";". A later value replaces an earlier one of the same name in place: the
// caller's "a=0" becomes "a=1" and keeps its first position, and "sid=abc" gives way to "sid=new".
TEST(HttpSend, CookiesAreTakenFromTheReply) {
    CannedServer server({ok("", "Set-Cookie: sid = abc ; Path=/\r\nset-cookie: a=1\r\n"
                                "SET-COOKIE: sid=new\r\n")});
    THTTPSend http;
    http.Cookies()->Add("a=0");
    ASSERT_TRUE(http.HTTPMethod("GET", server.url()));
    EXPECT_EQ(http.Cookies()->Text(), "a=1\r\nsid=new\r\n");
}

// With protocol 1.1 the connection is kept, so two requests use one connection. The third reply's
// "Connection: close" makes the fourth request open a second connection, and every request still
// reaches the server.
TEST(HttpSend, KeepAliveReusesTheConnection) {
    CannedServer server({ok("one"), ok("two"), ok("three", "Connection: close\r\n"), ok("four")});
    THTTPSend http;
    http.Protocol = "1.1";
    // Headers and Document hold the last reply: a new request starts clear.
    auto get = [&] {
        http.Clear();
        return http.HTTPMethod("GET", server.url());
    };
    ASSERT_TRUE(get());
    ASSERT_TRUE(get());
    EXPECT_EQ(document(http), "two");
    EXPECT_EQ(server.connections(), 1);
    ASSERT_TRUE(get());
    ASSERT_TRUE(get());
    EXPECT_EQ(document(http), "four");
    EXPECT_EQ(server.connections(), 2);
    EXPECT_EQ(server.requests().size(), 4u);

    // Protocol 1.0 closes after every reply.
    CannedServer old({ok("a"), ok("b")});
    THTTPSend http10;
    ASSERT_TRUE(http10.HTTPMethod("GET", old.url()));
    http10.Clear();
    ASSERT_TRUE(http10.HTTPMethod("GET", old.url()));
    EXPECT_EQ(old.connections(), 2);
}

// Each broken reply must fail within ten seconds, leave the socket closed, and set a specific
// error with a description. With MaxDocumentSize at 1 MiB, a stated length of 999999999999 and a
// chunk size of 7fffffff hex are refused as too large. "zz" is no hex size at all. A close before
// the full length, or before any reply, reads as closed.
TEST(HttpSend, BrokenAndHostileRepliesFail) {
    struct Case {
        const char* name;
        std::string reply;
        int code;
    } cases[] = {
        {"closes early", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly ten..<close>",
         net::kErrClosed},
        {"huge length", "HTTP/1.1 200 OK\r\nContent-Length: 999999999999\r\n\r\nx<close>",
         net::kErrTooLarge},
        {"bad chunk size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n<close>",
         net::kErrBadReply},
        {"chunk beyond the cap",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n7fffffff\r\n<close>",
         net::kErrTooLarge},
        {"no reply", "<close>", net::kErrClosed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CannedServer server({c.reply});
        THTTPSend http;
        http.MaxDocumentSize = 1 << 20;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(http.HTTPMethod("GET", server.url()));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        EXPECT_FALSE(http.Sock()->Connected());
        EXPECT_EQ(http.Sock()->LastError(), c.code);
        EXPECT_FALSE(http.Sock()->LastErrorDesc().empty());
    }
    // A header block past its cap.
    CannedServer fat({"HTTP/1.1 200 OK\r\n" + std::string(5000, 'h') + ": v\r\n\r\n"});
    THTTPSend lean;
    lean.MaxHeaderSize = 1000;
    EXPECT_FALSE(lean.HTTPMethod("GET", fat.url()));
    EXPECT_EQ(lean.Sock()->LastError(), net::kErrTooLarge);
    EXPECT_NE(lean.Sock()->LastErrorDesc().find("header block"), std::string::npos);
    // A large stated length within the cap is given its room at once; a
    // body that stops short still fails as closed, and nothing throws.
    CannedServer liar({"HTTP/1.1 200 OK\r\nContent-Length: 900000000\r\n\r\nten bytes.<close>"});
    THTTPSend trusting;
    EXPECT_FALSE(trusting.HTTPMethod("GET", liar.url()));
    EXPECT_EQ(trusting.Sock()->LastError(), net::kErrClosed);
    // Read to the end of the connection, past the cap.
    CannedServer flood({"HTTP/1.0 200 OK\r\n\r\n" + std::string(300000, 'x') + "<close>"});
    THTTPSend http;
    http.MaxDocumentSize = 100000;
    EXPECT_FALSE(http.HTTPMethod("GET", flood.url()));
    // The status line was decoded before the body passed 100000 bytes, so ResultCode is 200 even
    // though the request fails.
    EXPECT_EQ(http.ResultCode, 200);
}

// A server whose header block lies about the body's length: the exchange
// fails with a text that says how, and the connection is not kept (what
// follows on it cannot be told from the body).
TEST(HttpSend, RepliesThatLieAboutTheirLengthFail) {
    struct Case {
        const char* name;
        std::string head; // the header lines after the status line
        std::string body;
        const char* says; // empty: the reply is taken, with body as Document
    } cases[] = {
        {"negative", "Content-Length: -5\r\n", "", "Content-Length -5 is not a length"},
        {"negative, chunked", "Transfer-Encoding: chunked\r\nContent-Length: -1\r\n", "0\r\n\r\n",
         "Content-Length -1 is not a length"},
        {"two lengths", "Content-Length: 5\r\nContent-Length: 7\r\n", "12345",
         "Content-Length 7 after Content-Length 5"},
        {"two lengths, names in other cases", "content-length: 7\r\nCONTENT-LENGTH: 5\r\n", "12345",
         "Content-Length 5 after Content-Length 7"},
        {"the same length twice", "Content-Length: 5\r\nContent-length:  5\r\n", "12345", ""},
        {"zero", "Content-Length: 0\r\n", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The queued "next" reply would be answered on the same connection if the client went on
        // using it after a refused header.
        CannedServer server({"HTTP/1.1 200 OK\r\n" + c.head + "\r\n" + c.body, ok("next")});
        THTTPSend http;
        http.Protocol = "1.1";
        const bool taken = http.HTTPMethod("GET", server.url());
        EXPECT_EQ(http.ResultCode, 200);
        // Repeated lengths pass when they are equal, whatever the case of the name or the spacing
        // of the value; only differing or negative ones fail.
        if (*c.says == 0) {
            ASSERT_TRUE(taken) << http.Sock()->LastErrorDesc();
            EXPECT_EQ(document(http), c.body);
            continue;
        }
        EXPECT_FALSE(taken);
        EXPECT_EQ(http.Sock()->LastError(), net::kErrBadReply);
        EXPECT_NE(http.Sock()->LastErrorDesc().find(c.says), std::string::npos)
            << http.Sock()->LastErrorDesc();
        EXPECT_EQ(http.Document()->Size(), 0);
        EXPECT_FALSE(http.Sock()->Connected());
    }
}

// The client follows no redirect: a server that sends every request back
// to itself gets one request, and its answer is the reply, status,
// Location and body as sent (HttpGetText: true, the lines of that body).
TEST(HttpSend, RedirectsAreRepliesAndNeverLoop) {
    struct Case {
        const char* name;
        std::string reply;
        int code, lines;
    } cases[] = {
        {"to itself, empty", "HTTP/1.1 302 Found\r\nLocation: /\r\nContent-Length: 0\r\n\r\n", 302,
         0},
        {"to itself, with a page",
         "HTTP/1.1 301 Moved Permanently\r\nLocation: /\r\nContent-Length: 13\r\n\r\n"
         "moved\r\nhere\r\n",
         301, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Twenty copies of the reply would keep answering a client that followed Location again
        // and again. Two recorded requests, one from HttpGetText and one from HTTPMethod, show
        // that neither did.
        CannedServer server(std::vector<std::string>(20, c.reply));
        rtl::TStringList lines;
        EXPECT_TRUE(codelib::HttpGetText(server.url(), &lines));
        // The 13-byte body "moved\r\nhere\r\n" splits into 2 lines, and the empty body into none.
        EXPECT_EQ(lines.Count(), c.lines);
        THTTPSend http;
        ASSERT_TRUE(http.HTTPMethod("GET", server.url()));
        EXPECT_EQ(http.ResultCode, c.code);
        EXPECT_GE(http.Headers()->IndexOf("Location: /"), 0);
        EXPECT_EQ(server.requests().size(), 2u); // one each
    }
}

// With the default MaxDocumentSize, the 10485760 zero bytes decode in full; capped at 1 MiB, the
// same reply fails as too large.
TEST(HttpSend, GzipBombDecodesUpToTheLimitAndNoFurther) {
    const std::string zeros(10 << 20, '\0');
    const std::string bomb = gzip(zeros);
    ASSERT_LT(bomb.size() * 32, zeros.size()); // beyond the old 32-times cap
    // Two replies because each client takes one; both are served from the shared list in order.
    CannedServer server(
        {ok(bomb, "Content-Encoding: gzip\r\n"), ok(bomb, "Content-Encoding: gzip\r\n")});
    THTTPSend http;
    ASSERT_TRUE(http.HTTPMethod("GET", server.url())) << http.Sock()->LastErrorDesc();
    EXPECT_EQ(http.Document()->Size(), int64_t(zeros.size()));
    EXPECT_TRUE(document(http) == zeros);

    THTTPSend capped;
    capped.MaxDocumentSize = 1 << 20;
    EXPECT_FALSE(capped.HTTPMethod("GET", server.url()));
    EXPECT_EQ(capped.Sock()->LastError(), net::kErrTooLarge);
    EXPECT_EQ(capped.Document()->Size(), 0); // the coded bytes are no content
}

#if !defined(__SANITIZE_ADDRESS__)
// A gzip member of n zeros at the given level (0: stored blocks, as large
// as the data).
std::string gzipZeros(size_t n, int level) {
    z_stream z{};
    deflateInit2(&z, level, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    const std::string zeros(1 << 20, '\0');
    std::string out;
    std::string buf(1 << 20, '\0');
    // Feeds the same 1 MiB block of zeros repeatedly, the last time only the bytes left, so no
    // n-byte input is ever built.
    for (size_t left = n;;) {
        const size_t take = std::min(left, zeros.size());
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
        z.avail_in = static_cast<uInt>(take);
        left -= take;
        // Z_FINISH goes only with the last piece, so the gzip trailer is written once, at the very
        // end.
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        do {
            z.next_out = reinterpret_cast<Bytef*>(buf.data());
            z.avail_out = static_cast<uInt>(buf.size());
            deflate(&z, flush);
            out.append(buf.data(), buf.size() - z.avail_out);
        } while (z.avail_out == 0);
        if (left == 0) break;
    }
    deflateEnd(&z);
    return out;
}

// Runs the request in a process whose address space may grow by at most
// room bytes, and ends it with the outcome: 0 when check passes.
[[noreturn]] void requestInCappedMemory(const std::string& url, int64_t maxDocument, size_t room,
                                        const std::function<bool(THTTPSend&, bool)>& check) {
    // VmSize in /proc/self/status is the current address-space size in kB, and the limit is that
    // plus room bytes. For example, 200000 kB used and 144 MiB of room give 204800000 + 150994944
    // bytes.
    QFile status(QStringLiteral("/proc/self/status"));
    size_t used = 0;
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmSize:")) used = line.mid(7).trimmed().split(' ')[0].toULong();
    const rlimit cap{used * 1024 + room, used * 1024 + room};
    // Exit codes: 2 when the size cannot be read or the limit set, 3 when the request throws (as a
    // failed allocation under the limit would), and 1 when check fails. std::_Exit ends the child
    // without running destructors or exit handlers.
    if (used == 0 || setrlimit(RLIMIT_AS, &cap) != 0) std::_Exit(2);
    bool passed = false;
    try {
        THTTPSend http;
        http.MaxDocumentSize = maxDocument;
        const bool ok = http.HTTPMethod("GET", url);
        passed = check(http, ok);
    } catch (...) {
        std::_Exit(3);
    }
    std::_Exit(passed ? 0 : 1);
}

// A large body is kept in one block with room for the limit, never moved
// again: growing it by copies held the old block and its copy together (a
// 4 MB reply decoding to 4 GiB took 1.9 GB to reach its 1 GiB limit, a
// 900 MiB body read to the close 1.7 GB), and several codings kept each
// inner coding's whole output besides. In a process that may grow by the
// limit and half as much again, the bomb ends with the limit's error and
// large bodies arrive whole.
TEST(HttpSend, LargeBodiesStayWithinTheirLimitInMemory) {
    // kLimit is 96 MiB, and the room is half as much again, 144 MiB. The bomb holds 96 + 32 = 128
    // MiB of zeros, so it must stop at the limit. The three 90 MiB bodies fit under the limit and
    // must arrive whole.
    constexpr int64_t kLimit = 96 << 20;
    constexpr size_t kBody = 90 << 20;
    std::string bomb = gzipZeros(kLimit + (32 << 20), 1);
    bomb.replace(bomb.size() - 4, 4, std::string(4, '\0')); // the size, modulo 4 GiB, says 0
    std::string chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    // kBody >> 20 gives 90 chunks of 1 MiB each.
    for (size_t i = 0; i < kBody >> 20; ++i)
        chunked += chunk(std::string(1 << 20, '\0'));
    // Builds a check that passes when the request succeeded and Document holds exactly size zero
    // bytes.
    auto zeros = [](size_t size) {
        return [size](THTTPSend& http, bool ok) {
            const std::string_view body(http.Document()->Memory(), size_t(http.Document()->Size()));
            return ok && body.size() == size &&
                   body.find_first_not_of('\0') == std::string_view::npos;
        };
    };
    const struct Case {
        const char* name;
        std::string reply;
        std::function<bool(THTTPSend&, bool)> check;
    } cases[] = {
        {"gzip bomb", ok(bomb, "Content-Encoding: gzip\r\n"),
         [](THTTPSend& http, bool ok) {
             return !ok && http.Sock()->LastError() == net::kErrTooLarge &&
                    http.Document()->Size() == 0;
         }},
        {"two codings", ok(gzip(gzipZeros(kBody, 0)), "Content-Encoding: gzip, gzip\r\n"),
         zeros(kBody)}, // the inner one in stored blocks, as large as the body
        {"read to the close", "HTTP/1.0 200 OK\r\n\r\n" + std::string(kBody, '\0') + "<close>",
         zeros(kBody)},
        {"chunked", chunked + "0\r\n\r\n", zeros(kBody)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CannedServer server({c.reply});
        // EXPECT_EXIT runs the call in a child process, so the address-space limit never reaches
        // the test process. Exit code 0 is required, and the empty pattern accepts any output.
        EXPECT_EXIT(requestInCappedMemory(server.url(), kLimit, kLimit + kLimit / 2, c.check),
                    ::testing::ExitedWithCode(0), "");
    }
}
#endif

// Each undecodable body fails with kErrEncoding and a description naming the cause, leaves
// Document empty, and keeps the status line's ResultCode of 200. The corrupt member has the byte
// in its middle XORed with 0x55.
TEST(HttpSend, BodiesThatCannotBeDecodedFailAndKeepNothing) {
    std::string corrupt = gzip(std::string(5000, 'q'));
    corrupt[corrupt.size() / 2] ^= 0x55;
    struct Case {
        const char* name;
        std::string reply;
        int code;
        const char* says;
    } cases[] = {
        {"corrupt gzip", ok(corrupt, "Content-Encoding: gzip\r\n"), net::kErrEncoding, "corrupt"},
        {"cut short", ok(gzip("abcdef").substr(0, 12), "Content-Encoding: gzip\r\n"),
         net::kErrEncoding, "corrupt"},
        {"not deflate", ok("plain text", "Content-Encoding: deflate\r\n"), net::kErrEncoding,
         "corrupt"},
        {"unknown coding", ok("....", "Content-Encoding: br\r\n"), net::kErrEncoding,
         "not supported: br"},
        {"inner coding corrupt", ok(gzip(corrupt), "Content-Encoding: gzip, gzip\r\n"),
         net::kErrEncoding, "gzip coding is corrupt"},
        {"more codings than decoders are given",
         ok(
             gzip("deep"), "Content-Encoding: " +
                               [] {
                                   // The list is "gzip" plus kMaxCodings pairs, 2 * kMaxCodings +
                                   // 1 codings, which is more than the client has decoders for
                                   // whatever kMaxCodings is.
                                   std::string list = "gzip";
                                   for (int i = 0; i < THTTPSend::kMaxCodings; ++i)
                                       list += ", identity, gzip";
                                   return list;
                               }() +
                               "\r\n"),
         net::kErrEncoding, "More than 32 content codings"},
        {"inner coding cut short",
         ok(gzip(pack("abcdefgh", MAX_WBITS).substr(0, 5)), "Content-Encoding: deflate, gzip\r\n"),
         net::kErrEncoding, "deflate coding is corrupt: cut short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CannedServer server({c.reply});
        THTTPSend http;
        EXPECT_FALSE(http.HTTPMethod("GET", server.url()));
        EXPECT_EQ(http.Sock()->LastError(), c.code);
        EXPECT_NE(http.Sock()->LastErrorDesc().find(c.says), std::string::npos)
            << http.Sock()->LastErrorDesc();
        EXPECT_EQ(http.Document()->Size(), 0);
        EXPECT_EQ(http.ResultCode, 200);
    }
}

TEST(HttpSend, TimeoutFailsTheRequest) {
    // The server reads the request, then waits up to 3000 ms for a byte that never comes; the 200
    // ms Timeout ends the request first.
    TestServer silent([](Connection& c) {
        c.readRequest();
        c.readBytes(1, 3000);
    });
    THTTPSend http;
    http.Timeout = 200;
    EXPECT_FALSE(http.HTTPMethod("GET", silent.url()));
    // A failure with no reply reports ResultCode 500, as in the TLS and refused cases.
    EXPECT_EQ(http.ResultCode, 500);
    EXPECT_EQ(http.Sock()->LastError(), net::kErrTimeout);
}

// Through a proxy, the request line carries the absolute URL with the default port 80 written out,
// Host has no port, and ProxyUser and ProxyPass become Proxy-Authorization. The proxy answers
// itself, so example.org is never contacted; the comparison stops at User-Agent.
TEST(HttpSend, ProxyGetsTheFullUrlAndItsLogin) {
    CannedServer proxy({ok("via proxy")});
    THTTPSend http;
    http.ProxyHost = "127.0.0.1";
    http.ProxyPort = proxy.portText();
    http.ProxyUser = "pu";
    http.ProxyPass = "pp";
    ASSERT_TRUE(http.HTTPMethod("GET", "http://example.org/x?y"));
    EXPECT_EQ(proxy.request().substr(0, proxy.request().find("User-Agent")),
              "GET http://example.org:80/x?y HTTP/1.0\r\nHost: example.org\r\n"
              "Proxy-Authorization: Basic cHU6cHA=\r\n");
    EXPECT_EQ(document(http), "via proxy");
}

// An IPv6 literal keeps its brackets in both the request line and the Host line.
TEST(HttpSend, Ipv6HostsAreWrittenInBrackets) {
    CannedServer proxy({ok("")});
    THTTPSend http;
    http.ProxyHost = "127.0.0.1";
    http.ProxyPort = proxy.portText();
    ASSERT_TRUE(http.HTTPMethod("GET", "http://[::1]:8080/x"));
    EXPECT_EQ(proxy.request().substr(0, proxy.request().find("User-Agent")),
              "GET http://[::1]:8080/x HTTP/1.0\r\nHost: [::1]:8080\r\n");
}

// An https URL through a proxy first sends CONNECT to port 443 carrying only the proxy login, and
// the proxy's 403 fails the request with kErrTunnel.
TEST(HttpSend, HttpsGoesThroughAConnectTunnel) {
    CannedServer proxy({"HTTP/1.0 403 Forbidden\r\n\r\n<close>"});
    THTTPSend http;
    http.ProxyHost = "127.0.0.1";
    http.ProxyPort = proxy.portText();
    http.ProxyUser = "pu";
    http.ProxyPass = "pp";
    EXPECT_FALSE(http.HTTPMethod("GET", "https://example.org/secret"));
    EXPECT_EQ(proxy.request(),
              "CONNECT example.org:443 HTTP/1.0\r\nProxy-Authorization: Basic cHU6cHA=\r\n\r\n");
    EXPECT_EQ(http.Sock()->LastError(), net::kErrTunnel);
}

// The server presents the test certificate, which the client has no CA for, so the request fails
// with kErrTLS and ResultCode 500.
TEST(HttpSend, HttpsRefusesAnUnverifiedCertificate) {
    net::testing::TlsTestCert cert;
    TestServer server([&cert](Connection& c) {
        if (SSL* ssl = cert.accept(c.fd())) SSL_free(ssl);
    });
    THTTPSend http;
    http.Timeout = 5000;
    EXPECT_FALSE(http.HTTPMethod("GET", "https://127.0.0.1:" + server.portText() + "/"));
    EXPECT_EQ(http.Sock()->LastError(), net::kErrTLS);
    EXPECT_EQ(http.ResultCode, 500);
}

TEST(HttpSend, HttpsWithATrustedCertificateReadsTheReply) {
    net::testing::TlsTestCert cert;
    QTemporaryDir dir;
    // The test CA is written to a temporary PEM file and given as SSLCAFile, so this certificate
    // verifies.
    const std::string ca = dir.filePath("ca.pem").toStdString();
    ASSERT_TRUE(cert.writePem(ca));
    // The server answers with the request's first line as the body, so Document shows what arrived
    // through TLS.
    TestServer server([&cert](Connection& c) {
        SSL* ssl = cert.accept(c.fd());
        if (!ssl) return;
        std::string request;
        char buf[4096];
        while (request.find("\r\n\r\n") == std::string::npos) {
            const int n = SSL_read(ssl, buf, sizeof buf);
            if (n <= 0) break;
            request.append(buf, size_t(n));
        }
        const std::string reply = ok(request.substr(0, request.find("\r\n")));
        SSL_write(ssl, reply.data(), int(reply.size()));
        SSL_shutdown(ssl);
        SSL_free(ssl);
    });
    THTTPSend http;
    http.Timeout = 5000;
    http.Sock()->SSLCAFile = ca;
    ASSERT_TRUE(http.HTTPMethod("GET", "https://127.0.0.1:" + server.portText() + "/s"))
        << http.Sock()->LastErrorDesc();
    EXPECT_EQ(http.ResultCode, 200);
    EXPECT_EQ(document(http), "GET /s HTTP/1.0");
}

// With protocol 1.1 and Status100, the request carries "Expect: 100-continue", and the server
// reads the 4 body bytes only after sending 100. A 417 instead is taken as an ordinary reply:
// HTTPMethod succeeds, with code 417 and the body "no".
TEST(HttpSend, ExpectContinueSendsTheBodyOnlyWhenAsked) {
    TestServer server([](Connection& c) {
        const std::string head = c.readRequest();
        if (head.find("Expect: 100-continue\r\n") == std::string::npos) return;
        if (head.find("/refuse") != std::string::npos) {
            c.send("HTTP/1.1 417 Expectation Failed\r\nContent-Length: 2\r\n\r\nno");
            return;
        }
        c.send("HTTP/1.1 100 Continue\r\n\r\n");
        const std::string body = c.readBytes(4);
        c.send(ok("got " + body));
    });
    THTTPSend http;
    http.Protocol = "1.1";
    http.Status100 = true;
    http.Document()->WriteBuffer("data", 4);
    ASSERT_TRUE(http.HTTPMethod("PUT", server.url("/take")));
    EXPECT_EQ(http.ResultCode, 200);
    EXPECT_EQ(document(http), "got data");

    THTTPSend refused;
    refused.Protocol = "1.1";
    refused.Status100 = true;
    refused.Document()->WriteBuffer("data", 4);
    ASSERT_TRUE(refused.HTTPMethod("PUT", server.url("/refuse")));
    EXPECT_EQ(refused.ResultCode, 417);
    EXPECT_EQ(document(refused), "no");
}

// Each helper's handling of the caller's stream: HttpGetText splits the body into lines.
// HttpPostBinary sends the stream as "Application/octet-stream" and replaces its content with the
// reply. HttpPostURL sends a form-urlencoded body and writes the reply at the stream's position,
// after the "x".
TEST(HttpSend, HelpersMoveTheirData) {
    CannedServer server({ok("line1\r\nline2"), ok("reply"), ok("bin"), ok("posted"), ok("done")});
    rtl::TStringList lines;
    ASSERT_TRUE(codelib::HttpGetText(server.url(), &lines));
    EXPECT_EQ(lines.Count(), 2);

    rtl::TStringStream data("payload");
    ASSERT_TRUE(codelib::HttpPostBinary(server.url(), &data));
    EXPECT_NE(server.request(1).find("Content-Type: Application/octet-stream\r\n"),
              std::string::npos);
    EXPECT_EQ(server.request(1).substr(server.request(1).size() - 7), "payload");
    EXPECT_EQ(data.DataString(), "reply");

    rtl::TStringStream binary("0123456789");
    ASSERT_TRUE(codelib::HttpGetBinary(server.url(), &binary));
    EXPECT_EQ(binary.DataString(), "bin"); // written from 0, the rest cut off

    rtl::TStringStream into("x");
    into.SetPosition(1);
    ASSERT_TRUE(codelib::HttpPostURL(server.url(), "a=1&b=2", &into));
    EXPECT_EQ(into.DataString(), "xposted");
    EXPECT_NE(server.request(3).find("application/x-www-form-urlencoded"), std::string::npos);

    rtl::TStringStream picture("JPEGDATA");
    rtl::TStringList result;
    ASSERT_TRUE(
        codelib::HttpPostFile(server.url(), "file", "C:\\pics\\shot.png", &picture, &result));
    EXPECT_EQ(result.Text(), "done\r\n");
    const std::string post = server.request(4);
    const size_t at = post.find("boundary=");
    ASSERT_NE(at, std::string::npos);
    // "boundary=" is 9 characters long, and the boundary is the 8 hex digits after it.
    const std::string boundary = post.substr(at + 9, 8);
    EXPECT_EQ(boundary.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    // HttpPostFile sends only the base name and takes the type from the .png extension, not from
    // the bytes it sends.
    EXPECT_EQ(post.substr(post.find("\r\n\r\n") + 4),
              codelib::MultipartFormBody(boundary, "file", "shot.png", "image/png", "JPEGDATA"));
    EXPECT_EQ(codelib::MultipartFormBody("B", "f", "a.jpg", "image/jpeg", "D"),
              "--B\r\ncontent-disposition: form-data; name=\"f\"; filename=\"a.jpg\"\r\n"
              "Content-Type: image/jpeg\r\n\r\nD\r\n--B--\r\n");

    // A failed post still empties the caller's data.
    rtl::TStringStream lost("keep?");
    // Port 1 on loopback is expected to refuse the connection, so the post fails.
    EXPECT_FALSE(codelib::HttpPostBinary("http://127.0.0.1:1/", &lost));
    EXPECT_EQ(lost.Size(), 0);
}

} // namespace

// --- refused requests, hostile servers, file names

namespace {

// Every request text is checked for CR, LF or NUL before any connection is made. Each such request
// fails with kErrRefused and ResultCode 500, and this holds for the HttpPostFile field name too.
TEST(HttpSend, LineBreaksInAnyRequestTextRefuseTheRequestBeforeItIsSent) {
    struct Case {
        const char* name;
        std::function<void(THTTPSend&, std::string& method, std::string& url)> spoil;
    } cases[] = {
        {"url", [](THTTPSend&, std::string&, std::string& url) { url += "x\r\nX-Evil: 1"; }},
        {"method",
         [](THTTPSend&, std::string& m, std::string&) { m = "GET / HTTP/1.0\r\n\r\nGET"; }},
        {"header line",
         [](THTTPSend& h, std::string&, std::string&) { h.Headers()->Add("A: b\nC: d"); }},
        {"cookie",
         [](THTTPSend& h, std::string&, std::string&) { h.Cookies()->Add("a=1\r\nX: y"); }},
        {"user agent", [](THTTPSend& h, std::string&, std::string&) { h.UserAgent = "UA\r\n"; }},
        {"mime type",
         [](THTTPSend& h, std::string&, std::string&) {
             // The explicit length 12 keeps the NUL and the "x" after it in the string, and
             // writing a body makes Content-Type part of the request.
             h.MimeType = std::string("text/plain\0x", 12);
             h.Document()->WriteBuffer("b", 1);
         }},
        {"proxy host", [](THTTPSend& h, std::string&, std::string&) { h.ProxyHost = "p\r\n"; }},
        {"proxy port", [](THTTPSend& h, std::string&, std::string&) { h.ProxyPort = "80\n"; }},
        {"proxy user", [](THTTPSend& h, std::string&, std::string&) { h.ProxyUser = "u\rv"; }},
        {"proxy password", [](THTTPSend& h, std::string&, std::string&) { h.ProxyPass = "p\n"; }},
    };
    CannedServer server({ok("should not be asked")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        THTTPSend http;
        std::string method = "GET", url = server.url("/");
        c.spoil(http, method, url);
        EXPECT_FALSE(http.HTTPMethod(method, url));
        EXPECT_EQ(http.Sock()->LastError(), net::kErrRefused);
        EXPECT_NE(http.Sock()->LastErrorDesc().find("CR, LF or NUL"), std::string::npos);
        EXPECT_EQ(http.ResultCode, 500);
    }
    rtl::TStringStream data("x");
    rtl::TStringList result;
    EXPECT_FALSE(codelib::HttpPostFile(server.url(), "field\r\nX: 1", "a.jpg", &data, &result));
    EXPECT_EQ(server.connections(), 0); // the server saw no connection at all
}

// The name sent is the last component after either kind of separator. Quote, CR and LF are
// percent-encoded, and a cp1251 name is re-encoded. The type follows the extension in any case
// ("JPG" gives image/jpeg), with application/octet-stream for an unknown extension.
TEST(HttpSend, PostedFileNamesAreTheRealOnesWithTheirTypes) {
    struct Case {
        const char* name;
        std::string fileName; // cp1251
        std::string sent;     // as it goes out
        std::string type;
    } cases[] = {
        {"path", "/home/me/photo.JPG", "photo.JPG", "image/jpeg"},
        {"windows path", "C:\\clips\\movie.mkv", "movie.mkv", "video/x-matroska"},
        {"quotes and breaks", "a\"b\r\nc.txt", "a%22b%0D%0Ac.txt", "text/plain"},
        {"cyrillic", "\xF4\xE0\xE9\xEB.png", "\xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB.png", "image/png"},
        {"unknown", "data.zz-unknown", "data.zz-unknown", "application/octet-stream"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CannedServer server({ok("done")});
        rtl::TStringStream data("DATA");
        rtl::TStringList result;
        ASSERT_TRUE(codelib::HttpPostFile(server.url(), "file", c.fileName, &data, &result));
        const std::string post = server.request();
        EXPECT_NE(post.find("filename=\"" + c.sent + "\"\r\nContent-Type: " + c.type + "\r\n"),
                  std::string::npos)
            << post;
    }
}

// Forwards a TLS server's bytes to the client a few at a time, moving the
// test's clock on by everyMs after each piece the client has taken.
class TrickleRelay {
public:
    // Captures targetPort, bytes and every by value and the clock by reference, so the clock must
    // outlive the relay.
    TrickleRelay(int targetPort, size_t bytes, ManualClock::Ms every, ManualClock& clock)
        : server_([=, &clock](Connection& c) { relay(c, targetPort, bytes, every, clock); }) {}
    std::string portText() const { return server_.portText(); }

private:
    static void relay(Connection& c, int targetPort, size_t bytes, ManualClock::Ms every,
                      ManualClock& clock) {
        const int up = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(uint16_t(targetPort));
        // A failed connection to the TLS server ends the relay at once.
        if (::connect(up, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            ::close(up);
            return;
        }
        std::string toClient;
        for (;;) {
            // Real time only paces this loop; what the client sees depends
            // on the test's clock alone.
            pollfd p[2] = {{c.fd(), POLLIN, 0}, {up, POLLIN, 0}};
            ::poll(p, 2, toClient.empty() ? 20 : 0);
            char buf[4096];
            if (p[0].revents) {
                const ssize_t n = ::recv(c.fd(), buf, sizeof buf, 0);
                // A closed client ends the relay; the client's bytes go up to the server
                // unchanged.
                if (n <= 0) break;
                ::send(up, buf, size_t(n), MSG_NOSIGNAL);
            }
            if (p[1].revents) {
                const ssize_t n = ::recv(up, buf, sizeof buf, 0);
                if (n > 0) toClient.append(buf, size_t(n));
            }
            if (!toClient.empty()) {
                // At most bytes per piece: with 20, a 1000-byte handshake message goes out in 50
                // pieces, and the clock advances by every after each one, 2500 ms in all at 50 ms.
                const size_t n = std::min(bytes, toClient.size());
                if (::send(c.fd(), toClient.data(), n, MSG_NOSIGNAL) <= 0) break;
                toClient.erase(0, n);
                if (!clock.advanceWhenIdle(every)) break;
            }
        }
        ::close(up);
    }
    TestServer server_;
};

// Each case runs on the test's clock (ManualClock): a trickling server moves
// it on by its pause once the client has taken a byte, so the bound a case
// hits and the time it ends at are the same however slowly the machine runs.
TEST(HttpSend, HostileServersAreCutOffWithinTheirBounds) {
    using std::chrono::milliseconds;
    constexpr int kTimeout = 500;
    constexpr milliseconds kPause(50);
    using Serve = std::function<void(Connection&, ManualClock&)>;
    // Sends head at once, then one byte of slow after each pause.
    auto trickle = [kPause](std::string head, std::string slow) -> Serve {
        return [=](Connection& c, ManualClock& clock) {
            c.readRequest();
            c.send(head);
            for (const char ch : slow)
                if (::send(c.fd(), &ch, 1, MSG_NOSIGNAL) <= 0 || !clock.advanceWhenIdle(kPause))
                    return;
        };
    };
    // Sends the pattern again and again, as fast as it is read.
    auto endless = [](std::string head, std::string pattern) -> Serve {
        return [head, pattern](Connection& c, ManualClock&) {
            c.readRequest();
            c.send(head);
            std::string many;
            // The pattern is repeated to at least 64 KiB so each send hands over a large block. Up
            // to 2000 of them go out until a send fails once the client has closed.
            while (many.size() < 65536)
                many += pattern;
            for (int i = 0; i < 2000; ++i)
                if (::send(c.fd(), many.data(), many.size(), MSG_NOSIGNAL) <= 0) return;
        };
    };
    struct Case {
        const char* name;
        Serve serve;
        int code;
        int boundMs; // on the test's clock; the endless ones end before it moves
    } cases[] = {
        {"header a byte at a time",
         trickle("", "HTTP/1.1 200 OK\r\nX-Slow: " + std::string(200, 'x')), net::kErrTooSlow,
         2 * kTimeout},
        {"body a byte at a time",
         trickle("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n", std::string(100, 'b')),
         net::kErrTooSlow, kTimeout},
        {"empty lines before the status", endless("", "\r\n"), net::kErrBadReply, 0},
        {"endless interim answers", endless("", "HTTP/1.1 100 Continue\r\n\r\n"), net::kErrBadReply,
         0},
        {"empty lines in a chunked body",
         endless("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n", "\r\n"),
         net::kErrBadReply, 0},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        ManualClock clock;
        // The server gets its own copy of serve and a reference to this case's clock, which is
        // declared before the server and so outlives it.
        TestServer server([&clock, serve = c.serve](Connection& conn) { serve(conn, clock); });
        THTTPSend http;
        http.Timeout = kTimeout;
        EXPECT_FALSE(http.HTTPMethod("GET", server.url()));
        clock.finish();
        EXPECT_EQ(http.Sock()->LastError(), c.code) << http.Sock()->LastErrorDesc();
        EXPECT_FALSE(http.Sock()->LastErrorDesc().empty());
        // Not before its bound, and at the first look after it.
        EXPECT_GE(clock.elapsed().count(), c.boundMs);
        EXPECT_LE(clock.elapsed().count(), c.boundMs + kPause.count());
    }

    // A TLS handshake relayed 20 bytes a pause: its bound is twice the
    // connection timeout.
    net::testing::TlsTestCert cert;
    TestServer tls([&cert](Connection& c) {
        if (SSL* ssl = cert.accept(c.fd())) SSL_free(ssl);
    });
    QTemporaryDir dir;
    const std::string ca = dir.filePath("ca.pem").toStdString();
    ASSERT_TRUE(cert.writePem(ca));
    ManualClock clock;
    // The client connects to the relay instead of the TLS server, so the handshake reaches it 20
    // bytes per 50 ms step. The CA is trusted, so the failure comes from the pace and not from
    // verification.
    TrickleRelay relay(tls.port(), 20, kPause, clock);
    THTTPSend http;
    http.Timeout = kTimeout;
    http.Sock()->SSLCAFile = ca;
    EXPECT_FALSE(http.HTTPMethod("GET", "https://127.0.0.1:" + relay.portText() + "/"));
    clock.finish();
    EXPECT_EQ(http.Sock()->LastError(), net::kErrTooSlow) << http.Sock()->LastErrorDesc();
    EXPECT_NE(http.Sock()->LastErrorDesc().find("TLS handshake"), std::string::npos);
    EXPECT_GE(clock.elapsed().count(), 2 * kTimeout);
    EXPECT_LE(clock.elapsed().count(), 2 * kTimeout + kPause.count());
}

} // namespace
