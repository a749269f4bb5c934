/*
 * Tests run the codelib file helpers against real files laid out in a TempTree. They cover
 * existence checks, folder creation, deletion, clearing folders, exact-case lookup, attributes,
 * sizes, open modes, and copy, move and rename. Paths are given both with "/" and with
 * Windows-style "\\". The tests check that links are neither counted as files nor followed.
 */
#include "codelib/fileroutines.h"

#include "platform/win/fileattributes.h"
#include "platform/win/lasterror.h"
#include "platform/win/tests/temptree.h"

#include <gtest/gtest.h>

using namespace codelib;
using testing_win::TempTree;

// FileExists takes a wildcard mask and matches "*.TXT" to a.txt regardless of case. It is false
// for a folder and for a dangling link. DirExists accepts a trailing "/", and DirectoryExists a
// "\\" separator.
TEST(FileRoutines, ExistenceTests) {
    TempTree t;
    t.file(QStringLiteral("a.txt"));
    t.dir(QStringLiteral("d"));
    t.link(QStringLiteral("dangling"), t.path(QStringLiteral("nowhere")));
    EXPECT_TRUE(FileExists(t.path(QStringLiteral("a.txt"))));
    EXPECT_TRUE(FileExists(t.path(QStringLiteral("*.TXT"))));
    EXPECT_FALSE(FileExists(t.path(QStringLiteral("d"))));
    EXPECT_FALSE(FileExists(t.path(QStringLiteral("dangling"))));
    EXPECT_FALSE(FileExists(t.path(QStringLiteral("b.txt"))));
    EXPECT_TRUE(DirExists(t.path(QStringLiteral("d/"))));
    EXPECT_TRUE(DirectoryExists(t.root() + QStringLiteral("\\d")));
    EXPECT_FALSE(DirExists(t.path(QStringLiteral("a.txt"))));
}

// An empty path and "/" report success. A backslash path with a trailing separator creates all
// three levels, and asking again for an existing folder is still true. A file named "file" fails
// both as the folder itself and as a parent, and nothing is created beneath it.
TEST(FileRoutines, ForceDirectories) {
    TempTree t;
    EXPECT_TRUE(ForceDirectories(QString()));
    EXPECT_TRUE(ForceDirectories(QStringLiteral("/")));
    EXPECT_TRUE(ForceDirs(t.root() + QStringLiteral("\\один\\два\\три\\")));
    EXPECT_TRUE(QFileInfo(t.path(QStringLiteral("один/два/три"))).isDir());
    EXPECT_TRUE(ForceDirectories(t.path(QStringLiteral("один/два"))));
    // A file in the way is not a folder, whatever mkdir says.
    t.file(QStringLiteral("file"));
    EXPECT_FALSE(ForceDirectories(t.path(QStringLiteral("file"))));
    EXPECT_FALSE(ForceDirectories(t.path(QStringLiteral("file/sub"))));
    EXPECT_FALSE(TempTree::exists(t.path(QStringLiteral("file/sub"))));
}

// When asked to stop, deletion ends at the missing second entry (index 1) and returns 1, so the
// third file survives. Without stopping, every entry is tried and -1 is returned.
TEST(FileRoutines, DeleteFilesStopsAtTheFirstFailureWhenAsked) {
    TempTree t;
    QStringList files = {t.file(QStringLiteral("1")), t.path(QStringLiteral("missing")),
                         t.file(QStringLiteral("3"))};
    EXPECT_EQ(DeleteFiles(files, true), 1);
    EXPECT_FALSE(TempTree::exists(files[0]));
    EXPECT_TRUE(TempTree::exists(files[2]));
    t.file(QStringLiteral("1"));
    EXPECT_EQ(DeleteFiles(files, false), -1);
    EXPECT_FALSE(TempTree::exists(files[0]));
    EXPECT_FALSE(TempTree::exists(files[2]));
}

// The test relies on entries being taken in name order. a and the folder b are removed, the
// read-only c stops the run with ERROR_ACCESS_DENIED, and d after it is kept.
TEST(FileRoutines, ClearDirStopsAtAReadOnlyFile) {
    TempTree t;
    t.file(QStringLiteral("box/a"));
    t.file(QStringLiteral("box/b/inner"));
    t.readOnlyFile(QStringLiteral("box/c"));
    t.file(QStringLiteral("box/d"));
    EXPECT_FALSE(ClearDir(t.path(QStringLiteral("box")), true));
    EXPECT_EQ(win::lastError(), win::ERROR_ACCESS_DENIED);
    EXPECT_FALSE(TempTree::exists(t.path(QStringLiteral("box/a"))));
    EXPECT_FALSE(TempTree::exists(t.path(QStringLiteral("box/b"))));
    EXPECT_TRUE(TempTree::exists(t.path(QStringLiteral("box/c"))));
    EXPECT_TRUE(TempTree::exists(t.path(QStringLiteral("box/d"))));
}

// Links inside box are removed as entries without touching what they point to. Hidden and Cyrillic
// names are removed too. With false the box itself stays, now empty.
TEST(FileRoutines, ClearDirNeverFollowsLinksOutOfTheTree) {
    TempTree t;
    QString outside = t.file(QStringLiteral("outside/keep.txt"), "precious");
    t.file(QStringLiteral("box/.hidden"));
    t.file(QStringLiteral("box/Кириллица/файл"));
    t.link(QStringLiteral("box/to-dir"), t.path(QStringLiteral("outside")));
    t.link(QStringLiteral("box/to-file"), outside);
    ASSERT_TRUE(ClearDirectory(t.path(QStringLiteral("box/")), false));
    EXPECT_TRUE(
        QDir(t.path(QStringLiteral("box")))
            .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    EXPECT_EQ(TempTree::read(outside), "precious");
    // A folder named through a link is refused as a whole.
    t.link(QStringLiteral("alias"), t.path(QStringLiteral("outside")));
    EXPECT_FALSE(ClearDir(t.path(QStringLiteral("alias")), false));
    EXPECT_EQ(TempTree::read(outside), "precious");
}

// With false, a missing folder counts as already cleared. With true, which also removes the
// folder, it fails, and an empty name always fails.
TEST(FileRoutines, ClearDirOfAMissingOrEmptyName) {
    TempTree t;
    EXPECT_TRUE(ClearDir(t.path(QStringLiteral("missing")), false));
    EXPECT_FALSE(ClearDir(t.path(QStringLiteral("missing")), true));
    EXPECT_FALSE(ClearDir(QString(), false));
    t.file(QStringLiteral("box/x"));
    EXPECT_TRUE(ClearDir(t.path(QStringLiteral("box")), true));
    EXPECT_FALSE(TempTree::exists(t.path(QStringLiteral("box"))));
}

// The sibling "empty2" guards against a prefix match. The folder is found with or without a
// trailing separator, and a missing folder or an empty name gives false.
TEST(FileRoutines, HasChildren) {
    TempTree t;
    t.file(QStringLiteral("files/only.txt"));
    t.dir(QStringLiteral("empty"));
    t.file(QStringLiteral("empty2/x")); // a sibling that "empty*" would match
    EXPECT_TRUE(HasChildren(t.path(QStringLiteral("files/"))));
    EXPECT_FALSE(HasChildren(t.path(QStringLiteral("empty/"))));
    EXPECT_FALSE(HasChildren(t.path(QStringLiteral("empty"))));
    EXPECT_FALSE(HasChildren(t.path(QStringLiteral("missing/"))));
    EXPECT_FALSE(HasChildren(QString()));
}

// The stored case is returned, and a mask resolves to the file it matches. A name that matches
// nothing comes back unchanged.
TEST(FileRoutines, GetExactFileNameFindsTheStoredCase) {
    TempTree t;
    t.file(QStringLiteral("Units/MyUnit.ksu"));
    EXPECT_EQ(GetExactFileName(t.path(QStringLiteral("Units/myunit.KSU"))),
              t.path(QStringLiteral("Units/MyUnit.ksu")));
    EXPECT_EQ(GetExactFileName(t.path(QStringLiteral("Units/MyUnit.ksu"))),
              t.path(QStringLiteral("Units/MyUnit.ksu")));
    EXPECT_EQ(GetExactFileName(t.path(QStringLiteral("Units/*.ksu"))),
              t.path(QStringLiteral("Units/MyUnit.ksu")));
    EXPECT_EQ(GetExactFileName(t.path(QStringLiteral("Units/other.ksu"))),
              t.path(QStringLiteral("Units/other.ksu")));
}

TEST(FileRoutines, AttributesSizesAndOpenModes) {
    TempTree t;
    QString f = t.file(QStringLiteral(".conf"), "123");
    // The name beginning with "." gives the file the hidden attribute alongside archive.
    EXPECT_EQ(GetFileAttr(f), uint32_t(win::FILE_ATTRIBUTE_ARCHIVE | win::FILE_ATTRIBUTE_HIDDEN));
    EXPECT_TRUE(SetFileAttributes(f, win::FILE_ATTRIBUTE_READONLY | win::FILE_ATTRIBUTE_HIDDEN));
    EXPECT_FALSE(DeleteFile(f));
    EXPECT_EQ(GetFileSize(f), 3);
    EXPECT_EQ(GetFileSize(t.path(QStringLiteral("none"))), -1);
    // A missing file gives size -1 and attributes 0xFFFFFFFF.
    EXPECT_EQ(GetFileAttributes(t.path(QStringLiteral("none"))), 0xFFFFFFFFu);
    struct Case {
        int mode;
        bool opens;
    } cases[] = {
        {0x00, true},  {0x40, true},  {0x20, true},
        {0x03, false}, {0x50, false}, {0x01, false}, // read-only file
    };
    // On the read-only file the first three modes open and the last three fail.
    for (const auto& c : cases) {
        int fd = OpenFileW(f, c.mode);
        EXPECT_EQ(fd >= 0, c.opens) << c.mode;
        if (fd >= 0) ::close(fd);
    }
    // Once only hidden remains, mode 0x42 opens, though it was not among the modes tried before.
    EXPECT_TRUE(SetFileAttr(f, win::FILE_ATTRIBUTE_HIDDEN));
    int fd = OpenFileW(f, 0x42);
    EXPECT_GE(fd, 0);
    if (fd >= 0) ::close(fd);
}

// With true, copying onto an existing b fails, and so does moving onto it. Renaming to a free name
// keeps the content. Removing an already removed folder fails.
TEST(FileRoutines, CopyMoveRename) {
    TempTree t;
    QString a = t.file(QStringLiteral("a"), "A");
    EXPECT_TRUE(CopyFile(a, t.path(QStringLiteral("b")), true));
    EXPECT_FALSE(CopyFile(a, t.path(QStringLiteral("b")), true));
    EXPECT_FALSE(MoveFile(a, t.path(QStringLiteral("b"))));
    EXPECT_TRUE(RenameFile(a, t.path(QStringLiteral("c"))));
    EXPECT_EQ(TempTree::read(t.path(QStringLiteral("c"))), "A");
    EXPECT_TRUE(CreateDir(t.path(QStringLiteral("d"))));
    EXPECT_TRUE(RmDir(t.path(QStringLiteral("d"))));
    EXPECT_FALSE(RemoveDirectory(t.path(QStringLiteral("d"))));
}
