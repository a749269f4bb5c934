/*
 * Blocking socket calls built on non-blocking descriptors: every wait goes through waitFor, which
 * polls the descriptor next to the socket's own eventfd so that SetStopFlag or AbortSocket from
 * another thread can end it. A wait ends at the earliest of its own timeout, the nested per-call
 * deadline that CallDeadline sets and the exchange deadline, and a test clock set through
 * SetWaitClockForTests replaces the steady clock. Descriptors recorded through issueDescriptor
 * wait in a process-wide list until SetSocket claims one, with its read-ahead bytes and peer
 * address. Options are stored in options_ and applied again to each new descriptor, and errors go
 * to lastError_, OnStatus and, when RaiseExcept is set, an ESynapseError.
 */
#include "platform/net/blocksocket.h"

#include "platform/net/blocksocket_p.h"
#include "platform/net/socketregistry.h"

#include <QString>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>

namespace net {

namespace {

using Clock = std::chrono::steady_clock;

// When set, waitFor polls with a zero timeout and calls Idle instead of sleeping, so time moves
// only when the test moves it.
std::atomic<TWaitClock*> waitClock{nullptr};

// Descriptors Accept handed out and nobody has taken over yet. Only these
// may be written into a socket's Socket property: a number made up by a
// script, or another socket's descriptor, is refused.
struct Issued {
    int fd;
    // dropIssued matches on this, so entries die with the socket that recorded them.
    const TBlockSocket* issuer;
    // Bytes already read for this descriptor; they become the adopting socket's buffer_.
    std::string pending;
    // Copied into the adopter's remoteSin_ when present.
    std::optional<sockaddr_storage> peer;
};
// Guards issuedList, which sockets on any thread read and change.
std::mutex issuedLock;
std::vector<Issued> issuedList;

// The entry is removed as it is returned, so each recorded descriptor can be claimed once; a
// second claim of the same number finds nothing and is refused.
std::optional<Issued> claimIssued(int fd) {
    std::lock_guard lock(issuedLock);
    for (auto it = issuedList.begin(); it != issuedList.end(); ++it)
        if (it->fd == fd) {
            Issued taken = std::move(*it);
            issuedList.erase(it);
            return taken;
        }
    return std::nullopt;
}

// Closes what an issuer handed out and nobody took.
void dropIssued(const TBlockSocket* issuer) {
    std::lock_guard lock(issuedLock);
    // The descriptor is closed inside the predicate, still under the lock, so no claim can take it
    // between closing and erasing.
    std::erase_if(issuedList, [issuer](const Issued& i) {
        if (i.issuer != issuer) return false;
        ::close(i.fd);
        return true;
    });
}

// Rounds up to whole milliseconds: 1500 µs left gives 2 ms, so poll never wakes just before a
// deadline and spins; a deadline reached or passed gives 0.
int msLeft(Clock::time_point until, Clock::time_point now) {
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(until - now).count();
    return us <= 0 ? 0 : static_cast<int>((us + 999) / 1000);
}

} // namespace

// Passing nullptr returns every wait to the steady clock.
void SetWaitClockForTests(TWaitClock* clock) noexcept {
    waitClock.store(clock);
}

Clock::time_point WaitClockNow() {
    TWaitClock* clock = waitClock.load();
    return clock ? clock->Now() : Clock::now();
}

// The peer address is copied only when given; otherwise the entry carries none.
void issueDescriptor(int fd, const TBlockSocket* issuer, std::string pending,
                     const sockaddr_storage* peer) {
    std::lock_guard lock(issuedLock);
    issuedList.push_back(
        {fd, issuer, std::move(pending), peer ? std::optional(*peer) : std::nullopt});
}

ESynapseError::ESynapseError(int code, const std::string& message)
    : rtl::Exception(QString::fromLatin1(message.c_str())), ErrorCode(code), ErrorMessage(message) {
}

TBlockSocket::TBlockSocket() : TBlockSocket(std::string()) {}

// The constructing thread counts as owner until a wait on another thread takes it over;
// AbortSocket on the owner thread closes at once.
TBlockSocket::TBlockSocket(const std::string& stub) : stub_(stub) {
    // Registered first, so that the connection window can hook every socket.
    SocketList().registerSocket(this);
    wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    owner_.store(std::this_thread::get_id());
}

TBlockSocket::~TBlockSocket() {
    // The descriptor is closed before the list entries and the wake-up descriptor go, and the
    // socket leaves the registry last, the reverse of construction.
    closeDescriptor();
    dropIssued(this);
    if (wakeFd_ >= 0) ::close(wakeFd_);
    SocketList().unregisterSocket(this);
}

// --- errors

void TBlockSocket::SetError(int code, const std::string& desc) {
    // A nonzero code with no text takes GetErrorDesc's text; OnStatus then gets HR_Error with
    // "code,text".
    lastError_ = code;
    lastErrorDesc_ = desc.empty() && code != 0 ? GetErrorDesc(code) : desc;
    if (code != 0 && OnStatus)
        status(THookSocketReason::HR_Error, std::to_string(code) + "," + lastErrorDesc_);
}

void TBlockSocket::setErrno(int code) {
    SetError(code, {});
}

void TBlockSocket::ResetLastError() {
    lastError_ = 0;
    lastErrorDesc_.clear();
}

// Returns 0 after a successful call, since success clears the last error.
int TBlockSocket::SockCheck(int sockResult) {
    if (sockResult == -1)
        setErrno(errno);
    else
        ResetLastError();
    return lastError_;
}

void TBlockSocket::ExceptCheck() {
    // Would-block is never thrown, only recorded.
    if (RaiseExcept && lastError_ != 0 && lastError_ != kErrWouldBlock)
        throw ESynapseError(lastError_, lastErrorDesc_);
}

std::string TBlockSocket::GetErrorDesc(int errorCode) {
    switch (errorCode) {
    case 0:
        return {};
    case kErrTimeout:
        return "Connection timed out";
    case kErrClosed:
        return "Connection closed by the peer";
    case kErrStopped:
        return "Operation aborted";
    case kErrBadSocket:
        return "Not a descriptor this socket layer issued";
    case kErrResolve:
        return "Host not found";
    case kErrTLS:
        return "TLS error";
    case kErrTunnel:
        return "Proxy refused the tunnel";
    case kErrLineTooLong:
        return "Line too long";
    case kErrTooLarge:
        return "Reply too large";
    case kErrSocks:
        return "SOCKS proxy error";
    case kErrTooSlow:
        return "Exchange too slow";
    case kErrBadReply:
        return "Malformed reply";
    case kErrEncoding:
        return "Unsupported or corrupt content coding";
    case kErrRefused:
        return "Request refused: unsafe characters";
    default:
        // Any other code is taken as a system errno value.
        return std::strerror(errorCode);
    }
}

std::string TBlockSocket::GetErrorDescEx() const {
    return lastErrorDesc_.empty() ? GetErrorDesc(lastError_) : lastErrorDesc_;
}

void TBlockSocket::status(THookSocketReason reason, const std::string& value) {
    if (OnStatus) OnStatus(this, reason, value);
}

// --- waiting

void TBlockSocket::SetStopFlag(bool value) noexcept {
    // Writing the eventfd wakes a poll already under way; the counter may add up and waitFor
    // drains it.
    stop_.store(value);
    if (value && wakeFd_ >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] ssize_t n = ::write(wakeFd_, &one, sizeof one);
    }
}

// Saves the outer call's deadline, code and text for the destructor to restore. A nonpositive ms,
// or a deadline later than one already in force, leaves the outer one: with an outer deadline 500
// ms away, an inner 1000 ms one changes nothing and the outer code is reported.
TBlockSocket::CallDeadline::CallDeadline(TBlockSocket& s, int ms, int code, std::string desc)
    : s_(s), saved_(s.callDeadline_), savedCode_(s.callCode_), savedDesc_(s.callDesc_) {
    if (ms <= 0) return;
    const auto at = WaitClockNow() + std::chrono::milliseconds(ms);
    if (s.callDeadline_ && *s.callDeadline_ <= at) return;
    s.callDeadline_ = at;
    s.callCode_ = code;
    s.callDesc_ = std::move(desc);
}

TBlockSocket::CallDeadline::~CallDeadline() {
    s_.callDeadline_ = saved_;
    s_.callCode_ = savedCode_;
    s_.callDesc_ = std::move(savedDesc_);
}

// Unlike a call deadline, this one stays until cleared and spans every wait until then; a
// nonpositive ms clears it.
void TBlockSocket::SetExchangeDeadline(int ms, int code, const std::string& desc) {
    if (ms <= 0) {
        ClearExchangeDeadline();
        return;
    }
    exchangeDeadline_ = WaitClockNow() + std::chrono::milliseconds(ms);
    exchangeCode_ = code;
    exchangeDesc_ = desc;
}

void TBlockSocket::ClearExchangeDeadline() {
    exchangeDeadline_.reset();
}

// A timeout of 0 or less sets no limit of the wait's own; only the stop flag and the two deadlines
// end it. A negative fd makes the wait a sleep.
bool TBlockSocket::waitFor(int fd, short events, int timeout) {
    owner_.store(std::this_thread::get_id());
    const auto start = WaitClockNow();
    const std::optional<Clock::time_point> until =
        timeout > 0 ? std::optional(start + std::chrono::milliseconds(timeout)) : std::nullopt;
    for (;;) {
        // exchange consumes the flag, so one stop ends one wait.
        if (stop_.exchange(false)) {
            // AbortSocket from another thread only sets abortPending_; the descriptor is closed
            // here, on the waiting thread.
            if (abortPending_.exchange(false)) closeDescriptor();
            SetError(kErrStopped, "Operation aborted");
            return false;
        }
        const auto now = WaitClockNow();
        if (callDeadline_ && now >= *callDeadline_) {
            // The stop flag wins over deadlines, and the call deadline over the exchange deadline,
            // when several hold at once.
            SetError(callCode_, callDesc_);
            return false;
        }
        if (exchangeDeadline_ && now >= *exchangeDeadline_) {
            SetError(exchangeCode_, exchangeDesc_);
            return false;
        }
        if (until && now >= *until) {
            if (fd < 0) return true; // a sleep that ran its course
            SetError(kErrTimeout, "Connection timed out");
            return false;
        }
        // The poll slice is the smallest time left among the three deadlines, -1 (wait without
        // limit) when none is set: own timeout 300 ms away and exchange deadline 120 ms away gives
        // 120.
        int slice = -1;
        for (const auto& at : {until, callDeadline_, exchangeDeadline_})
            if (at) {
                const int left = msLeft(*at, now);
                if (slice < 0 || left < slice) slice = left;
            }
        // With a heartbeat, poll never waits longer than HeartbeatRate; a quiet slice calls
        // OnHeartbeat, and the loop checks the deadlines again.
        const bool beat = HeartbeatRate > 0 && OnHeartbeat && (slice < 0 || slice > HeartbeatRate);
        if (beat) slice = HeartbeatRate;
        pollfd fds[2];
        int n = 0;
        if (fd >= 0) fds[n++] = {fd, events, 0};
        // The wake-up descriptor is always last, which is why fds[n - 1] is tested for it.
        fds[n++] = {wakeFd_, POLLIN, 0};
        TWaitClock* clock = waitClock.load();
        const int rc = ::poll(fds, static_cast<nfds_t>(n), clock ? 0 : slice);
        if (rc < 0) {
            if (errno == EINTR) continue;
            setErrno(errno);
            return false;
        }
        if (rc == 0 && clock) {
            clock->Idle(); // a test's clock: it moves when the test says
            continue;
        }
        // Any event on the descriptor, an error or hang-up included, counts as ready; the read or
        // write that follows reports the failure.
        if (fd >= 0 && fds[0].revents != 0) return true;
        if (fds[n - 1].revents != 0) {
            uint64_t drained;
            // The eventfd is non-blocking, so this loop stops once the counter is empty.
            while (::read(wakeFd_, &drained, sizeof drained) > 0) {
            }
            continue; // the flag is looked at on top
        }
        if (rc == 0 && beat) OnHeartbeat(this);
    }
}

// A zero timeout is one poll that checks neither the stop flag nor the deadlines; a negative one
// waits with no limit of its own. A timeout is not kept as an error, and without a descriptor the
// result is false with no error set.
bool TBlockSocket::CanRead(int timeout) {
    const int fd = fd_.load();
    if (fd < 0) return false;
    status(THookSocketReason::HR_CanRead);
    if (timeout == 0) {
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, 0) > 0;
    }
    if (waitFor(fd, POLLIN, timeout < 0 ? 0 : timeout)) {
        ResetLastError();
        return true;
    }
    if (lastError_ == kErrTimeout) ResetLastError();
    ExceptCheck();
    return false;
}

// Bytes already buffered count as readable without touching the descriptor.
bool TBlockSocket::CanReadEx(int timeout) {
    return !buffer_.empty() || CanRead(timeout);
}

bool TBlockSocket::CanWrite(int timeout) {
    const int fd = fd_.load();
    if (fd < 0) return false;
    status(THookSocketReason::HR_CanWrite);
    if (timeout == 0) {
        pollfd p{fd, POLLOUT, 0};
        return ::poll(&p, 1, 0) > 0;
    }
    if (waitFor(fd, POLLOUT, timeout < 0 ? 0 : timeout)) {
        ResetLastError();
        return true;
    }
    if (lastError_ == kErrTimeout) ResetLastError();
    ExceptCheck();
    return false;
}

// next is the earliest time the next bytes may go: at 1000 bytes/s, 500 bytes move it 500 ms on.
// Pulling it up to now first keeps an idle spell from saving up credit for a burst.
void TBlockSocket::throttle(int bandwidth, int64_t bytes, Clock::time_point& next) {
    if (bandwidth <= 0 || bytes <= 0) return;
    const auto now = WaitClockNow();
    if (next < now) next = now;
    next += std::chrono::microseconds(bytes * 1000000 / bandwidth);
    if (next > now) waitFor(-1, 0, msLeft(next, now));
}

// --- the descriptor

bool TBlockSocket::makeSocket(int family) {
    // Every created descriptor is non-blocking, since all waiting is done in waitFor; stored
    // options are applied before OnCreateSocket sees it.
    const int type = GetSocketType();
    const int fd = ::socket(family, type | SOCK_NONBLOCK | SOCK_CLOEXEC, GetSocketProtocol());
    if (fd < 0) {
        setErrno(errno);
        return false;
    }
    fd_.store(fd);
    family_ = family;
    ip6used_ = family == AF_INET6;
    status(THookSocketReason::HR_SocketCreate, family == AF_INET6 ? "IPv6" : "IPv4");
    applyOptions();
    ResetLastError();
    if (OnCreateSocket) OnCreateSocket(this);
    return true;
}

// The family comes from the descriptor itself, and O_NONBLOCK is forced for the same reason as in
// makeSocket.
void TBlockSocket::adoptDescriptor(int fd) {
    fd_.store(fd);
    sockaddr_storage sa{};
    socklen_t len = sizeof sa;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
    family_ = sa.ss_family;
    ip6used_ = family_ == AF_INET6;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    applyOptions();
    GetSins();
    ResetLastError();
}

void TBlockSocket::closeDescriptor() {
    // exchange hands the number to one caller, so two closes never close it twice.
    const int fd = fd_.exchange(-1);
    if (fd >= 0) {
        ::close(fd);
        status(THookSocketReason::HR_SocketClose);
    }
    buffer_.clear();
    family_ = 0;
    ip6used_ = false;
    abortPending_.store(false);
}

// Does nothing when a descriptor exists; a Family other than these two creates none.
void TBlockSocket::CreateSocket() {
    ResetLastError();
    if (fd_.load() >= 0) return;
    if (Family == TSocketFamily::SF_IP4) makeSocket(AF_INET);
    if (Family == TSocketFamily::SF_IP6) makeSocket(AF_INET6);
    ExceptCheck();
}

void TBlockSocket::CreateSocketByName(const std::string& value) {
    ResetLastError();
    if (fd_.load() >= 0) return;
    std::vector<sockaddr_storage> addrs;
    // The first resolved address decides the family.
    if (resolve(value, "0", false, addrs)) makeSocket(addrs.front().ss_family);
    ExceptCheck();
}

void TBlockSocket::CloseSocket() {
    closeDescriptor();
}

void TBlockSocket::AbortSocket() {
    const int fd = fd_.load();
    // owner_ is the thread that last waited on this socket, so here no other thread is taken to be
    // inside a call.
    if (owner_.load() == std::this_thread::get_id()) {
        CloseSocket();
        return;
    }
    // Another thread is (or may be) inside a call: wake it; it closes the
    // descriptor itself, so the number is never reused under its feet
    // (every call waits in poll with the wake-up descriptor beside it).
    (void)fd;
    abortPending_.store(true);
    SetStopFlag(true);
}

void TBlockSocket::SetSocket(TSocket value) {
    // Setting the descriptor already held succeeds without change.
    if (value >= 0 && value == fd_.load()) {
        ResetLastError();
        return;
    }
    // Negative numbers are refused without looking at the list.
    std::optional<Issued> issued = value < 0 ? std::nullopt : claimIssued(value);
    if (!issued) {
        SetError(kErrBadSocket, "Not a descriptor this socket layer issued");
        ExceptCheck();
        return;
    }
    // The current connection is closed only after the claim succeeds, so a refused number leaves
    // it open.
    CloseSocket();
    adoptDescriptor(value);
    buffer_ = std::move(issued->pending);
    if (issued->peer) remoteSin_ = *issued->peer;
}

// --- options

void TBlockSocket::applyOption(const TSynaOption& o) {
    const int fd = fd_.load();
    if (fd < 0) return;
    const bool v6 = family_ == AF_INET6;
    int value = o.Value;
    int flag = o.Enabled ? 1 : 0;
    int rc = 0;
    switch (o.Option) {
    case TSynaOptionType::SOT_Linger: {
        // Value is in milliseconds and the system wants seconds: 2500 becomes 2.
        linger l{o.Enabled ? 1 : 0, o.Value / 1000};
        rc = ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
        break;
    }
    case TSynaOptionType::SOT_RecvBuff:
    case TSynaOptionType::SOT_SendBuff: {
        // A size is a floor: setting one at all stops the system from
        // growing the buffer with the connection's needs (which a 64 KiB
        // buffer would cost a tenth of the throughput), so only a size above
        // the system's own is asked for.
        const int opt = o.Option == TSynaOptionType::SOT_RecvBuff ? SO_RCVBUF : SO_SNDBUF;
        int current = 0;
        socklen_t len = sizeof current;
        // When the size cannot be read, it is asked for anyway.
        if (::getsockopt(fd, SOL_SOCKET, opt, &current, &len) == 0 && value <= current) break;
        rc = ::setsockopt(fd, SOL_SOCKET, opt, &value, sizeof value);
        break;
    }
    case TSynaOptionType::SOT_Reuse:
        rc = ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &flag, sizeof flag);
        break;
    case TSynaOptionType::SOT_TTL:
        rc = v6 ? ::setsockopt(fd, IPPROTO_IPV6, IPV6_UNICAST_HOPS, &value, sizeof value)
                : ::setsockopt(fd, IPPROTO_IP, IP_TTL, &value, sizeof value);
        break;
    case TSynaOptionType::SOT_Broadcast:
        rc = ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &flag, sizeof flag);
        break;
    case TSynaOptionType::SOT_MulticastTTL:
        rc = v6 ? ::setsockopt(fd, IPPROTO_IPV6, IPV6_MULTICAST_HOPS, &value, sizeof value)
                : ::setsockopt(fd, IPPROTO_IP, IP_MULTICAST_TTL, &value, sizeof value);
        break;
    case TSynaOptionType::SOT_MulticastLoop:
        rc = v6 ? ::setsockopt(fd, IPPROTO_IPV6, IPV6_MULTICAST_LOOP, &flag, sizeof flag)
                : ::setsockopt(fd, IPPROTO_IP, IP_MULTICAST_LOOP, &flag, sizeof flag);
        break;
    case TSynaOptionType::SOT_NonBlock:
    case TSynaOptionType::SOT_RecvTimeout:
    case TSynaOptionType::SOT_SendTimeout:
        break; // kept by the socket itself: every wait is ours
    }
    // Only a failing setsockopt is recorded; a skipped buffer size leaves rc at 0.
    if (rc != 0) setErrno(errno);
}

// Replaces any earlier option of the same type, applies it now if a descriptor exists, and keeps
// it for later descriptors; the option is stored even when applying it fails and ExceptCheck
// throws.
void TBlockSocket::delayOption(TSynaOptionType type, bool enabled, int value) {
    std::erase_if(options_, [type](const auto& o) { return o->Option == type; });
    auto o = std::make_unique<TSynaOption>();
    o->Option = type;
    o->Enabled = enabled;
    o->Value = value;
    ResetLastError();
    applyOption(*o);
    options_.push_back(std::move(o));
    ExceptCheck();
}

void TBlockSocket::applyOptions() {
    for (const auto& o : options_)
        applyOption(*o);
}

void TBlockSocket::SetSizeRecvBuffer(int value) {
    sizeRecvBuffer_ = value;
    delayOption(TSynaOptionType::SOT_RecvBuff, true, value);
}

void TBlockSocket::SetSizeSendBuffer(int value) {
    sizeSendBuffer_ = value;
    delayOption(TSynaOptionType::SOT_SendBuff, true, value);
}

void TBlockSocket::SetNonBlockMode(bool value) {
    nonBlockMode_ = value;
}

// Without a descriptor this is the stored value; with one it is read live, and a failed read gives
// 0.
int TBlockSocket::TTL() const {
    const int fd = fd_.load();
    if (fd < 0) return ttl_;
    int value = 0;
    socklen_t len = sizeof value;
    if (family_ == AF_INET6)
        ::getsockopt(fd, IPPROTO_IPV6, IPV6_UNICAST_HOPS, &value, &len);
    else
        ::getsockopt(fd, IPPROTO_IP, IP_TTL, &value, &len);
    return value;
}

void TBlockSocket::SetTTL(int value) {
    ttl_ = value;
    delayOption(TSynaOptionType::SOT_TTL, true, value);
}

void TBlockSocket::SetLinger(bool enable, int linger) {
    delayOption(TSynaOptionType::SOT_Linger, enable, linger);
}

void TBlockSocket::EnableReuse(bool value) {
    delayOption(TSynaOptionType::SOT_Reuse, value, 0);
}

void TBlockSocket::SetTimeout(int timeout) {
    SetSendTimeout(timeout);
    SetRecvTimeout(timeout);
}

void TBlockSocket::SetSendTimeout(int timeout) {
    sendTimeout_ = timeout;
}

void TBlockSocket::SetRecvTimeout(int timeout) {
    recvTimeout_ = timeout;
}

int TBlockSocket::GetSocketType() const {
    return SOCK_STREAM;
}

int TBlockSocket::GetSocketProtocol() const {
    return IPPROTO_TCP;
}

// A failed FIONREAD or a missing descriptor gives 0.
int TBlockSocket::WaitingData() {
    const int fd = fd_.load();
    int avail = 0;
    if (fd >= 0 && ::ioctl(fd, FIONREAD, &avail) != 0) avail = 0;
    return avail;
}

int TBlockSocket::WaitingDataEx() {
    return static_cast<int>(buffer_.size()) + WaitingData();
}

// Discards buffered bytes, then reads until the system reports none waiting or a read returns
// nothing; any read error is cleared at the end.
void TBlockSocket::Purge() {
    buffer_.clear();
    char scratch[4096];
    while (WaitingData() > 0)
        if (readRaw(scratch, sizeof scratch, 1) <= 0) break;
    ResetLastError();
}

} // namespace net
