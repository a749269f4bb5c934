// The benchmark's client: one THTTPSend request, the way the program makes
// them. bench_net_client URL [CAFILE [UPLOADFILE]] GETs URL (POSTs the
// file's bytes when UPLOADFILE is given) over HTTP/1.1 and prints the
// status and the size of the body it holds.
// bench_net_client --fill BYTES places that many bytes in a memory stream
// as a download fills Document (room for all of it at once, pre-faulted,
// written piece by piece), without any network: the cost of keeping the
// body, which curl -o /dev/null does not pay.
#include "codelib/httpsend.h"
#include "platform/net/prefault.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streammemory.h"

#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int fill(int64_t bytes) {
    rtl::TMemoryStream m;
    m.SetCapacity(bytes);
    {
        net::TPrefault prefault(m.Memory(), bytes);
        constexpr int64_t kPiece = 256 * 1024; // as THTTPSend receives
        for (int64_t left = bytes; left > 0;) {
            const int64_t n = std::min(kPiece, left);
            std::memset(m.TailRoom(n), 'x', static_cast<size_t>(n));
            m.CommitTail(n);
            left -= n;
        }
    }
    std::printf("filled %lld\n", static_cast<long long>(m.Size()));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_net_client URL [CAFILE [UPLOADFILE]]\n");
        return 2;
    }
    if (std::string(argv[1]) == "--fill" && argc > 2) return fill(std::atoll(argv[2]));
    codelib::THTTPSend http;
    http.Protocol = "1.1";
    http.Timeout = 30000;
    if (argc > 2) http.Sock()->SSLCAFile = argv[2];
    const char* method = "GET";
    if (argc > 3) {
        // As a script uploads a file: Document loads it.
        try {
            http.Document()->LoadFromFile(QString::fromLocal8Bit(argv[3]));
        } catch (const rtl::Exception& e) {
            std::fprintf(stderr, "cannot load %s: %s\n", argv[3], e.what());
            return 1;
        }
        http.MimeType = "application/octet-stream";
        method = "POST";
    }
    if (!http.HTTPMethod(method, argv[1])) {
        std::fprintf(stderr, "failed: %s\n", http.Sock()->LastErrorDesc().c_str());
        return 1;
    }
    std::printf("%d %lld\n", http.ResultCode, static_cast<long long>(http.Document()->Size()));
    return 0;
}
