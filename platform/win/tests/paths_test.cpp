/*
 * Checks the path helpers: backslashes become slashes, exactly one trailing slash is added or
 * dropped, and a colon-separated list is split with its empty entries left out.
 */
#include "platform/win/paths.h"

#include <gtest/gtest.h>

using namespace win;

TEST(Paths, BackslashesBecomeSlashes) {
    EXPECT_EQ(toPosix(QStringLiteral("a\\b/c\\")), QStringLiteral("a/b/c/"));
}

TEST(Paths, IncludeDelimiterKeepsAnEmptyPathEmpty) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"", ""},           {"/", "/"},    {"/tmp", "/tmp/"},
        {"/tmp/", "/tmp/"}, {"a\\", "a/"}, {"a\\b", "a/b/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(includeDelimiter(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// Stripping stops at the root, so "/" keeps its only slash while "/tmp/" loses its slash.
TEST(Paths, ExcludeDelimiterKeepsTheRoot) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"", ""}, {"/", "/"}, {"/tmp/", "/tmp"}, {"/tmp", "/tmp"}, {"a\\", "a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(excludeDelimiter(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(Paths, PathListsSplitOnColons) {
    EXPECT_EQ(splitPathList(QStringLiteral("/usr/bin::/bin:")),
              (QStringList{QStringLiteral("/usr/bin"), QStringLiteral("/bin")}));
}
