#pragma once
// Win32 error codes and the thread's last-error value. The file and system
// routines leave the code of their failure here (mapped from errno), so that
// SysErrorMessage can give the user the system's text for it.

#include <QString>
#include <cstdint>

namespace win {

enum : uint32_t {
    ERROR_SUCCESS = 0,
    ERROR_INVALID_FUNCTION = 1,
    ERROR_FILE_NOT_FOUND = 2,
    ERROR_PATH_NOT_FOUND = 3,
    ERROR_TOO_MANY_OPEN_FILES = 4,
    ERROR_ACCESS_DENIED = 5,
    ERROR_INVALID_HANDLE = 6,
    ERROR_NOT_ENOUGH_MEMORY = 8,
    ERROR_INVALID_ACCESS = 12,
    ERROR_INVALID_DATA = 13,
    ERROR_OUTOFMEMORY = 14,
    ERROR_INVALID_DRIVE = 15,
    ERROR_CURRENT_DIRECTORY = 16,
    ERROR_NOT_SAME_DEVICE = 17,
    ERROR_NO_MORE_FILES = 18,
    ERROR_WRITE_PROTECT = 19,
    ERROR_NOT_READY = 21,
    ERROR_WRITE_FAULT = 29,
    ERROR_READ_FAULT = 30,
    ERROR_GEN_FAILURE = 31,
    ERROR_SHARING_VIOLATION = 32,
    ERROR_LOCK_VIOLATION = 33,
    ERROR_HANDLE_EOF = 38,
    ERROR_HANDLE_DISK_FULL = 39,
    ERROR_NOT_SUPPORTED = 50,
    ERROR_FILE_EXISTS = 80,
    ERROR_CANNOT_MAKE = 82,
    ERROR_INVALID_PARAMETER = 87,
    ERROR_BROKEN_PIPE = 109,
    ERROR_OPEN_FAILED = 110,
    ERROR_BUFFER_OVERFLOW = 111,
    ERROR_DISK_FULL = 112,
    ERROR_CALL_NOT_IMPLEMENTED = 120,
    ERROR_INSUFFICIENT_BUFFER = 122,
    ERROR_INVALID_NAME = 123,
    ERROR_MOD_NOT_FOUND = 126,
    ERROR_PROC_NOT_FOUND = 127,
    ERROR_DIR_NOT_EMPTY = 145,
    ERROR_BAD_PATHNAME = 161,
    ERROR_BUSY = 170,
    ERROR_ALREADY_EXISTS = 183,
    ERROR_BAD_EXE_FORMAT = 193,
    ERROR_FILENAME_EXCED_RANGE = 206,
    ERROR_DIRECTORY = 267,
    ERROR_OPERATION_ABORTED = 995,
    ERROR_IO_DEVICE = 1117,
    ERROR_NOT_FOUND = 1168,
    ERROR_CANCELLED = 1223,
    ERROR_PRIVILEGE_NOT_HELD = 1314,
    ERROR_INTERNAL_ERROR = 1359,
    ERROR_FILE_CORRUPT = 1392,
    ERROR_TIMEOUT = 1460,
    ERROR_CANT_RESOLVE_FILENAME = 1921,
    WSAECONNRESET = 10054,
    WSAETIMEDOUT = 10060,
    WSAECONNREFUSED = 10061,
    WSAEHOSTUNREACH = 10065,
    WSAHOST_NOT_FOUND = 11001,
};

// The calling thread's last-error value (starts at ERROR_SUCCESS).
uint32_t lastError();
void setLastError(uint32_t code);
// The Win32 code that stands for an errno value.
uint32_t errnoToWin32(int err);
// The same for a call about the file path: a missing file whose folder is
// missing too is ERROR_PATH_NOT_FOUND, as Windows reports it.
uint32_t errnoToWin32(int err, const QString& path);
// Sets the last error from errno (or the given value) and returns false, so
// that a failing routine can end with `return failWithErrno();`.
bool failWithErrno(int err);
bool failWithErrno();
// Sets the last error to code and returns false.
bool failWith(uint32_t code);
// The system's message text for the code, ending with CR LF as the system's
// texts do; empty for an unknown code.
QString systemMessage(uint32_t code);

} // namespace win
