#pragma once
// TTCPBlockSocket: a blocking TCP client socket. Every call waits at most its
// timeout (milliseconds; 0 or less waits without end) and leaves its outcome
// in LastError (0 = success) and LastErrorDesc; nothing throws. Connect
// resolves the host (IPv4 or IPv6, the first address that answers wins),
// optionally through an HTTP CONNECT tunnel, and runs the TLS handshake with
// certificate and host-name verification when SSLDoConnect is asked for.
//
// Every socket registers itself in the live-socket registry (SocketList)
// for its whole life. Abort may be called from any thread: the call in
// progress and every later one end with kErrStopped until ResetStop.

#include "platform/rtl/object.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace net {

class TSSLConnection;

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

// Error codes beyond the system's errno values.
inline constexpr int kErrTimeout = 110;       // ETIMEDOUT
inline constexpr int kErrClosed = 104;        // ECONNRESET: the peer closed the connection
inline constexpr int kErrStopped = 125;       // ECANCELED: Abort was called
inline constexpr int kErrResolve = 11001;     // the host name has no address
inline constexpr int kErrTLS = 10091;         // TLS handshake, certificate or record failure
inline constexpr int kErrTunnel = 10092;      // the proxy refused the CONNECT tunnel
inline constexpr int kErrLineTooLong = 10093; // a line exceeded MaxLineLength
inline constexpr int kErrNotConnected = 107;  // ENOTCONN

class TTCPBlockSocket : public rtl::TObject {
    KS_RTL_CLASS(TTCPBlockSocket, "TTCPBlockSocket", rtl::TObject)
public:
    using StatusHook = std::function<void(TTCPBlockSocket*, THookSocketReason, const std::string&)>;
    using MonitorHook = std::function<void(TTCPBlockSocket*, bool writing, const void*, int32_t)>;
    using HeartbeatHook = std::function<void(TTCPBlockSocket*)>;

    TTCPBlockSocket();
    ~TTCPBlockSocket() override;

    // Binds the next connection's local side to an address ("" or "0.0.0.0":
    // any).
    void Bind(const std::string& ip, const std::string& port);
    // Connects to host:port (host may be a name, an IPv4 or an IPv6 address
    // with or without brackets). Uses the tunnel when HTTPTunnelIP is set.
    void Connect(const std::string& host, const std::string& port);
    // Runs the TLS handshake on the open connection, verifying the peer's
    // certificate against the system's trust store (plus SSLCAFile) and its
    // name against SSLHostName (or the connected host).
    void SSLDoConnect();
    void CloseSocket();
    bool Connected() const { return fd_ >= 0; }

    // Sends all of the bytes.
    void SendString(const std::string& data);
    void SendBuffer(const void* data, int64_t size);
    // Up to size bytes, whatever arrives first (buffered bytes first).
    std::string RecvPacket(int timeout);
    // Exactly size bytes, or an error (what arrived stays lost).
    std::string RecvBufferEx(int64_t size, int timeout);
    // One line without its end. With ConvertLineEnd a line ends at LF and a
    // CR before it is dropped; without, only CR LF ends a line.
    std::string RecvString(int timeout);
    // Appends until the peer closes (success) or an error (failure); the
    // bytes read stay in out either way. More than limit bytes stop it
    // with kErrTooLarge.
    bool RecvToClose(std::string& out, int timeout, int64_t limit);
    // True when a read would not block (data waiting, or the peer's close).
    bool CanRead(int timeout);
    // Bytes that can be read at once.
    int64_t WaitingData();

    void Abort() noexcept;
    void ResetStop() noexcept { stop_.store(false); }
    bool Stopped() const noexcept { return stop_.load(); }

    int LastError() const { return lastError_; }
    const std::string& LastErrorDesc() const { return lastErrorDesc_; }
    const std::string& GetRemoteSinIP() const { return remoteIp_; }

    // Settings.
    bool ConvertLineEnd = false;
    int ConnectionTimeout = 0; // milliseconds for Connect and the TLS handshake (0: no limit)
    int SendTimeout = 0;       // milliseconds a send may wait for room (0: no limit)
    int64_t MaxLineLength = 1 << 20;
    int SizeRecvBuffer = 65536;
    int SizeSendBuffer = 65536;
    // HTTP tunnel (CONNECT through a proxy); empty IP: none.
    std::string HTTPTunnelIP, HTTPTunnelPort, HTTPTunnelUser, HTTPTunnelPass;
    int HTTPTunnelTimeout = 30000;
    // TLS peer name (empty: the host given to Connect) and extra trust.
    std::string SSLHostName;
    std::string SSLCAFile;

    // Hooks; HeartbeatRate > 0 calls OnHeartbeat that often while a call waits.
    StatusHook OnStatus;
    MonitorHook OnMonitor;
    HeartbeatHook OnHeartbeat;
    int HeartbeatRate = 0;

    static constexpr int kErrTooLarge = 10094;

private:
    friend class TSSLConnection;
    void setError(int code, const std::string& desc);
    void setErrno(int code);
    void status(THookSocketReason reason, const std::string& value = {});
    // Waits for the descriptor; false with LastError set on timeout/stop/error.
    bool waitFor(short events, int timeout);
    bool connectDirect(const std::string& host, const std::string& port);
    bool openTunnel(const std::string& host, const std::string& port);
    // One read of at most size bytes into buf; 0 means the peer closed.
    int64_t readSome(char* buf, int64_t size, int timeout);
    bool fillBuffer(int timeout);

    int fd_ = -1;
    int wakeFd_ = -1;
    std::atomic<bool> stop_{false};
    int lastError_ = 0;
    std::string lastErrorDesc_;
    std::string bindIp_, bindPort_;
    std::string connectedHost_;
    std::string remoteIp_;
    std::string buffer_; // received and not yet handed out
    std::unique_ptr<TSSLConnection> ssl_;
};

} // namespace net
