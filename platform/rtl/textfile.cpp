#include "platform/rtl/textfile.h"

#include "platform/rtl/codepage.h"
#include "platform/rtl/oserror.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

namespace rtl {

namespace {

FileResult failure(const QString& what, const QString& path, const QString& cause) {
    return FileResult{false, QStringLiteral("%1 \"%2\": %3").arg(what, path, cause)};
}

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// The file a write to path lands in: the target of a symbolic link (so the
// link stays a link), else path itself.
std::string resolveTarget(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char buf[4096];
    if (char* real = ::realpath(path.c_str(), buf)) return real;
    // A dangling link: write where it points.
    ssize_t n = ::readlink(path.c_str(), buf, sizeof buf - 1);
    if (n <= 0) return path;
    std::string target(buf, static_cast<size_t>(n));
    if (target.front() == '/') return target;
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? target : path.substr(0, slash + 1) + target;
}

// The process's file-creation mask, read without changing it (umask() can
// only be read by setting it, which would race with other threads).
mode_t currentUmask() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok) return static_cast<mode_t>(mask);
            }
        }
    }
    return 022;
}

// A temporary of the durable writer for name: "." + name + "." and the six
// letters or digits mkstemp puts in place of "XXXXXX".
bool isTemporaryOf(std::string_view entry, std::string_view name) {
    const size_t prefix = name.size() + 2;
    if (entry.size() != prefix + 6 || entry[0] != '.' || entry.substr(1, name.size()) != name ||
        entry[prefix - 1] != '.')
        return false;
    for (const char c : entry.substr(prefix))
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

// Temporaries of name in dir that a writer left behind when it was killed
// before its rename. Only regular files of this user are taken, whose
// writer's lock is free (every live writer holds one on its temporary until
// the rename) and that nobody has touched for kStaleTemporarySeconds, so a
// temporary another process has only just created is never taken. Done once
// per target and process, so saving in a loop does not scan the folder each
// time; what is left behind later waits for the next run.
void removeStaleTemporaries(const std::string& dir, const std::string& name) {
    {
        static std::mutex mutex;
        static std::unordered_set<std::string> done;
        const std::lock_guard lock(mutex);
        if (!done.insert(dir + '/' + name).second) return;
    }
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return;
    DIR* d = ::fdopendir(dfd);
    if (!d) {
        ::close(dfd);
        return;
    }
    const time_t now = ::time(nullptr);
    while (const dirent* e = ::readdir(d)) {
        if (!isTemporaryOf(e->d_name, name)) continue;
        const int fd =
            ::openat(dfd, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) continue;
        struct stat st {};
        const bool candidate = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                               st.st_uid == ::geteuid() && st.st_nlink == 1 &&
                               now - st.st_mtime >= kStaleTemporarySeconds;
        if (candidate && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // Still the same file under that name (not replaced meanwhile)?
            struct stat again {};
            if (::fstatat(dfd, e->d_name, &again, AT_SYMLINK_NOFOLLOW) == 0 &&
                again.st_dev == st.st_dev && again.st_ino == st.st_ino)
                ::unlinkat(dfd, e->d_name, 0);
        }
        ::close(fd);
    }
    ::closedir(d); // closes dfd too
}

} // namespace

QString toNativeSeparators(const QString& path) {
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

DecodedText decodeText(QByteArrayView bytes) {
    DecodedText r;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    std::string_view all(bytes.data(), static_cast<size_t>(n));
    if (n >= 2 && p[0] == 0xFF && p[1] == 0xFE) {
        r.encoding = TextEncoding::Utf16LE;
        r.bom = true;
        r.text = *decode(all.substr(2), kCodePageUtf16LE);
    } else if (n >= 2 && p[0] == 0xFE && p[1] == 0xFF) {
        r.encoding = TextEncoding::Utf16BE;
        r.bom = true;
        r.text = *decode(all.substr(2), kCodePageUtf16BE);
    } else if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) {
        r.encoding = TextEncoding::Utf8;
        r.bom = true;
        r.text = fromUtf8(all.substr(3));
    } else {
        r.encoding = TextEncoding::Ansi;
        r.text = fromAnsi(all);
    }
    return r;
}

DecodedText decodeTextPreferUtf8(QByteArrayView bytes) {
    const auto at = [&](qsizetype i) { return uchar(bytes[i]); };
    const bool marked = (bytes.size() >= 2 &&
                         ((at(0) == 0xFF && at(1) == 0xFE) || (at(0) == 0xFE && at(1) == 0xFF))) ||
                        (bytes.size() >= 3 && at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF);
    const bool ascii =
        std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
    if (marked || ascii) return decodeText(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return {std::move(text), TextEncoding::Utf8, false};
    return decodeText(bytes);
}

QByteArray encodeText(QStringView text, TextEncoding encoding, bool bom) {
    std::string body;
    const char* mark = "";
    switch (encoding) {
    case TextEncoding::Ansi:
        body = toAnsi(text);
        break;
    case TextEncoding::Utf8:
        body = toUtf8(text);
        mark = "\xEF\xBB\xBF";
        break;
    case TextEncoding::Utf16LE:
        body = *encode(text, kCodePageUtf16LE);
        mark = "\xFF\xFE";
        break;
    case TextEncoding::Utf16BE:
        body = *encode(text, kCodePageUtf16BE);
        mark = "\xFE\xFF";
        break;
    }
    QByteArray out;
    if (bom) out.append(mark);
    out.append(body.data(), static_cast<qsizetype>(body.size()));
    return out;
}

TextFileContent readTextFile(const QString& path) {
    TextFileContent r;
    const QString local = toNativeSeparators(path);
    if (QFileInfo(local).isDir()) {
        static_cast<FileResult&>(r) =
            failure(QStringLiteral("Не удаётся прочитать файл"), local, osErrorText(EISDIR));
        return r;
    }
    QFile f(local);
    errno = 0;
    if (!f.open(QIODevice::ReadOnly)) {
        static_cast<FileResult&>(r) =
            failure(QStringLiteral("Не удаётся открыть файл"), local, fileErrorText(f, errno));
        return r;
    }
    errno = 0;
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        static_cast<FileResult&>(r) =
            failure(QStringLiteral("Не удаётся прочитать файл"), local, fileErrorText(f, errno));
        return r;
    }
    static_cast<DecodedText&>(r) = decodeText(bytes);
    return r;
}

FileResult writeTextFile(const QString& path, QStringView text, const TextWriteOptions& options) {
    const bool bom = options.bom && options.encoding != TextEncoding::Ansi;
    return writeFileDurably(path, encodeText(text, options.encoding, bom));
}

FileResult writeTextLines(const QString& path, const QStringList& lines,
                          const TextWriteOptions& options) {
    QString text;
    for (const QString& line : lines) {
        text += line;
        text += options.lineBreak;
    }
    return writeTextFile(path, text, options);
}

namespace {

// The steps of writeFileDurably and writeFileReplacing; flush says whether
// the data and the rename are forced to the disk.
FileResult replaceFile(const QString& path, QByteArrayView bytes, bool flush) {
    const QString local = toNativeSeparators(path);
    const QString what = QStringLiteral("Не удаётся записать файл");
    if (local.isEmpty()) return failure(what, local, QStringLiteral("Не задано имя файла"));
    const std::string target = resolveTarget(local.toStdString());
    const QString shown = QString::fromStdString(target);
    // A failed system call is also the thread's last OS error.
    auto failErrno = [&](int code, const QString& cause) {
        setLastOSErrorFromErrno(code, shown);
        return failure(what, shown, cause);
    };

    mode_t mode = 0;
    bool exists = false;
    struct stat st;
    if (::stat(target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return failErrno(EISDIR, osErrorText(EISDIR));
        // The rename would put a regular file in place of a pipe or a
        // device (as root, of /dev/null itself).
        if (!S_ISREG(st.st_mode)) return failErrno(EACCES, QStringLiteral("Это не обычный файл"));
        if (!(st.st_mode & S_IWUSR))
            return failErrno(EACCES, QStringLiteral("Файл доступен только для чтения"));
        exists = true;
        mode = st.st_mode & 07777;
    } else {
        // A new file gets the permissions an ordinary create would give it.
        mode = 0666 & ~currentUmask();
    }

    const size_t slash = target.rfind('/');
    const std::string dir =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string temp = (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) +
                       "." + name + ".XXXXXX";
    removeStaleTemporaries(dir, name);
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        const int code = errno;
        return failErrno(code, osErrorText(code));
    }

    // Held until the rename, so that no other writer takes this temporary for
    // one left behind.
    ::flock(fd, LOCK_EX);
    auto abandon = [&](int code) {
        ::close(fd);
        ::unlink(temp.c_str());
        return failErrno(code, osErrorText(code));
    };
    if (!writeAll(fd, bytes.data(), static_cast<size_t>(bytes.size()))) return abandon(errno);
    if (::fchmod(fd, mode) != 0) return abandon(errno);
    if (exists) {
        // Keep the owner where we may (root writing a user's file); failure
        // to do so is not a reason to lose the write.
        [[maybe_unused]] int ignored = ::fchown(fd, st.st_uid, st.st_gid);
    }
    if (flush && ::fsync(fd) != 0) return abandon(errno);
    if (::rename(temp.c_str(), target.c_str()) != 0) return abandon(errno);
    // The data reached the disk with the fsync above; closing only ends the
    // lock now that the temporary is gone.
    ::close(fd);
    if (!flush) return {};
    // The rename itself reaches the disk when the folder is flushed.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return {};
}

} // namespace

FileResult writeFileDurably(const QString& path, QByteArrayView bytes) {
    return replaceFile(path, bytes, true);
}

FileResult writeFileReplacing(const QString& path, QByteArrayView bytes) {
    return replaceFile(path, bytes, false);
}

QStringList splitLines(QStringView text) {
    QStringList lines;
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        char16_t c = text[i].unicode();
        if (c != u'\r' && c != u'\n') continue;
        lines.append(text.mid(start, i - start).toString());
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    if (start < n) lines.append(text.mid(start).toString());
    return lines;
}

} // namespace rtl
