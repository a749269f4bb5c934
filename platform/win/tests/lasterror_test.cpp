#include "platform/win/lasterror.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <thread>

using namespace win;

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
    EXPECT_EQ(systemMessage(ERROR_FILE_NOT_FOUND),
              QStringLiteral("The system cannot find the file specified.\r\n"));
    EXPECT_EQ(systemMessage(ERROR_ACCESS_DENIED), QStringLiteral("Access is denied.\r\n"));
    EXPECT_TRUE(systemMessage(0xDEADBEEF).isEmpty());
}

TEST(LastError, EachThreadKeepsItsOwnValue) {
    setLastError(ERROR_ACCESS_DENIED);
    uint32_t seen = 1;
    std::thread t([&] {
        seen = lastError();
        failWithErrno(ENOENT);
    });
    t.join();
    EXPECT_EQ(seen, ERROR_SUCCESS);
    EXPECT_EQ(lastError(), ERROR_ACCESS_DENIED);
}
