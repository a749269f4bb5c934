/*
 * Tests the system-information helpers: fullPathName cleans paths as text, moduleFileName names
 * the running program and a loaded library, and the computer name, user name, environment and
 * command line come back filled in.
 */
#include "platform/win/sysinfo.h"

#include <QDir>

#include <gtest/gtest.h>

#include <dlfcn.h>

using namespace win;

// Dot segments are removed and backslashes become slashes without touching the disk; a trailing
// slash stays, and a relative name is joined to the current folder.
TEST(SysInfo, FullPathNamesAreCleanedAsText) {
    QString cwd = QDir::currentPath();
    struct Case {
        QString in;
        QString out;
    } cases[] = {
        {QStringLiteral("/a/./b/../c"), QStringLiteral("/a/c")},
        {QStringLiteral("/a/b/"), QStringLiteral("/a/b/")},
        {QStringLiteral("\\a\\b"), QStringLiteral("/a/b")},
        {QStringLiteral("rel"), cwd + QStringLiteral("/rel")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fullPathName(c.in), c.out) << qPrintable(c.in);
    EXPECT_TRUE(fullPathName(QString()).isEmpty());
}

TEST(SysInfo, ModuleFileNames) {
    // A null module means the test program itself.
    QString self = moduleFileName(nullptr);
    EXPECT_TRUE(self.endsWith(QStringLiteral("/win_tests")));
    // RTLD_NOLOAD only returns a handle when libc is already loaded; dlclose releases that extra
    // reference.
    void* libc = ::dlopen("libc.so.6", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(libc, nullptr);
    EXPECT_TRUE(moduleFileName(libc).contains(QStringLiteral("libc.so")));
    ::dlclose(libc);
}

TEST(SysInfo, NamesAndVariables) {
    EXPECT_FALSE(computerName().isEmpty());
    // The computer name has no domain part.
    EXPECT_FALSE(computerName().contains(u'.'));
    EXPECT_FALSE(userName().isEmpty());
    // A non-ASCII value must come back unchanged.
    qputenv("KS_TEST_VALUE", "значение");
    EXPECT_EQ(environmentVariable(QStringLiteral("KS_TEST_VALUE")), QStringLiteral("значение"));
    EXPECT_TRUE(environmentVariable(QStringLiteral("KS_TEST_UNSET_VALUE")).isEmpty());
    EXPECT_FALSE(commandLine().isEmpty());
}
