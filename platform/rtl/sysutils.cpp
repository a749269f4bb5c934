/*
 * Holds the SysUtils routines not found elsewhere in this library. Boolean parsing tries a number
 * first and then the words True and False. The currency conversion checks the range before
 * Currency's own conversion. Disk figures come from statvfs for drives 0 and 3 only. Beep calls
 * the installed handler, read under a mutex, and otherwise rings the terminal bell.
 */
#include "platform/rtl/sysutils.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/textcase.h"

#include <QDir>
#include <mutex>
#include <sys/statvfs.h>
#include <unistd.h>

namespace rtl {

QString BoolToStr(bool value, bool useBoolStrs) {
    if (useBoolStrs) return QString::fromUtf16(value ? kDefaultTrueBoolStr : kDefaultFalseBoolStr);
    return value ? QStringLiteral("-1") : QStringLiteral("0");
}

bool TryStrToBool(QStringView s, bool& value, const TFormatSettings& fs) noexcept {
    double d;
    // A number wins: "0" gives false and "-1" or "2" give true. The words are tried only if the
    // text does not parse as a number.
    if (TryStrToFloat(s, d, fs)) {
        value = d != 0;
        return true;
    }
    if (sameText(s, QStringView(kDefaultTrueBoolStr))) {
        value = true;
        return true;
    }
    if (sameText(s, QStringView(kDefaultFalseBoolStr))) {
        value = false;
        return true;
    }
    return false;
}

bool StrToBool(QStringView s, const TFormatSettings& fs) {
    bool v;
    if (!TryStrToBool(s, v, fs))
        throw EConvertError(QStringLiteral("'%1' is not a valid boolean value").arg(s.toString()));
    return v;
}

bool StrToBoolDef(QStringView s, bool def, const TFormatSettings& fs) noexcept {
    bool v;
    return TryStrToBool(s, v, fs) ? v : def;
}

bool TryFloatToCurr(double value, Currency& result) noexcept {
    // Currency's range is that of a 64-bit count of 1/10000 units.
    if (!(value >= -922337203685477.5807 && value <= 922337203685477.5807)) return false;
    return Currency::tryFromDouble(value, result);
}

Currency FloatToCurr(double value) {
    Currency c;
    if (!TryFloatToCurr(value, c))
        throw EConvertError(
            QStringLiteral("'%1' is not a valid currency value").arg(FloatToStr(value)));
    return c;
}

Currency StrToCurrDef(QStringView s, Currency def, const TFormatSettings& fs) noexcept {
    Currency c;
    return TryStrToCurr(s, c, fs) ? c : def;
}

namespace {

// Drive 0 maps to the current directory and drive 3 to "/". Every other number returns false,
// which both callers turn into -1.
bool driveStats(int drive, struct statvfs& st) {
    QByteArray path;
    if (drive == 0)
        path = QDir::currentPath().toLocal8Bit();
    else if (drive == 3)
        path = "/";
    else
        return false;
    return statvfs(path.constData(), &st) == 0;
}

std::mutex g_beepMutex;
std::function<void()> g_beep;

} // namespace

std::int64_t DiskFree(int drive) {
    struct statvfs st;
    if (!driveStats(drive, st)) return -1;
    // f_bavail counts the blocks free to unprivileged users, and f_frsize turns blocks into bytes.
    // Both are widened to 64 bits before the multiplication.
    return static_cast<std::int64_t>(st.f_bavail) * static_cast<std::int64_t>(st.f_frsize);
}

std::int64_t DiskSize(int drive) {
    struct statvfs st;
    if (!driveStats(drive, st)) return -1;
    return static_cast<std::int64_t>(st.f_blocks) * static_cast<std::int64_t>(st.f_frsize);
}

bool CheckWin32Version(int major, int minor) noexcept {
    // For example, 6.0 and 5.2 give true, while 6.2 and 7.0 give false.
    return kWin32MajorVersion > major ||
           (kWin32MajorVersion == major && kWin32MinorVersion >= minor);
}

void setBeepHandler(std::function<void()> handler) {
    std::lock_guard lock(g_beepMutex);
    g_beep = std::move(handler);
}

void Beep() {
    // The handler is copied under the lock and called outside it, so a handler may itself call
    // setBeepHandler without a deadlock.
    std::function<void()> h;
    {
        std::lock_guard lock(g_beepMutex);
        h = g_beep;
    }
    if (h) {
        h();
        return;
    }
    if (isatty(STDERR_FILENO)) {
        const char bel = '\a';
        [[maybe_unused]] ssize_t n = write(STDERR_FILENO, &bel, 1);
    }
}

} // namespace rtl
