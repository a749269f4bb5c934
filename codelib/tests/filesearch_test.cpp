/*
 * Tests run GetFileList and FindFileInDir over a TempTree laid out by layOut.
 */
#include "codelib/filesearch.h"

#include "platform/win/tests/temptree.h"

#include <gtest/gtest.h>

using namespace codelib;
using testing_win::TempTree;

namespace {
void layOut(const TempTree& t) {
    t.file(QStringLiteral("root.txt"));
    t.file(QStringLiteral("Root2.TXT"));
    t.file(QStringLiteral("skip.doc"));
    t.file(QStringLiteral("sub/file.txt"));
    t.file(QStringLiteral("sub/deep/deeper.txt"));
    t.file(QStringLiteral("Б/кир.txt"));
    t.file(QStringLiteral("a/first.txt"));
    t.file(QStringLiteral("outside/loop.txt"));
}
} // namespace

// Results of subfolders come first, taken in sorted order, before the root's own files. The mask
// matches "Root2.TXT" regardless of case, the looping link is skipped and the entry already in the
// list is kept.
TEST(FileSearch, SubFoldersComeFirstAndPathsAreRelative) {
    TempTree t;
    layOut(t);
    t.link(QStringLiteral("zlink"), t.root()); // would loop if followed
    QStringList files = {QStringLiteral("kept")};
    GetFileList(t.root(), QStringLiteral("*.txt"), true, false, files);
    EXPECT_EQ(files, (QStringList{"kept", "a/first.txt", "outside/loop.txt", "sub/deep/deeper.txt",
                                  "sub/file.txt", "Б/кир.txt", "root.txt", "Root2.TXT"}));
}

// With the path flag set, full paths are given and the root's files are listed without recursion.
// An empty folder name lists nothing.
TEST(FileSearch, AddPathAndNoRecursion) {
    TempTree t;
    layOut(t);
    QStringList files;
    GetFileList(t.root() + u'/', QStringLiteral("*.*"), false, true, files);
    EXPECT_EQ(files, (QStringList{t.path("root.txt"), t.path("Root2.TXT"), t.path("skip.doc")}));
    files.clear();
    GetFileList(QString(), QStringLiteral("*"), true, true, files);
    EXPECT_TRUE(files.isEmpty());
}

// Without recursion nothing is found in the root. With recursion "A" is searched first, but a file
// in the root itself wins.
TEST(FileSearch, FindFileInDirSearchesSortedSubFolders) {
    TempTree t;
    t.file(QStringLiteral("b/lib.so"));
    t.file(QStringLiteral("A/x/lib.so"));
    t.file(QStringLiteral("c/lib.so"));
    EXPECT_EQ(FindFileInDir(t.root(), QStringLiteral("lib.so"), false), QString());
    EXPECT_EQ(FindFileInDir(t.root(), QStringLiteral("lib.so"), true),
              t.path(QStringLiteral("A/x/lib.so")));
    t.file(QStringLiteral("lib.so"));
    EXPECT_EQ(FindFileInDir(t.root(), QStringLiteral("lib.so"), true),
              t.path(QStringLiteral("lib.so")));
    EXPECT_EQ(FindFileInDir(t.path(QStringLiteral("c")), QStringLiteral("*.SO"), false),
              t.path(QStringLiteral("c/lib.so")));
    EXPECT_EQ(FindFileInDir(t.root(), QStringLiteral("none.so"), true), QString());
}
