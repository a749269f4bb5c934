// folder-copy: an upload plug-in that copies each file into a folder (the
// key Folder of section [folder-copy] in folder-copy.ini beside the
// library). A file never overwrites another: a clash takes "name (2).ext",
// "name (3).ext" and so on. The copy is written to a temporary file in the
// target folder and renamed into place only when complete, so a cancel or
// an error leaves nothing half-written under the final name. A name that
// could leave the folder ("/" in it, "." or "..") or an empty one is
// refused. The result is the target path.
#include "plugins/common/pluginbase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kReadSize = 4096;        // what one stream read asks for
constexpr int kWriteSize = 128 * 1024; // what one write of the copy gives (as cp)
constexpr int kMaxClashes = 10000;

QString errorLine(const QString& text) {
    return QStringLiteral("Error=") + text;
}

// "name.ext" -> "name (n).ext"; a name without extension (or a dot file)
// gets " (n)" at its end.
QString numbered(const QString& name, int n) {
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString suffix = QStringLiteral(" (%1)").arg(n);
    if (dot <= 0) return name + suffix;
    return name.left(dot) + suffix + name.mid(dot);
}

class FolderCopy final : public plugins::PluginBase {
protected:
    std::int64_t number(int index) const override {
        switch (index) {
        case 0:
        case 1:
        case 2:
        case 3:
            return 1;
        case 4:
            return INT64_MAX;
        default:
            return 0;
        }
    }
    QString text(int index) const override {
        switch (index) {
        case 0:
            return QStringLiteral("Копирование в папку");
        case 1:
            return QStringLiteral("file://") + folder();
        case 2:
            return QStringLiteral("1.0");
        case 3:
            return QStringLiteral("Kestrune Team");
        case 4:
            return QStringLiteral("Копирует файлы в папку, заданную в folder-copy.ini, "
                                  "не перезаписывая существующие");
        case 5:
            return QStringLiteral("Kestrune Team");
        case 6:
            return QStringLiteral("*.*");
        default:
            return {};
        }
    }
    bool initialize(QString& log, std::int32_t& pluginWnd) override {
        pluginWnd = 0; // a cancel reaches us as a read of -1
        target_ = folder();
        if (target_.isEmpty()) {
            log = errorLine(QStringLiteral("Не задана папка (ключ Folder в ") +
                            plugins::ownIniPath() + u')');
            return false;
        }
        if (!QFileInfo(target_).isDir()) {
            log = errorLine(QStringLiteral("Папка не найдена: ") + target_);
            return false;
        }
        log.clear();
        return true;
    }
    bool finalize(QString& log) override {
        log.clear();
        return true;
    }
    bool upload(IUploadStream* stream, const QString& fileName, QString& extraInfo,
                QString& result) override {
        if (fileName.isEmpty() || fileName == u"." || fileName == u".." ||
            fileName.contains(u'/') || fileName.contains(QChar(0))) {
            extraInfo = errorLine(QStringLiteral("Недопустимое имя файла: ") + fileName);
            return false;
        }
        const QByteArray dir = QFile::encodeName(target_);
        QByteArray temp = dir + "/.folder-copy-XXXXXX";
        const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
        if (fd < 0) {
            extraInfo =
                errorLine(QStringLiteral("Не удалось создать файл в папке ") + target_ +
                          QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
        // mkstemp makes the file private; the copy gets the mode a new file
        // of the user gets.
        ::fchmod(fd, 0666 & ~currentUmask());
        QString why;
        const bool copied = copy(stream, fd, why);
        if (::close(fd) != 0 && copied) why = QString::fromLocal8Bit(std::strerror(errno));
        if (!copied || !why.isEmpty()) {
            ::unlink(temp.constData());
            extraInfo = errorLine(QStringLiteral("Файл ") + fileName +
                                  QStringLiteral(" не скопирован: ") + why);
            return false;
        }
        for (int n = 1; n <= kMaxClashes; ++n) {
            const QString name = n == 1 ? fileName : numbered(fileName, n);
            const QString path = target_ + u'/' + name;
            const QByteArray final = QFile::encodeName(path);
            if (::renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, final.constData(),
                            RENAME_NOREPLACE) == 0) {
                result = path;
                return true;
            }
            if (errno == EEXIST) continue;
            if (errno == EINVAL || errno == ENOSYS) {
                // A file system without the no-replace rename: a hard link
                // refuses an existing name just as well.
                if (::link(temp.constData(), final.constData()) == 0) {
                    ::unlink(temp.constData());
                    result = path;
                    return true;
                }
                if (errno == EEXIST) continue;
            }
            why = QString::fromLocal8Bit(std::strerror(errno));
            break;
        }
        ::unlink(temp.constData());
        extraInfo =
            errorLine(QStringLiteral("Файл ") + fileName + QStringLiteral(" не сохранён: ") +
                      (why.isEmpty() ? QStringLiteral("слишком много файлов с этим именем") : why));
        return false;
    }

private:
    // The process's umask, read without changing it (umask(2) would change
    // it for every thread for a moment).
    static mode_t currentUmask() {
        QFile status(QStringLiteral("/proc/self/status"));
        if (status.open(QIODevice::ReadOnly))
            for (QByteArray line; !(line = status.readLine()).isEmpty();)
                if (line.startsWith("Umask:")) {
                    bool ok = false;
                    const uint m = line.mid(6).trimmed().toUInt(&ok, 8);
                    if (ok) return static_cast<mode_t>(m & 0777);
                }
        return 022;
    }
    static QString folder() {
        QSettings ini(plugins::ownIniPath(), QSettings::IniFormat);
        QString f = ini.value(QStringLiteral("folder-copy/Folder")).toString();
        while (f.size() > 1 && f.endsWith(u'/'))
            f.chop(1);
        return f;
    }
    // Reads the stream to its end into fd; false with why on a cancel, a
    // read error or a failed write.
    static bool copy(IUploadStream* stream, int fd, QString& why) {
        std::unique_ptr<char[]> buffer(new char[kWriteSize]);
        int filled = 0;
        auto flush = [&] {
            const char* p = buffer.get();
            int left = filled;
            while (left > 0) {
                const ssize_t w = ::write(fd, p, static_cast<size_t>(left));
                if (w < 0) {
                    if (errno == EINTR) continue;
                    why = QString::fromLocal8Bit(std::strerror(errno));
                    return false;
                }
                p += w;
                left -= static_cast<int>(w);
            }
            filled = 0;
            return true;
        };
        for (;;) {
            const int32_t n = stream->vtbl->Read(stream, buffer.get() + filled, kReadSize);
            if (n < 0) {
                why = QStringLiteral("загрузка отменена");
                return false;
            }
            if (n == 0) break;
            filled += std::min(n, kReadSize);
            if (filled > kWriteSize - kReadSize && !flush()) return false;
        }
        return flush();
    }

    QString target_;
};

} // namespace

KS_UPLOAD_PLUGIN(FolderCopy)
