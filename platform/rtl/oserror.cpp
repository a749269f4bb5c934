/*
 * Puts a pluggable error source behind SysUtils-style functions. The pointer is atomic: a release
 * store in setOSErrorSource pairs with an acquire load in source(). When nothing is installed, the
 * built-in source reports last error 0, records nothing and knows only code 87. The sources are
 * never owned or deleted here, so an installed source must outlive every call. osErrorText and
 * fileErrorText are separate from this: they turn errno values into user-facing text.
 */
#include "platform/rtl/oserror.h"

#include "platform/rtl/exceptions.h"

#include <atomic>
#include <cerrno>
#include <cstring>

namespace rtl {

namespace {

// The fallback source. It does not override setLastError or codeOfErrno, so with it
// setLastOSErrorFromErrno records nothing and returns 0.
class BuiltinSource : public IOSErrorSource {
public:
    std::uint32_t lastError() override { return 0; }
    QString message(std::uint32_t code) override {
        // The codes this library raises itself.
        if (code == kErrorInvalidParameter)
            return QStringLiteral("The parameter is incorrect.\r\n");
        return {};
    }
};

BuiltinSource& builtin() {
    static BuiltinSource s;
    return s;
}

std::atomic<IOSErrorSource*> g_source{nullptr};

// Reads the current pointer once per call, falling back to the built-in source when none is
// installed.
IOSErrorSource& source() {
    IOSErrorSource* s = g_source.load(std::memory_order_acquire);
    return s ? *s : builtin();
}

} // namespace

QString osErrorText(int err) {
    struct Text {
        int err;
        const char16_t* text;
    };
    static constexpr Text kTexts[] = {
        {ENOENT, u"Нет такого файла или папки"},
        {ENOTDIR, u"Часть пути не является папкой"},
        {EACCES, u"Отказано в доступе"},
        {EPERM, u"Операция не разрешена"},
        {EISDIR, u"Это папка"},
        {EEXIST, u"Файл уже существует"},
        {ENOTEMPTY, u"Папка не пуста"},
        {ENOSPC, u"На диске нет места"},
        {EDQUOT, u"Превышена дисковая квота"},
        {EFBIG, u"Файл слишком велик"},
        {EROFS, u"Файловая система доступна только для чтения"},
        {EMFILE, u"Слишком много открытых файлов"},
        {ENFILE, u"Слишком много открытых файлов в системе"},
        {ENOMEM, u"Недостаточно памяти"},
        {EIO, u"Ошибка ввода-вывода"},
        {ENAMETOOLONG, u"Слишком длинное имя файла"},
        {ELOOP, u"Слишком много уровней символических ссылок"},
        {EBUSY, u"Устройство или ресурс заняты"},
        {ETXTBSY, u"Файл занят"},
        {EINVAL, u"Недопустимый аргумент"},
        {EAGAIN, u"Ресурс временно недоступен"},
        {EINTR, u"Операция прервана"},
        {EXDEV, u"Нельзя переместить файл на другое устройство"},
        {ENXIO, u"Нет такого устройства или адреса"},
        {ENODEV, u"Нет такого устройства"},
        {EBADF, u"Неверный дескриптор файла"},
        {EPIPE, u"Канал закрыт"},
        {ETIMEDOUT, u"Время ожидания истекло"},
        {ECONNREFUSED, u"В соединении отказано"},
        {ECONNRESET, u"Соединение сброшено другой стороной"},
        {EHOSTUNREACH, u"Узел недоступен"},
        {ENETUNREACH, u"Сеть недоступна"},
    };
    // Texts from the table are preferred; any errno not listed gets the C library's text.
    for (const Text& t : kTexts)
        if (t.err == err) return QString::fromUtf16(t.text);
    char buf[256];
    // GNU strerror_r returns the text (possibly not in buf).
    return QString::fromLocal8Bit(strerror_r(err, buf, sizeof buf));
}

// err must be the errno read straight after the failed call; 0 means there is none, so Qt's own
// text is used.
QString fileErrorText(const QFileDevice& file, int err) {
    return err != 0 ? osErrorText(err) : file.errorString();
}

void setOSErrorSource(IOSErrorSource* s) {
    g_source.store(s, std::memory_order_release);
}

std::uint32_t GetLastOSError() {
    return source().lastError();
}

void setLastOSError(std::uint32_t code) {
    source().setLastError(code);
}

// Takes the source once, so the mapping and the recording both go to the same source even if
// another thread installs a new one in between.
std::uint32_t setLastOSErrorFromErrno(int err, const QString& path) {
    IOSErrorSource& s = source();
    const std::uint32_t code = s.codeOfErrno(err, path);
    s.setLastError(code);
    return code;
}

// Strips trailing characters at or below space, and dots, so "The parameter is incorrect.\r\n"
// becomes "The parameter is incorrect". An unknown code gives an empty string.
QString SysErrorMessage(std::uint32_t code) {
    QString text = source().message(code);
    qsizetype n = text.size();
    while (n > 0 && (text[n - 1].unicode() <= u' ' || text[n - 1] == u'.'))
        --n;
    text.truncate(n);
    return text;
}

// For code 87 the message is "System Error.  Code: 87.", a CRLF, then "The parameter is
// incorrect".
void raiseLastOSError(std::uint32_t code) {
    if (code == 0) throw EOSError(QStringLiteral("A call to an OS function failed"));
    throw EOSError(
        QStringLiteral("System Error.  Code: %1.\r\n%2").arg(code).arg(SysErrorMessage(code)));
}

// With only the built-in source, the last error is always 0, so this always raises "A call to an
// OS function failed".
void raiseLastOSError() {
    raiseLastOSError(GetLastOSError());
}

} // namespace rtl
