/*
 * Checks the Win32-style file calls against a real temporary tree. Each case makes files with its
 * own TempTree, calls the operation, and checks both the result and the code lastError then holds.
 * A failing call must leave every file as it was, which the tests confirm by reading contents back
 * or counting entries. Paths are written with forward or back slashes and with Cyrillic names, so
 * separator handling and non-ASCII names run through the same calls.
 */
#include "platform/win/fileio.h"
#include "platform/win/lasterror.h"

#include "platform/win/tests/temptree.h"

#include <gtest/gtest.h>

using namespace win;
using testing_win::TempTree;

TEST(FileIO, MoveNeverReplacesAnExistingTarget) {
    TempTree t;
    QString a = t.file(QStringLiteral("a"), "A"), b = t.file(QStringLiteral("b"), "B");
    EXPECT_FALSE(moveFile(a, b));
    EXPECT_EQ(lastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(TempTree::read(b), "B");
    EXPECT_TRUE(moveFile(a, t.path(QStringLiteral("c"))));
    EXPECT_FALSE(TempTree::exists(a));
    t.dir(QStringLiteral("d1"));
    // Directories move too, including to a Cyrillic name. The second move spells its source with a
    // backslash, which is taken as a separator.
    EXPECT_TRUE(moveFile(t.path(QStringLiteral("d1")), t.path(QStringLiteral("папка"))));
    EXPECT_TRUE(moveFile(t.root() + QStringLiteral("\\папка"), t.path(QStringLiteral("d2"))));
}

TEST(FileIO, CopyRefusesItselfAndKeepsTargetsSafe) {
    TempTree t;
    QString a = t.file(QStringLiteral("a"), "AAA");
    // Copying a file onto itself fails with ERROR_SHARING_VIOLATION and leaves the content intact.
    EXPECT_FALSE(copyFile(a, a, false));
    EXPECT_EQ(lastError(), ERROR_SHARING_VIOLATION);
    EXPECT_EQ(TempTree::read(a), "AAA");
    QString b = t.file(QStringLiteral("b"), "B");
    // A third argument of true makes an existing target a failure with ERROR_FILE_EXISTS; with
    // false, the same target is overwritten.
    EXPECT_FALSE(copyFile(a, b, true));
    EXPECT_EQ(lastError(), ERROR_FILE_EXISTS);
    EXPECT_EQ(TempTree::read(b), "B");
    EXPECT_TRUE(copyFile(a, b, false));
    EXPECT_EQ(TempTree::read(b), "AAA");
    QString ro = t.readOnlyFile(QStringLiteral("ro"), "RO");
    EXPECT_FALSE(copyFile(a, ro, false));
    EXPECT_EQ(TempTree::read(ro), "RO");
    EXPECT_FALSE(copyFile(t.path(QStringLiteral("missing")), b, false));
    EXPECT_EQ(lastError(), ERROR_FILE_NOT_FOUND);
    // The 3 are a, b and ro, so the failed copies left nothing of their own behind.
    EXPECT_EQ(QDir(t.root()).entryList(QDir::Files).size(), 3); // no temporary copies left
}

TEST(FileIO, DeleteRespectsTheReadOnlyAttribute) {
    TempTree t;
    QString ro = t.readOnlyFile(QStringLiteral("ro"));
    EXPECT_FALSE(deleteFile(ro));
    EXPECT_EQ(lastError(), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(TempTree::exists(ro));
    QString d = t.dir(QStringLiteral("d"));
    EXPECT_FALSE(deleteFile(d));
    QString target = t.file(QStringLiteral("target"));
    QString l = t.link(QStringLiteral("l"), target);
    // Deleting a link removes only the link; its target remains, and a second delete finds
    // nothing.
    EXPECT_TRUE(deleteFile(l));
    EXPECT_TRUE(TempTree::exists(target));
    EXPECT_FALSE(deleteFile(l));
    EXPECT_EQ(lastError(), ERROR_FILE_NOT_FOUND);
}

TEST(FileIO, DirectoriesAreCreatedAndRemovedOneAtATime) {
    TempTree t;
    // A trailing backslash is accepted. createDirectory makes a single level, so a missing parent
    // gives ERROR_PATH_NOT_FOUND.
    EXPECT_TRUE(createDirectory(t.path(QStringLiteral("x\\"))));
    EXPECT_FALSE(createDirectory(t.path(QStringLiteral("x"))));
    EXPECT_EQ(lastError(), ERROR_ALREADY_EXISTS);
    EXPECT_FALSE(createDirectory(t.path(QStringLiteral("no/such"))));
    EXPECT_EQ(lastError(), ERROR_PATH_NOT_FOUND);
    t.file(QStringLiteral("x/f"));
    EXPECT_FALSE(removeDirectory(t.path(QStringLiteral("x"))));
    EXPECT_EQ(lastError(), ERROR_DIR_NOT_EMPTY);
    QString l = t.link(QStringLiteral("lx"), t.path(QStringLiteral("x")));
    // removeDirectory does not go through a link to a folder: the call fails and the folder's file
    // stays.
    EXPECT_FALSE(removeDirectory(l));
    EXPECT_TRUE(TempTree::exists(t.path(QStringLiteral("x/f"))));
}

TEST(FileIO, OpenForWritingHonoursReadOnly) {
    TempTree t;
    QString ro = t.readOnlyFile(QStringLiteral("ro"));
    // openFile returns -1 on failure and a descriptor of 0 or more on success; a read-only file
    // opens for reading only.
    EXPECT_EQ(openFile(ro, FileAccess::ReadWrite, FileShare::DenyNone), -1);
    EXPECT_EQ(lastError(), ERROR_ACCESS_DENIED);
    int fd = openFile(ro, FileAccess::Read, FileShare::DenyNone);
    EXPECT_GE(fd, 0);
    closeFile(fd);
    EXPECT_EQ(openFile(t.path(QStringLiteral("none")), FileAccess::Read, FileShare::DenyNone), -1);
    EXPECT_EQ(fileSize(t.file(QStringLiteral("five"), "12345")), 5);
    // fileSize counts bytes, giving 5 for "12345", and returns -1 for a directory.
    EXPECT_EQ(fileSize(t.root()), -1);
}
