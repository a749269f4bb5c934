#include "platform/rtl/oserror.h"

#include "platform/rtl/exceptions.h"

#include <atomic>

namespace rtl {

namespace {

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

IOSErrorSource& source() {
    IOSErrorSource* s = g_source.load(std::memory_order_acquire);
    return s ? *s : builtin();
}

} // namespace

void setOSErrorSource(IOSErrorSource* s) {
    g_source.store(s, std::memory_order_release);
}

std::uint32_t GetLastOSError() {
    return source().lastError();
}

void setLastOSError(std::uint32_t code) {
    source().setLastError(code);
}

std::uint32_t setLastOSErrorFromErrno(int err, const QString& path) {
    IOSErrorSource& s = source();
    const std::uint32_t code = s.codeOfErrno(err, path);
    s.setLastError(code);
    return code;
}

QString SysErrorMessage(std::uint32_t code) {
    QString text = source().message(code);
    qsizetype n = text.size();
    while (n > 0 && (text[n - 1].unicode() <= u' ' || text[n - 1] == u'.'))
        --n;
    text.truncate(n);
    return text;
}

void raiseLastOSError(std::uint32_t code) {
    if (code == 0) throw EOSError(QStringLiteral("A call to an OS function failed"));
    throw EOSError(
        QStringLiteral("System Error.  Code: %1.\r\n%2").arg(code).arg(SysErrorMessage(code)));
}

void raiseLastOSError() {
    raiseLastOSError(GetLastOSError());
}

} // namespace rtl
