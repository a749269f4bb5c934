#pragma once
// The system layer as the runtime library's source of OS errors: the
// thread's Win32 last error (lasterror.h), the errno mapping and the Win32
// message texts. Every program installs it at start-up (kestrune, ksrun and
// the test programs that run scripts), so scripts see SysErrorMessage texts
// and GetLastOSError/RaiseLastOSError report the failure of the calling
// thread's last system call.

namespace win {

// Makes the system layer rtl's OS-error source (rtl::setOSErrorSource).
// Idempotent; the source lives as long as the process.
void installOSErrorSource();

} // namespace win
