// The benchmark's HTTP/1.1 server: plain and TLS on two loopback ports, a
// thread per connection. GET /big answers 512 MiB from memory, GET /gzip a
// gzip body, GET /small a few bytes (start-up runs), POST /upload reads and
// discards the body. At start it makes a CA and a certificate for
// 127.0.0.1, writes the CA to DIR/ca.pem and the ports to DIR/ports, then
// serves until killed.
#include "platform/net/tests/testca.h"

#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/ssl.h>
#include <random>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace {

// The /big body size, 512 MiB (536,870,912 bytes). big and gzipped are filled in main before any
// accept thread starts, and after that they are only read.
constexpr size_t kBig = size_t(512) << 20;
std::string big, gzipped;
// Set once in main before the TLS accept thread starts. Each TLS connection makes its own SSL
// object from it in serve.
SSL_CTX* tlsContext = nullptr;

// Text that compresses about as web pages do.
std::string textPayload(size_t size) {
    // There are thirteen words, and rng() % 13 below indexes them, so the count and the modulus
    // must change together.
    static const char* words[] = {"kestrune", "upload", "forum", "post", "media",
                                  "<div>",    "</div>", "the",   "of",   "and",
                                  "announce", "file",   "1080p"};
    // A fixed seed makes the payload the same on every run, so the gzip size written to the ports
    // file is the same between runs.
    std::mt19937 rng(7);
    std::string block;
    // The block grows until it is at least 1 MiB (1,048,576 bytes); the last word appended usually
    // takes it a little past that.
    while (block.size() < (1u << 20)) {
        block += words[rng() % 13];
        block += (rng() % 9 == 0) ? '\n' : ' ';
        if (rng() % 5 == 0) block += std::to_string(rng() % 100000);
    }
    // A megabyte of it, over and over: beyond the coder's window, so it
    // compresses as the one megabyte does.
    std::string out;
    // Reserving up front keeps the 512 MiB string from being reallocated and copied as it grows.
    out.reserve(size);
    // Each pass appends the whole block, or only the part still needed. The final pass appends
    // size - out.size() bytes, so the result is exactly size long.
    while (out.size() < size)
        out.append(block, 0, std::min(block.size(), size - out.size()));
    return out;
}

// Compresses in a single deflate call. Level 6 and windowBits 16 + MAX_WBITS make zlib write a
// gzip wrapper rather than a zlib one.
std::string gzip(const std::string& data) {
    z_stream z{};
    deflateInit2(&z, 6, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // The buffer is deflateBound's worst case plus 64 bytes, so one Z_FINISH call can write all
    // the output. It is then cut down to total_out.
    std::string out(deflateBound(&z, data.size()) + 64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    // avail_in is a uInt, so the input must stay under 4 GiB; the 128 MiB payload fits.
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// One connection: the socket, the SSL object when the connection is TLS, and in. in holds received
// bytes not yet consumed, which can include the start of the next request.
struct Link {
    int fd;
    SSL* ssl;
    std::string in;
    // Appends up to 64 KiB per call. It returns false when the peer closes or an error occurs (n
    // <= 0), and serve then ends the connection.
    bool read() {
        char buf[1 << 16];
        const int n = ssl ? SSL_read(ssl, buf, sizeof buf) : int(::recv(fd, buf, sizeof buf, 0));
        if (n <= 0) return false;
        in.append(buf, size_t(n));
        return true;
    }
    // Loops until all n bytes are sent, at most 1 MiB per call because SSL_write takes an int. A
    // partial write advances p by the amount written; any failure returns false.
    bool write(const char* p, size_t n) {
        while (n > 0) {
            const size_t step = std::min<size_t>(n, 1 << 20);
            const int w =
                ssl ? SSL_write(ssl, p, int(step)) : int(::send(fd, p, step, MSG_NOSIGNAL));
            if (w <= 0) return false;
            p += w;
            n -= size_t(w);
        }
        return true;
    }
};

// Runs on its own thread for one connection. It answers keep-alive requests one after another
// until a read or write fails.
void serve(int fd, bool tls) {
    Link link{fd, nullptr, {}};
    if (tls) {
        link.ssl = SSL_new(tlsContext);
        SSL_set_fd(link.ssl, fd);
        // A failed handshake frees the SSL object and closes the socket without a TLS shutdown.
        if (SSL_accept(link.ssl) != 1) {
            SSL_free(link.ssl);
            ::close(fd);
            return;
        }
    }
    for (;;) {
        size_t end;
        // Reads until the blank line ending the header arrives; end is that line's offset.
        while ((end = link.in.find("\r\n\r\n")) == std::string::npos)
            if (!link.read()) goto done;
        {
            const std::string head = link.in.substr(0, end);
            // Drops the header and its four terminator bytes, so any body bytes already read sit
            // at the front of in.
            link.in.erase(0, end + 4);
            // The lower-case copy makes the header-name match case-insensitive. The original head
            // is kept so the path keeps its case.
            std::string lower = head;
            for (char& c : lower)
                c = char(std::tolower(static_cast<unsigned char>(c)));
            size_t length = 0;
            // std::stoull starts right after the 15 characters of "content-length:" and skips
            // leading blanks. With no such header, length stays 0.
            if (const size_t at = lower.find("content-length:"); at != std::string::npos)
                length = std::stoull(lower.substr(at + 15));
            // Uploads are read and dropped.
            while (length > 0) {
                // Reads only when the buffer is empty. Taking min(length, size) leaves any bytes
                // of the next request in place.
                if (link.in.empty() && !link.read()) goto done;
                const size_t n = std::min(length, link.in.size());
                link.in.erase(0, n);
                length -= n;
            }
            // The path lies between the first two spaces. For "GET /big HTTP/1.1" the spaces are
            // at 3 and 8, so substr(4, 4) gives "/big". A query string stays part of the path.
            const std::string path = head.substr(
                head.find(' ') + 1, head.find(' ', head.find(' ') + 1) - head.find(' ') - 1);
            const std::string* body = nullptr;
            // Any path other than /big and /gzip, /small and /upload included, gets this two-byte
            // body.
            std::string small = "ok";
            std::string extra;
            // body points at the shared strings, so the 512 MiB payload is never copied per
            // request.
            if (path == "/big")
                body = &big;
            else if (path == "/gzip") {
                body = &gzipped;
                extra = "Content-Encoding: gzip\r\n";
            } else
                body = &small;
            // Content-Length is always sent, so the client reads exactly the body and the
            // connection stays open for the next request.
            const std::string reply =
                "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body->size()) +
                "\r\nContent-Type: application/octet-stream\r\n" + extra + "\r\n";
            if (!link.write(reply.data(), reply.size()) || !link.write(body->data(), body->size()))
                goto done;
        }
    }
// The one exit for every case: a TLS shutdown and free when TLS is in use, then close.
done:
    if (link.ssl) {
        SSL_shutdown(link.ssl);
        SSL_free(link.ssl);
    }
    ::close(fd);
}

// Binding port 0 lets the kernel pick a free port, which getsockname reads back into port.
int listenOn(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd, 64);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    return fd;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_net_server DIR\n");
        return 2;
    }
    // Ignoring SIGPIPE turns a write to a closed TLS peer into an error return rather than killing
    // the process. Plain sends already pass MSG_NOSIGNAL.
    std::signal(SIGPIPE, SIG_IGN);
    const std::string dir = argv[1];
    // The payloads are built before the ports file is written, so a client that waits for that
    // file finds the server ready.
    big = textPayload(kBig);
    gzipped = gzip(textPayload(size_t(128) << 20));
    net::testing::TestCA ca;
    const net::testing::TestCredentials cred = ca.issue("IP:127.0.0.1");
    ca.writePem(dir + "/ca.pem");
    tlsContext = SSL_CTX_new(TLS_server_method());
    SSL_CTX_set_min_proto_version(tlsContext, TLS1_2_VERSION);
    // Memory BIOs let OpenSSL read the certificate and key as PEM from strings rather than files.
    BIO* cb = BIO_new_mem_buf(cred.certificate.data(), int(cred.certificate.size()));
    BIO* kb = BIO_new_mem_buf(cred.key.data(), int(cred.key.size()));
    SSL_CTX_use_certificate(tlsContext, PEM_read_bio_X509(cb, nullptr, nullptr, nullptr));
    SSL_CTX_use_PrivateKey(tlsContext, PEM_read_bio_PrivateKey(kb, nullptr, nullptr, nullptr));
    int plainPort = 0, tlsPort = 0;
    const int plain = listenOn(plainPort);
    const int secure = listenOn(tlsPort);
    if (FILE* f = std::fopen((dir + "/ports").c_str(), "w")) {
        // The ports file holds the plain port, the TLS port and the size of the gzip body.
        std::fprintf(f, "%d %d %zu\n", plainPort, tlsPort, gzipped.size());
        std::fclose(f);
    }
    // TLS connections are accepted on a detached thread while the main thread accepts plain ones.
    // Neither loop returns, so the process runs until killed.
    std::thread([secure] {
        for (;;) {
            const int c = ::accept4(secure, nullptr, nullptr, SOCK_CLOEXEC);
            if (c >= 0) std::thread(serve, c, true).detach();
        }
    }).detach();
    for (;;) {
        const int c = ::accept4(plain, nullptr, nullptr, SOCK_CLOEXEC);
        if (c >= 0) std::thread(serve, c, false).detach();
    }
}
