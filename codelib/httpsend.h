#pragma once
// THTTPSend: the program's HTTP/1.0 and 1.1 client. One object sends one
// request at a time over a TTCPBlockSocket (TLS for https, verified), reads
// the whole reply into Document and keeps the connection for the next
// request when the reply and the protocol allow. Every request carries the
// program's three Accept lines and asks for compressed replies; a gzip reply
// is decoded (up to 32 times its size, and never beyond MaxDocumentSize).
// HTTP error statuses are no failure: HTTPMethod is false only when the
// exchange broke (connection, TLS, send, receive, timeout, a reply too large
// or malformed), and ResultCode says what the server answered.

#include "platform/net/synaclient.h"
#include "platform/net/tcpblocksocket.h"
#include "platform/rtl/streammemory.h"
#include "platform/rtl/stringlist.h"

#include <cstdint>
#include <memory>
#include <string>

namespace codelib {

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

private:
    bool connectTo(const std::string& prot, const std::string& host, const std::string& port);
    bool sendRequest(const std::string& header, bool expect);
    bool readStatusLine(std::string& firstBodyLine);
    bool readHeaders(int64_t& length, bool& closeAfter);
    bool readBody(int64_t length);
    bool readChunked();
    bool appendDocument(const std::string& bytes);
    void takeCookies();
    void decompress();
    void forgetConnection();

    std::unique_ptr<rtl::TStringList> headers_;
    std::unique_ptr<rtl::TStringList> cookies_;
    std::unique_ptr<rtl::TMemoryStream> document_;
    std::unique_ptr<net::TTCPBlockSocket> sock_;
    TTransferEncoding transferEncoding_ = TTransferEncoding::TE_UNKNOWN;
    std::string connectedProt_, connectedHost_, connectedPort_;
    std::string pendingStatus_; // a final answer read while waiting for 100-continue
};

// One-call helpers: each makes a client with the defaults (no proxy), runs
// one request and frees it; they answer HTTPMethod's result.
bool HttpGetText(const std::string& url, rtl::TStrings* response);
bool HttpGetBinary(const std::string& url, rtl::TStream* response);
bool HttpPostBinary(const std::string& url, rtl::TStream* data);
bool HttpPostURL(const std::string& url, const std::string& urlData, rtl::TStream* data);
bool HttpPostFile(const std::string& url, const std::string& fieldName, const std::string& fileName,
                  rtl::TStream* data, rtl::TStrings* resultData);

// The multipart body HttpPostFile sends for data under boundary, and its type.
std::string MultipartFormBody(const std::string& boundary, const std::string& fieldName,
                              const std::string& data);
std::string MultipartFormType(const std::string& boundary);

} // namespace codelib
