#include "host/scripttext.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

rtl::DecodedText decodeScriptText(QByteArrayView bytes) {
    return rtl::decodeTextPreferUtf8(bytes);
}

rtl::TextFileContent readScriptText(const QString& path) {
    rtl::TextFileContent result;
    const QString native = rtl::toNativeSeparators(path);
    auto fail = [&](const QString& why) {
        result.ok = false;
        result.error = QStringLiteral("Cannot open file \"%1\". %2").arg(native, why);
        return result;
    };
    auto reason = [](int error) { return QString::fromLocal8Bit(std::strerror(error)); };
    // Only regular files: opening a pipe or a device would block or read
    // without end. The check comes before the open (opening a device may
    // act on it) and again on what was opened, which is opened without
    // blocking in case the name was replaced in between. The catalogue
    // reads thousands of headers, so the file takes four system calls.
    const QByteArray name = QFile::encodeName(native);
    struct stat st;
    if (::stat(name.constData(), &st) != 0) {
        const int error = errno;
        return fail(error == ENOENT ? QStringLiteral("No such file or directory") : reason(error));
    }
    if (!S_ISREG(st.st_mode)) return fail(QStringLiteral("It is not a regular file"));
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return fail(reason(errno));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return fail(QStringLiteral("It is not a regular file"));
    // Read to the end: the size is a hint (the file may grow meanwhile).
    QByteArray bytes;
    bytes.resize(qsizetype(st.st_size) + 1);
    qsizetype used = 0;
    for (;;) {
        if (used == bytes.size()) bytes.resize(bytes.size() * 2);
        const ssize_t n = ::read(fd, bytes.data() + used, size_t(bytes.size() - used));
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(reason(errno));
        }
        if (n == 0) break;
        used += n;
    }
    bytes.truncate(used);
    static_cast<rtl::DecodedText&>(result) = decodeScriptText(bytes);
    return result;
}

} // namespace host
