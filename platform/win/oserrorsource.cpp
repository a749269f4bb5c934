/*
 * Adapts the per-thread last-error functions of lasterror.h to rtl's IOSErrorSource interface,
 * with each override forwarding to the matching win function.
 */
#include "platform/win/oserrorsource.h"

#include "platform/rtl/oserror.h"
#include "platform/win/lasterror.h"

namespace win {

namespace {

class SystemErrors final : public rtl::IOSErrorSource {
public:
    std::uint32_t lastError() override { return win::lastError(); }
    QString message(std::uint32_t code) override { return systemMessage(code); }
    void setLastError(std::uint32_t code) override { win::setLastError(code); }
    std::uint32_t codeOfErrno(int err, const QString& path) override {
        return errnoToWin32(err, path);
    }
};

} // namespace

void installOSErrorSource() {
    // The function-local static is built once, so repeated calls register the same object again,
    // and the pointer given to rtl stays valid until exit.
    static SystemErrors source;
    rtl::setOSErrorSource(&source);
}

} // namespace win
