#pragma once
// For tests of code that opens files a script or a user names: a folder
// holding a FIFO, a character device and links to them, a record of what
// those entries are (to check that nothing replaced them), and a guard that
// opens every FIFO's other end after a while, so that code stuck in an open
// of one comes back and its test fails instead of hanging the suite.

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace rtltest {

class SpecialFiles {
public:
    struct Target {
        const char* what;
        QString path;
    };

    // The entries' names end in extension, for code that goes by it.
    explicit SpecialFiles(const QString& extension = QStringLiteral("txt")) {
        const QString ext = u'.' + extension;
        fifo = dir.filePath(QStringLiteral("pipe") + ext);
        ::mkfifo(QFile::encodeName(fifo).constData(), 0600);
        fifoLink = dir.filePath(QStringLiteral("pipe-link") + ext);
        QFile::link(fifo, fifoLink);
        // A null device of our own, where one may be made (root): the code
        // under test may then replace it without harm. Otherwise only a link
        // to /dev/null, which an ordinary user's failing test cannot replace.
        const QString node = dir.filePath(QStringLiteral("null") + ext);
        if (::mknod(QFile::encodeName(node).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0)
            device = node;
        else if (::geteuid() != 0)
            device = QStringLiteral("/dev/null");
        if (!device.isEmpty()) {
            deviceLink = dir.filePath(QStringLiteral("null-link") + ext);
            QFile::link(device, deviceLink);
        }
    }

    // The entries to try, the device ones only where they exist; the device
    // itself only when it lies in the test's folder.
    std::vector<Target> targets() const {
        std::vector<Target> t{{"a FIFO", fifo}, {"a link to a FIFO", fifoLink}};
        if (device.startsWith(dir.path())) t.push_back({"a character device", device});
        if (!deviceLink.isEmpty()) t.push_back({"a link to a character device", deviceLink});
        return t;
    }

    // Every entry of the folder with its kind and, for links, where they
    // point: equal before and after when nothing was replaced or left behind.
    std::string state() const {
        std::string s;
        const QStringList names =
            QDir(dir.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                           QDir::Name);
        for (const QString& name : names) {
            const QByteArray path = QFile::encodeName(dir.filePath(name));
            struct stat st;
            if (::lstat(path.constData(), &st) != 0) continue;
            s += name.toStdString();
            if (S_ISFIFO(st.st_mode)) s += " fifo";
            if (S_ISCHR(st.st_mode)) s += " device";
            if (S_ISREG(st.st_mode)) s += " file";
            if (S_ISLNK(st.st_mode))
                s += " -> " + QFile::symLinkTarget(dir.filePath(name)).toStdString();
            s += "\n";
        }
        return s;
    }

    QTemporaryDir dir;
    QString fifo, fifoLink, device, deviceLink;
};

// While it lives, opens the FIFOs' other ends over and over once `after` has
// passed: an open stuck on one of them then returns. fired() tells whether
// that was needed.
class HangGuard {
public:
    explicit HangGuard(QStringList fifos, std::chrono::milliseconds after = std::chrono::seconds(5))
        : fifos_(std::move(fifos)), thread_([this, after] { run(after); }) {
        // Code let through may write to the FIFO after its reader is gone:
        // that must fail the test, not end the test program.
        std::signal(SIGPIPE, SIG_IGN);
    }
    ~HangGuard() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;
    bool fired() const { return fired_; }

private:
    void run(std::chrono::milliseconds after) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (wake_.wait_for(lock, after, [this] { return stop_; })) return;
        fired_ = true;
        while (!stop_) {
            // Read-write never blocks on a FIFO and counts as both ends.
            for (const QString& f : fifos_) {
                const int fd = ::open(QFile::encodeName(f).constData(), O_RDWR | O_NONBLOCK);
                if (fd >= 0) ::close(fd);
            }
            wake_.wait_for(lock, std::chrono::milliseconds(50), [this] { return stop_; });
        }
    }

    QStringList fifos_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::atomic<bool> fired_{false};
    std::thread thread_;
};

} // namespace rtltest
