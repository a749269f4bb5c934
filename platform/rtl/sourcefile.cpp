/*
 * Opens and reads source files named by outside input and refuses anything but regular files.
 * openRegularFile stats the name, opens it without blocking, then runs fstat on the descriptor and
 * closes it if it is not a regular file. readRegularFile builds on that: it reads the whole file
 * into a buffer bounded by the limit and turns each failure into a message naming the file.
 * readSourceText decodes those bytes as text.
 */
#include "platform/rtl/sourcefile.h"

#include "platform/rtl/oserror.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rtl {

QString OpenedFile::reason() const {
    // A folder and any other non-regular file share one message; ENOENT has its own fixed wording,
    // and any other errno gets the C library's text.
    if (notRegular || error == EISDIR) return QStringLiteral("It is not a regular file");
    if (error == ENOENT) return QStringLiteral("No such file or directory");
    return QString::fromLocal8Bit(std::strerror(error));
}

OpenedFile openRegularFile(const QString& path, int flags) {
    OpenedFile r;
    const QByteArray name = QFile::encodeName(toNativeSeparators(path));
    // refuse records EISDIR for a folder and notRegular for anything else, and returns r with fd
    // still -1.
    auto refuse = [&](const struct stat& st) {
        if (S_ISDIR(st.st_mode))
            r.error = EISDIR;
        else
            r.notRegular = true;
        return r;
    };
    struct stat st;
    if (::stat(name.constData(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) return refuse(st);
    } else if (errno != ENOENT || !(flags & O_CREAT)) {
        r.error = errno;
        return r;
    }
    const int fd = ::open(name.constData(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
    if (fd < 0) {
        r.error = errno;
        return r;
    }
    if (::fstat(fd, &st) != 0) {
        r.error = errno;
        ::close(fd);
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return refuse(st);
    }
    // O_NONBLOCK does nothing to a regular file, so it may stay.
    r.fd = fd;
    r.size = st.st_size;
    return r;
}

FileBytes readRegularFile(const QString& path, qint64 limit) {
    FileBytes result;
    const QString native = toNativeSeparators(path);
    auto fail = [&](const QString& why) {
        result.ok = false;
        result.error = QStringLiteral("Не удаётся открыть файл \"%1\". %2").arg(native, why);
        result.bytes.clear();
        return result;
    };
    const QString tooLarge = QStringLiteral("Файл больше %1 байт").arg(QString::number(limit));
    // The catalogue reads thousands of headers: five system calls a file.
    const OpenedFile opened = openRegularFile(native, O_RDONLY);
    if (!opened)
        return fail(opened.notRegular || opened.error == EISDIR
                        ? QStringLiteral("Это не обычный файл")
                        : osErrorText(opened.error));
    const int fd = opened.fd;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    if (opened.size > limit) return fail(tooLarge);
    // Read to the end, one byte past the bound at most: the size is a hint
    // (the file may grow meanwhile, and /proc files say 0).
    QByteArray& bytes = result.bytes;
    // One byte beyond the expected size lets the loop notice a file that grew: a 100-byte file
    // gets a 101-byte buffer, the reads return 100 and then 0, and used ends at 100.
    bytes.resize(qsizetype(std::min<qint64>(opened.size, limit)) + 1);
    qsizetype used = 0;
    for (;;) {
        if (used == bytes.size()) {
            // A full buffer that already holds more than limit bytes means the file is over the
            // bound. Otherwise the buffer doubles, capped at limit + 1, so at most one byte past
            // the bound is ever read.
            if (used > limit) return fail(tooLarge);
            bytes.resize(qsizetype(std::min<qint64>(qint64(bytes.size()) * 2, limit + 1)));
        }
        const ssize_t n = ::read(fd, bytes.data() + used, size_t(bytes.size() - used));
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(osErrorText(errno));
        }
        if (n == 0) break;
        used += n;
    }
    // A file that grew past limit reads limit + 1 bytes before EOF and is refused here.
    if (used > limit) return fail(tooLarge);
    bytes.truncate(used);
    return result;
}

TextFileContent readSourceText(const QString& path) {
    TextFileContent result;
    FileBytes file = readRegularFile(path);
    if (!file.ok) {
        result.ok = false;
        result.error = file.error;
        return result;
    }
    // Only the DecodedText base of the result is overwritten; ok and error keep their defaults.
    static_cast<DecodedText&>(result) = decodeTextPreferUtf8(file.bytes);
    return result;
}

} // namespace rtl
