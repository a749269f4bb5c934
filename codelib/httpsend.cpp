#include "codelib/httpsend.h"

#include "platform/net/netcoding.h"
#include "platform/net/urlparts.h"

#include <QRandomGenerator>
#include <algorithm>
#include <cctype>
#include <cstdio>

namespace codelib {

namespace {

std::string upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ')
        --e;
    return s.substr(b, e - b);
}

bool startsWithNoCase(const std::string& s, const char* prefix) {
    const size_t n = std::char_traits<char>::length(prefix);
    return s.size() >= n && upper(s.substr(0, n)) == prefix;
}

// A decimal integer of the whole text (blanks around allowed), or nullopt.
std::optional<int64_t> toInt(const std::string& text) {
    const std::string t = trim(text);
    if (t.empty() || t.size() > 18) return std::nullopt;
    size_t i = t[0] == '-' || t[0] == '+' ? 1 : 0;
    if (i == t.size()) return std::nullopt;
    int64_t v = 0;
    for (; i < t.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(t[i]))) return std::nullopt;
        v = v * 10 + (t[i] - '0');
    }
    return t[0] == '-' ? -v : v;
}

constexpr int64_t kSlice = 65536;

} // namespace

THTTPSend::THTTPSend()
    : headers_(std::make_unique<rtl::TStringList>()),
      cookies_(std::make_unique<rtl::TStringList>()),
      document_(std::make_unique<rtl::TMemoryStream>()),
      sock_(std::make_unique<net::TTCPBlockSocket>()) {
    Timeout = 90000;
    TargetPort = "80";
    sock_->SetSizeRecvBuffer(65536);
    sock_->SetSizeSendBuffer(65536);
    sock_->ConvertLineEnd = true;
    Clear();
}

THTTPSend::~THTTPSend() {
    sock_->CloseSocket();
}

void THTTPSend::Clear() {
    RangeStart = 0;
    RangeEnd = 0;
    document_->Clear();
    headers_->Clear();
    MimeType = "text/html";
}

void THTTPSend::DecodeStatus(const std::string& value) {
    const size_t blank = value.find(' ');
    const std::string rest =
        blank == std::string::npos ? std::string() : trim(value.substr(blank + 1));
    const size_t second = rest.find(' ');
    ResultCode = static_cast<int32_t>(toInt(rest.substr(0, second)).value_or(0));
    ResultString = second == std::string::npos ? std::string() : trim(rest.substr(second + 1));
}

void THTTPSend::Abort() {
    sock_->Abort();
}

void THTTPSend::forgetConnection() {
    sock_->CloseSocket();
    connectedProt_.clear();
    connectedHost_.clear();
    connectedPort_.clear();
}

bool THTTPSend::connectTo(const std::string& prot, const std::string& host,
                          const std::string& port) {
    if (sock_->Connected() && prot == connectedProt_ && host == connectedHost_ &&
        port == connectedPort_ && !sock_->CanRead(0))
        return true;
    forgetConnection();
    sock_->Bind(IPInterface, "0");
    sock_->ConnectionTimeout = Timeout;
    sock_->SetSendTimeout(Timeout);
    sock_->Connect(host, port);
    if (sock_->LastError() == 0 && prot == "https") sock_->SSLDoConnect();
    if (sock_->LastError() != 0) {
        forgetConnection();
        return false;
    }
    connectedProt_ = prot;
    connectedHost_ = host;
    connectedPort_ = port;
    return true;
}

bool THTTPSend::sendRequest(const std::string& header, bool expect) {
    const std::string body = document_->bytes().toStdString();
    pendingStatus_.clear();
    if (expect) {
        sock_->SendString(header);
        if (sock_->LastError() != 0) return false;
        UploadSize = static_cast<int32_t>(header.size());
        std::string line;
        do {
            line = sock_->RecvString(Timeout);
            if (sock_->LastError() != 0) return false;
        } while (line.empty());
        DecodeStatus(line);
        if (ResultCode >= 100 && ResultCode < 200) {
            do {
                line = sock_->RecvString(Timeout);
                if (sock_->LastError() != 0) return false;
            } while (!line.empty());
            sock_->SendString(body);
            if (sock_->LastError() != 0) return false;
            UploadSize += static_cast<int32_t>(body.size());
        } else {
            // The server answered without waiting for the body: that answer
            // is the reply.
            pendingStatus_ = line;
        }
        return true;
    }
    if (!body.empty() && body.size() < 65536) {
        sock_->SendString(header + body);
    } else {
        sock_->SendString(header);
        if (sock_->LastError() == 0 && !body.empty()) sock_->SendString(body);
    }
    if (sock_->LastError() != 0) return false;
    UploadSize = static_cast<int32_t>(header.size() + body.size());
    return true;
}

bool THTTPSend::readStatusLine(std::string& firstBodyLine) {
    for (;;) {
        std::string line;
        if (!pendingStatus_.empty()) {
            line = std::exchange(pendingStatus_, std::string());
        } else {
            do {
                line = sock_->RecvString(Timeout);
                if (sock_->LastError() != 0) return false;
            } while (line.empty());
        }
        if (!startsWithNoCase(line, "HTTP/")) {
            firstBodyLine = line + "\r\n";
            ResultCode = 0;
            return true;
        }
        DecodeStatus(line);
        if (ResultCode != 100) {
            headers_->Add(line);
            return true;
        }
        // An interim answer: its header lines end at an empty line.
        do {
            line = sock_->RecvString(Timeout);
            if (sock_->LastError() != 0) return false;
        } while (!line.empty());
    }
}

bool THTTPSend::readHeaders(int64_t& length, bool& closeAfter) {
    int64_t total = 0;
    for (;;) {
        const std::string line = sock_->RecvString(Timeout);
        if (sock_->LastError() != 0) return false;
        total += static_cast<int64_t>(line.size()) + 2;
        if (total > MaxHeaderSize) return false;
        headers_->Add(line);
        if (line.empty()) return true;
        const std::string u = upper(line);
        if (u.rfind("CONTENT-LENGTH:", 0) == 0) {
            if (const auto n = toInt(line.substr(15))) {
                length = *n;
                if (transferEncoding_ != TTransferEncoding::TE_CHUNKED)
                    transferEncoding_ = TTransferEncoding::TE_IDENTITY;
            }
        } else if (u.rfind("CONTENT-TYPE:", 0) == 0) {
            const size_t blank = line.find(' ');
            MimeType = blank == std::string::npos ? std::string() : trim(line.substr(blank + 1));
        } else if (u.rfind("TRANSFER-ENCODING:", 0) == 0) {
            if (u.find("CHUNKED") != std::string::npos)
                transferEncoding_ = TTransferEncoding::TE_CHUNKED;
        } else if (u.rfind("CONNECTION: CLOSE", 0) == 0) {
            closeAfter = true;
        }
    }
}

bool THTTPSend::appendDocument(const std::string& bytes) {
    if (document_->Size() + static_cast<int64_t>(bytes.size()) > MaxDocumentSize) return false;
    document_->WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    return true;
}

bool THTTPSend::readChunked() {
    for (;;) {
        std::string line = sock_->RecvString(Timeout);
        if (sock_->LastError() != 0) return false;
        line = trim(line.substr(0, line.find_first_of(" ;")));
        if (line.empty()) continue;
        if (line.size() > 15) return false;
        int64_t size = 0;
        for (const char c : line) {
            const int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                          : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
                          : (c >= 'A' && c <= 'F')                    ? c - 'A' + 10
                                                                      : -1;
            if (d < 0) return false; // no chunk size: the reply is broken
            size = size * 16 + d;
        }
        if (size == 0) return true;
        if (document_->Size() + size > MaxDocumentSize) return false;
        for (int64_t left = size; left > 0;) {
            const int64_t n = std::min(left, kSlice);
            const std::string part = sock_->RecvBufferStr(static_cast<int>(n), Timeout);
            if (sock_->LastError() != 0 || !appendDocument(part)) return false;
            left -= n;
        }
    }
}

bool THTTPSend::readBody(int64_t length) {
    switch (transferEncoding_) {
    case TTransferEncoding::TE_UNKNOWN: {
        std::string rest;
        const int64_t room = MaxDocumentSize - document_->Size();
        if (!sock_->RecvToClose(rest, Timeout, room)) return false;
        return appendDocument(rest);
    }
    case TTransferEncoding::TE_IDENTITY: {
        if (length < 1) return true;
        // A length beyond what we keep is refused before anything is read,
        // so a hostile length cannot make us allocate.
        if (length > MaxDocumentSize || length > INT32_MAX) return false;
        DownloadSize = static_cast<int32_t>(length);
        for (int64_t left = length; left > 0;) {
            const int64_t n = std::min(left, kSlice);
            const std::string part = sock_->RecvBufferStr(static_cast<int>(n), Timeout);
            if (sock_->LastError() != 0 || !appendDocument(part)) return false;
            left -= n;
        }
        return true;
    }
    case TTransferEncoding::TE_CHUNKED:
        return readChunked();
    }
    return false;
}

void THTTPSend::takeCookies() {
    for (int i = 0; i < headers_->Count(); ++i) {
        const std::string line = headers_->Strings(i);
        if (!startsWithNoCase(line, "SET-COOKIE:")) continue;
        std::string pair = line.substr(line.find(':') + 1);
        pair = pair.substr(0, pair.find(';'));
        const size_t eq = pair.find('=');
        const std::string name = trim(pair.substr(0, eq));
        const std::string value =
            eq == std::string::npos ? std::string() : trim(pair.substr(eq + 1));
        const int at = cookies_->IndexOfName(name);
        if (at >= 0)
            cookies_->SetStrings(at, name + "=" + value);
        else
            cookies_->Add(name + "=" + value);
    }
}

void THTTPSend::decompress() {
    if (headers_->Text().find("Content-Encoding: ") == std::string::npos) return;
    const std::string body = document_->bytes().toStdString();
    const int64_t limit = std::min<int64_t>(int64_t(body.size()) * 32, MaxDocumentSize);
    std::string decoded;
    if (!net::GunzipLimited(body, limit, decoded) || decoded.empty()) return;
    document_->Clear();
    document_->WriteBuffer(decoded.data(), static_cast<int64_t>(decoded.size()));
    document_->SetPosition(0);
}

bool THTTPSend::HTTPMethod(const std::string& methodIn, const std::string& url) {
    headers_->Add("Accept: image/gif, image/x-xbitmap, image/jpeg, "
                  "application/x-shockwave-flash, */*");
    headers_->Add("Accept-Language: ru");
    headers_->Add("Accept-Encoding: gzip, deflate");
    ResultCode = 500;
    ResultString.clear();
    DownloadSize = 0;
    UploadSize = 0;
    transferEncoding_ = TTransferEncoding::TE_UNKNOWN;

    const net::TURLParts u = net::ParseURL(url);
    std::string user = u.User, pass = u.Pass;
    if (user.empty()) {
        user = UserName;
        pass = Password;
    }
    const bool https = u.Prot == "https";
    if (https) {
        sock_->HTTPTunnelIP = ProxyHost;
        sock_->HTTPTunnelPort = ProxyPort;
        sock_->HTTPTunnelUser = ProxyUser;
        sock_->HTTPTunnelPass = ProxyPass;
    } else {
        sock_->HTTPTunnelIP.clear();
        sock_->HTTPTunnelPort.clear();
        sock_->HTTPTunnelUser.clear();
        sock_->HTTPTunnelPass.clear();
    }
    const bool tunnel = https && !ProxyHost.empty();
    const bool viaProxy = !ProxyHost.empty() && !tunnel;
    const int64_t bodySize = document_->Size();
    const bool expect = Status100 && bodySize > 0 && Protocol == "1.1";
    const std::string method = upper(methodIn);
    const std::string host = u.Host.find(':') != std::string::npos ? "[" + u.Host + "]" : u.Host;

    // Each line goes in at the top, so the request reads in reverse order.
    auto top = [this](const std::string& line) { headers_->Insert(0, line); };
    if (expect) top("Expect: 100-continue");
    if (bodySize > 0) {
        top("Content-Length: " + std::to_string(bodySize));
        if (!MimeType.empty()) top("Content-Type: " + MimeType);
    }
    if (!UserAgent.empty()) top("User-Agent: " + UserAgent);
    if (RangeStart > 0 || RangeEnd > 0) {
        std::string range = "Range: bytes=" + std::to_string(RangeStart) + "-";
        if (RangeEnd >= RangeStart) range += std::to_string(RangeEnd);
        top(range);
    }
    if (cookies_->Count() > 0) {
        std::string all;
        for (int i = 0; i < cookies_->Count(); ++i)
            all += (i ? "; " : "") + cookies_->Strings(i);
        top("Cookie: " + all);
    }
    if (!KeepAlive) top("Connection: close");
    if (!user.empty()) top("Authorization: Basic " + net::EncodeBase64(user + ":" + pass));
    if (viaProxy && !ProxyUser.empty())
        top("Proxy-Authorization: Basic " + net::EncodeBase64(ProxyUser + ":" + ProxyPass));
    std::string hostLine = "Host: " + host;
    if (AddPortNumberToHost && u.Port != "80") hostLine += ":" + u.Port;
    top(hostLine);
    std::string target = viaProxy ? u.Prot + "://" + host + ":" + u.Port + u.Path : u.Path;
    if (target == "/*") target = "*";
    top(Protocol == "0.9" ? method + " " + target : method + " " + target + " HTTP/" + Protocol);
    if (headers_->Strings(headers_->Count() - 1) != "") headers_->Add("");

    std::string header;
    for (int i = 0; i < headers_->Count(); ++i)
        header += headers_->Strings(i) + "\r\n";

    const bool connected =
        viaProxy ? connectTo(u.Prot, ProxyHost, ProxyPort) : connectTo(u.Prot, u.Host, u.Port);
    if (!connected) return false;
    if (!sendRequest(header, expect)) {
        forgetConnection();
        return false;
    }

    Clear();
    std::string firstBodyLine;
    if (!readStatusLine(firstBodyLine)) {
        forgetConnection();
        return false;
    }
    int64_t length = -1;
    bool closeAfter = Protocol != "1.1";
    if (headers_->Count() > 0 && !readHeaders(length, closeAfter)) {
        forgetConnection();
        return false;
    }
    if (!firstBodyLine.empty()) appendDocument(firstBodyLine);
    if (method != "HEAD" && ResultCode != 204 && ResultCode != 304) {
        if (!readBody(length)) {
            forgetConnection();
            return false;
        }
        if (transferEncoding_ == TTransferEncoding::TE_UNKNOWN) closeAfter = true;
    }
    document_->SetPosition(0);
    if (closeAfter) forgetConnection();
    takeCookies();
    decompress();
    return true;
}

namespace {

bool copyDocument(THTTPSend& http, rtl::TStream* to) {
    http.Document()->SetPosition(0);
    if (http.Document()->Size() > 0) to->CopyFrom(http.Document(), 0);
    return true;
}

} // namespace

bool HttpGetText(const std::string& url, rtl::TStrings* response) {
    THTTPSend http;
    const bool ok = http.HTTPMethod("GET", url);
    if (ok && response) response->LoadFromStream(http.Document());
    return ok;
}

bool HttpGetBinary(const std::string& url, rtl::TStream* response) {
    THTTPSend http;
    const bool ok = http.HTTPMethod("GET", url);
    if (ok && response) {
        response->SetPosition(0);
        copyDocument(http, response);
    }
    return ok;
}

bool HttpPostBinary(const std::string& url, rtl::TStream* data) {
    THTTPSend http;
    if (data && data->Size() > 0) http.Document()->CopyFrom(data, 0);
    http.MimeType = "Application/octet-stream";
    const bool ok = http.HTTPMethod("POST", url);
    if (data) {
        data->SetSize(0);
        if (ok) copyDocument(http, data);
    }
    return ok;
}

bool HttpPostURL(const std::string& url, const std::string& urlData, rtl::TStream* data) {
    THTTPSend http;
    http.Document()->WriteBuffer(urlData.data(), static_cast<int64_t>(urlData.size()));
    http.MimeType = "application/x-www-form-urlencoded";
    const bool ok = http.HTTPMethod("POST", url);
    if (ok && data) copyDocument(http, data);
    return ok;
}

std::string MultipartFormBody(const std::string& boundary, const std::string& fieldName,
                              const std::string& data) {
    return "--" + boundary + "\r\n" + "content-disposition: form-data; name=\"" + fieldName +
           "\"; filename=\"1.jpg\"\r\n" + "Content-Type: image/jpeg\r\n" + "\r\n" + data + "\r\n" +
           "--" + boundary + "--\r\n";
}

std::string MultipartFormType(const std::string& boundary) {
    return "multipart/form-data; boundary=" + boundary;
}

bool HttpPostFile(const std::string& url, const std::string& fieldName, const std::string& fileName,
                  rtl::TStream* data, rtl::TStrings* resultData) {
    (void)fileName; // the part is always sent as 1.jpg
    char boundary[9];
    std::snprintf(boundary, sizeof boundary, "%08X", QRandomGenerator::global()->generate());
    std::string bytes;
    if (data && data->Size() > 0) {
        bytes.resize(static_cast<size_t>(data->Size()));
        data->SetPosition(0);
        data->ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    }
    THTTPSend http;
    const std::string body = MultipartFormBody(boundary, fieldName, bytes);
    http.Document()->WriteBuffer(body.data(), static_cast<int64_t>(body.size()));
    http.MimeType = MultipartFormType(boundary);
    const bool ok = http.HTTPMethod("POST", url);
    if (ok && resultData) resultData->LoadFromStream(http.Document());
    return ok;
}

} // namespace codelib
