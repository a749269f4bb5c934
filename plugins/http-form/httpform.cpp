// http-form: an upload plug-in that posts each file as a multipart form to
// the address in http-form.ini beside the library:
//
//   [http-form]
//   URL=http://host/upload          where the form goes (http or https)
//   FileField=file                  the file part's field name
//   DescriptionField=description    the field that carries ExtraInfo
//   MaxSize=268435456               the largest file sent, in bytes
//
// The file part carries the file's real name and its type by extension.
// The result is the first line of the reply; an HTTP error status or a
// broken exchange gives "Error=" lines in ExtraInfo. A proxy given by the
// program is used. The upload stops on a read of -1 or when the program
// writes the cancel value to the descriptor handed back from Initialize (an
// eventfd): a watcher thread, which lives only during Upload, then aborts
// the transfer.
#include "codelib/httpsend.h"
#include "platform/rtl/codepage.h"
#include "plugins/common/pluginbase.h"

#include <QSettings>
#include <QStringList>
#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>

namespace {

// The MaxSize used when the ini gives none, or gives one that is not a positive number: 256 << 20
// = 268435456 bytes, the same figure as in the example ini.
constexpr std::int64_t kDefaultMaxSize = std::int64_t{256} << 20;
// What one stream Read asks for; the body loop's buffer has this size, and a read's count is
// clamped to it before the write.
constexpr int kReadSize = 64 * 1024;

// Failures go back in ExtraInfo or the log in this form: "Error=" and then the message.
QString errorLine(const QString& text) {
    return QStringLiteral("Error=") + text;
}

// A header parameter's value in UTF-8: '"', CR, LF, '%' and other control
// characters as %XX, so a name can neither end the quotes nor the line.
std::string quotedName(const QString& name) {
    // The name is tested byte by byte after UTF-8 encoding; every byte of a multi-byte character
    // is 0x80 or above and passes unchanged. The backslash and DEL are escaped too, and '%' is
    // escaped so a literal "%22" in a name stays apart from an escape. Example: Снимок "1".jpg
    // becomes Снимок %221%22.jpg.
    const QByteArray utf8 = name.toUtf8();
    std::string out;
    for (const char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || c == '"' || c == '%' || c == '\\') {
            char buf[4];
            // Four bytes hold '%', two uppercase hex digits and the terminator; '"' (0x22) gives
            // "%22".
            std::snprintf(buf, sizeof buf, "%%%02X", u);
            out += buf;
        } else {
            out += c;
        }
    }
    return out;
}

// The field names are kept already escaped by quotedName, ready to go between the quotes of a
// Content-Disposition header; url stays text and is checked only for emptiness, in initialize.
struct Settings {
    QString url;
    std::string fileField = "file";
    std::string descriptionField = "description";
    std::int64_t maxSize = kDefaultMaxSize;
};

// The ini is opened afresh on each call, so a change to it reaches the next Initialize and what
// number(4) and text(1) report. An empty FileField or DescriptionField keeps the default.
Settings readSettings() {
    QSettings ini(plugins::ownIniPath(), QSettings::IniFormat);
    Settings s;
    s.url = ini.value(QStringLiteral("http-form/URL")).toString().trimmed();
    const QString file = ini.value(QStringLiteral("http-form/FileField")).toString();
    if (!file.isEmpty()) s.fileField = quotedName(file);
    const QString desc = ini.value(QStringLiteral("http-form/DescriptionField")).toString();
    if (!desc.isEmpty()) s.descriptionField = quotedName(desc);
    bool ok = false;
    // ok stays false for a missing key or a value that is not a number; a zero or negative value
    // is ignored as well.
    const qlonglong max = ini.value(QStringLiteral("http-form/MaxSize")).toLongLong(&ok);
    if (ok && max > 0) s.maxSize = max;
    return s;
}

// cancelFd_ is made at the first Initialize that gets that far, reused by later ones and closed
// only in the destructor; proxy_ and settings_ are filled again at each Initialize and read by
// upload.
class HttpForm final : public plugins::PluginBase {
public:
    ~HttpForm() override {
        if (cancelFd_ >= 0) ::close(cancelFd_);
    }

protected:
    // Indexes 7 and 10 answer 1, which the test reads as taking a description and taking a proxy;
    // index 4 is the MaxSize read from the ini right now.
    std::int64_t number(int index) const override {
        switch (index) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 7:
        case 10:
            return 1;
        case 4:
            return readSettings().maxSize;
        default:
            return 0;
        }
    }
    // text(1) reports the URL currently in the ini, not the one kept at Initialize.
    QString text(int index) const override {
        switch (index) {
        case 0:
            return QStringLiteral("HTTP-форма");
        case 1:
            return readSettings().url;
        case 2:
            return QStringLiteral("1.0");
        case 3:
            return QStringLiteral("Kestrune Team");
        case 4:
            return QStringLiteral("Отправляет каждый файл формой (multipart/form-data) по адресу "
                                  "из http-form.ini; результат - первая строка ответа");
        case 5:
            return QStringLiteral("Kestrune Team");
        case 6:
            return QStringLiteral("*.*");
        default:
            return {};
        }
    }

    // The log comes in as CRLF-separated key=value lines. A line without '=' is skipped, an
    // unknown key is ignored, and a repeated key keeps its last value. Values are converted with
    // rtl::toAnsi.
    bool initialize(QString& log, std::int32_t& pluginWnd) override {
        const QStringList lines = log.split(QStringLiteral("\r\n"));
        // The log is cleared first, so even a failing return carries only the error line, never
        // the proxy password.
        log.clear(); // the proxy lines (the password among them) go no further
        proxy_ = {};
        bool useProxy = false;
        for (const QString& line : lines) {
            // The split is at the first '=', so a value such as a password may itself contain '='.
            const qsizetype eq = line.indexOf(u'=');
            if (eq < 0) continue;
            const QString key = line.left(eq);
            const std::string value = rtl::toAnsi(QStringView(line).mid(eq + 1));
            if (key == u"UseProxy")
                useProxy = value == "1";
            else if (key == u"Proxy.Server")
                proxy_.host = value;
            else if (key == u"Proxy.Port")
                proxy_.port = value;
            else if (key == u"Proxy.Login")
                proxy_.user = value;
            else if (key == u"Proxy.PassWord")
                proxy_.pass = value;
        }
        // Unless UseProxy is exactly "1", every Proxy.* value read is dropped again.
        if (!useProxy) proxy_ = {};
        settings_ = readSettings();
        if (settings_.url.isEmpty()) {
            log = errorLine(QStringLiteral("Не задан адрес формы (ключ URL в ") +
                            plugins::ownIniPath() + u')');
            return false;
        }
        // Nonblocking, so cancelled() returns at once when nothing has been written.
        if (cancelFd_ < 0) cancelFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (cancelFd_ < 0) {
            log = errorLine(QStringLiteral("Не удалось создать канал отмены"));
            return false;
        }
        // The eventfd goes back as pluginWnd; the program cancels by writing KS_UPLOAD_CANCEL to
        // it.
        pluginWnd = cancelFd_;
        return true;
    }

    bool finalize(QString& log) override {
        log.clear();
        return true;
    }

    bool upload(IUploadStream* stream, const QString& fileName, QString& extraInfo,
                QString& result) override {
        // A cancel seen once stays seen, so every later upload of this object is refused before
        // the stream is touched.
        if (cancelled()) {
            extraInfo = errorLine(QStringLiteral("Загрузка отменена"));
            return false;
        }
        // A size the stream reports up front refuses an oversize file before any read; the loop
        // below checks again against the bytes actually read.
        const std::int64_t size = stream->vtbl->Size(stream);
        if (size > settings_.maxSize) {
            extraInfo = errorLine(QStringLiteral("Файл ") + fileName +
                                  QStringLiteral(" больше допустимого размера"));
            return false;
        }
        // The counter is incremented before use, so each request of this object gets a new
        // boundary; the first one ends in "x1".
        const std::string boundary = "----KestruneFormBoundary" + std::to_string(::getpid()) + "x" +
                                     std::to_string(++counter_);
        // The description part comes first, carrying the incoming extraInfo as UTF-8 text, as it
        // stands; then come the file part's headers. The file bytes and the tail follow.
        std::string head;
        head += "--" + boundary + "\r\n";
        head += "Content-Disposition: form-data; name=\"" + settings_.descriptionField + "\"\r\n";
        head += "Content-Type: text/plain; charset=utf-8\r\n\r\n";
        head += extraInfo.toUtf8().toStdString();
        head += "\r\n--" + boundary + "\r\n";
        head += "Content-Disposition: form-data; name=\"" + settings_.fileField +
                "\"; filename=\"" + quotedName(fileName) + "\"\r\n";
        // The type is chosen from the file name; the test expects image/jpeg for a .jpg.
        head += "Content-Type: " + codelib::MultipartFileType(fileName.toUtf8().toStdString()) +
                "\r\n\r\n";
        const std::string tail = "\r\n--" + boundary + "--\r\n";

        // A new THTTPSend for each upload; ProxyPort keeps the object's own value unless a port
        // was given.
        codelib::THTTPSend http;
        http.ProxyHost = proxy_.host;
        if (!proxy_.port.empty()) http.ProxyPort = proxy_.port;
        http.ProxyUser = proxy_.user;
        http.ProxyPass = proxy_.pass;
        http.MimeType = "multipart/form-data; boundary=" + boundary;
        // The whole request body is built in memory before the exchange starts, so MaxSize also
        // bounds the memory it takes.
        rtl::TMemoryStream* body = http.Document();
        body->Write(head.data(), static_cast<std::int64_t>(head.size()));
        std::string buffer(kReadSize, '\0');
        for (;;) {
            const int32_t n = stream->vtbl->Read(stream, buffer.data(), kReadSize);
            if (n < 0) {
                extraInfo = errorLine(QStringLiteral("Загрузка отменена"));
                return false;
            }
            if (n == 0) break;
            // Size() includes head, so at most maxSize file bytes get in. Example: maxSize 10 and
            // a 200-byte head let the body reach 210 bytes; a chunk that would pass that is
            // refused before it is written.
            if (body->Size() + n > settings_.maxSize + static_cast<std::int64_t>(head.size())) {
                extraInfo = errorLine(QStringLiteral("Файл ") + fileName +
                                      QStringLiteral(" больше допустимого размера"));
                return false;
            }
            body->Write(buffer.data(), std::min(n, kReadSize));
        }
        // The closing delimiter is the boundary with "--" on both sides.
        body->Write(tail.data(), static_cast<std::int64_t>(tail.size()));

        // The watcher aborts the exchange when the program cancels.
        int stop[2];
        // The pipe wakes the watcher once HTTPMethod returns, since its poll waits without a
        // timeout.
        if (::pipe2(stop, O_CLOEXEC) != 0) {
            extraInfo = errorLine(QStringLiteral("Не удалось создать канал отмены"));
            return false;
        }
        // The watcher sets it and this thread reads it after join.
        std::atomic<bool> aborted{false};
        std::thread watcher([&] {
            // fds[0] is the program's cancel eventfd and fds[1] the pipe's read end, which this
            // thread writes once the exchange is over.
            pollfd fds[2] = {{cancelFd_, POLLIN, 0}, {stop[0], POLLIN, 0}};
            // The loop goes on after a return or EINTR and ends on any other poll error. A value
            // on the eventfd that is not a cancel is consumed by cancelled(), and the loop polls
            // again.
            while (::poll(fds, 2, -1) >= 0 || errno == EINTR) {
                // The stop byte wins, so once HTTPMethod has returned the watcher leaves even if a
                // cancel arrives at the same moment.
                if (fds[1].revents) return;
                if ((fds[0].revents & POLLIN) && cancelled()) {
                    aborted = true;
                    // Abort is called from this thread while HTTPMethod runs on the uploading one;
                    // the cancel test expects the upload to return within five seconds.
                    http.Abort();
                    return;
                }
            }
        });
        // Blocks for the whole exchange: it sends the body and receives the reply.
        const bool sent = http.HTTPMethod("POST", settings_.url.toUtf8().toStdString());
        (void)!::write(stop[1], "x", 1);
        // The lambda captures http, aborted and the descriptors by reference, so the join must
        // come before the pipe is closed and before they go out of scope.
        watcher.join();
        ::close(stop[0]);
        ::close(stop[1]);

        // Tested first, so a cancelled exchange reports the cancel, not the socket error or status
        // it caused.
        if (aborted) {
            extraInfo = errorLine(QStringLiteral("Загрузка отменена"));
            return false;
        }
        // The socket's last error text is converted from the ANSI code page.
        if (!sent) {
            extraInfo =
                errorLine(QStringLiteral("Файл ") + fileName + QStringLiteral(" не отправлен: ") +
                          rtl::fromAnsi(http.Sock()->LastErrorDesc()));
            return false;
        }
        // After HTTPMethod the same document stream holds the reply body.
        rtl::TMemoryStream* reply = http.Document();
        const QString text =
            QString::fromUtf8(reply->Memory(), static_cast<qsizetype>(reply->Size()));
        // Only 2xx counts as success; otherwise the reply text is dropped. The test expects
        // "Error=Сервер ответил 500 Internal Server Error".
        if (http.ResultCode < 200 || http.ResultCode > 299) {
            extraInfo =
                errorLine(QStringLiteral("Сервер ответил ") + QString::number(http.ResultCode) +
                          u' ' + rtl::fromAnsi(http.ResultString).trimmed());
            return false;
        }
        // Everything up to the first '\n', without a trailing '\r', so LF and CRLF replies give
        // the same result; an empty reply gives an empty result and still succeeds.
        result = text.section(u'\n', 0, 0);
        if (result.endsWith(u'\r')) result.chop(1);
        return true;
    }

private:
    // Whether the program's cancel value has arrived (it stays seen).
    bool cancelled() {
        // Reading an eventfd takes its whole counter and resets it. Several writes add up, so a
        // multiple of KS_UPLOAD_CANCEL is accepted: two cancels read as 2 * KS_UPLOAD_CANCEL. Any
        // other value is consumed and ignored.
        if (cancelSeen_) return true;
        std::uint64_t value = 0;
        if (cancelFd_ >= 0 && ::read(cancelFd_, &value, sizeof value) == sizeof value &&
            value % KS_UPLOAD_CANCEL == 0 && value != 0)
            cancelSeen_ = true;
        return cancelSeen_;
    }

    struct Proxy {
        std::string host, port, user, pass;
    } proxy_;
    Settings settings_;
    // -1 until Initialize makes the eventfd.
    int cancelFd_ = -1;
    // Atomic because the watcher thread sets it while the uploading thread may read it.
    std::atomic<bool> cancelSeen_{false};
    // Only feeds the boundaries; it starts at zero for each object.
    unsigned counter_ = 0;
};

} // namespace

// Exports the ABI version and the factory that creates a HttpForm.
KS_UPLOAD_PLUGIN(HttpForm)
