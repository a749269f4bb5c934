/*
 * Table-driven tests for the path-name helpers. Each Case pairs an input path with the expected
 * result, and check() runs one helper over a whole table and names the helper and the input on a
 * failure. The tables fix four things: backslashes work as separators and come back as '/';
 * trailing separators, roots and empty input have set results; the extension is taken only from
 * the last name; and GetPrevDir treats '/' as the root.
 */
#include "codelib/pathnames.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace codelib;

namespace {
struct Case {
    const char* in;
    const char* out;
};
// N is deduced from the array reference, so a table of any length can be passed without a size
// argument.
template <typename F, size_t N> void check(F f, const Case (&cases)[N], const char* what) {
    for (const Case& c : cases)
        EXPECT_EQ(f(QString::fromUtf8(c.in)), QString::fromUtf8(c.out))
            << what << "(" << c.in << ")";
}
} // namespace

TEST(PathNames, ExtractFilePath) {
    // A trailing separator is dropped before the last part is cut off, so '/a/b/' gives '/a/' and
    // not itself. '/' and a bare name both give an empty string.
    const Case cases[] = {
        {"/a/b.txt", "/a/"},
        {"/a/b/", "/a/"},
        {"\\a\\b\\", "/a/"},
        {"/a", "/"},
        {"/", ""},
        {"b.txt", ""},
        {"", ""},
        {"a/b", "a/"},
        {"/папка/файл.txt", "/папка/"},
    };
    check(ExtractFilePath, cases, "ExtractFilePath");
}

TEST(PathNames, ExtractFileNameAndExtensions) {
    const Case names[] = {{"/a/b.txt", "b.txt"}, {"b.txt", "b.txt"}, {"/a/b/", ""}, {"a\\b", "b"}};
    check(ExtractFileName, names, "ExtractFileName");
    // Only the last component is searched for a dot. '/dir.x/file' has no extension, 'a.tar.gz'
    // gives '.gz', '.bashrc' is all extension, and 'a.' gives '.'.
    const Case exts[] = {
        {"/a/b.txt", ".txt"}, {"/dir.x/file", ""}, {"C:\\dir.x\\file", ""},
        {"a.tar.gz", ".gz"},  {"noext", ""},       {"/a/.bashrc", ".bashrc"},
        {"a.", "."},
    };
    check(ExtractFileExt, exts, "ExtractFileExt");
    // The same rule as ExtractFileExt, without the dot, and the case of the letters is kept.
    const Case bare[] = {{"/a/b.txt", "txt"}, {"/dir.x/file", ""}, {"x.KSS", "KSS"}};
    check(GetFileExt, bare, "GetFileExt");
    const Case stems[] = {
        {"/a/archive.tar.gz", "archive.tar"}, {"file", "file"}, {"\\x\\y.z", "y"}};
    check(GetFileName, stems, "GetFileName");
}

TEST(PathNames, ChangeFileExt) {
    EXPECT_EQ(ChangeFileExt(QStringLiteral("/a/b.kss"), QStringLiteral(".ksc")),
              QStringLiteral("/a/b.ksc"));
    EXPECT_EQ(ChangeFileExt(QStringLiteral("/a.d/b"), QStringLiteral(".ksc")),
              QStringLiteral("/a.d/b.ksc"));
    // An empty new extension strips the old one.
    EXPECT_EQ(ChangeFileExt(QStringLiteral("b.kss"), QString()), QStringLiteral("b"));
}

TEST(PathNames, GetPrevDirUsesThePosixRoot) {
    // Goes up one folder and drops the trailing separator, except at the root. '/a/b/' gives '/a',
    // '/a' gives '/', and '/' or a bare name gives an empty string.
    const Case cases[] = {
        {"/", ""},       {"/dir", "/"},         {"/dir/", "/"}, {"/a", "/"}, {"/a/b", "/a"},
        {"/a/b/", "/a"}, {"\\a\\b\\c", "/a/b"}, {"name", ""},   {"", ""},    {"a/b", "a"},
    };
    check(GetPrevDir, cases, "GetPrevDir");
}

TEST(PathNames, GetDirName) {
    const Case cases[] = {{"/", "/"},  {"/a/b/", "b"},   {"/a/b", "b"},
                          {"/a", "a"}, {"name", "name"}, {"\\x\\y\\", "y"}};
    check(GetDirName, cases, "GetDirName");
}

TEST(PathNames, ExpandFileName) {
    // Relative input is made absolute against the current folder and '..' is collapsed, so
    // 'x/../y' becomes <cwd>/y. The second case shows that '.' goes but a trailing separator
    // stays.
    EXPECT_EQ(ExpandFileName(QStringLiteral("x/../y")), QDir::currentPath() + QStringLiteral("/y"));
    EXPECT_EQ(ExpandFileName(QStringLiteral("/a/./b/")), QStringLiteral("/a/b/"));
}
