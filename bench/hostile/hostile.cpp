// The benchmark's program: what a small hostile input costs in memory.
// bench_hostile jpeg SIDE FILE      writes a progressive 4:4:4 JPEG of a
//                                   few hundred bytes whose frame header
//                                   claims SIDE x SIDE pixels to FILE and
//                                   loads it with TFIBitmap
// bench_hostile gzip MIB [2]        serves a gzip reply that decodes to
//                                   MIB MiB of zeros (with 2: in two gzip
//                                   codings, the inner one in stored
//                                   blocks) from a child process on
//                                   127.0.0.1 and GETs it with THTTPSend
// bench_hostile close MIB           the same with MIB MiB of zeros sent
//                                   without a length, up to the close
// Each prints one line: the outcome, the message, the wall time and the
// peak resident memory of this process (getrusage; the server child is not
// counted).
#include "codelib/fiapi.h"
#include "codelib/fibitmap.h"
#include "codelib/fimemoryio.h"
#include "codelib/fimessages.h"
#include "codelib/httpsend.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

namespace {

using Clock = std::chrono::steady_clock;

long peakKiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

void report(bool ok, const std::string& what, Clock::time_point start) {
    const double s = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("%s\t%s\t%.2f s\t%.0f MiB\n", ok ? "loaded" : "refused", what.c_str(), s,
                peakKiB() / 1024.0);
}

int jpeg(unsigned side, const char* file) {
    codelib::TFIBitmap picture;
    if (!picture.SetSize(16, 16, 24)) return 1;
    for (unsigned y = 0; y < 16; ++y)
        for (unsigned x = 0; x < 16; ++x)
            picture.SetPixelColor(x, y, {std::uint8_t(x * 16), std::uint8_t(y * 16), 128, 0});
    codelib::TFIMemoryIO out;
    if (!picture.SaveToMemory(FIF_JPEG, &out, JPEG_PROGRESSIVE | JPEG_SUBSAMPLING_444)) return 1;
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    out.Acquire(data, size);
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype sof = bytes.indexOf("\xFF\xC2"); // length, precision, height, width
    if (sof < 0) return 1;
    for (qsizetype at : {sof + 5, sof + 7}) {
        bytes[at] = char(side >> 8);
        bytes[at + 1] = char(side & 0xFF);
    }
    QFile f(QString::fromLocal8Bit(file));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return 1;
    f.close();
    const auto start = Clock::now();
    codelib::TFIBitmap loaded;
    const bool ok = loaded.LoadFromFile(QString::fromLocal8Bit(file));
    report(ok,
           std::to_string(bytes.size()) + "-byte file: " +
               (ok ? std::to_string(loaded.Width()) + " x " + std::to_string(loaded.Height())
                   : codelib::FILastMessage().toStdString()),
           start);
    return 0;
}

// Deflates what it is given into out, in pieces.
struct Packer {
    z_stream z{};
    Packer(int level) {
        deflateInit2(&z, level, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    }
    ~Packer() { deflateEnd(&z); }
    template <class Sink> void put(const char* data, size_t n, bool last, Sink sink) {
        static char buf[1 << 16];
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        z.avail_in = static_cast<uInt>(n);
        do {
            z.next_out = reinterpret_cast<Bytef*>(buf);
            z.avail_out = sizeof buf;
            deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            sink(buf, sizeof buf - z.avail_out);
        } while (z.avail_out == 0);
    }
};

// The reply: mib MiB of zeros as one gzip member, or (layers 2) as stored
// gzip blocks gzipped once more ("gzip, gzip").
std::string bomb(long mib, int layers) {
    static char zeros[1 << 20];
    std::string out;
    Packer outer(9), inner(0);
    auto keep = [&out](const char* p, size_t n) { out.append(p, n); };
    auto pass = [&](const char* p, size_t n) {
        std::string piece(p, n); // the inner packer's buffer is reused
        outer.put(piece.data(), piece.size(), false, keep);
    };
    for (long i = 0; i <= mib; ++i) {
        const size_t n = i < mib ? sizeof zeros : 0;
        if (layers == 2) {
            inner.put(zeros, n, i == mib, pass);
            if (i == mib) outer.put(nullptr, 0, true, keep);
        } else {
            outer.put(zeros, n, i == mib, keep);
        }
    }
    return out;
}

// The server child: one connection, one request, one reply.
[[noreturn]] void serve(int listener, long mib, int layers, int ready) {
    // layers 0: mib MiB of zeros sent as they are, up to the close.
    const std::string body = layers == 0 ? std::string() : bomb(mib, layers);
    const char go = 1;
    (void)!write(ready, &go, 1);
    const int c = accept(listener, nullptr, nullptr);
    std::string request;
    char buf[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = read(c, buf, sizeof buf);
        if (n <= 0) _exit(1);
        request.append(buf, size_t(n));
    }
    const std::string head =
        layers == 0
            ? std::string("HTTP/1.0 200 OK\r\n\r\n")
            : "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                  "\r\nContent-Encoding: " + (layers == 2 ? "gzip, gzip" : "gzip") + "\r\n\r\n";
    auto sendAll = [c](const char* p, size_t size) {
        for (size_t done = 0; done < size;) {
            const ssize_t n = send(c, p + done, size - done, MSG_NOSIGNAL);
            if (n <= 0) return false;
            done += size_t(n);
        }
        return true;
    };
    if (!sendAll(head.data(), head.size()) || !sendAll(body.data(), body.size())) _exit(1);
    static const std::string zeros(1 << 20, '\0');
    for (long i = 0; layers == 0 && i < mib; ++i)
        if (!sendAll(zeros.data(), zeros.size())) break; // the client gave up
    shutdown(c, SHUT_WR);
    while (read(c, buf, sizeof buf) > 0) {
    }
    _exit(0);
}

int gzip(long mib, int layers) {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (bind(listener, reinterpret_cast<sockaddr*>(&a), len) != 0 || listen(listener, 1) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        return 1;
    int ready[2];
    if (pipe(ready) != 0) return 1;
    const pid_t child = fork();
    if (child == 0) serve(listener, mib, layers, ready[1]);
    close(listener);
    char go = 0;
    if (read(ready[0], &go, 1) != 1) return 1;
    const auto start = Clock::now();
    codelib::THTTPSend http;
    http.Protocol = "1.1";
    const bool ok =
        http.HTTPMethod("GET", "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/");
    report(ok,
           ok ? std::to_string(http.Document()->Size()) + " bytes"
              : http.Sock()->LastErrorDesc() + " (Document " +
                    std::to_string(http.Document()->Size()) + " bytes)",
           start);
    http.Sock()->CloseSocket();
    int status = 0;
    waitpid(child, &status, 0);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "jpeg") == 0)
        return jpeg(unsigned(std::atoi(argv[2])), argv[3]);
    if (argc >= 3 && std::strcmp(argv[1], "close") == 0) return gzip(std::atol(argv[2]), 0);
    if (argc >= 3 && std::strcmp(argv[1], "gzip") == 0)
        return gzip(std::atol(argv[2]), argc > 3 ? std::atoi(argv[3]) : 1);
    std::fprintf(stderr, "usage: bench_hostile jpeg SIDE FILE | gzip MIB [LAYERS]\n");
    return 2;
}
