#pragma once
// THTTPSend: the program's HTTP/1.0 and 1.1 client. One object sends one
// request at a time over a TTCPBlockSocket (TLS for https, verified), reads
// the whole reply into Document and keeps the connection for the next
// request when the reply and the protocol allow. Every request carries the
// program's three Accept lines and asks for compressed replies; a gzip or
// deflate reply is decoded (never beyond MaxDocumentSize).
// HTTP error statuses are no failure: HTTPMethod is false only when the
// exchange broke (connection, TLS, send, receive, timeout, a reply too
// large, too slow, malformed or in a coding we cannot decode, or a request
// with CR, LF or NUL in its texts), and Sock's LastError and LastErrorDesc
// say why; ResultCode says what the server answered.
//
// Bounds against hostile servers: each receive waits at most Timeout; the
// status line and header block together (and a TLS handshake) at most
// twice Timeout; at most kMaxBlankLines empty lines before a status line or
// in a chunked body and kMaxInterim interim answers; a body that brings
// less than MinBodyRate bytes a second over a whole Timeout fails.

#include "platform/net/synaclient.h"
#include "platform/net/tcpblocksocket.h"
#include "platform/rtl/streammemory.h"
#include "platform/rtl/stringlist.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace codelib {

inline constexpr const char* cHttpProtocol = "80";

enum class TTransferEncoding { TE_UNKNOWN, TE_IDENTITY, TE_CHUNKED };

class THTTPSend : public net::TSynaClient {
    KS_RTL_CLASS(THTTPSend, "THTTPSend", net::TSynaClient)
public:
    static constexpr const char* kDefaultUserAgent =
        "Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 6.0)";

    THTTPSend();
    ~THTTPSend() override;

    // RangeStart, RangeEnd 0; Document, Headers emptied; MimeType "text/html".
    void Clear();
    // ResultCode and ResultString from a status line.
    void DecodeStatus(const std::string& value);
    // Sends one request and reads its reply; see the class comment.
    bool HTTPMethod(const std::string& method, const std::string& url);
    // Stops a transfer in progress (callable from another thread).
    void Abort();

    rtl::TStringList* Headers() { return headers_.get(); }
    rtl::TStringList* Cookies() { return cookies_.get(); }
    rtl::TMemoryStream* Document() { return document_.get(); }
    net::TTCPBlockSocket* Sock() { return sock_.get(); }
    TTransferEncoding TransferEncoding() const { return transferEncoding_; }

    int32_t RangeStart = 0;
    int32_t RangeEnd = 0;
    std::string MimeType = "text/html";
    std::string Protocol = "1.0";
    bool KeepAlive = true;
    bool Status100 = false;
    std::string ProxyHost;
    std::string ProxyPort = "8080";
    std::string ProxyUser;
    std::string ProxyPass;
    std::string UserAgent = kDefaultUserAgent;
    int32_t ResultCode = 500;
    std::string ResultString;
    int32_t DownloadSize = 0;
    int32_t UploadSize = 0;
    bool AddPortNumberToHost = true;
    // The largest body kept in Document, received or decoded; a reply that
    // claims or sends more fails the request.
    int64_t MaxDocumentSize = int64_t(1) << 30;
    // The largest header block of a reply.
    int64_t MaxHeaderSize = int64_t(1) << 20;
    // The slowest body accepted, in bytes a second over each Timeout (0: no
    // floor).
    int MinBodyRate = 1024;
    static constexpr int kMaxBlankLines = 32;
    static constexpr int kMaxInterim = 10;
    // Content codings undone for one body: each holds a decoder and its
    // window while the body is decoded.
    static constexpr int kMaxCodings = 32;

private:
    // The deadline of a reply's head, from the request's end to its
    // header block's.
    class HeadDeadline {
    public:
        explicit HeadDeadline(THTTPSend& http);
        ~HeadDeadline();

    private:
        THTTPSend& http_;
    };
    // The floor under a body's rate: each window of Timeout must bring
    // MinBodyRate * Timeout bytes, else the socket's deadline ends it.
    class BodyRate {
    public:
        explicit BodyRate(THTTPSend& http);
        ~BodyRate();
        void add(int64_t bytes);

    private:
        void start();
        THTTPSend& http_;
        int64_t need_ = 0, got_ = 0;
        std::chrono::steady_clock::time_point windowStart_;
    };

    bool connectTo(const std::string& prot, const std::string& host, const std::string& port);
    bool sendRequest(const std::string& header, bool expect);
    std::string unsafeField(const std::string& method, const std::string& url) const;
    bool fail(int code, const std::string& desc);
    bool readStatusText(std::string& line);
    bool skipHeaderLines();
    bool readStatusLine(std::string& firstBodyLine);
    bool readHeaders(int64_t& length, bool& closeAfter);
    bool readBody(int64_t length);
    // want bytes (want < 0: up to the peer's close) appended to Document;
    // whole: want is the body's stated length, given its room at once.
    bool readBodyBytes(int64_t want, bool whole, BodyRate& rate);
    bool readChunked(BodyRate& rate);
    void takeCookies();
    bool decompress();
    void forgetConnection();

    std::unique_ptr<rtl::TStringList> headers_;
    std::unique_ptr<rtl::TStringList> cookies_;
    std::unique_ptr<rtl::TMemoryStream> document_;
    std::unique_ptr<net::TTCPBlockSocket> sock_;
    TTransferEncoding transferEncoding_ = TTransferEncoding::TE_UNKNOWN;
    std::string connectedProt_, connectedHost_, connectedPort_;
    std::string pendingStatus_; // a final answer read while waiting for 100-continue
    std::string contentCoding_; // the reply's Content-Encoding values
};

// One-call helpers: each makes a client with the defaults (no proxy), runs
// one request and frees it; they answer HTTPMethod's result.
bool HttpGetText(const std::string& url, rtl::TStrings* response);
bool HttpGetBinary(const std::string& url, rtl::TStream* response);
bool HttpPostBinary(const std::string& url, rtl::TStream* data);
bool HttpPostURL(const std::string& url, const std::string& urlData, rtl::TStream* data);
bool HttpPostFile(const std::string& url, const std::string& fieldName, const std::string& fileName,
                  rtl::TStream* data, rtl::TStrings* resultData);

// The multipart body HttpPostFile sends for data under boundary, and its
// type. The file name goes out as MultipartFileName makes it; the part's
// type is MultipartFileType's.
std::string MultipartFormBody(const std::string& boundary, const std::string& fieldName,
                              const std::string& fileName, const std::string& contentType,
                              const std::string& data);
std::string MultipartFormType(const std::string& boundary);
// The name part of a cp1251 path, in UTF-8, with '"' and control
// characters written as %XX.
std::string MultipartFileName(const std::string& fileName);
// The MIME type of the name's extension (application/octet-stream when
// unknown).
std::string MultipartFileType(const std::string& fileName);

} // namespace codelib
