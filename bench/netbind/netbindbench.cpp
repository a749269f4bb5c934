// netbind_bench: what the network and coding bindings cost a script beside
// C++ making the same calls. One program, three modes:
//   netbind_bench serve DIR         an HTTP server on 127.0.0.1 (port in DIR/port):
//                                   GET /big?n=N answers N bytes from memory
//   netbind_bench script JOB PORT   JOB run as a script, with the host's plug-ins
//   netbind_bench cpp JOB PORT      JOB as the same C++ calls
// JOB is "download" (256 MiB through THTTPSend), "coding" (MD5 and
// EncodeBase64 of a 64 MiB string) or "startup" (nothing: the process's own
// cost). Each run prints "compile S" (scripts) and "run S" in seconds on
// stdout; run.sh times whole processes and makes the table.
#include "codelib/httpsend.h"
#include "platform/net/synacode.h"
#include "platform/net/synahash.h"
#include "platform/net/synautil.h"
#include "scriptapi/platform/scriptobjects.h"
#include "scriptapi/platform/visualplugins.h"
#include "scriptapi/program/programplugins.h"

#include "platform/pascal/compiler.h"
#include "platform/pascal/executor.h"
#include "platform/pascal/importset.h"
#include "platform/vcl/vclsetup.h"

#include <QApplication>
#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// 256 MiB (268,435,456 bytes). It goes both into the URL and into the size check on the downloaded
// Document.
constexpr long long kDownload = 256LL << 20;
// Length of the string the coding job hashes and encodes: 64 MiB (67,108,864 bytes).
constexpr long long kText = 64LL << 20;

// Seconds on the steady clock as a double; only differences between two calls are used.
double now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Answers requests on one connection in turn, each with n bytes of 'x'. It returns and closes the
// socket when the peer closes or a send fails.
void serveOne(int fd) {
    std::string req;
    char buf[4096];
    for (;;) {
        while (req.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) {
                ::close(fd);
                return;
            }
            req.append(buf, size_t(n));
        }
        // n is taken from the first "n=" anywhere in the buffered text. With none, n is 0 and the
        // body is empty.
        const size_t at = req.find("n=");
        long long n = at == std::string::npos ? 0 : std::atoll(req.c_str() + at + 2);
        // Removes the header just answered, so the next pass starts at the following request.
        req.erase(0, req.find("\r\n\r\n") + 4);
        const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
                                 "Content-Length: " +
                                 std::to_string(n) + "\r\n\r\n";
        ::send(fd, head.data(), head.size(), MSG_NOSIGNAL);
        // A function-local static is initialised once, safely across threads, and then shared by
        // every connection thread.
        static const std::string block(1 << 20, 'x');
        // send may write less than asked; only what was written is subtracted. Every piece is the
        // same 'x' block, so each send starts at its beginning.
        while (n > 0) {
            const ssize_t w =
                ::send(fd, block.data(), size_t(std::min<long long>(n, 1 << 20)), MSG_NOSIGNAL);
            if (w <= 0) {
                ::close(fd);
                return;
            }
            n -= w;
        }
    }
}

// Listens on a loopback port chosen by the kernel. It returns 1 if bind or listen fails, or later
// if accept fails.
int serve(const char* dir) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(s, 16) != 0) return 1;
    socklen_t len = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    // Writing port.tmp and renaming it to port means a reader polling for DIR/port never sees a
    // half-written number.
    std::ofstream(std::string(dir) + "/port.tmp") << ntohs(a.sin_port) << "\n";
    std::rename((std::string(dir) + "/port.tmp").c_str(), (std::string(dir) + "/port").c_str());
    for (;;) {
        const int fd = ::accept(s, nullptr, nullptr);
        if (fd < 0) return 1;
        std::thread(serveOne, fd).detach();
    }
}

std::string url(const std::string& port) {
    return "http://127.0.0.1:" + port + "/big?n=" + std::to_string(kDownload);
}

// Builds the Pascal source for JOB. download and coding raise a script error when a result is
// wrong, so the run fails instead of printing a time. Any other JOB, "startup" included, is an
// empty program.
std::string scriptOf(const std::string& job, const std::string& port) {
    if (job == "download")
        return "var H: THTTPSend;\nbegin\n  H := THTTPSend.Create;\n  try\n"
               "    if not H.HTTPMethod('GET', '" +
               url(port) + "') or (H.Document.Size <> " + std::to_string(kDownload) +
               ") then RaiseException(erCustomError, 'download failed');\n"
               "  finally\n    H.Free;\n  end;\nend.\n";
    // The expected Base64 length rounds up to whole 4-character groups: (67,108,864 + 2) / 3 × 4 =
    // 89,478,488. An MD5 digest is 16 raw bytes.
    if (job == "coding")
        return "var S, D, E: AnsiString;\nbegin\n  S := PadString('', " + std::to_string(kText) +
               ", 'a');\n  D := MD5(S);\n  E := EncodeBase64(S);\n"
               "  if (Length(D) <> 16) or (Length(E) <> " +
               std::to_string((kText + 2) / 3 * 4) +
               ") then RaiseException(erCustomError, 'coding failed');\nend.\n";
    return "begin\nend.\n";
}

// "compile" covers everything from gathering the plug-ins to loading the program (t0 to t1); "run"
// covers exec.run alone.
int runScript(const std::string& job, const std::string& port, int argc, char** argv) {
    QApplication app(argc, argv);
    vcl::initialize();
    const double t0 = now();
    // The platform plug-ins with the visual ones come first, then the program's plug-ins are moved
    // in after them.
    auto list = scriptapi::platformPluginsWithVisual();
    for (auto& p : scriptapi::programPlugins())
        list.push_back(std::move(p));
    pascal::ImportSet plugins(std::move(list));
    pascal::Compiler compiler;
    plugins.compileUses(compiler);
    plugins.compileImport(compiler);
    plugins.compileImport2(compiler);
    auto program = compiler.compile("bench.pas", scriptOf(job, port));
    // On a compile error it prints the last message and returns 2, printing no times.
    if (!program) {
        std::fprintf(stderr, "%s\n", compiler.messages().back().format().c_str());
        return 2;
    }
    pascal::Executor exec;
    scriptapi::ScriptObjects objects(exec);
    plugins.execImport(exec);
    plugins.execImport2(exec);
    plugins.execUses(exec);
    if (!exec.load(program)) return 2;
    const double t1 = now();
    const bool ok = exec.run();
    const double t2 = now();
    if (!ok) {
        std::fprintf(stderr, "%s\n", exec.lastError().format().c_str());
        return 2;
    }
    std::printf("compile %.6f\nrun %.6f\n", t1 - t0, t2 - t1);
    return 0;
}

// Does the same work as the script with direct calls. A wrong result returns 2 with no "run" line,
// and any other JOB times nothing at all.
int runCpp(const std::string& job, const std::string& port) {
    const double t0 = now();
    if (job == "download") {
        codelib::THTTPSend h;
        if (!h.HTTPMethod("GET", url(port)) || h.Document()->Size() != kDownload) return 2;
    } else if (job == "coding") {
        const std::string s = net::syna::PadString("", int(kText), 'a');
        const std::string d = net::syna::MD5(s);
        const std::string e = net::syna::EncodeBase64(s);
        if (d.size() != 16 || e.size() != size_t((kText + 2) / 3 * 4)) return 2;
    }
    std::printf("run %.6f\n", now() - t0);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Dispatches on the mode. Too few arguments or an unknown mode prints the usage and returns 1.
    if (argc >= 3 && std::strcmp(argv[1], "serve") == 0) return serve(argv[2]);
    if (argc >= 4 && std::strcmp(argv[1], "script") == 0)
        return runScript(argv[2], argv[3], argc, argv);
    if (argc >= 4 && std::strcmp(argv[1], "cpp") == 0) return runCpp(argv[2], argv[3]);
    std::fprintf(stderr, "netbind_bench serve DIR | script JOB PORT | cpp JOB PORT\n");
    return 1;
}
