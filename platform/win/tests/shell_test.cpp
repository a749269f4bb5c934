/*
 * Checks shell-style queries against the real machine and small temporary trees. It covers whether
 * a file is a loadable shared object for this architecture, finding the mount that holds a path
 * from mountinfo text, and type names and icon indexes chosen from the file name alone. It also
 * covers item ID lists that map paths to pointers and back and refuse pointers they did not hand
 * out. TempTree provides the scratch files, and each case reads its answer straight from the
 * function under test.
 */
#include "platform/win/fileattributes.h"
#include "platform/win/itemidlist.h"
#include "platform/win/sharedobject.h"
#include "platform/win/shellinfo.h"
#include "platform/win/sysinfo.h"
#include "platform/win/systemiconlist.h"
#include "platform/win/volumes.h"

#include "platform/win/tests/temptree.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

using namespace win;
using testing_win::TempTree;

TEST(SharedObject, AcceptsOnlyLoadableLibrariesOfThisMachine) {
    TempTree t;
    // RTLD_NOLOAD only returns a handle to the already loaded C library without loading it again;
    // the matching dlclose drops the extra reference.
    void* libc = ::dlopen("libc.so.6", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(libc, nullptr);
    QString libcPath = moduleFileName(libc);
    ::dlclose(libc);
    EXPECT_TRUE(isLoadableSharedObject(libcPath));
    EXPECT_FALSE(
        isLoadableSharedObject(moduleFileName(nullptr))); // the test program: an executable
    EXPECT_FALSE(isLoadableSharedObject(t.file(QStringLiteral("text.so"), "not a library at all")));
    QByteArray mz(256, '\0');
    // Builds a minimal PE image: the MZ signature, the header offset at byte 60 pointing to 0x80,
    // and "PE" at that spot, so a Windows library is rejected even with a library-like name.
    mz[0] = 'M', mz[1] = 'Z', mz[60] = char(0x80), mz[0x80] = 'P', mz[0x81] = 'E';
    EXPECT_FALSE(isLoadableSharedObject(t.file(QStringLiteral("plugin.dll"), mz)));
    EXPECT_FALSE(isLoadableSharedObject(t.path(QStringLiteral("missing.so"))));
    // The header of another architecture.
    QFile f(libcPath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.read(4096);
    // Offset 18 of an ELF header is the machine field, so a copy of the real libc header that
    // differs only in its machine must still be refused.
    bytes[18] = char(0x28), bytes[19] = 0; // EM_ARM
    EXPECT_FALSE(isLoadableSharedObject(t.file(QStringLiteral("arm.so"), bytes)));
}

TEST(Volumes, FindsTheDeepestMountOfTheDevice) {
    // The lines follow the mountinfo layout: ID, parent, major:minor, root, mount point, options,
    // then "-", the file system and the source. \040 is an escaped blank, and the broken line must
    // be skipped.
    QByteArray info = "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                      "23 22 8:2 / /media/user/MY\\040STICK rw - vfat /dev/sdb1 rw\n"
                      "24 22 8:1 /sub /srv/bind rw - ext4 /dev/sda1 rw\n"
                      "broken line\n";
    VolumeInfo v;
    ASSERT_TRUE(findMount(info, 8, 2, QStringLiteral("/media/user/MY STICK/a"), v));
    EXPECT_EQ(v.mountPoint, QStringLiteral("/media/user/MY STICK"));
    EXPECT_EQ(v.fileSystem, QStringLiteral("vfat"));
    // Device 8:1 is mounted at both / and /srv/bind, so /srv/bind/x must pick the deeper prefix
    // /srv/bind, while /home falls back to /.
    ASSERT_TRUE(findMount(info, 8, 1, QStringLiteral("/srv/bind/x"), v));
    EXPECT_EQ(v.mountPoint, QStringLiteral("/srv/bind"));
    ASSERT_TRUE(findMount(info, 8, 1, QStringLiteral("/home"), v));
    EXPECT_EQ(v.mountPoint, QStringLiteral("/"));
    EXPECT_FALSE(findMount(info, 9, 9, QStringLiteral("/"), v));
}

TEST(Volumes, TheRootHasAFileSystem) {
    VolumeInfo v;
    ASSERT_TRUE(volumeInformation(QStringLiteral("/"), v));
    EXPECT_FALSE(v.fileSystem.isEmpty());
    EXPECT_FALSE(volumeInformation(QStringLiteral("/no/such/path"), v));
}

TEST(ShellInfo, TypesComeFromTheNameAlone) {
    ShellFileInfo a, b, c, d;
    ASSERT_TRUE(shellFileInfo(QStringLiteral("/nowhere/a.png"), FILE_ATTRIBUTE_NORMAL,
                              SHGFI_TYPENAME | SHGFI_SYSICONINDEX, a));
    // The extension is matched without regard to case, so b.PNG must share a.png's icon, and the
    // files need not exist.
    ASSERT_TRUE(
        shellFileInfo(QStringLiteral("b.PNG"), FILE_ATTRIBUTE_NORMAL, SHGFI_SYSICONINDEX, b));
    ASSERT_TRUE(
        shellFileInfo(QStringLiteral("c.txt"), FILE_ATTRIBUTE_NORMAL, SHGFI_SYSICONINDEX, c));
    EXPECT_FALSE(a.typeName.isEmpty());
    EXPECT_EQ(a.iconIndex, b.iconIndex);
    EXPECT_NE(a.iconIndex, c.iconIndex);
    EXPECT_EQ(SystemIconList::instance().iconName(a.iconIndex), a.iconName);
    // An unknown extension gets a type name built from the uppercased extension; because
    // SHGFI_SYSICONINDEX is not requested, the icon index stays -1.
    ASSERT_TRUE(shellFileInfo(QStringLiteral("x.qqzz"), FILE_ATTRIBUTE_NORMAL, SHGFI_TYPENAME, d));
    EXPECT_EQ(d.typeName, QStringLiteral("Файл \"QQZZ\""));
    EXPECT_EQ(d.iconIndex, -1);
    EXPECT_FALSE(shellFileInfo(QString(), 0, 0, d));
}

TEST(ItemIdList, PathsRoundTripAndForeignPointersAreRefused) {
    TempTree t;
    t.dir(QStringLiteral("папка"));
    PIDL base = parseDisplayName(t.root(), nullptr);
    ASSERT_NE(base, nullptr);
    PIDL item = parseDisplayName(QStringLiteral("папка"), base);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(itemPath(item), t.path(QStringLiteral("папка")));
    EXPECT_EQ(parseDisplayName(t.path(QStringLiteral("missing")), nullptr), nullptr);
    // A pointer the module never handed out must be refused by both freeItemIdList and itemPath.
    ItemIdList* foreign = reinterpret_cast<ItemIdList*>(&t);
    EXPECT_FALSE(freeItemIdList(foreign));
    EXPECT_TRUE(itemPath(foreign).isEmpty());
    EXPECT_TRUE(freeItemIdList(item));
    // Freeing the same list twice fails the second time, so the module keeps track of the lists it
    // has handed out.
    EXPECT_FALSE(freeItemIdList(item));
    EXPECT_TRUE(freeItemIdList(base));
    // A trailing slash does not stop displayName from giving the last path component.
    EXPECT_EQ(displayName(t.path(QStringLiteral("папка/"))), QStringLiteral("папка"));
    EXPECT_TRUE(displayName(t.path(QStringLiteral("missing"))).isEmpty());
}
