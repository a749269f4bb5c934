// The benchmark's client: one THTTPSend request, the way the program makes
// them. bench_net_client URL [CAFILE [UPLOADFILE]] GETs URL (POSTs the
// file's bytes when UPLOADFILE is given) over HTTP/1.1 and prints the
// status and the size of the body it holds.
#include "codelib/httpsend.h"
#include "platform/rtl/exceptions.h"

#include <QString>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_net_client URL [CAFILE [UPLOADFILE]]\n");
        return 2;
    }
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
