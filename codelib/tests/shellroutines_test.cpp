/*
 * Tests the shell helper routines on a system without Windows shell data. File type names and icon
 * indexes still come back, a text file is not taken as a library, and display names are the plain
 * file names. Volume queries by drive letter give nothing, while "/" and "\\" name the root. The
 * PIDL helpers convert paths back and forth, and freeing one sets the caller's pointer to null.
 */
#include "codelib/shellroutines.h"

#include "platform/win/shellinfo.h"
#include "platform/win/tests/temptree.h"

#include <gtest/gtest.h>

using namespace codelib;
using testing_win::TempTree;

TEST(ShellRoutines, TypesIconsAndLibraries) {
    TempTree t;
    EXPECT_FALSE(GetFileType(QStringLiteral("/nowhere/picture.jpg")).isEmpty());
    EXPECT_EQ(GetFileType(QString()), QString());
    EXPECT_GE(
        GetShellFileIcon(QStringLiteral("a.mp3"), win::SHGFI_SYSICONINDEX | win::SHGFI_SMALLICON),
        0);
    // An index is returned only when the system-index flag is given. SHGFI_ICON alone yields -1.
    EXPECT_EQ(GetShellFileIcon(QStringLiteral("a.mp3"), win::SHGFI_ICON), -1);
    EXPECT_FALSE(IsValid32BitLibrary(t.file(QStringLiteral("readme.txt"), "plain text")));
    EXPECT_EQ(GetDisplayName(t.file(QStringLiteral("Файл.txt"))), QStringLiteral("Файл.txt"));
}

TEST(ShellRoutines, VolumesHaveNoDriveLetters) {
    // A drive letter gives an empty label and file system. "/" and "\\" both describe the root
    // volume.
    EXPECT_EQ(GetVolumeLabel(u'C'), QString());
    EXPECT_EQ(GetVolumeFileSystem(u'C'), QString());
    EXPECT_FALSE(GetVolumeFileSystem(u'/').isEmpty());
    EXPECT_EQ(GetVolumeFileSystem(u'\\'), GetVolumeFileSystem(u'/'));
}

TEST(ShellRoutines, PidlHelpers) {
    TempTree t;
    t.dir(QStringLiteral("d"));
    PIDL p = PathToPIDL(t.path(QStringLiteral("d")), nullptr);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(PIDLToPath(p), t.path(QStringLiteral("d")));
    // FreePIDL sets the caller's variable to null, and calling it again on that null pointer still
    // returns true.
    EXPECT_TRUE(FreePIDL(p));
    EXPECT_EQ(p, nullptr);
    EXPECT_TRUE(FreePIDL(p));
    PIDL folder = nullptr;
    // The root path is passed without its leading slash. folder receives "/" and the returned item
    // resolves to the full path, and the test frees both.
    PIDL item = DriveItemToPIDL(t.root().mid(1), folder);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(PIDLToPath(folder), QStringLiteral("/"));
    EXPECT_EQ(PIDLToPath(item), t.root());
    FreePIDL(item);
    FreePIDL(folder);
    // When the lookup fails, the call returns null and also sets folder back to null.
    EXPECT_EQ(DriveItemToPIDL(QStringLiteral("no/such/item"), folder), nullptr);
    EXPECT_EQ(folder, nullptr);
}
