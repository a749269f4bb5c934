#pragma once
// The system's error codes as the platform's SysUtils sees them: the last
// error of the calling thread and the text of a code. The codes are Win32
// codes; the system layer (platform/win) keeps the last error and knows the
// texts, so it installs itself as the source at start-up. Without it the
// last error is 0 and only the codes this library raises itself have texts.

#include <QString>
#include <cstdint>

namespace rtl {

class IOSErrorSource {
public:
    virtual ~IOSErrorSource() = default;
    virtual std::uint32_t lastError() = 0;
    // The system's text for the code (with its line end), empty when unknown.
    virtual QString message(std::uint32_t code) = 0;
};

// Installs the source (nullptr restores the built-in one). Call at start-up.
void setOSErrorSource(IOSErrorSource* source);

std::uint32_t GetLastOSError();
// The code's text without its trailing blanks, line ends and dots, as the
// platform's SysErrorMessage gives it.
QString SysErrorMessage(std::uint32_t code);
// Raises EOSError "System Error.  Code: %d.", a line break and the code's
// text; for code 0 "A call to an OS function failed".
[[noreturn]] void raiseLastOSError(std::uint32_t code);
[[noreturn]] void raiseLastOSError();

} // namespace rtl
