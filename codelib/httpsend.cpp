#include "codelib/httpsend.h"

#include "platform/net/netcoding.h"
#include "platform/net/prefault.h"
#include "platform/net/urlparts.h"
#include "platform/rtl/textcase.h"

#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"

#include <QMimeDatabase>
#include <QRandomGenerator>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iterator>

namespace codelib {

namespace {

std::string trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ')
        --e;
    return s.substr(b, e - b);
}

// Header names and the status line's protocol compare by ASCII letters only.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && rtl::sameName(s.substr(0, prefix.size()), prefix);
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
// A body is read in pieces of this size straight into Document.
constexpr int64_t kBodyRead = 256 * 1024;
// A body of unknown length that outgrows this much gets room for the limit.
constexpr int64_t kGrowAll = int64_t(16) << 20;

// CR, LF or NUL would end a header line early and let the text write
// lines of its own.
bool unsafe(const std::string& text) {
    return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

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
    // An HTTPS connection stays in TLS until it closes.
    sock_->SSLReadAhead = true;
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
    // Sent from Document's own memory: a large upload is never copied.
    const std::string_view body(document_->Memory(), static_cast<size_t>(document_->Size()));
    auto sendBody = [this, &body] {
        sock_->SendBuffer(body.data(), static_cast<int>(body.size()));
    };
    pendingStatus_.clear();
    if (expect) {
        sock_->SendString(header);
        if (sock_->LastError() != 0) return false;
        UploadSize = static_cast<int32_t>(header.size());
        std::string line;
        HeadDeadline head(*this);
        if (!readStatusText(line)) return false;
        DecodeStatus(line);
        if (ResultCode >= 100 && ResultCode < 200) {
            if (!skipHeaderLines()) return false;
            sock_->ClearExchangeDeadline();
            sendBody();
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
        sock_->SendString(header + std::string(body));
    } else {
        sock_->SendString(header);
        if (sock_->LastError() == 0 && !body.empty()) sendBody();
    }
    if (sock_->LastError() != 0) return false;
    UploadSize = static_cast<int32_t>(header.size() + body.size());
    return true;
}

THTTPSend::HeadDeadline::HeadDeadline(THTTPSend& http) : http_(http) {
    const int ms = net::TBlockSocket::LineTimeLimit(http.Timeout);
    http.sock_->SetExchangeDeadline(
        ms, net::kErrTooSlow, "Reply header not complete within " + std::to_string(ms) + " ms");
}

THTTPSend::HeadDeadline::~HeadDeadline() {
    http_.sock_->ClearExchangeDeadline();
}

bool THTTPSend::fail(int code, const std::string& desc) {
    sock_->SetError(code, desc);
    return false;
}

bool THTTPSend::readStatusText(std::string& line) {
    // Empty lines before a status line are tolerated, a few of them.
    for (int blank = 0;; ++blank) {
        if (blank > kMaxBlankLines)
            return fail(net::kErrBadReply, "More than " + std::to_string(kMaxBlankLines) +
                                               " empty lines before the status line");
        line = sock_->RecvString(Timeout);
        if (sock_->LastError() != 0) return false;
        if (!line.empty()) return true;
    }
}

bool THTTPSend::skipHeaderLines() {
    int64_t total = 0;
    for (;;) {
        const std::string line = sock_->RecvString(Timeout);
        if (sock_->LastError() != 0) return false;
        total += static_cast<int64_t>(line.size()) + 2;
        if (total > MaxHeaderSize)
            return fail(net::kErrTooLarge, "Reply header block larger than " +
                                               std::to_string(MaxHeaderSize) + " bytes");
        if (line.empty()) return true;
    }
}

bool THTTPSend::readStatusLine(std::string& firstBodyLine) {
    for (int interim = 0;; ++interim) {
        std::string line;
        if (!pendingStatus_.empty()) {
            line = std::exchange(pendingStatus_, std::string());
        } else if (!readStatusText(line)) {
            return false;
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
        if (interim >= kMaxInterim)
            return fail(net::kErrBadReply,
                        "More than " + std::to_string(kMaxInterim) + " interim answers");
        // An interim answer: its header lines end at an empty line.
        if (!skipHeaderLines()) return false;
    }
}

bool THTTPSend::readHeaders(int64_t& length, bool& closeAfter) {
    int64_t total = 0;
    for (;;) {
        const std::string line = sock_->RecvString(Timeout);
        if (sock_->LastError() != 0) return false;
        total += static_cast<int64_t>(line.size()) + 2;
        if (total > MaxHeaderSize)
            return fail(net::kErrTooLarge, "Reply header block larger than " +
                                               std::to_string(MaxHeaderSize) + " bytes");
        headers_->Add(line);
        if (line.empty()) return true;
        const std::string u = rtl::asciiUpperCase(line);
        if (u.rfind("CONTENT-LENGTH:", 0) == 0) {
            if (const auto n = toInt(line.substr(15))) {
                // A length that is none, or a second one that differs,
                // leaves the body's end unknown: whatever is read as the
                // body (or after it, as the next reply) may be neither.
                if (*n < 0)
                    return fail(net::kErrBadReply,
                                "Content-Length " + std::to_string(*n) + " is not a length");
                if (length >= 0 && *n != length)
                    return fail(net::kErrBadReply, "Content-Length " + std::to_string(*n) +
                                                       " after Content-Length " +
                                                       std::to_string(length));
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
        } else if (u.rfind("CONTENT-ENCODING:", 0) == 0) {
            contentCoding_ += (contentCoding_.empty() ? "" : ",") + line.substr(17);
        }
    }
}

THTTPSend::BodyRate::BodyRate(THTTPSend& http) : http_(http) {
    if (http.MinBodyRate <= 0 || http.Timeout <= 0) return;
    need_ = std::max<int64_t>(1, int64_t(http.MinBodyRate) * http.Timeout / 1000);
    start();
}

THTTPSend::BodyRate::~BodyRate() {
    http_.sock_->ClearExchangeDeadline();
}

void THTTPSend::BodyRate::start() {
    windowStart_ = net::WaitClockNow();
    got_ = 0;
    http_.sock_->SetExchangeDeadline(http_.Timeout, net::kErrTooSlow,
                                     "Body slower than " + std::to_string(http_.MinBodyRate) +
                                         " bytes/s for " + std::to_string(http_.Timeout) + " ms");
}

void THTTPSend::BodyRate::add(int64_t bytes) {
    if (need_ == 0) return;
    got_ += bytes;
    const auto now = net::WaitClockNow();
    if (now - windowStart_ >= std::chrono::milliseconds(http_.Timeout))
        start(); // this window made its floor (else the deadline had ended it)
    else if (got_ >= need_)
        http_.sock_->ClearExchangeDeadline(); // enough for this window
}

bool THTTPSend::readBodyBytes(int64_t want, bool whole, BodyRate& rate) {
    // want < 0: up to the peer's close.
    std::optional<net::TPrefault> prefault;
    if (whole && want > 0 && document_->Size() + want > document_->Capacity()) {
        // Room for the whole stated length at once, so a true one is placed
        // without a move. A length the server does not keep costs address
        // space only: the memory stream touches no room beyond what has
        // arrived. Where the system refuses that much address space, the
        // body grows as it comes.
        const int64_t pos = document_->Size();
        try {
            document_->SetCapacity(pos + want);
            // The block stays put until the body is in.
            prefault.emplace(document_->Memory() + pos, want);
        } catch (const rtl::EStreamError&) {
        }
    }
    for (int64_t got = 0; want < 0 || got < want;) {
        const int64_t pos = document_->Size();
        int64_t n = want < 0 ? kBodyRead : std::min(kBodyRead, want - got);
        if (pos + n > MaxDocumentSize) {
            if (want >= 0)
                return fail(net::kErrTooLarge,
                            "Reply body larger than " + std::to_string(MaxDocumentSize) + " bytes");
            n = MaxDocumentSize - pos + 1; // one byte past the limit tells
        }
        // The receive writes straight into Document's room after its end;
        // a chunk or a body of unknown length grows it as writes would,
        // up to kGrowAll: then it is given room for the limit at once
        // (address space, touched as bytes arrive), since each further
        // step would copy the block, and where the system cannot move a
        // mapping the old block and its copy are held together (a 900 MiB
        // body read to the close peaked at 1.7 GB).
        if (!whole && pos + n > document_->Capacity() && document_->Capacity() >= kGrowAll &&
            document_->Capacity() <= MaxDocumentSize) {
            try {
                document_->SetCapacity(std::min(MaxDocumentSize, INT64_MAX - 1) + 1);
            } catch (const rtl::EStreamError&) {
            }
        }
        char* room = nullptr;
        try {
            room = document_->TailRoom(n);
        } catch (const rtl::EStreamError&) {
            return fail(net::kErrTooLarge,
                        "No memory for a reply body of " + std::to_string(pos + n) + " bytes");
        }
        const int r = sock_->RecvSome(room, static_cast<int>(n), Timeout);
        if (r <= 0) {
            if (want < 0 && sock_->LastError() == net::kErrClosed) {
                sock_->ResetLastError();
                return true;
            }
            return false;
        }
        document_->CommitTail(r);
        got += r;
        rate.add(r);
        if (document_->Size() > MaxDocumentSize)
            return fail(net::kErrTooLarge,
                        "Reply body larger than " + std::to_string(MaxDocumentSize) + " bytes");
    }
    return true;
}

bool THTTPSend::readChunked(BodyRate& rate) {
    for (int empty = 0;;) {
        std::string line = sock_->RecvString(Timeout);
        if (sock_->LastError() != 0) return false;
        rate.add(static_cast<int64_t>(line.size()) + 2);
        line = trim(line.substr(0, line.find_first_of(" ;")));
        if (line.empty()) {
            if (++empty > kMaxBlankLines)
                return fail(net::kErrBadReply, "More than " + std::to_string(kMaxBlankLines) +
                                                   " empty lines in a chunked body");
            continue;
        }
        empty = 0;
        int64_t size = 0;
        for (const char c : line) {
            const int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                          : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
                          : (c >= 'A' && c <= 'F')                    ? c - 'A' + 10
                                                                      : -1;
            if (d < 0 || line.size() > 15)
                return fail(net::kErrBadReply, "Bad chunk size: " + line.substr(0, 40));
            size = size * 16 + d;
        }
        if (size == 0) return true;
        if (document_->Size() + size > MaxDocumentSize)
            return fail(net::kErrTooLarge, "Chunk of " + std::to_string(size) +
                                               " bytes beyond MaxDocumentSize (" +
                                               std::to_string(MaxDocumentSize) + ")");
        if (!readBodyBytes(size, false, rate)) return false;
    }
}

bool THTTPSend::readBody(int64_t length) {
    BodyRate rate(*this);
    // Room given for the limit and left far beyond the body goes back
    // (untouched address space, so the block shrinks where it is).
    auto fit = [this](bool ok) {
        if (ok && document_->Capacity() > kGrowAll &&
            document_->Capacity() - document_->Size() > int64_t(1) << 20)
            document_->SetCapacity(document_->Size());
        return ok;
    };
    switch (transferEncoding_) {
    case TTransferEncoding::TE_UNKNOWN:
        return fit(readBodyBytes(-1, false, rate));
    case TTransferEncoding::TE_IDENTITY:
        if (length < 1) return true;
        // A length beyond what we keep is refused before anything is read,
        // so a hostile length cannot make us allocate.
        if (length > MaxDocumentSize || length > INT32_MAX)
            return fail(net::kErrTooLarge, "Content-Length " + std::to_string(length) +
                                               " beyond MaxDocumentSize (" +
                                               std::to_string(MaxDocumentSize) + ")");
        DownloadSize = static_cast<int32_t>(length);
        return readBodyBytes(length, true, rate);
    case TTransferEncoding::TE_CHUNKED:
        return fit(readChunked(rate));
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

bool THTTPSend::decompress() {
    if (contentCoding_.empty() || document_->Size() == 0) return true;
    // The codings in the order they were applied; undone last first.
    std::vector<std::string> codings;
    for (size_t at = 0; at <= contentCoding_.size();) {
        const size_t comma = std::min(contentCoding_.find(',', at), contentCoding_.size());
        // Coding names are tokens, compared without case (RFC 9110).
        const std::string c = rtl::asciiLowerCase(trim(contentCoding_.substr(at, comma - at)));
        if (!c.empty() && c != "identity") codings.push_back(c);
        at = comma + 1;
    }
    if (codings.empty()) return true;
    if (codings.size() > size_t(kMaxCodings)) {
        document_->Clear();
        return fail(net::kErrEncoding,
                    "More than " + std::to_string(kMaxCodings) + " content codings");
    }
    // Undone last first, all in one pass: each decoder reads what the one
    // before it gives in pieces, and the last writes into a memory stream
    // that then changes places with Document, so no stage's output is kept
    // whole and the body is not copied once more.
    std::vector<net::TInflateFormat> formats;
    for (auto it = codings.rbegin(); it != codings.rend(); ++it) {
        if (*it == "gzip" || *it == "x-gzip") {
            formats.push_back(net::TInflateFormat::Gzip);
        } else if (*it == "deflate") {
            formats.push_back(net::TInflateFormat::DeflateAny);
        } else {
            document_->Clear();
            return fail(net::kErrEncoding, "Content coding not supported: " + *it);
        }
    }
    rtl::TMemoryStream decoded;
    std::string why;
    size_t failedAt = 0;
    const net::TInflateResult r =
        net::InflateLimited(std::string_view(document_->Memory(), size_t(document_->Size())),
                            formats, MaxDocumentSize, decoded, &why, &failedAt);
    if (r != net::TInflateResult::Ok) {
        // The coded bytes are no content: nothing of them is handed out.
        document_->Clear();
        const std::string& coding = codings[codings.size() - 1 - failedAt];
        return fail(r == net::TInflateResult::TooLarge ? net::kErrTooLarge : net::kErrEncoding,
                    "Body in " + coding + " coding " +
                        (r == net::TInflateResult::TooLarge ? why : "is corrupt: " + why));
    }
    document_->Swap(decoded);
    document_->SetPosition(0);
    return true;
}

std::string THTTPSend::unsafeField(const std::string& method, const std::string& url) const {
    const std::pair<const char*, const std::string*> fields[] = {
        {"the URL", &url},         {"the method", &method},   {"UserAgent", &UserAgent},
        {"MimeType", &MimeType},   {"ProxyHost", &ProxyHost}, {"ProxyPort", &ProxyPort},
        {"ProxyUser", &ProxyUser}, {"ProxyPass", &ProxyPass}, {"UserName", &UserName},
        {"Password", &Password},   {"Protocol", &Protocol},
    };
    for (const auto& [name, value] : fields)
        if (unsafe(*value)) return name;
    for (int i = 0; i < headers_->Count(); ++i)
        if (unsafe(headers_->Strings(i))) return "a header line";
    for (int i = 0; i < cookies_->Count(); ++i)
        if (unsafe(cookies_->Strings(i))) return "a cookie";
    return {};
}

bool THTTPSend::HTTPMethod(const std::string& methodIn, const std::string& url) {
    ResultCode = 500;
    ResultString.clear();
    DownloadSize = 0;
    UploadSize = 0;
    // Text that could end a line early would let a caller's value (or a
    // script's, or a server's echoed one) write header lines of its own:
    // the request is refused before anything is sent.
    if (const std::string field = unsafeField(methodIn, url); !field.empty())
        return fail(net::kErrRefused, "Request refused: CR, LF or NUL in " + field);
    headers_->Add("Accept: image/gif, image/x-xbitmap, image/jpeg, "
                  "application/x-shockwave-flash, */*");
    headers_->Add("Accept-Language: ru");
    headers_->Add("Accept-Encoding: gzip, deflate");
    transferEncoding_ = TTransferEncoding::TE_UNKNOWN;
    contentCoding_.clear();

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
    const std::string method = rtl::asciiUpperCase(methodIn);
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
    int64_t length = -1;
    bool closeAfter = Protocol != "1.1";
    {
        // However slowly it comes, the status line and the header block
        // have one deadline in all.
        HeadDeadline head(*this);
        if (!readStatusLine(firstBodyLine) ||
            (headers_->Count() > 0 && !readHeaders(length, closeAfter))) {
            forgetConnection();
            return false;
        }
    }
    if (!firstBodyLine.empty())
        document_->WriteBuffer(firstBodyLine.data(), static_cast<int64_t>(firstBodyLine.size()));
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
    return decompress();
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
        // Nothing of what the stream held before stays behind the body.
        response->SetSize(response->Position());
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

std::string MultipartFileName(const std::string& fileName) {
    // The name part only; "\" and "/" both separate folders.
    const size_t slash = fileName.find_last_of("\\/");
    const std::string name = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    // Sent as browsers send it: UTF-8, with quotes and control characters
    // escaped so that the name stays inside its quoted string.
    const QByteArray utf8 = rtl::fromAnsi(name).toUtf8();
    std::string out;
    for (const char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || c == '"') {
            char esc[4];
            std::snprintf(esc, sizeof esc, "%%%02X", u);
            out += esc;
        } else {
            out += c;
        }
    }
    return out;
}

std::string MultipartFileType(const std::string& fileName) {
    static const QMimeDatabase db;
    const QMimeType type = db.mimeTypeForFile(rtl::fromAnsi(fileName).replace(u'\\', u'/'),
                                              QMimeDatabase::MatchExtension);
    return type.isValid() && !type.isDefault() ? type.name().toStdString()
                                               : "application/octet-stream";
}

std::string MultipartFormBody(const std::string& boundary, const std::string& fieldName,
                              const std::string& fileName, const std::string& contentType,
                              const std::string& data) {
    std::string field;
    for (const char c : fieldName)
        field += c == '"' ? std::string("%22") : std::string(1, c);
    return "--" + boundary + "\r\n" + "content-disposition: form-data; name=\"" + field +
           "\"; filename=\"" + fileName + "\"\r\n" + "Content-Type: " + contentType + "\r\n" +
           "\r\n" + data + "\r\n" + "--" + boundary + "--\r\n";
}

std::string MultipartFormType(const std::string& boundary) {
    return "multipart/form-data; boundary=" + boundary;
}

bool HttpPostFile(const std::string& url, const std::string& fieldName, const std::string& fileName,
                  rtl::TStream* data, rtl::TStrings* resultData) {
    THTTPSend http;
    if (unsafe(fieldName)) {
        // As any other request text: refused before anything is sent.
        http.Sock()->SetError(net::kErrRefused, "Request refused: CR, LF or NUL in the field name");
        return false;
    }
    char boundary[9];
    std::snprintf(boundary, sizeof boundary, "%08X", QRandomGenerator::global()->generate());
    std::string bytes;
    if (data && data->Size() > 0) {
        bytes.resize(static_cast<size_t>(data->Size()));
        data->SetPosition(0);
        data->ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    }
    const std::string body = MultipartFormBody(boundary, fieldName, MultipartFileName(fileName),
                                               MultipartFileType(fileName), bytes);
    http.Document()->WriteBuffer(body.data(), static_cast<int64_t>(body.size()));
    http.MimeType = MultipartFormType(boundary);
    const bool ok = http.HTTPMethod("POST", url);
    if (ok && resultData) resultData->LoadFromStream(http.Document());
    return ok;
}

} // namespace codelib
