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

FileBytes readRegularFile(const QString& path, qint64 limit) {
    FileBytes result;
    const QString native = toNativeSeparators(path);
    auto fail = [&](const QString& why) {
        result.ok = false;
        result.error = QStringLiteral("Не удаётся открыть файл \"%1\". %2").arg(native, why);
        result.bytes.clear();
        return result;
    };
    // The user reads these inside the program's own messages: Russian.
    auto reason = [](int error) { return osErrorText(error); };
    const QString notRegular = QStringLiteral("Это не обычный файл");
    const QString tooLarge = QStringLiteral("Файл больше %1 байт").arg(QString::number(limit));
    // The catalogue reads thousands of headers: four system calls a file.
    const QByteArray name = QFile::encodeName(native);
    struct stat st;
    if (::stat(name.constData(), &st) != 0) {
        const int error = errno;
        return fail(reason(error));
    }
    if (!S_ISREG(st.st_mode)) return fail(notRegular);
    if (st.st_size > limit) return fail(tooLarge);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return fail(reason(errno));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return fail(notRegular);
    if (st.st_size > limit) return fail(tooLarge);
    // Read to the end, one byte past the bound at most: the size is a hint
    // (the file may grow meanwhile, and /proc files say 0).
    QByteArray& bytes = result.bytes;
    bytes.resize(qsizetype(std::min<qint64>(st.st_size, limit)) + 1);
    qsizetype used = 0;
    for (;;) {
        if (used == bytes.size()) {
            if (used > limit) return fail(tooLarge);
            bytes.resize(qsizetype(std::min<qint64>(qint64(bytes.size()) * 2, limit + 1)));
        }
        const ssize_t n = ::read(fd, bytes.data() + used, size_t(bytes.size() - used));
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(reason(errno));
        }
        if (n == 0) break;
        used += n;
    }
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
    static_cast<DecodedText&>(result) = decodeTextPreferUtf8(file.bytes);
    return result;
}

} // namespace rtl
