/*
 * Checks the last-error layer. It covers how errno values become Win32 codes, sometimes depending
 * on the path involved, and the message texts for codes. It also checks that each thread keeps its
 * own value, and that the layer can serve as the runtime library's OS error source. The last test
 * installs that source and leaves the calling thread's value set.
 */
#include "platform/win/lasterror.h"

#include "platform/rtl/oserror.h"
#include "platform/win/oserrorsource.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <thread>

using namespace win;

// EACCES and EPERM both map to ERROR_ACCESS_DENIED, and 0 maps to ERROR_SUCCESS.
TEST(LastError, ErrnoMapsToWin32Codes) {
    struct Case {
        int err;
        uint32_t code;
    } cases[] = {
        {0, ERROR_SUCCESS},
        {ENOENT, ERROR_FILE_NOT_FOUND},
        {ENOTDIR, ERROR_PATH_NOT_FOUND},
        {EACCES, ERROR_ACCESS_DENIED},
        {EPERM, ERROR_ACCESS_DENIED},
        {EEXIST, ERROR_ALREADY_EXISTS},
        {ENOTEMPTY, ERROR_DIR_NOT_EMPTY},
        {ENOSPC, ERROR_DISK_FULL},
        {EXDEV, ERROR_NOT_SAME_DEVICE},
        {EROFS, ERROR_WRITE_PROTECT},
        {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errnoToWin32(c.err), c.code) << c.err;
}

TEST(LastError, MessagesKeepTheirLineEnd) {
    // Texts end in "\r\n" as Win32 messages do; a code without a text gives an empty string.
    EXPECT_EQ(systemMessage(ERROR_FILE_NOT_FOUND),
              QStringLiteral("The system cannot find the file specified.\r\n"));
    EXPECT_EQ(systemMessage(ERROR_ACCESS_DENIED), QStringLiteral("Access is denied.\r\n"));
    EXPECT_TRUE(systemMessage(0xDEADBEEF).isEmpty());
}

TEST(LastError, EachThreadKeepsItsOwnValue) {
    setLastError(ERROR_ACCESS_DENIED);
    uint32_t seen = 1;
    std::thread t([&] {
        // A new thread starts at ERROR_SUCCESS, and its failWithErrno leaves the main thread's
        // ERROR_ACCESS_DENIED as it was.
        seen = lastError();
        failWithErrno(ENOENT);
    });
    t.join();
    EXPECT_EQ(seen, ERROR_SUCCESS);
    EXPECT_EQ(lastError(), ERROR_ACCESS_DENIED);
}

TEST(LastError, AMissingFolderIsAMissingPath) {
    const QString here = QDir::tempPath();
    // Given a path, ENOENT becomes ERROR_PATH_NOT_FOUND when the folder part is missing, with
    // either separator. A bare name, or any other errno, keeps the plain mapping.
    EXPECT_EQ(errnoToWin32(ENOENT, here + QStringLiteral("/no-such-file")), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(errnoToWin32(ENOENT, here + QStringLiteral("/no-such-folder/x")),
              ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(errnoToWin32(ENOENT, here + QStringLiteral("\\no-such-folder\\x")),
              ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(errnoToWin32(ENOENT, QStringLiteral("plain-name")), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(errnoToWin32(EACCES, here + QStringLiteral("/no-such-folder/x")),
              ERROR_ACCESS_DENIED);
}

// Installed, the system layer is what the runtime library reports: the
// thread's last error both ways and the system's texts.
TEST(LastError, InstalledAsTheRuntimeLibrarysSource) {
    installOSErrorSource();
    setLastError(ERROR_SHARING_VIOLATION);
    EXPECT_EQ(rtl::GetLastOSError(), ERROR_SHARING_VIOLATION);
    EXPECT_EQ(rtl::setLastOSErrorFromErrno(ENOENT, QStringLiteral("/no-such-folder/x")),
              ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(lastError(), ERROR_PATH_NOT_FOUND);
    // The runtime library's text drops the trailing period and line end that systemMessage keeps.
    EXPECT_EQ(rtl::SysErrorMessage(ERROR_ACCESS_DENIED), QStringLiteral("Access is denied"));
    std::thread t([] { rtl::setLastOSError(ERROR_ACCESS_DENIED); });
    t.join();
    EXPECT_EQ(rtl::GetLastOSError(), ERROR_PATH_NOT_FOUND);
}
