/*
 * Runs a loopback TCP server for tests on a background thread and hands each accepted connection,
 * one at a time, to a test-supplied handler through a buffering Connection. The constructor binds
 * to port 0 so the kernel picks a free port, reads that port back with getsockname, and only then
 * starts the thread, so port() and url() are valid as soon as construction returns. run() polls
 * the listener in short slices so it notices stop_. It wraps each accepted descriptor in a
 * Connection, calls the handler, and closes the descriptor once the handler returns. Connection
 * keeps the bytes it has received but not yet returned, so readRequest and readBytes can be mixed
 * on one stream.
 */
#pragma once
// A tiny TCP server on 127.0.0.1 for network tests: it accepts connections
// one after another on its own thread and hands each to the test's handler,
// which reads requests and writes canned replies.

#include <arpa/inet.h>
#include <atomic>
#include <cctype>
#include <functional>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace net::testing {

// Buffers incoming bytes so that a read that receives more than one request keeps the surplus for
// the next call.
class Connection {
public:
    explicit Connection(int fd) : fd_(fd) {}
    // Reads one request: the header block and, when it names a length, the
    // body. Empty when the peer closed first.
    std::string readRequest(int timeoutMs = 5000) {
        for (;;) {
            // The header block ends at the first blank line, and total counts the 4-byte
            // separator. Example: "GET / HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc" gives end 33
            // and total 33+4+3 = 40, which is the whole buffer.
            const size_t end = buffer_.find("\r\n\r\n");
            if (end != std::string::npos) {
                size_t total = end + 4;
                // The name is matched on a lower-cased copy of the same length, so offsets carry
                // over to buffer_. stoul skips the blank after the colon and stops at the "\r".
                const size_t cl = lowerCopy(buffer_.substr(0, end)).find("content-length:");
                // With "Expect: 100-continue" the body is not counted, so the header alone comes
                // back and the handler can answer before the client sends the body.
                if (cl != std::string::npos && !expectsContinue(buffer_.substr(0, end)))
                    total += std::stoul(buffer_.substr(cl + 15));
                if (buffer_.size() >= total) {
                    std::string req = buffer_.substr(0, total);
                    buffer_.erase(0, total);
                    return req;
                }
            }
            // On timeout or close, whatever is buffered is returned (a partial request, or empty)
            // and the buffer is left empty.
            if (!fill(timeoutMs)) return std::exchange(buffer_, std::string());
        }
    }
    // Reads exactly n bytes (fewer when the peer closes).
    std::string readBytes(size_t n, int timeoutMs = 5000) {
        // Bytes already buffered from an earlier read are used first, and more are received only
        // for the remainder.
        while (buffer_.size() < n)
            if (!fill(timeoutMs)) break;
        std::string out = buffer_.substr(0, n);
        buffer_.erase(0, out.size());
        return out;
    }
    void send(const std::string& bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of SIGPIPE.
            // The loop covers partial sends and stops quietly on the first failure.
            const ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return;
            done += size_t(n);
        }
    }
    int fd() const { return fd_; }

private:
    static std::string lowerCopy(std::string s) {
        for (char& c : s)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }
    static bool expectsContinue(const std::string& head) {
        return lowerCopy(head).find("expect: 100-continue") != std::string::npos;
    }
    bool fill(int timeoutMs) {
        pollfd p{fd_, POLLIN, 0};
        // poll returns 0 on timeout and -1 on error; both end the fill.
        if (::poll(&p, 1, timeoutMs) <= 0) return false;
        char buf[65536];
        const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
        // A recv of 0 is an orderly close by the peer.
        if (n <= 0) return false;
        buffer_.append(buf, size_t(n));
        return true;
    }
    int fd_;
    std::string buffer_;
};

class TestServer {
public:
    using Handler = std::function<void(Connection&)>;

    explicit TestServer(Handler handler) : handler_(std::move(handler)) {
        // sin_port stays 0, so bind takes an ephemeral port, which getsockname below reports.
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 16);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { run(); });
    }
    ~TestServer() {
        // Setting stop_ and then shutting down the listener wakes the poll. join waits for any
        // running handler, and the descriptor is closed only after the thread can no longer touch
        // it.
        stop_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        thread_.join();
        ::close(fd_);
    }
    int port() const { return port_; }
    std::string portText() const { return std::to_string(port_); }
    std::string url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + portText() + path;
    }
    int connections() const { return connections_; }

private:
    void run() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            // The 100 ms timeout bounds how long the loop takes to see stop_.
            if (::poll(&p, 1, 100) <= 0) continue;
            const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) continue;
            // Atomic because the test thread reads the count while this thread accepts.
            ++connections_;
            Connection conn(c);
            handler_(conn);
            ::close(c);
        }
    }
    Handler handler_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::thread thread_;
};

} // namespace net::testing
