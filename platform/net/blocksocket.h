#pragma once
// TBlockSocket: the blocking socket every network class of the program is
// made of. Every call waits at most its timeout (milliseconds; 0 or less
// waits without end, or until StopFlag) and leaves its outcome in LastError
// (0 = success) and LastErrorDesc; with RaiseExcept a failing call also
// throws ESynapseError. Received bytes that a call did not hand out stay in
// LineBuffer for the next one.
//
// Every socket registers itself in the live-socket registry (SocketList)
// from its constructor to its destructor. StopFlag (or AbortSocket) may be
// set from any thread: a wait in progress ends at once with kErrStopped.
//
// Texts are 8-bit strings; addresses are numeric text ("127.0.0.1", "::1").

#include "platform/rtl/exceptions.h"
#include "platform/rtl/object.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <vector>

namespace rtl {
class TStream;
class TStrings;
} // namespace rtl

namespace net {

using TSocket = int;
inline constexpr TSocket INVALID_SOCKET = -1;

inline constexpr const char* SynapseRelease = "38";
inline constexpr const char* cLocalhost = "127.0.0.1";
inline constexpr const char* cAnyHost = "0.0.0.0";
inline constexpr const char* cBroadcast = "255.255.255.255";
inline constexpr const char* c6Localhost = "::1";
inline constexpr const char* c6AnyHost = "::0";
inline constexpr const char* c6Broadcast = "ffff::1";
inline constexpr const char* cAnyPort = "0";

// What a socket reports to its status hook.
enum class THookSocketReason {
    HR_ResolvingBegin,
    HR_ResolvingEnd,
    HR_SocketCreate,
    HR_SocketClose,
    HR_Bind,
    HR_Connect,
    HR_CanRead,
    HR_CanWrite,
    HR_Listen,
    HR_Accept,
    HR_ReadCount,
    HR_WriteCount,
    HR_Wait,
    HR_Error
};

enum class TSocketFamily { SF_Any, SF_IP4, SF_IP6 };
enum class TSocksType { ST_Socks5, ST_Socks4 };
enum class TSSLType { LT_all, LT_SSLv2, LT_SSLv3, T_TLSv1, LT_TLSv1_1, LT_SSHv2 };
enum class TSynaOptionType {
    SOT_Linger,
    SOT_RecvBuff,
    SOT_SendBuff,
    SOT_NonBlock,
    SOT_RecvTimeout,
    SOT_SendTimeout,
    SOT_Reuse,
    SOT_TTL,
    SOT_Broadcast,
    SOT_MulticastTTL,
    SOT_MulticastLoop
};

// One socket option, kept until the descriptor exists and applied then.
class TSynaOption : public rtl::TObject {
    KS_RTL_CLASS(TSynaOption, "TSynaOption", rtl::TObject)
public:
    TSynaOptionType Option = TSynaOptionType::SOT_Linger;
    bool Enabled = false;
    int Value = 0;
};

// An IPv4 header as raw sockets see it.
struct TIPHeader {
    uint8_t VerLen;
    uint8_t TOS;
    uint16_t TotalLen;
    uint16_t Identifer;
    uint16_t FragOffsets;
    uint8_t TTL;
    uint8_t Protocol;
    uint16_t CheckSum;
    uint32_t SourceIp;
    uint32_t DestIp;
    uint32_t Options;
};

// Raised by a failing call when RaiseExcept is set.
class ESynapseError : public rtl::Exception {
public:
    ESynapseError(int code, const std::string& message);
    const char* className() const noexcept override { return "ESynapseError"; }
    const char* parentClassName() const noexcept override { return "Exception"; }
    int ErrorCode;
    std::string ErrorMessage;
};

// Error codes: the system's errno values, plus our own.
inline constexpr int kErrWouldBlock = 11;     // EAGAIN: NonBlockMode and nothing to do now
inline constexpr int kErrBadSocket = 9;       // EBADF: a descriptor this layer did not issue
inline constexpr int kErrInvalid = 22;        // EINVAL
inline constexpr int kErrClosed = 104;        // ECONNRESET: the peer closed the connection
inline constexpr int kErrNotConnected = 107;  // ENOTCONN
inline constexpr int kErrTimeout = 110;       // ETIMEDOUT
inline constexpr int kErrStopped = 125;       // ECANCELED: StopFlag or AbortSocket
inline constexpr int kErrResolve = 11001;     // the host name has no address
inline constexpr int kErrTLS = 10091;         // TLS handshake, certificate or record failure
inline constexpr int kErrTunnel = 10092;      // the proxy refused the CONNECT tunnel
inline constexpr int kErrLineTooLong = 10093; // a line exceeded MaxLineLength
inline constexpr int kErrTooLarge = 10094;    // a reply or a part of it beyond its limit
inline constexpr int kErrSocks = 10095;       // the SOCKS proxy refused or broke the exchange
inline constexpr int kErrTooSlow = 10096;     // a bounded exchange ran past its deadline or rate
inline constexpr int kErrBadReply = 10097;    // a reply that breaks its protocol
inline constexpr int kErrEncoding = 10098;    // a body in an unknown or corrupt coding
inline constexpr int kErrRefused = 10099;     // a request refused before sending (unsafe text)

// The clock of every wait, deadline and rate check of this layer (and of
// the protocol clients' rate floors). Tests of deadlines install their own,
// which moves only when they move it, so that what they check does not
// depend on how fast the machine runs: while one is installed, a wait that
// finds nothing ready calls Idle() and looks again instead of sleeping.
class TWaitClock {
public:
    virtual ~TWaitClock() = default;
    virtual std::chrono::steady_clock::time_point Now() = 0;
    virtual void Idle() = 0;
};
// nullptr gives the system's steady clock back. Install before any socket
// waits and remove after the last one has.
void SetWaitClockForTests(TWaitClock* clock) noexcept;
std::chrono::steady_clock::time_point WaitClockNow();

class TBlockSocket : public rtl::TObject {
    KS_RTL_CLASS(TBlockSocket, "TBlockSocket", rtl::TObject)
public:
    using StatusHook = std::function<void(TBlockSocket*, THookSocketReason, const std::string&)>;
    using MonitorHook = std::function<void(TBlockSocket*, bool writing, const void*, int32_t)>;
    using DataFilterHook = std::function<void(TBlockSocket*, std::string& value)>;
    using SocketHook = std::function<void(TBlockSocket*)>;

    // Create: CreateAlternate without a stub.
    TBlockSocket();
    // CreateAlternate: registers the socket first of all (the stub names a
    // socket library on other systems and is kept only as text).
    explicit TBlockSocket(const std::string& stub);
    ~TBlockSocket() override;
    TBlockSocket(const TBlockSocket&) = delete;
    TBlockSocket& operator=(const TBlockSocket&) = delete;

    // --- the descriptor
    // Makes the descriptor of Family (SF_Any: none yet; it is made by the
    // first Bind, Connect or send from the address family in use).
    void CreateSocket();
    // Makes the descriptor of the family of the address Value resolves to.
    void CreateSocketByName(const std::string& value);
    virtual void CloseSocket();
    // Closes at once; from another thread it ends the call in progress,
    // which then closes the descriptor on its own thread.
    virtual void AbortSocket();
    // Binds the local side ("0.0.0.0"/"::0" with port "0" binds nothing).
    virtual void Bind(const std::string& ip, const std::string& port);
    virtual void Connect(const std::string& ip, const std::string& port);

    // --- sends (all of the data, or an error)
    virtual int SendBuffer(const void* buffer, int length);
    void SendByte(uint8_t data);
    void SendString(const std::string& data);
    // SendString for a text that holds a secret (an FTP PASS): the peer
    // gets data, OnMonitor sees shown in its place, once.
    void SendSecretString(const std::string& data, const std::string& shown);
    // Four bytes in the machine's order (little-endian).
    void SendInteger(int32_t data);
    // Four bytes of length in network order, then the data.
    void SendBlock(const std::string& data);
    // From the stream's position to its end.
    void SendStreamRaw(rtl::TStream* stream);
    // The size as SendInteger, then the data.
    void SendStream(rtl::TStream* stream);
    // The size in network order (as Indy expects), then the data.
    void SendStreamIndy(rtl::TStream* stream);
    // A datagram to the remote address (SetRemoteSin) on datagram sockets.
    virtual int SendBufferTo(const void* buffer, int length);

    // --- receives
    // Whatever is there, at most length bytes (waits up to the receive
    // timeout, SetRecvTimeout, for the first byte).
    virtual int RecvBuffer(void* buffer, int length);
    // Exactly length bytes, or an error (what arrived stays in LineBuffer).
    int RecvBufferEx(void* buffer, int length, int timeout);
    std::string RecvBufferStr(int length, int timeout);
    uint8_t RecvByte(int timeout);
    int32_t RecvInteger(int timeout);
    // One line without its end (see ConvertLineEnd). Bounded by
    // MaxLineLength and, with a timeout, by LineTimeLimit(timeout) in all.
    std::string RecvString(int timeout);
    // Up to the terminator (not included); the same bounds as RecvString.
    std::string RecvTerminated(int timeout, const std::string& terminator);
    // What is buffered, or the next packet (datagram) that arrives.
    std::string RecvPacket(int timeout);
    // Four bytes of length in network order, then that many bytes.
    std::string RecvBlock(int timeout);
    // Writes into the stream until the peer closes (success) or an error.
    void RecvStreamRaw(rtl::TStream* stream, int timeout);
    void RecvStreamSize(rtl::TStream* stream, int timeout, int size);
    void RecvStream(rtl::TStream* stream, int timeout);
    void RecvStreamIndy(rtl::TStream* stream, int timeout);
    // A datagram, recording where it came from as the remote address.
    virtual int RecvBufferFrom(void* buffer, int length);
    // What is buffered, else one read straight into buffer: at most
    // length bytes, 0 with LastError set on error or the peer's close.
    int RecvSome(void* buffer, int length, int timeout);
    // The next byte without taking it.
    uint8_t PeekByte(int timeout);
    // Appends until the peer closes (true) or an error (false); the bytes
    // read stay in out either way. More than limit bytes (> 0) stop it
    // with kErrTooLarge.
    bool RecvToClose(std::string& out, int timeout, int64_t limit);

    // Bytes readable at once (the system's count; WaitingDataEx adds
    // LineBuffer).
    virtual int WaitingData();
    int WaitingDataEx();
    // Drops what is buffered and what is waiting.
    void Purge();
    void SetLinger(bool enable, int linger);

    // --- addresses
    void GetSinLocal();
    void GetSinRemote();
    void GetSins();
    void SetRemoteSin(const std::string& ip, const std::string& port);
    std::string GetLocalSinIP() const;
    std::string GetRemoteSinIP() const;
    int GetLocalSinPort() const;
    int GetRemoteSinPort() const;
    std::string LocalName();
    void ResolveNameToIP(const std::string& name, rtl::TStrings* ipList);
    std::string ResolveName(const std::string& name);
    std::string ResolveIPToName(const std::string& ip);
    uint16_t ResolvePort(const std::string& port);

    // --- errors
    void ResetLastError();
    // Turns a system call's result into LastError (errno when it is -1).
    int SockCheck(int sockResult);
    // Throws ESynapseError for a pending error when RaiseExcept is set.
    void ExceptCheck();
    static std::string GetErrorDesc(int errorCode);
    std::string GetErrorDescEx() const;
    int LastError() const { return lastError_; }
    const std::string& LastErrorDesc() const { return lastErrorDesc_; }
    // Reports an error found above the socket (a protocol client's), so
    // that LastError and LastErrorDesc say why an exchange failed.
    void SetError(int code, const std::string& desc);

    // --- waiting
    virtual bool CanRead(int timeout);
    // CanRead that also counts LineBuffer.
    bool CanReadEx(int timeout);
    bool CanWrite(int timeout);
    void EnableReuse(bool value);
    void SetTimeout(int timeout);
    void SetSendTimeout(int timeout);
    void SetRecvTimeout(int timeout);
    virtual int GetSocketType() const;
    virtual int GetSocketProtocol() const;
    // The whole time a line read may take for a timeout: twice the timeout
    // (0 or less: no bound).
    static int LineTimeLimit(int timeout) { return timeout > 0 ? 2 * timeout : 0; }
    // Bounds every wait from now on by one deadline (ms from now; 0 or
    // less clears it): a wait that reaches it fails with code and desc.
    void SetExchangeDeadline(int ms, int code, const std::string& desc);
    void ClearExchangeDeadline();

    // --- properties
    TSocket Socket() const { return fd_.load(); }
    // Takes over a descriptor that Accept issued; anything else is refused
    // with kErrBadSocket and the current descriptor stays.
    void SetSocket(TSocket value);
    bool Connected() const { return fd_.load() >= 0; }
    const std::string& LineBuffer() const { return buffer_; }
    void SetLineBuffer(const std::string& value) { buffer_ = value; }
    int SizeRecvBuffer() const { return sizeRecvBuffer_; }
    void SetSizeRecvBuffer(int value);
    int SizeSendBuffer() const { return sizeSendBuffer_; }
    void SetSizeSendBuffer(int value);
    bool NonBlockMode() const { return nonBlockMode_; }
    void SetNonBlockMode(bool value);
    int TTL() const;
    void SetTTL(int value);
    bool IP6used() const { return ip6used_; }
    int RecvCounter() const { return static_cast<int>(recvCounter_); }
    int SendCounter() const { return static_cast<int>(sendCounter_); }
    int64_t RecvCounter64() const { return recvCounter_; }
    int64_t SendCounter64() const { return sendCounter_; }
    void SetMaxBandwidth(int value) { MaxSendBandwidth = MaxRecvBandwidth = value; }
    bool StopFlag() const noexcept { return stop_.load(); }
    void SetStopFlag(bool value) noexcept;
    // StopFlag := true.
    void Abort() noexcept { SetStopFlag(true); }
    int RecvTimeout() const { return recvTimeout_; }
    int SendTimeout() const { return sendTimeout_; }

    int Tag = 0;
    bool RaiseExcept = false;
    int64_t MaxLineLength = 1 << 20; // 0: no limit
    int MaxSendBandwidth = 0;        // bytes per second (0: no cap)
    int MaxRecvBandwidth = 0;
    // Lines end at LF (a CR before it dropped); without, only CR LF does.
    bool ConvertLineEnd = false;
    TSocketFamily Family = TSocketFamily::SF_Any;
    bool PreferIP4 = true;
    // The timeout of a multi-read call applies to each wait (true) or to
    // the whole call (false).
    bool InterPacketTimeout = true;
    int SendMaxChunk = 0; // bytes per send call (0: no split)
    int NonblockSendTimeout = 15000;
    int ConnectionTimeout = 0; // ms for resolving, connecting and handshakes
    int HeartbeatRate = 0;     // ms; with OnHeartbeat, waits wake that often

    StatusHook OnStatus;
    MonitorHook OnMonitor;
    DataFilterHook OnReadFilter;
    SocketHook OnCreateSocket;
    SocketHook OnHeartbeat;

    // The resolver used for names (tests put a slow one in its place).
    using ResolverFn =
        std::function<int(const std::string& host, const std::string& port, int family,
                          int socktype, bool passive, std::vector<sockaddr_storage>& out)>;
    static void SetResolverForTests(ResolverFn fn);

protected:
    friend class TSSLConnection;
    friend class TSocksBlockSocket;
    void setErrno(int code);
    void status(THookSocketReason reason, const std::string& value = {});
    // Waits for fd (-1: only time passes; then reaching the timeout is
    // success) until the timeout, a deadline, the stop flag or an error.
    bool waitFor(int fd, short events, int timeout);
    bool waitSocket(short events, int timeout) { return waitFor(fd_.load(), events, timeout); }
    // Resolves host:port into addresses, ordered by Family and PreferIP4;
    // obeys ConnectionTimeout and the stop flag.
    bool resolve(const std::string& host, const std::string& port, bool passive,
                 std::vector<sockaddr_storage>& out);
    bool makeSocket(int family);
    void adoptDescriptor(int fd);
    void closeDescriptor();
    bool connectAddress(const sockaddr_storage& addr);
    // One read of at most size bytes; 0 means the peer closed. Derived
    // classes put TLS or datagrams here.
    virtual int64_t readRaw(char* buf, int64_t size, int timeout);
    virtual bool writeRaw(const char* data, int64_t size, int timeout);
    // Makes the descriptor a send needs, when a class can (datagrams).
    virtual bool ensureSocketForSend();
    // Reads once more into LineBuffer (filter, counters, hooks, caps).
    bool fillBuffer(int timeout);
    // Counters, hooks and the receive cap for n bytes just read at data.
    bool accountRead(const char* data, int64_t n);
    bool sendAll(const char* data, int64_t size);
    // While a secret is sent: what OnMonitor is shown instead.
    const std::string* monitorShown_ = nullptr;
    std::string recvLine(int timeout, const std::string& terminator, bool convert);
    void throttle(int bandwidth, int64_t bytes, std::chrono::steady_clock::time_point& next);
    void applyOption(const TSynaOption& option);
    void delayOption(TSynaOptionType type, bool enabled, int value);
    // Every option again, on a new descriptor.
    void applyOptions();

    // A bound on the waits of one call, restored when the call ends.
    class CallDeadline {
    public:
        CallDeadline(TBlockSocket& s, int ms, int code, std::string desc);
        ~CallDeadline();

    private:
        TBlockSocket& s_;
        std::optional<std::chrono::steady_clock::time_point> saved_;
        int savedCode_;
        std::string savedDesc_;
    };

    std::atomic<int> fd_{-1};
    int wakeFd_ = -1;
    std::atomic<bool> stop_{false};
    std::atomic<bool> abortPending_{false};
    std::atomic<std::thread::id> owner_; // the thread that used the socket last
    int lastError_ = 0;
    std::string lastErrorDesc_;
    std::string stub_;
    std::string buffer_; // received and not yet handed out
    sockaddr_storage localSin_{};
    sockaddr_storage remoteSin_{};
    int family_ = 0; // AF_INET / AF_INET6 of the descriptor
    bool ip6used_ = false;
    int sizeRecvBuffer_ = 65536;
    int sizeSendBuffer_ = 65536;
    bool nonBlockMode_ = false;
    int ttl_ = 0;
    int recvTimeout_ = 0;
    int sendTimeout_ = 0;
    int64_t recvCounter_ = 0;
    int64_t sendCounter_ = 0;
    std::chrono::steady_clock::time_point nextSend_{}, nextRecv_{};
    std::vector<std::unique_ptr<TSynaOption>> options_;
    std::optional<std::chrono::steady_clock::time_point> exchangeDeadline_;
    int exchangeCode_ = 0;
    std::string exchangeDesc_;
    std::optional<std::chrono::steady_clock::time_point> callDeadline_;
    int callCode_ = 0;
    std::string callDesc_;
};

} // namespace net
