#pragma once
// The system's error codes as the platform's SysUtils sees them: the last
// error of the calling thread and the text of a code. The codes are Win32
// codes; the system layer (platform/win) keeps the last error, maps errno
// values to codes and knows the texts, so it installs itself as the source
// at start-up of every program. Without it the last error is 0 and only the
// codes this library raises itself have texts.
//
// The runtime library's own system calls (opening files for streams, sizing
// them, writing files durably) record their failures here, so a script's
// RaiseLastOSError after a failed TFileStream.Create names the cause.

#include <QFileDevice>
#include <QString>
#include <cstdint>

namespace rtl {

// Win32 codes this library produces without an errno value.
inline constexpr std::uint32_t kErrorInvalidParameter = 87;
inline constexpr std::uint32_t kErrorSharingViolation = 32;

class IOSErrorSource {
public:
    virtual ~IOSErrorSource() = default;
    virtual std::uint32_t lastError() = 0;
    // The system's text for the code (with its line end), empty when unknown.
    virtual QString message(std::uint32_t code) = 0;
    // Makes code the calling thread's last error.
    virtual void setLastError(std::uint32_t code) { (void)code; }
    // The code that stands for errno value err of a call about path (empty
    // when the call named no file); 0 when the source maps none.
    virtual std::uint32_t codeOfErrno(int err, const QString& path) {
        (void)err;
        (void)path;
        return 0;
    }
};

// Installs the source (nullptr restores the built-in one). Call at start-up.
void setOSErrorSource(IOSErrorSource* source);

std::uint32_t GetLastOSError();
// Records code as the calling thread's last error.
void setLastOSError(std::uint32_t code);
// Records the failure of a system call (its errno value, and the file it was
// about) as the calling thread's last error; returns the code.
std::uint32_t setLastOSErrorFromErrno(int err, const QString& path = QString());
// The text of errno value err for the messages the program shows the user:
// Russian for the common values (a missing file, no access, a full disk,
// ...), the system's own text for the rest. A sentence without a final dot.
QString osErrorText(int err);
// Why a QFile failed, in the same words: osErrorText of err (the errno the
// failed call left, read right after it) when there is one, else the
// file's own error text.
QString fileErrorText(const QFileDevice& file, int err);
// The code's text without its trailing blanks, line ends and dots, as the
// platform's SysErrorMessage gives it.
QString SysErrorMessage(std::uint32_t code);
// Raises EOSError "System Error.  Code: %d.", a line break and the code's
// text; for code 0 "A call to an OS function failed".
[[noreturn]] void raiseLastOSError(std::uint32_t code);
[[noreturn]] void raiseLastOSError();

} // namespace rtl
