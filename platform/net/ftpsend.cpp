/*
 * Runs an FTP session over three blocking sockets: sock_ carries commands and replies, dsock_
 * carries each transfer's data, and listener_ waits for the server's data connection in active
 * mode. Every command goes through FTPCommand, which refuses CR, LF or NUL, masks PASS and ACCT,
 * and then calls ReadResult; ReadResult fills resultCode_, resultString_ and fullResult_, which
 * later steps parse. A transfer runs in a fixed order: dataSocket opens the passive connection or
 * the listener, the command must get a 1xx reply, dataConnect accepts the connection or starts TLS
 * on it, dataRead or DataWrite moves the bytes, and the closing reply is read last. Login sets
 * isTLS_, isDataTLS_ and canResume_, which the transfers and resume offsets depend on. The free
 * functions at the end each wrap one login, one transfer and one logout.
 */
#include "platform/net/ftpsend.h"

#include "platform/net/synautil.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streamfile.h"
#include "platform/rtl/textfile.h"

#include <QFile>

#include <sys/socket.h>

namespace net {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// True when s holds a CR, LF or NUL, any of which would end the command line early and start
// another. The explicit length 3 makes the NUL part of the set instead of ending the literal.
bool unsafeArgument(const std::string& s) {
    return s.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

// Digits only, without overflow; -1 for anything else.
int64_t parseCount(std::string_view s) {
    // More than 18 digits could overflow int64_t, so such strings are rejected before the loop,
    // and so is an empty one. For example, "213" gives 213 and "12a" gives -1.
    if (s.empty() || s.size() > 18) return -1;
    int64_t v = 0;
    for (const char c : s) {
        if (!isDigit(c)) return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

// Puts one overall deadline on every receive in its scope and lifts it when the scope ends, early
// returns included. A ms of zero or less sets no deadline, but the destructor still clears it.
class ScopedDeadline {
public:
    ScopedDeadline(TBlockSocket& s, int ms, const std::string& desc) : s_(s) {
        if (ms > 0) s_.SetExchangeDeadline(ms, kErrTooSlow, desc);
    }
    ~ScopedDeadline() { s_.ClearExchangeDeadline(); }

private:
    TBlockSocket& s_;
};

} // namespace

TFTPSend::TFTPSend()
    : sock_(std::make_unique<TTCPBlockSocket>()), dsock_(std::make_unique<TTCPBlockSocket>()),
      listener_(std::make_unique<TTCPBlockSocket>()),
      fullResult_(std::make_unique<rtl::TStringList>()),
      dataStream_(std::make_unique<rtl::TMemoryStream>()), ftpList_(std::make_unique<TFTPList>()) {
    TargetPort = cFtpProtocol;
    // The receives, the connect and the accept below all use this value, and the deadline message
    // reports it in ms; 300000 ms is five minutes.
    Timeout = 300000;
    // Control lines are short; a server that sends an endless one is cut off.
    sock_->MaxLineLength = 65536;
    sock_->ConvertLineEnd = true;
}

TFTPSend::~TFTPSend() = default;

// Reports each command sent (response false) and each reply line read (true), but only when
// OnStatus is set.
void TFTPSend::status(bool response, const std::string& value) {
    if (OnStatus) OnStatus(this, response, value);
}

// The control connection goes to the firewall when FWHost is set; CustomLogon then names
// TargetHost to it.
std::string TFTPSend::controlHost() const {
    return FWHost.empty() ? TargetHost : FWHost;
}

// Clears the previous reply first, so a failure return leaves code 0 and empty text instead of
// stale values from the last command.
int TFTPSend::ReadResult() {
    // An earlier failure (a data connection's) must not pass for this one.
    sock_->ResetLastError();
    fullResult_->Clear();
    resultCode_ = 0;
    resultString_.clear();
    // The whole reply, however many lines it has, must arrive within the bound LineTimeLimit
    // derives from Timeout.
    const int bound = TBlockSocket::LineTimeLimit(Timeout);
    ScopedDeadline deadline(*sock_, bound,
                            "The FTP reply took longer than " + std::to_string(bound) + " ms");
    std::string first = sock_->RecvString(Timeout);
    // Any receive error, the deadline included, returns 0 and leaves sock_'s error as the reason.
    if (sock_->LastError() != 0) return 0;
    fullResult_->Add(first);
    status(true, first);
    // Every reply line must start with a three-digit code. Anything else stops here with
    // kErrBadReply, and the message quotes at most 64 characters of the line.
    if (first.size() < 3 || !isDigit(first[0]) || !isDigit(first[1]) || !isDigit(first[2])) {
        sock_->SetError(kErrBadReply, "Not an FTP reply: " + first.substr(0, 64));
        return 0;
    }
    // For example, "226 Transfer complete" gives 2*100 + 2*10 + 6 = 226.
    const int code = (first[0] - '0') * 100 + (first[1] - '0') * 10 + (first[2] - '0');
    std::string last = first;
    // A multi-line reply ("123-") ends at a line that starts "123 ".
    if (first.size() > 3 && first[3] == '-') {
        const std::string end = first.substr(0, 3) + " ";
        for (;;) {
            // The count is checked before each further line is read, so fullResult_ never holds
            // more than kMaxReplyLines lines.
            if (fullResult_->Count() >= kMaxReplyLines) {
                sock_->SetError(kErrTooLarge, "The FTP reply has more than " +
                                                  std::to_string(kMaxReplyLines) + " lines");
                return 0;
            }
            last = sock_->RecvString(Timeout);
            if (sock_->LastError() != 0) return 0;
            fullResult_->Add(last);
            status(true, last);
            // For "211-Features" the end marker is "211 ", and a bare "211" line also ends the
            // reply. Lines in between, whatever their text, are kept in fullResult_ but change
            // nothing else.
            if (last.compare(0, 4, end) == 0 || last == first.substr(0, 3)) break;
        }
    }
    // The code comes from the first line and the text from the last; FileSize, GetCurrentDir and
    // the PASV/EPSV parsing read this text.
    resultCode_ = code;
    resultString_ = last;
    return code;
}

int TFTPSend::FTPCommand(const std::string& value) {
    // The reply fields are reset before the check, so a refused command leaves code 0 rather than
    // the previous reply.
    fullResult_->Clear();
    resultCode_ = 0;
    resultString_.clear();
    if (unsafeArgument(value)) {
        sock_->SetError(kErrRefused, "Refused: a CR, LF or NUL in an FTP command");
        return 0;
    }
    sock_->ResetLastError();
    // The password is never shown: not to the status hook, nor to the
    // monitor that sees every byte sent.
    const bool secret = value.compare(0, 5, "PASS ") == 0 || value.compare(0, 5, "ACCT ") == 0;
    if (secret)
        sock_->SendSecretString(value + "\r\n", value.substr(0, 5) + "****\r\n");
    else
        sock_->SendString(value + "\r\n");
    status(false, secret ? value.substr(0, 5) + "****" : value);
    // A failed send returns 0 without waiting for a reply.
    if (sock_->LastError() != 0) return 0;
    return ReadResult();
}

// Looks from offset 4 (past the code) for the first run of six comma-separated numbers, each one
// to three digits and at most 255. When a run fails, the scan starts again past it.
void TFTPSend::ParseRemote(const std::string& value) {
    dataIP_.clear();
    dataPort_.clear();
    // The six numbers "h1,h2,h3,h4,p1,p2" after the code, with or without
    // parentheses around them.
    size_t i = std::min<size_t>(value.size(), 4);
    while (i < value.size()) {
        while (i < value.size() && !isDigit(value[i]))
            ++i;
        int n[6];
        int count = 0;
        size_t j = i;
        while (count < 6) {
            const size_t start = j;
            while (j < value.size() && isDigit(value[j]) && j - start < 3)
                ++j;
            if (j == start) break;
            // parseCount cannot return -1 here, because the run holds one to three digits.
            n[count] = int(parseCount(std::string_view(value).substr(start, j - start)));
            if (n[count] > 255) break;
            ++count;
            if (count < 6) {
                if (j >= value.size() || value[j] != ',') break;
                ++j;
            }
        }
        // A digit right after the sixth number means that number is longer than three digits, so
        // the run is rejected.
        if (count == 6 && (j >= value.size() || !isDigit(value[j]))) {
            dataIP_ = std::to_string(n[0]) + "." + std::to_string(n[1]) + "." +
                      std::to_string(n[2]) + "." + std::to_string(n[3]);
            dataPort_ = std::to_string(n[4] * 256 + n[5]);
            return;
        }
        // Each round moves at least one character forward, so the outer loop always ends.
        i = std::max(j, i + 1);
    }
}

// Only the port is taken from the reply; dataIP_ is set to the control connection's peer.
void TFTPSend::ParseRemoteEPSV(const std::string& value) {
    dataIP_.clear();
    dataPort_.clear();
    // "(|||port|)": the delimiter is whatever character comes first.
    const size_t open = value.find('(');
    const size_t close = value.rfind(')');
    // close >= open + 5 leaves at least four characters between the parentheses, so inner[0]
    // exists before the size check that follows.
    if (open == std::string::npos || close == std::string::npos || close < open + 5) return;
    const std::string_view inner = std::string_view(value).substr(open + 1, close - open - 1);
    const char d = inner[0];
    if (inner.size() < 5 || inner[1] != d || inner[2] != d || inner.back() != d) return;
    // For example, "229 Entering Extended Passive Mode (|||6446|)" gives inner "|||6446|" and port
    // text "6446". A non-numeric or out-of-range port leaves dataPort_ empty.
    const int64_t port = parseCount(inner.substr(3, inner.size() - 4));
    if (port < 1 || port > 65535) return;
    dataIP_ = sock_->GetRemoteSinIP();
    dataPort_ = std::to_string(port);
}

// Follows what the server asks for: PASS is sent only after 331 and ACCT only after 332. A 230
// reply to USER therefore succeeds without a password; any final 2xx counts as success.
bool TFTPSend::logonStep(const std::string& user, const std::string& pass) {
    int r = FTPCommand("USER " + user);
    if (r == 331) r = FTPCommand("PASS " + pass);
    if (r == 332) r = FTPCommand("ACCT " + Account);
    return r / 100 == 2;
}

bool TFTPSend::CustomLogon() {
    if (FWHost.empty()) return logonStep(UserName, Password);
    // The proxy is told the real target, with ":port" added only for a non-default port, for
    // example "host:2121".
    const std::string host =
        TargetHost +
        (TargetPort.empty() || TargetPort == cFtpProtocol ? std::string() : ":" + TargetPort);
    // Each case chains its steps with &&, so the first step that fails stops the sequence and
    // makes the login fail.
    switch (FWMode) {
    case 1: // SITE host
        return logonStep(FWUsername, FWPassword) && FTPCommand("SITE " + host) / 100 == 2 &&
               logonStep(UserName, Password);
    case 2: // USER after logon
        return logonStep(FWUsername, FWPassword) && logonStep(UserName + "@" + host, Password);
    case 3: // proxy OPEN
        return logonStep(FWUsername, FWPassword) && FTPCommand("OPEN " + host) / 100 == 2 &&
               logonStep(UserName, Password);
    case 4: // USER remoteID@fireID@remotehost
        return logonStep(UserName + "@" + FWUsername + "@" + host, Password + "@" + FWPassword);
    // This mode is written out by hand because the firewall password goes in ACCT, not PASS.
    case 5: { // USER remoteID@remotehost fireID, ACCT firepass
        int r = FTPCommand("USER " + UserName + "@" + host + " " + FWUsername);
        if (r == 331) r = FTPCommand("PASS " + Password);
        if (r == 332) r = FTPCommand("ACCT " + FWPassword);
        return r / 100 == 2;
    }
    case 6: // USER fireID@remotehost
        return logonStep(FWUsername + "@" + host, FWPassword) && logonStep(UserName, Password);
    case 7: // transparent
        return logonStep(FWUsername, FWPassword) && logonStep(UserName, Password);
    default: // USER remoteID@remotehost, no firewall logon
        return logonStep(UserName + "@" + host, Password);
    }
}

bool TFTPSend::Login() {
    // Starts from a clean state: the flags are reset and any earlier control and data connections
    // are closed before reconnecting.
    canResume_ = false;
    isTLS_ = false;
    isDataTLS_ = false;
    closeData();
    sock_->CloseSocket();
    sock_->SetStopFlag(false);
    sock_->ConnectionTimeout = Timeout;
    const std::string host = controlHost();
    // Through a firewall the port is FWPort, or 21 when FWPort is empty; without one it is
    // TargetPort.
    const std::string port =
        FWHost.empty() ? TargetPort : (FWPort.empty() ? std::string(cFtpProtocol) : FWPort);
    sock_->SSLHostName = host;
    sock_->Bind(IPInterface, cAnyPort);
    if (sock_->LastError() != 0) return false;
    sock_->Connect(host, port);
    if (sock_->LastError() != 0) return false;
    if (FullSSL) {
        sock_->SSLDoConnect();
        if (sock_->LastError() != 0) return false;
        isTLS_ = true;
    }
    int r = ReadResult();
    // A 120 greeting is followed by the real one, so one more reply is read.
    if (r == 120) r = ReadResult(); // "ready in a few minutes"
    if (r / 100 != 2) return false;
    if (AutoTLS && !isTLS_) {
        // A refused AUTH TLS ends the login: going on would send the
        // password in clear to whoever answered.
        if (FTPCommand("AUTH TLS") / 100 != 2) {
            if (sock_->LastError() == 0)
                sock_->SetError(kErrTLS, "The server refused AUTH TLS: " + resultString_);
            return false;
        }
        sock_->SSLDoConnect();
        if (sock_->LastError() != 0) return false;
        isTLS_ = true;
    }
    if (!CustomLogon()) return false;
    // PBSZ 0 goes before PROT. Unless PROT P is answered with 2xx, isDataTLS_ stays false and data
    // travels in clear.
    if (isTLS_) {
        FTPCommand("PBSZ 0");
        if (TLSonData)
            isDataTLS_ = FTPCommand("PROT P") / 100 == 2;
        else
            FTPCommand("PROT C");
    }
    // Servers refuse REST in ASCII mode; every transfer sets its own type.
    FTPCommand("TYPE I");
    // A 350 reply to REST 1 shows the server supports resume. REST 0 then resets the pending
    // offset so the next transfer starts at zero.
    if (FTPCommand("REST 1") == 350) {
        canResume_ = true;
        FTPCommand("REST 0");
    }
    return sock_->LastError() == 0;
}

bool TFTPSend::Logout() {
    // Everything is closed even when QUIT fails; the return value reports only the QUIT reply.
    const bool ok = FTPCommand("QUIT") / 100 == 2;
    closeData();
    sock_->CloseSocket();
    isTLS_ = false;
    isDataTLS_ = false;
    return ok;
}

void TFTPSend::Abort() {
    // ABOR is sent directly, not through FTPCommand, so no reply is read here; dataRead and
    // DataWrite read the replies that follow it.
    sock_->SendString("ABOR\r\n");
    dsock_->Abort();
    listener_->Abort();
}

void TFTPSend::TelnetAbort() {
    // Interrupt Process, then the Synch: IAC, and Data Mark as urgent data
    // (RFC 854). Over TLS nothing may travel beside the records (an urgent
    // byte would land in the middle of the record stream and break it), so
    // the whole sequence goes inside them, Data Mark included, before ABOR.
    if (sock_->Connected()) {
        if (isTLS_) {
            sock_->SendString("\xFF\xF4\xFF\xF2");
        } else {
            sock_->SendString("\xFF\xF4\xFF");
            const char dm = char(0xF2);
            ::send(sock_->Socket(), &dm, 1, MSG_OOB | MSG_NOSIGNAL);
        }
    }
    Abort();
}

bool TFTPSend::refuse(const std::string& argument) {
    // Sets the same error as FTPCommand's own check, but before any data socket is opened, so
    // nothing is left half set up.
    if (!unsafeArgument(argument)) return false;
    sock_->SetError(kErrRefused, "Refused: a CR, LF or NUL in an FTP command");
    return true;
}

bool TFTPSend::setType() {
    // Text transfers use ASCII type; otherwise binary.
    return FTPCommand(BinaryMode ? "TYPE I" : "TYPE A") / 100 == 2;
}

void TFTPSend::closeData() {
    dsock_->CloseSocket();
    listener_->CloseSocket();
}

bool TFTPSend::dataSocket() {
    // Any data socket or listener left from an earlier transfer is closed first, and the stop
    // flags that Abort may have set are cleared.
    closeData();
    dsock_->SetStopFlag(false);
    listener_->SetStopFlag(false);
    // PASV only carries IPv4 addresses, so on an IPv6 control connection passive mode goes
    // straight to EPSV.
    const bool v6 = sock_->IP6used();
    const std::string peer = sock_->GetRemoteSinIP();
    if (PassiveMode) {
        bool have = false;
        if (!v6 && FTPCommand("PASV") == 227) {
            ParseRemote(resultString_);
            have = !dataPort_.empty();
        }
        // After a PASV failure, EPSV is tried only when the failure came from the reply and not
        // from the socket.
        if (!have && sock_->LastError() == 0 && FTPCommand("EPSV") == 229) {
            ParseRemoteEPSV(resultString_);
            have = !dataPort_.empty();
        }
        if (!have) {
            if (sock_->LastError() == 0)
                sock_->SetError(kErrBadReply, "No passive data port: " + resultString_);
            return false;
        }
        // The data connection goes to the server we talk to, never to an
        // address a reply names (a hostile server could aim us elsewhere).
        dsock_->ConnectionTimeout = Timeout;
        dsock_->Bind(IPInterface, cAnyPort);
        // Only dataPort_ is used, together with peer; the address in a PASV reply is ignored.
        dsock_->Connect(peer, dataPort_);
        if (dsock_->LastError() != 0) {
            sock_->SetError(dsock_->LastError(), "Data connection: " + dsock_->LastErrorDesc());
            return false;
        }
        return true;
    }
    const std::string local = sock_->GetLocalSinIP();
    // The listener binds to the control connection's local address, so the address sent in PORT or
    // EPRT is one the server already reaches.
    listener_->Bind(local, ForceDefaultPort ? cFtpDataProtocol : cAnyPort);
    listener_->Listen();
    if (listener_->LastError() != 0) {
        sock_->SetError(listener_->LastError(), "Data listener: " + listener_->LastErrorDesc());
        return false;
    }
    const int port = listener_->GetLocalSinPort();
    dataIP_ = local;
    dataPort_ = std::to_string(port);
    bool ok = false;
    if (!v6) {
        std::string h = local;
        for (char& c : h)
            if (c == '.') c = ',';
        ok = FTPCommand("PORT " + h + "," + std::to_string(port / 256) + "," +
                        std::to_string(port % 256)) /
                 100 ==
             2;
    }
    // EPRT is the fallback after a refused PORT unless ForceOldPort is set; on IPv6 it is the only
    // form tried.
    if (!ok && (v6 || !ForceOldPort) && sock_->LastError() == 0)
        ok = FTPCommand("EPRT |" + std::string(v6 ? "2" : "1") + "|" + local + "|" +
                        std::to_string(port) + "|") /
                 100 ==
             2;
    if (!ok) {
        // A refused data port leaves no listener open for the next attempt.
        listener_->CloseSocket();
        if (sock_->LastError() == 0)
            sock_->SetError(kErrBadReply, "The server refused the data port: " + resultString_);
    }
    return ok;
}

bool TFTPSend::dataConnect() {
    if (!PassiveMode) {
        // Only the server we talk to may connect; anything else is dropped
        // and the wait goes on until the timeout.
        const std::string peer = sock_->GetRemoteSinIP();
        listener_->SetRecvTimeout(Timeout);
        for (;;) {
            // Each Accept waits up to Timeout. A connection from any address other than the
            // control peer is closed and the wait starts again.
            const TSocket fd = listener_->Accept();
            if (fd == INVALID_SOCKET) {
                sock_->SetError(listener_->LastError() ? listener_->LastError() : kErrTimeout,
                                "No data connection: " + listener_->LastErrorDesc());
                listener_->CloseSocket();
                return false;
            }
            dsock_->SetSocket(fd);
            if (dsock_->LastError() == 0 && dsock_->GetRemoteSinIP() == peer) break;
            dsock_->CloseSocket();
        }
        listener_->CloseSocket();
    }
    if (isDataTLS_) {
        dsock_->ConnectionTimeout = Timeout;
        dsock_->SSLHostName = sock_->SSLHostName;
        dsock_->SSLCAFile = sock_->SSLCAFile;
        // The control connection's session, offered for the same server
        // name: servers that require the data connection to resume it (to
        // know it comes from the client that logged in) accept it, others
        // make a full handshake. The certificate is checked either way.
        dsock_->SSLResumeSession = sock_->SSL() ? sock_->SSL()->Session() : nullptr;
        dsock_->SSLDoConnect();
        // Cleared right after the handshake, so the session is offered to this handshake only.
        dsock_->SSLResumeSession.reset();
        if (dsock_->LastError() != 0) {
            sock_->SetError(dsock_->LastError(), "Data connection: " + dsock_->LastErrorDesc());
            return false;
        }
    }
    return true;
}

bool TFTPSend::dataRead(rtl::TStream* dest, int64_t limit) {
    // A null dest fails without connecting, but the closing reply is still read below.
    bool ok = dest && dataConnect();
    int64_t total = 0;
    while (ok) {
        const std::string chunk = dsock_->RecvPacket(Timeout);
        // kErrClosed is the normal end of the data; limit 0 means no size limit.
        if (dsock_->LastError() == kErrClosed) break;
        if (dsock_->LastError() != 0) {
            sock_->SetError(dsock_->LastError(), "Data connection: " + dsock_->LastErrorDesc());
            ok = false;
            break;
        }
        total += int64_t(chunk.size());
        // total is checked before writing, so dest never receives the chunk that crosses the
        // limit. For example, with limit 100 and chunks of 60 and 50, the second chunk makes 110
        // and stops the read.
        if (limit > 0 && total > limit) {
            sock_->SetError(kErrTooLarge,
                            "The listing is larger than " + std::to_string(limit) + " bytes");
            ok = false;
            break;
        }
        try {
            dest->WriteBuffer(chunk.data(), int64_t(chunk.size()));
        } catch (const rtl::Exception& e) {
            sock_->SetError(kErrTooLarge, e.what());
            ok = false;
        }
    }
    // Captured before closeData closes dsock_.
    const bool stopped = dsock_->LastError() == kErrStopped;
    closeData();
    // ReadResult resets sock_'s error, so a data-side error is saved here and put back after the
    // closing reply when the transfer failed.
    const int saved = sock_->LastError();
    const std::string savedDesc = sock_->LastErrorDesc();
    const int r = ReadResult();
    // After ABOR the server answers the transfer (426) and then the ABOR.
    if (stopped && r == 426) ReadResult();
    if (!ok && saved != 0) sock_->SetError(saved, savedDesc);
    // Success needs both a clean data phase and a 2xx closing reply.
    return ok && r / 100 == 2;
}

bool TFTPSend::DataRead(rtl::TStream* dest) {
    return dataRead(dest, 0);
}

bool TFTPSend::DataWrite(rtl::TStream* source) {
    bool ok = source && dataConnect();
    if (ok) {
        // Sends from source's current position in 64 KiB blocks until Read returns 0 or less.
        std::string buf(65536, '\0');
        for (;;) {
            int64_t n = 0;
            try {
                n = source->Read(buf.data(), int64_t(buf.size()));
            } catch (const rtl::Exception& e) {
                sock_->SetError(kErrInvalid, e.what());
                ok = false;
                break;
            }
            if (n <= 0) break;
            dsock_->SendBuffer(buf.data(), int(n));
            if (dsock_->LastError() != 0) {
                sock_->SetError(dsock_->LastError(), "Data connection: " + dsock_->LastErrorDesc());
                ok = false;
                break;
            }
        }
    }
    const bool stopped = dsock_->LastError() == kErrStopped;
    // Only a TLS upload that ended cleanly gets the orderly close; any other upload is simply
    // closed.
    if (ok && dsock_->SSL()) closeUpload();
    closeData();
    const int saved = sock_->LastError();
    const std::string savedDesc = sock_->LastErrorDesc();
    const int r = ReadResult();
    if (stopped && r == 426) ReadResult();
    if (!ok && saved != 0) sock_->SetError(saved, savedDesc);
    return ok && r / 100 == 2;
}

void TFTPSend::closeUpload() {
    // Closing a socket with unread bytes waiting (TLS 1.3 session tickets
    // the server sent and an upload never reads) makes the system reset the
    // connection, and the server may lose the end of the file it had not
    // read yet. So: close_notify, our half of the connection closed, and
    // whatever the server still sends read until it closes.
    dsock_->ConnectionTimeout = 1; // send close_notify, do not wait here
    dsock_->SSLDoShutdown();
    // Nothing is half-closed when the socket is already gone after the shutdown.
    if (dsock_->Socket() < 0) return;
    ::shutdown(dsock_->Socket(), SHUT_WR);
    std::string rest;
    // Waits at most Timeout, capped at 10 s (10 s when Timeout is zero or less), and reads at most
    // 1 MiB, which is then dropped.
    dsock_->RecvToClose(rest, Timeout > 0 && Timeout < 10000 ? Timeout : 10000, 1 << 20);
}

bool TFTPSend::transfer(const std::string& command, rtl::TStream* stream, bool download,
                        int64_t limit) {
    // The data socket is set up before the command: in passive mode the PASV/EPSV reply must come
    // first, and in active mode the server connects only after PORT or EPRT.
    if (refuse(command) || !dataSocket()) return false;
    // A non-1xx reply means no data will come, so the socket or listener is closed without
    // reading.
    if (FTPCommand(command) / 100 != 1) {
        closeData();
        return false;
    }
    return download ? dataRead(stream, limit) : DataWrite(stream);
}

bool TFTPSend::List(const std::string& directory, bool nameList) {
    dataStream_->Clear();
    ftpList_->Clear();
    // Listings are always fetched as ASCII, whatever BinaryMode says, and are capped at
    // kMaxListingSize.
    if (refuse(directory) || FTPCommand("TYPE A") / 100 != 2) return false;
    std::string command = nameList ? "NLST" : "LIST";
    if (!directory.empty()) command += " " + directory;
    const bool ok = transfer(command, dataStream_.get(), true, kMaxListingSize);
    // Rewound even on failure, so DataStream is read from its start afterwards.
    dataStream_->SetPosition(0);
    if (!ok) return false;
    const QByteArray text = dataStream_->readRemaining();
    dataStream_->SetPosition(0);
    ftpList_->Lines()->SetText(text.toStdString());
    ftpList_->ParseLines();
    return true;
}

bool TFTPSend::RetrieveFile(const std::string& fileName, bool restore) {
    if (fileName.empty() || refuse(fileName) || !setType()) return false;
    std::unique_ptr<rtl::TFileStream> file;
    rtl::TStream* target = dataStream_.get();
    try {
        if (DirectFile) {
            const QString name = rtl::fromAnsi(DirectFileName);
            // Resuming needs restore, server support found at Login, and an existing local file;
            // otherwise the file is created anew.
            const bool resume =
                restore && canResume_ && QFile::exists(rtl::toNativeSeparators(name));
            file = std::make_unique<rtl::TFileStream>(
                name,
                resume ? uint16_t(rtl::fmOpenReadWrite | rtl::fmShareDenyWrite) : rtl::fmCreate);
            target = file.get();
        } else if (!(restore && canResume_)) {
            dataStream_->Clear();
        }
    } catch (const rtl::Exception& e) {
        sock_->SetError(kErrInvalid, e.what());
        return false;
    }
    // For example, with resume a local file of 1000 bytes gives REST 1000 and writing from offset
    // 1000. Without resume the offset is 0 and no REST is sent.
    const int64_t restoreAt = restore && canResume_ ? target->Size() : 0;
    target->Seek(restoreAt, rtl::TSeekOrigin::soBeginning);
    // A REST not answered with 350 stops before RETR, so no data is written at the wrong offset.
    if (restoreAt > 0 && FTPCommand("REST " + std::to_string(restoreAt)) != 350) return false;
    const bool ok = transfer("RETR " + fileName, target, true);
    if (!DirectFile) dataStream_->SetPosition(0);
    return ok;
}

bool TFTPSend::StoreFile(const std::string& fileName, bool restore) {
    if (fileName.empty() || refuse(fileName) || !setType()) return false;
    std::unique_ptr<rtl::TFileStream> file;
    rtl::TStream* source = dataStream_.get();
    try {
        if (DirectFile) {
            file = std::make_unique<rtl::TFileStream>(rtl::fromAnsi(DirectFileName),
                                                      rtl::fmOpenRead | rtl::fmShareDenyWrite);
            source = file.get();
        }
    } catch (const rtl::Exception& e) {
        sock_->SetError(kErrInvalid, e.what());
        return false;
    }
    int64_t restoreAt = 0;
    if (restore && canResume_) {
        // The server's size is the offset to resume from; -1 (no SIZE answer) becomes 0, which
        // means a full upload.
        restoreAt = std::max<int64_t>(FileSize(fileName), 0);
        if (restoreAt > source->Size()) {
            sock_->SetError(kErrInvalid, "The server's file is longer than the local one");
            return false;
        }
        if (restoreAt > 0 && FTPCommand("REST " + std::to_string(restoreAt)) != 350) return false;
    }
    // The upload starts from restoreAt, so only the part the server lacks is sent.
    source->Seek(restoreAt, rtl::TSeekOrigin::soBeginning);
    return transfer("STOR " + fileName, source, false);
}

bool TFTPSend::StoreUniqueFile() {
    // STOU lets the server choose the name; the whole source is always sent from offset 0.
    if (!setType()) return false;
    std::unique_ptr<rtl::TFileStream> file;
    rtl::TStream* source = dataStream_.get();
    try {
        if (DirectFile) {
            file = std::make_unique<rtl::TFileStream>(rtl::fromAnsi(DirectFileName),
                                                      rtl::fmOpenRead | rtl::fmShareDenyWrite);
            source = file.get();
        }
    } catch (const rtl::Exception& e) {
        sock_->SetError(kErrInvalid, e.what());
        return false;
    }
    source->Seek(0, rtl::TSeekOrigin::soBeginning);
    return transfer("STOU", source, false);
}

bool TFTPSend::AppendFile(const std::string& fileName) {
    if (fileName.empty() || refuse(fileName) || !setType()) return false;
    std::unique_ptr<rtl::TFileStream> file;
    rtl::TStream* source = dataStream_.get();
    try {
        if (DirectFile) {
            file = std::make_unique<rtl::TFileStream>(rtl::fromAnsi(DirectFileName),
                                                      rtl::fmOpenRead | rtl::fmShareDenyWrite);
            source = file.get();
        }
    } catch (const rtl::Exception& e) {
        sock_->SetError(kErrInvalid, e.what());
        return false;
    }
    // APPE always sends the whole source from its start, and the server adds it after the remote
    // file's end.
    source->Seek(0, rtl::TSeekOrigin::soBeginning);
    return transfer("APPE " + fileName, source, false);
}

bool TFTPSend::RenameFile(const std::string& oldName, const std::string& newName) {
    if (refuse(oldName) || refuse(newName)) return false;
    // RNTO is sent only after RNFR gets 350.
    return FTPCommand("RNFR " + oldName) == 350 && FTPCommand("RNTO " + newName) / 100 == 2;
}

bool TFTPSend::DeleteFile(const std::string& fileName) {
    return FTPCommand("DELE " + fileName) / 100 == 2;
}

int64_t TFTPSend::FileSize(const std::string& fileName) {
    if (FTPCommand("SIZE " + fileName) != 213) return -1;
    // For example, "213 4096" gives 4096 and "213 4096 bytes" takes only the first word;
    // non-numeric text gives -1.
    std::string rest =
        syna::TrimSP(resultString_.substr(std::min<size_t>(4, resultString_.size())));
    return parseCount(syna::SeparateLeft(rest, " "));
}

bool TFTPSend::NoOp() {
    return FTPCommand("NOOP") / 100 == 2;
}

bool TFTPSend::ChangeWorkingDir(const std::string& directory) {
    return FTPCommand("CWD " + directory) / 100 == 2;
}

bool TFTPSend::ChangeToParentDir() {
    return FTPCommand("CDUP") / 100 == 2;
}

bool TFTPSend::ChangeToRootDir() {
    return ChangeWorkingDir("/");
}

bool TFTPSend::DeleteDir(const std::string& directory) {
    return FTPCommand("RMD " + directory) / 100 == 2;
}

bool TFTPSend::CreateDir(const std::string& directory) {
    return FTPCommand("MKD " + directory) / 100 == 2;
}

std::string TFTPSend::GetCurrentDir() {
    if (FTPCommand("PWD") != 257) return {};
    // 257 "dir" text; a quote inside the name is doubled (RFC 959).
    const size_t q = resultString_.find('"');
    if (q == std::string::npos) return {};
    return syna::UnquoteStr(std::string_view(resultString_).substr(q), '"');
}

bool FtpGetFile(const std::string& ip, const std::string& port, const std::string& fileName,
                const std::string& localFile, const std::string& user, const std::string& pass) {
    // With DirectFile set, the file is written straight to localFile rather than DataStream.
    TFTPSend ftp;
    ftp.TargetHost = ip;
    ftp.TargetPort = port;
    ftp.UserName = user;
    ftp.Password = pass;
    ftp.DirectFile = true;
    ftp.DirectFileName = localFile;
    if (!ftp.Login()) return false;
    const bool ok = ftp.RetrieveFile(fileName, false);
    // Logout runs whether or not the transfer succeeded and does not change the return value.
    ftp.Logout();
    return ok;
}

bool FtpPutFile(const std::string& ip, const std::string& port, const std::string& fileName,
                const std::string& localFile, const std::string& user, const std::string& pass) {
    TFTPSend ftp;
    ftp.TargetHost = ip;
    ftp.TargetPort = port;
    ftp.UserName = user;
    ftp.Password = pass;
    // With DirectFile set, the upload is read straight from localFile.
    ftp.DirectFile = true;
    ftp.DirectFileName = localFile;
    if (!ftp.Login()) return false;
    const bool ok = ftp.StoreFile(fileName, false);
    ftp.Logout();
    return ok;
}

bool FtpInterServerTransfer(const std::string& fromIP, const std::string& fromPort,
                            const std::string& fromFile, const std::string& fromUser,
                            const std::string& fromPass, const std::string& toIP,
                            const std::string& toPort, const std::string& toFile,
                            const std::string& toUser, const std::string& toPass) {
    TFTPSend from, to;
    from.TargetHost = fromIP;
    from.TargetPort = fromPort;
    from.UserName = fromUser;
    from.Password = fromPass;
    to.TargetHost = toIP;
    to.TargetPort = toPort;
    to.UserName = toUser;
    to.Password = toPass;
    // A failed login on either side returns before any transfer command is sent.
    if (!from.Login() || !to.Login()) return false;
    // Both sides use binary type, and only the source is made passive.
    bool ok = from.FTPCommand("TYPE I") / 100 == 2 && to.FTPCommand("TYPE I") / 100 == 2 &&
              from.FTPCommand("PASV") == 227;
    if (ok) {
        // Here the address the source names is the point: the target
        // connects to it directly.
        from.ParseRemote(from.ResultString());
        ok = !from.DataPort().empty();
    }
    if (ok) {
        std::string h = from.DataIP();
        for (char& c : h)
            if (c == '.') c = ',';
        // stoi gets only digits here, at most 255*256+255 = 65535, so it cannot throw.
        const int port = std::stoi(from.DataPort());
        ok = to.FTPCommand("PORT " + h + "," + std::to_string(port / 256) + "," +
                           std::to_string(port % 256)) /
                 100 ==
             2;
    }
    // STOR goes first so the target connects to the source's passive port before RETR makes the
    // source send.
    ok = ok && to.FTPCommand("STOR " + toFile) / 100 == 1 &&
         from.FTPCommand("RETR " + fromFile) / 100 == 1;
    if (ok) {
        // Each side then sends its own closing reply, and both must be 2xx.
        const bool sent = from.ReadResult() / 100 == 2;
        const bool stored = to.ReadResult() / 100 == 2;
        ok = sent && stored;
    }
    from.Logout();
    to.Logout();
    return ok;
}

} // namespace net
