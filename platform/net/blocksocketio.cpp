// TBlockSocket: sends and receives.
#include "platform/net/blocksocket.h"

#include "platform/rtl/scopeguard.h"
#include "platform/rtl/stream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>

namespace net {

namespace {

// The read size used when no receive buffer size is set, and the slice size for stream sends.
constexpr int64_t kSlice = 65536;

uint32_t bigEndian(const std::string& four) {
    const auto* b = reinterpret_cast<const unsigned char*>(four.data());
    // Reads the first four bytes as network order, most significant first: 00 00 01 02 gives 258.
    return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | uint32_t(b[3]);
}

// Produces the four length bytes used by SendBlock and SendStreamIndy: 5 gives 00 00 00 05.
std::string bigEndianBytes(uint32_t v) {
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

// Produces the same value with its least significant byte first, used by SendInteger and
// SendStream.
std::string littleEndianBytes(uint32_t v) {
    return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

uint32_t littleEndian(const std::string& four) {
    const auto* b = reinterpret_cast<const unsigned char*>(four.data());
    return uint32_t(b[3]) << 24 | uint32_t(b[2]) << 16 | uint32_t(b[1]) << 8 | uint32_t(b[0]);
}

} // namespace

// --- the raw transfer (derived classes add TLS and datagrams)

int64_t TBlockSocket::readRaw(char* buf, int64_t size, int timeout) {
    for (;;) {
        const int fd = fd_.load();
        if (fd < 0) {
            SetError(kErrNotConnected, "Not connected");
            return -1;
        }
        const ssize_t n = ::recv(fd, buf, static_cast<size_t>(size), 0);
        // A result of 0 means the peer closed, and callers turn it into kErrClosed.
        if (n >= 0) return n;
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // In non-blocking mode an empty socket becomes kErrWouldBlock at once instead of a
            // wait.
            if (nonBlockMode_) {
                SetError(kErrWouldBlock, {});
                return -1;
            }
            if (!waitFor(fd, POLLIN, timeout)) return -1;
            continue;
        }
        setErrno(errno);
        return -1;
    }
}

bool TBlockSocket::writeRaw(const char* data, int64_t size, int timeout) {
    int64_t done = 0;
    while (done < size) {
        const int fd = fd_.load();
        if (fd < 0) {
            SetError(kErrNotConnected, "Not connected");
            return false;
        }
        // MSG_NOSIGNAL makes a write to a closed peer fail with EPIPE instead of raising SIGPIPE.
        const ssize_t n = ::send(fd, data + done, static_cast<size_t>(size - done), MSG_NOSIGNAL);
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // In non-blocking mode, a full send buffer is waited on for NonblockSendTimeout
            // instead of the caller's timeout.
            if (!waitFor(fd, POLLOUT, nonBlockMode_ ? NonblockSendTimeout : timeout)) return false;
            continue;
        }
        // A send that accepted no bytes without an error is reported as kErrClosed.
        setErrno(n < 0 ? errno : kErrClosed);
        return false;
    }
    return true;
}

bool TBlockSocket::ensureSocketForSend() {
    SetError(kErrNotConnected, "Not connected");
    return false;
}

bool TBlockSocket::sendAll(const char* data, int64_t size) {
    if (fd_.load() < 0 && !ensureSocketForSend()) return false;
    int64_t done = 0;
    // The loop runs at least once, so an empty send still reaches the monitor and status hooks
    // with a count of 0.
    do {
        int64_t n = size - done;
        if (SendMaxChunk > 0 && n > SendMaxChunk) n = SendMaxChunk;
        // Each chunk is at most an eighth of MaxSendBandwidth and never below 1, so 8000 gives
        // chunks of 1000 bytes.
        if (MaxSendBandwidth > 0 && n > std::max(1, MaxSendBandwidth / 8))
            n = std::max(1, MaxSendBandwidth / 8);
        if (n > 0 && !writeRaw(data + done, n, sendTimeout_)) return false;
        sendCounter_ += n;
        // During SendSecretString the monitor sees the shown text once, on the first chunk, and
        // never the real bytes.
        if (OnMonitor && !monitorShown_)
            OnMonitor(this, true, data + done, static_cast<int32_t>(n));
        else if (OnMonitor && done == 0)
            OnMonitor(this, true, monitorShown_->data(),
                      static_cast<int32_t>(monitorShown_->size()));
        if (OnStatus) status(THookSocketReason::HR_WriteCount, std::to_string(n));
        done += n;
        // throttle can pause before the next chunk, and a stop found during the pause ends the
        // send.
        throttle(MaxSendBandwidth, n, nextSend_);
        if (lastError_ == kErrStopped) return false;
    } while (done < size);
    ResetLastError();
    return true;
}

bool TBlockSocket::fillBuffer(int timeout) {
    // Every read asks for at least 65536 bytes, unless the receive bandwidth limit caps it lower.
    int64_t chunk = sizeRecvBuffer_ > 0 ? sizeRecvBuffer_ : kSlice;
    if (chunk < 65536) chunk = 65536; // datagrams up to their largest size
    if (MaxRecvBandwidth > 0) chunk = std::min<int64_t>(chunk, std::max(1, MaxRecvBandwidth / 8));
    const size_t old = buffer_.size();
    // The buffer grows by the whole chunk first and is cut back to what arrived, so a failed read
    // adds nothing.
    buffer_.resize(old + static_cast<size_t>(chunk));
    const int64_t n = readRaw(buffer_.data() + old, chunk, timeout);
    buffer_.resize(old + static_cast<size_t>(n > 0 ? n : 0));
    if (n == 0) SetError(kErrClosed, "Connection closed by the peer");
    if (n <= 0) return false;
    // The filter sees only the bytes just read and may rewrite them before they are counted.
    if (OnReadFilter) {
        std::string part = buffer_.substr(old);
        OnReadFilter(this, part);
        buffer_.replace(old, std::string::npos, part);
    }
    return accountRead(buffer_.data() + old, n);
}

bool TBlockSocket::accountRead(const char* data, int64_t n) {
    recvCounter_ += n;
    if (OnMonitor) OnMonitor(this, false, data, static_cast<int32_t>(n));
    if (OnStatus) status(THookSocketReason::HR_ReadCount, std::to_string(n));
    throttle(MaxRecvBandwidth, n, nextRecv_);
    // Returns false only when the hooks or the throttle left a stop.
    return lastError_ != kErrStopped;
}

int TBlockSocket::RecvSome(void* buffer, int length, int timeout) {
    if (length <= 0) return 0;
    // With a read filter, data must go through fillBuffer so that it is filtered; otherwise the
    // read goes straight to the caller's memory.
    if (buffer_.empty() && OnReadFilter && !fillBuffer(timeout)) return 0;
    // Bytes that were already buffered are returned first, without a socket read, even when there
    // are fewer than length.
    if (!buffer_.empty()) {
        const size_t n = std::min(buffer_.size(), static_cast<size_t>(length));
        std::memcpy(buffer, buffer_.data(), n);
        buffer_.erase(0, n);
        ResetLastError();
        return static_cast<int>(n);
    }
    int64_t want = length;
    if (MaxRecvBandwidth > 0) want = std::min<int64_t>(want, std::max(1, MaxRecvBandwidth / 8));
    const int64_t n = readRaw(static_cast<char*>(buffer), want, timeout);
    if (n == 0) SetError(kErrClosed, "Connection closed by the peer");
    if (n <= 0 || !accountRead(static_cast<const char*>(buffer), n)) return n > 0 ? int(n) : 0;
    ResetLastError();
    return static_cast<int>(n);
}

// --- sends

int TBlockSocket::SendBuffer(const void* buffer, int length) {
    // Returns length on success and 0 on failure, never a partial count.
    const bool ok = sendAll(static_cast<const char*>(buffer), length);
    ExceptCheck();
    return ok ? length : 0;
}

int TBlockSocket::SendBufferTo(const void* buffer, int length) {
    return SendBuffer(buffer, length);
}

void TBlockSocket::SendByte(uint8_t data) {
    sendAll(reinterpret_cast<const char*>(&data), 1);
    ExceptCheck();
}

void TBlockSocket::SendString(const std::string& data) {
    sendAll(data.data(), static_cast<int64_t>(data.size()));
    ExceptCheck();
}

void TBlockSocket::SendSecretString(const std::string& data, const std::string& shown) {
    monitorShown_ = &shown;
    // The guard clears monitorShown_ on every exit, so later sends show their real bytes.
    const auto restore = rtl::onScopeExit([this] { monitorShown_ = nullptr; });
    sendAll(data.data(), static_cast<int64_t>(data.size()));
    ExceptCheck();
}

void TBlockSocket::SendInteger(int32_t data) {
    SendString(littleEndianBytes(static_cast<uint32_t>(data)));
}

void TBlockSocket::SendBlock(const std::string& data) {
    SendString(bigEndianBytes(static_cast<uint32_t>(data.size())) + data);
}

void TBlockSocket::SendStreamRaw(rtl::TStream* stream) {
    if (!stream) return;
    std::string chunk;
    for (;;) {
        chunk.resize(kSlice);
        const int64_t n = stream->Read(chunk.data(), kSlice);
        if (n <= 0) break;
        if (!sendAll(chunk.data(), n)) break;
    }
    ExceptCheck();
}

void TBlockSocket::SendStream(rtl::TStream* stream) {
    if (!stream) return;
    // The prefix counts only the bytes from the current position to the end.
    const int64_t left = stream->Size() - stream->Position();
    SendString(littleEndianBytes(static_cast<uint32_t>(left)));
    // The body is sent only when the length prefix went out without an error.
    if (lastError_ == 0) SendStreamRaw(stream);
}

void TBlockSocket::SendStreamIndy(rtl::TStream* stream) {
    if (!stream) return;
    const int64_t left = stream->Size() - stream->Position();
    SendString(bigEndianBytes(static_cast<uint32_t>(left)));
    if (lastError_ == 0) SendStreamRaw(stream);
}

// --- receives

int TBlockSocket::RecvBuffer(void* buffer, int length) {
    if (length <= 0) return 0;
    // At most one read is made, so fewer than length bytes may come back.
    if (buffer_.empty() && !fillBuffer(recvTimeout_)) {
        ExceptCheck();
        return 0;
    }
    const size_t n = std::min(buffer_.size(), static_cast<size_t>(length));
    std::memcpy(buffer, buffer_.data(), n);
    buffer_.erase(0, n);
    ResetLastError();
    return static_cast<int>(n);
}

int TBlockSocket::RecvBufferFrom(void* buffer, int length) {
    return RecvBuffer(buffer, length);
}

int TBlockSocket::RecvBufferEx(void* buffer, int length, int timeout) {
    if (length <= 0) {
        ResetLastError();
        return 0;
    }
    // With InterPacketTimeout, 0 is passed instead of timeout, so only each fillBuffer wait
    // carries it.
    CallDeadline bound(*this, InterPacketTimeout ? 0 : timeout, kErrTimeout,
                       "Connection timed out");
    char* out = static_cast<char*>(buffer);
    size_t done = std::min(buffer_.size(), static_cast<size_t>(length));
    std::memcpy(out, buffer_.data(), done);
    buffer_.erase(0, done);
    while (done < static_cast<size_t>(length)) {
        if (!fillBuffer(timeout)) {
            // Keep what arrived for the next call, as a line read would.
            buffer_.insert(0, out, done);
            ExceptCheck();
            return 0;
        }
        const size_t n = std::min(buffer_.size(), static_cast<size_t>(length) - done);
        std::memcpy(out + done, buffer_.data(), n);
        buffer_.erase(0, n);
        done += n;
    }
    ResetLastError();
    return length;
}

std::string TBlockSocket::RecvBufferStr(int length, int timeout) {
    if (length <= 0) {
        ResetLastError();
        return {};
    }
    CallDeadline bound(*this, InterPacketTimeout ? 0 : timeout, kErrTimeout,
                       "Connection timed out");
    // Reads until length bytes are buffered, and any excess stays for the next call.
    while (buffer_.size() < static_cast<size_t>(length))
        if (!fillBuffer(timeout)) {
            ExceptCheck();
            return {};
        }
    std::string out = buffer_.substr(0, static_cast<size_t>(length));
    buffer_.erase(0, static_cast<size_t>(length));
    ResetLastError();
    return out;
}

uint8_t TBlockSocket::RecvByte(int timeout) {
    const std::string b = RecvBufferStr(1, timeout);
    // A failure also gives 0, so only the error state tells it apart from a zero byte.
    return b.empty() ? 0 : static_cast<uint8_t>(b[0]);
}

int32_t TBlockSocket::RecvInteger(int timeout) {
    const std::string b = RecvBufferStr(4, timeout);
    return b.size() == 4 ? static_cast<int32_t>(littleEndian(b)) : 0;
}

uint8_t TBlockSocket::PeekByte(int timeout) {
    if (buffer_.empty() && !fillBuffer(timeout)) {
        ExceptCheck();
        return 0;
    }
    ResetLastError();
    // The byte stays in the buffer for the next read.
    return static_cast<uint8_t>(buffer_[0]);
}

std::string TBlockSocket::recvLine(int timeout, const std::string& terminator, bool convert) {
    if (!convert && terminator.empty()) {
        SetError(kErrInvalid, "Empty terminator");
        return {};
    }
    // A peer that sends a line a byte at a time cannot hold the call for
    // longer than the line's whole bound.
    const int bound = InterPacketTimeout ? LineTimeLimit(timeout) : timeout;
    CallDeadline guard(*this, bound, InterPacketTimeout ? kErrTooSlow : kErrTimeout,
                       InterPacketTimeout
                           ? "Line not complete within " + std::to_string(bound) + " ms"
                           : "Connection timed out");
    // The offset up to which the buffer has already been scanned, so each new read is searched
    // only from there on.
    size_t searched = 0;
    // A whole line that arrived at once still has to keep to the limit.
    auto take = [this](size_t length, size_t skip) {
        std::string line = buffer_.substr(0, length);
        buffer_.erase(0, length + skip);
        // A line that is too long is still removed from the buffer, terminator included, before
        // the error is set.
        if (MaxLineLength > 0 && static_cast<int64_t>(line.size()) > MaxLineLength) {
            SetError(kErrLineTooLong,
                     "Line longer than " + std::to_string(MaxLineLength) + " bytes");
            return std::string();
        }
        ResetLastError();
        return line;
    };
    for (;;) {
        if (convert) {
            const size_t lf = buffer_.find('\n', searched);
            if (lf != std::string::npos) {
                // A CR before the LF is dropped: "abc\r\n" gives end 3 and skip 2, so the line is
                // "abc".
                const size_t end = lf > 0 && buffer_[lf - 1] == '\r' ? lf - 1 : lf;
                return take(end, lf + 1 - end);
            }
            searched = buffer_.size();
        } else {
            const size_t at = buffer_.find(terminator, searched);
            if (at != std::string::npos) return take(at, terminator.size());
            // The scan backs off terminator.size() - 1 bytes so that a terminator split across
            // reads is found: with "\r\n" and "ab\r" buffered, the next search starts at 2.
            searched =
                buffer_.size() >= terminator.size() ? buffer_.size() - terminator.size() + 1 : 0;
        }
        // The limit also applies while waiting, so a peer cannot grow the buffer without bound
        // before sending a terminator.
        if (MaxLineLength > 0 && static_cast<int64_t>(buffer_.size()) > MaxLineLength) {
            SetError(kErrLineTooLong,
                     "Line longer than " + std::to_string(MaxLineLength) + " bytes");
            return {};
        }
        if (!fillBuffer(timeout)) return {};
    }
}

std::string TBlockSocket::RecvString(int timeout) {
    // With ConvertLineEnd, a bare LF also ends a line; without it, only "\r\n" does.
    std::string line = recvLine(timeout, "\r\n", ConvertLineEnd);
    ExceptCheck();
    return line;
}

std::string TBlockSocket::RecvTerminated(int timeout, const std::string& terminator) {
    std::string line = recvLine(timeout, terminator, false);
    ExceptCheck();
    return line;
}

std::string TBlockSocket::RecvPacket(int timeout) {
    if (buffer_.empty() && !fillBuffer(timeout)) {
        ExceptCheck();
        return {};
    }
    ResetLastError();
    // Hands over everything buffered in one piece and leaves the buffer empty.
    return std::exchange(buffer_, std::string());
}

std::string TBlockSocket::RecvBlock(int timeout) {
    const std::string head = RecvBufferStr(4, timeout);
    if (head.size() != 4) return {};
    const uint32_t size = bigEndian(head);
    // Sizes above INT32_MAX are refused because RecvBufferStr takes an int length.
    if (size > INT32_MAX) {
        SetError(kErrTooLarge, "Block larger than 2 GiB");
        ExceptCheck();
        return {};
    }
    return RecvBufferStr(static_cast<int>(size), timeout);
}

void TBlockSocket::RecvStreamRaw(rtl::TStream* stream, int timeout) {
    for (;;) {
        if (!buffer_.empty()) {
            if (stream) stream->WriteBuffer(buffer_.data(), static_cast<int64_t>(buffer_.size()));
            buffer_.clear();
        }
        if (!fillBuffer(timeout)) break;
    }
    // Reading until the peer closes is the expected end here, so kErrClosed does not count as an
    // error.
    if (lastError_ == kErrClosed) ResetLastError();
    ExceptCheck();
}

void TBlockSocket::RecvStreamSize(rtl::TStream* stream, int timeout, int size) {
    CallDeadline bound(*this, InterPacketTimeout ? 0 : timeout, kErrTimeout,
                       "Connection timed out");
    for (int64_t left = size; left > 0;) {
        // A new read is made only once the buffer is empty, and buffered bytes beyond size stay
        // for later calls.
        if (buffer_.empty() && !fillBuffer(timeout)) {
            ExceptCheck();
            return;
        }
        const size_t n = std::min(buffer_.size(), static_cast<size_t>(left));
        if (stream) stream->WriteBuffer(buffer_.data(), static_cast<int64_t>(n));
        buffer_.erase(0, n);
        left -= static_cast<int64_t>(n);
    }
    ResetLastError();
}

void TBlockSocket::RecvStream(rtl::TStream* stream, int timeout) {
    const std::string head = RecvBufferStr(4, timeout);
    // The four header bytes are read least significant first, the byte order SendStream uses.
    if (head.size() == 4) RecvStreamSize(stream, timeout, static_cast<int>(littleEndian(head)));
}

void TBlockSocket::RecvStreamIndy(rtl::TStream* stream, int timeout) {
    const std::string head = RecvBufferStr(4, timeout);
    // The four header bytes are read most significant first, the byte order SendStreamIndy uses.
    if (head.size() == 4) RecvStreamSize(stream, timeout, static_cast<int>(bigEndian(head)));
}

bool TBlockSocket::RecvToClose(std::string& out, int timeout, int64_t limit) {
    for (;;) {
        if (!buffer_.empty()) {
            // The limit is checked before appending, so out never grows beyond it.
            if (limit > 0 && static_cast<int64_t>(out.size() + buffer_.size()) > limit) {
                SetError(kErrTooLarge, "Reply larger than " + std::to_string(limit) + " bytes");
                return false;
            }
            out += buffer_;
            buffer_.clear();
        }
        if (!fillBuffer(timeout)) {
            // A close by the peer ends the reply normally and clears the error.
            if (lastError_ == kErrClosed) {
                ResetLastError();
                return true;
            }
            return false;
        }
    }
}

} // namespace net
