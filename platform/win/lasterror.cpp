/*
 * Keeps a Win32-style last-error code for each thread and turns POSIX errno values into such
 * codes. Failing routines call failWith or failWithErrno, which store a code in the thread-local
 * value and return false, so a failure path stays one statement. errnoToWin32 with a path refines
 * ENOENT by checking whether the parent folder exists. systemMessage turns a stored code into its
 * text from a fixed table. Nothing here resets the value on success; a routine that wants a clean
 * value after succeeding calls setLastError(ERROR_SUCCESS) itself.
 */
#include "platform/win/lasterror.h"

#include <QFile>
#include <cerrno>
#include <sys/stat.h>

namespace win {

namespace {

// Because it is thread_local, lastError() on one thread never sees another thread's failure, and
// each new thread starts at ERROR_SUCCESS.
thread_local uint32_t t_lastError = ERROR_SUCCESS;

// One row of kMessages: a code and its text, which is converted with fromLatin1 only when it is
// looked up.
struct Message {
    uint32_t code;
    const char* text;
};

// The texts of the system message table (default language, inserts left as
// they are), for the codes this layer produces or the program names.
constexpr Message kMessages[] = {
    {ERROR_SUCCESS, "The operation completed successfully."},
    {ERROR_INVALID_FUNCTION, "Incorrect function."},
    {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified."},
    {ERROR_PATH_NOT_FOUND, "The system cannot find the path specified."},
    {ERROR_TOO_MANY_OPEN_FILES, "The system cannot open the file."},
    {ERROR_ACCESS_DENIED, "Access is denied."},
    {ERROR_INVALID_HANDLE, "The handle is invalid."},
    {ERROR_NOT_ENOUGH_MEMORY, "Not enough storage is available to process this command."},
    {ERROR_INVALID_ACCESS, "The access code is invalid."},
    {ERROR_INVALID_DATA, "The data is invalid."},
    {ERROR_OUTOFMEMORY, "Not enough storage is available to complete this operation."},
    {ERROR_INVALID_DRIVE, "The system cannot find the drive specified."},
    {ERROR_CURRENT_DIRECTORY, "The directory cannot be removed."},
    {ERROR_NOT_SAME_DEVICE, "The system cannot move the file to a different disk drive."},
    {ERROR_NO_MORE_FILES, "There are no more files."},
    {ERROR_WRITE_PROTECT, "The media is write protected."},
    {ERROR_NOT_READY, "The device is not ready."},
    {ERROR_WRITE_FAULT, "The system cannot write to the specified device."},
    {ERROR_READ_FAULT, "The system cannot read from the specified device."},
    {ERROR_GEN_FAILURE, "A device attached to the system is not functioning."},
    {ERROR_SHARING_VIOLATION,
     "The process cannot access the file because it is being used by another process."},
    {ERROR_LOCK_VIOLATION, "The process cannot access the file because another process has "
                           "locked a portion of the file."},
    {ERROR_HANDLE_EOF, "Reached the end of the file."},
    {ERROR_HANDLE_DISK_FULL, "The disk is full."},
    {ERROR_NOT_SUPPORTED, "The request is not supported."},
    {ERROR_FILE_EXISTS, "The file exists."},
    {ERROR_CANNOT_MAKE, "The directory or file cannot be created."},
    {ERROR_INVALID_PARAMETER, "The parameter is incorrect."},
    {ERROR_BROKEN_PIPE, "The pipe has been ended."},
    {ERROR_OPEN_FAILED, "The system cannot open the device or file specified."},
    {ERROR_BUFFER_OVERFLOW, "The file name is too long."},
    {ERROR_DISK_FULL, "There is not enough space on the disk."},
    {ERROR_CALL_NOT_IMPLEMENTED, "This function is not supported on this system."},
    {ERROR_INSUFFICIENT_BUFFER, "The data area passed to a system call is too small."},
    {ERROR_INVALID_NAME, "The filename, directory name, or volume label syntax is incorrect."},
    {ERROR_MOD_NOT_FOUND, "The specified module could not be found."},
    {ERROR_PROC_NOT_FOUND, "The specified procedure could not be found."},
    {ERROR_DIR_NOT_EMPTY, "The directory is not empty."},
    {ERROR_BAD_PATHNAME, "The specified path is invalid."},
    {ERROR_BUSY, "The requested resource is in use."},
    {ERROR_ALREADY_EXISTS, "Cannot create a file when that file already exists."},
    {ERROR_BAD_EXE_FORMAT, "%1 is not a valid Win32 application."},
    {ERROR_FILENAME_EXCED_RANGE, "The filename or extension is too long."},
    {ERROR_DIRECTORY, "The directory name is invalid."},
    {ERROR_OPERATION_ABORTED, "The I/O operation has been aborted because of either a thread "
                              "exit or an application request."},
    {ERROR_IO_DEVICE, "The request could not be performed because of an I/O device error."},
    {ERROR_NOT_FOUND, "Element not found."},
    {ERROR_CANCELLED, "The operation was canceled by the user."},
    {ERROR_PRIVILEGE_NOT_HELD, "A required privilege is not held by the client."},
    {ERROR_INTERNAL_ERROR, "An internal error occurred."},
    {ERROR_FILE_CORRUPT, "The file or directory is corrupted and unreadable."},
    {ERROR_TIMEOUT, "This operation returned because the timeout period expired."},
    {ERROR_CANT_RESOLVE_FILENAME, "The name of the file cannot be resolved by the system."},
    {WSAECONNRESET, "An existing connection was forcibly closed by the remote host."},
    {WSAETIMEDOUT, "A connection attempt failed because the connected party did not properly "
                   "respond after a period of time, or established connection failed because "
                   "connected host has failed to respond."},
    {WSAECONNREFUSED,
     "No connection could be made because the target machine actively refused it."},
    {WSAEHOSTUNREACH, "A socket operation was attempted to an unreachable host."},
    {WSAHOST_NOT_FOUND, "No such host is known."},
};

} // namespace

uint32_t lastError() {
    return t_lastError;
}

void setLastError(uint32_t code) {
    t_lastError = code;
}

// Several errno values share one code (EACCES, EPERM and EISDIR all become ERROR_ACCESS_DENIED),
// so the mapping cannot be reversed. Any errno that is not listed becomes ERROR_GEN_FAILURE.
uint32_t errnoToWin32(int err) {
    switch (err) {
    // errno 0 means no failure, so it maps to success instead of falling through to
    // ERROR_GEN_FAILURE.
    case 0:
        return ERROR_SUCCESS;
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
        return ERROR_ACCESS_DENIED;
    case EROFS:
        return ERROR_WRITE_PROTECT;
    case EEXIST:
        return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY:
        return ERROR_DIR_NOT_EMPTY;
    case EBUSY:
        return ERROR_BUSY;
    case ETXTBSY:
        return ERROR_SHARING_VIOLATION;
    case EWOULDBLOCK:
        return ERROR_LOCK_VIOLATION;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return ERROR_DISK_FULL;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case EXDEV:
        return ERROR_NOT_SAME_DEVICE;
    case EIO:
        return ERROR_IO_DEVICE;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    case ELOOP:
        return ERROR_CANT_RESOLVE_FILENAME;
    case ENOSYS:
        return ERROR_CALL_NOT_IMPLEMENTED;
    case EOPNOTSUPP:
        return ERROR_NOT_SUPPORTED;
    case ETIMEDOUT:
        return ERROR_TIMEOUT;
    case EINTR:
        return ERROR_OPERATION_ABORTED;
    case EPIPE:
        return ERROR_BROKEN_PIPE;
    case ENOEXEC:
        return ERROR_BAD_EXE_FORMAT;
    default:
        return ERROR_GEN_FAILURE;
    }
}

// Only ENOENT is refined. Every other errno, and ENOENT whose folder check passes, gets the
// one-argument mapping.
uint32_t errnoToWin32(int err, const QString& path) {
    if (err == ENOENT) {
        QString local = path;
        // Backslashes become slashes first so that a Windows-style path yields its last separator:
        // "a\b\c.txt" becomes "a/b/c.txt", with the last slash at index 3 and folder "a/b".
        local.replace(u'\\', u'/');
        const qsizetype slash = local.lastIndexOf(u'/');
        // slash > 0 skips names with no folder part (-1) and files directly under "/" (0), so
        // those stay ERROR_FILE_NOT_FOUND.
        if (slash > 0) {
            struct stat st {};
            const QByteArray folder = QFile::encodeName(local.left(slash));
            // The file is missing either way. If its folder cannot be stat'ed or is not a
            // directory, the code is ERROR_PATH_NOT_FOUND (3); otherwise it is
            // ERROR_FILE_NOT_FOUND (2). stat follows symlinks, and a relative folder is resolved
            // against the current directory.
            if (::stat(folder.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
                return ERROR_PATH_NOT_FOUND;
        }
    }
    return errnoToWin32(err);
}

bool failWithErrno(int err) {
    t_lastError = errnoToWin32(err);
    return false;
}

// Reads errno at the moment of the call, so it must run before anything else that may change
// errno, such as another system call.
bool failWithErrno() {
    return failWithErrno(errno);
}

// Stores the code as given, with no check that kMessages has a row for it.
bool failWith(uint32_t code) {
    t_lastError = code;
    return false;
}

// A linear search where the first matching row wins; the CR LF is added here instead of being
// stored in each row. An unknown code gives an empty string, while ERROR_SUCCESS has a row and
// gives its text.
QString systemMessage(uint32_t code) {
    for (const Message& m : kMessages)
        if (m.code == code) return QString::fromLatin1(m.text) + QStringLiteral("\r\n");
    return QString();
}

} // namespace win
