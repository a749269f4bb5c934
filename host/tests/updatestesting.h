/*
 * Serves canned HTTPS replies for the update tests and builds channel-list XML for them. The
 * constructor issues a certificate for altNames from a TestCA and loads it into an OpenSSL server
 * context. It also writes the authority as PEM into a temporary directory, and config() passes
 * that file to the client together with the server's address and a timeout. serve, the
 * TestServer's connection handler, reads the request head, records its path and copies the
 * matching CannedReply under the mutex, so set() can change the table while requests run.
 */
#pragma once
// An HTTPS server on 127.0.0.1 for the update-channel tests: a test
// certificate authority issues its certificate, the client trusts that
// authority through UpdateServer::CAFile, and each path answers a canned
// reply from a table the test fills (and may change between requests).

#include "host/updatesformat.h"
#include "platform/net/tests/testca.h"
#include "platform/net/tests/testserver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <openssl/err.h>
#include <openssl/ssl.h>

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace host::testing {

struct CannedReply {
    std::string status = "200 OK";
    std::string body;
    int delayMs = 0;    // before the reply
    int trickleMs = 0;  // between bytes of the body (0: at once)
    // A declared value above the body's size makes the reply promise bytes it never sends.
    long declared = -1; // Content-Length sent (-1: the body's size)
};

class UpdatesServer {
public:
    // altNames: the names the server's certificate is issued for.
    explicit UpdatesServer(const char* altNames = "IP:127.0.0.1,DNS:localhost")
        : server_([this](net::testing::Connection& c) { serve(c); }) {
        const net::testing::TestCredentials creds = ca_.issue(altNames);
        ctx_ = SSL_CTX_new(TLS_server_method());
        BIO* cb = BIO_new_mem_buf(creds.certificate.data(), int(creds.certificate.size()));
        X509* cert = PEM_read_bio_X509(cb, nullptr, nullptr, nullptr);
        BIO* kb = BIO_new_mem_buf(creds.key.data(), int(creds.key.size()));
        EVP_PKEY* key = PEM_read_bio_PrivateKey(kb, nullptr, nullptr, nullptr);
        SSL_CTX_use_certificate(ctx_, cert);
        SSL_CTX_use_PrivateKey(ctx_, key);
        X509_free(cert);
        EVP_PKEY_free(key);
        BIO_free(cb);
        BIO_free(kb);
        caFile_ = dir_.filePath(QStringLiteral("ca.pem")).toStdString();
        ca_.writePem(caFile_);
    }
    // Setting stopping_ in the destructor body, before any member is destroyed, ends a trickling
    // reply at its next byte.
    ~UpdatesServer() { stopping_ = true; }

    void set(const std::string& path, CannedReply reply) {
        std::lock_guard<std::mutex> lock(mutex_);
        routes_[path] = std::move(reply);
    }
    // Returns a copy of every requested path in arrival order, including paths answered with 404.
    std::vector<std::string> paths() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return paths_;
    }
    std::string base() const { return "https://127.0.0.1:" + server_.portText(); }
    std::string url(const std::string& path) const { return base() + path; }
    // The client's view of this server.
    UpdateServer config(int timeoutMs = 3000) const { return {base(), caFile_, timeoutMs}; }

    // The ctx is freed after the server thread has stopped.
    struct CtxFree {
        // A reference, so the destructor frees whatever context the constructor later stores in
        // ctx_.
        SSL_CTX*& ctx;
        ~CtxFree() { SSL_CTX_free(ctx); }
    };

private:
    void serve(net::testing::Connection& c) {
        SSL* ssl = SSL_new(ctx_);
        SSL_set_fd(ssl, c.fd());
        // A failed handshake ends the connection with no reply.
        if (SSL_accept(ssl) != 1) {
            SSL_free(ssl);
            return;
        }
        std::string request;
        char buf[4096];
        // Reads until the blank line that ends the head, or until the peer closes or a read fails;
        // any request body is never looked at.
        while (request.find("\r\n\r\n") == std::string::npos) {
            const int n = SSL_read(ssl, buf, sizeof buf);
            if (n <= 0) break;
            request.append(buf, size_t(n));
        }
        // For "GET /updates/channels.xml HTTP/1.1" the path lies between the first two spaces;
        // with no space the path is empty and gets a 404.
        const size_t sp = request.find(' ');
        const size_t sp2 = request.find(' ', sp + 1);
        const std::string path =
            sp == std::string::npos ? std::string() : request.substr(sp + 1, sp2 - sp - 1);
        CannedReply reply;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            paths_.push_back(path);
            auto it = routes_.find(path);
            if (it == routes_.end())
                reply = {"404 Not Found", "missing"};
            else
                reply = it->second;
        }
        // The delay comes before the head, so a client that gives up meanwhile receives nothing at
        // all.
        if (reply.delayMs) std::this_thread::sleep_for(std::chrono::milliseconds(reply.delayMs));
        const long length = reply.declared >= 0 ? reply.declared : long(reply.body.size());
        const std::string head =
            "HTTP/1.0 " + reply.status +
            "\r\nContent-Type: text/xml\r\nContent-Length: " + std::to_string(length) +
            "\r\nConnection: close\r\n\r\n";
        SSL_write(ssl, head.data(), int(head.size()));
        if (reply.trickleMs) {
            for (char ch : reply.body) {
                if (stopping_ || SSL_write(ssl, &ch, 1) <= 0) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(reply.trickleMs));
            }
        } else {
            size_t done = 0;
            while (done < reply.body.size()) {
                // Writes at most 64 KiB at a time, keeping each length within SSL_write's int, and
                // advances by what was actually written.
                const int n = SSL_write(ssl, reply.body.data() + done,
                                        int(std::min<size_t>(reply.body.size() - done, 1 << 16)));
                if (n <= 0) break;
                done += size_t(n);
            }
        }
        SSL_shutdown(ssl);
        SSL_free(ssl);
    }

    net::testing::TestCA ca_;
    QTemporaryDir dir_;
    std::string caFile_;
    SSL_CTX* ctx_ = nullptr;
    CtxFree ctxFree_{ctx_};
    mutable std::mutex mutex_;
    std::map<std::string, CannedReply> routes_;
    std::vector<std::string> paths_;
    std::atomic<bool> stopping_{false};
    net::testing::TestServer server_; // last: its thread stops first
};

// A channel element of a channel list.
inline std::string channelXml(const std::string& guid, const std::string& lastPub,
                              const std::string& feedUrl, const std::string& title = "Лента") {
    // The description's tags are escaped entities, so the parsed Description holds literal markup;
    // the title is title, a blank and the GUID.
    return "<Channel><Title>" + title + " " + guid + "</Title><Description>О ленте &lt;b&gt;" +
           guid + "&lt;/b&gt;</Description><GUID>" + guid +
           "</GUID><Language>Русский</Language><URL>" + feedUrl +
           "</URL><ForumURL>https://forum.example/" + guid +
           "</ForumURL><DownloadURL></DownloadURL><CreateDate>01.01.2010</CreateDate>"
           "<LastPubDate>" +
           lastPub + "</LastPubDate></Channel>";
}

// An empty vector gives a well-formed list with no channels.
inline std::string channelList(const std::vector<std::string>& channels) {
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Channels>";
    for (const std::string& c : channels)
        s += c;
    return s + "</Channels>";
}

// Runs the event loop until done() holds; false once ms have passed.
inline bool pumpUntil(const std::function<bool()>& done, int ms = 10000) {
    QElapsedTimer t;
    t.start();
    // done() is checked first, so a condition that already holds returns at once; each round
    // processes events for at most 10 ms.
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

} // namespace host::testing
