/*
 * Checks directory listing with findFiles and the Windows attribute bits built from POSIX file
 * state. Listings come back sorted without regard to case. The attributes on each entry must match
 * what getFileAttributes gives for the same path. setFileAttributes can change only what the file
 * system can store, and file times convert to FILETIME and back without loss.
 */
#include "platform/win/fileattributes.h"
#include "platform/win/findfiles.h"
#include "platform/win/lasterror.h"

#include "platform/win/tests/temptree.h"

#include <gtest/gtest.h>

using namespace win;
using testing_win::TempTree;

namespace {
// Collects the names in the order findFiles returned them, so comparing lists also checks the
// sort.
QStringList names(const std::vector<FindEntry>& entries) {
    QStringList r;
    for (const auto& e : entries)
        r << e.name;
    return r;
}
} // namespace

TEST(FindFiles, ListsSortedWithoutRegardToCaseAndSkipsDots) {
    TempTree t;
    t.file(QStringLiteral("b.txt"));
    t.file(QStringLiteral("A.txt"));
    t.file(QStringLiteral("Яблоко.txt"));
    t.file(QStringLiteral("абв.txt"));
    t.file(QStringLiteral(".hidden"));
    t.dir(QStringLiteral("c"));
    std::vector<FindEntry> e;
    ASSERT_TRUE(findFiles(t.path(QStringLiteral("*")), e));
    // "." and ".." are left out, but ".hidden" is listed. The order ignores case: "A.txt" precedes
    // "b.txt", and "абв.txt" precedes "Яблоко.txt" even though capital Я has a lower code than а.
    EXPECT_EQ(names(e), (QStringList{".hidden", "A.txt", "b.txt", "c", "абв.txt", "Яблоко.txt"}));
    // Wildcard patterns match without regard to case: "*.TXT" finds all four .txt files.
    ASSERT_TRUE(findFiles(t.path(QStringLiteral("*.TXT")), e));
    EXPECT_EQ(e.size(), 4u);
}

TEST(FindFiles, SynthesisesAttributesHonestly) {
    TempTree t;
    t.file(QStringLiteral("plain"), "12345");
    t.readOnlyFile(QStringLiteral("ro"));
    t.file(QStringLiteral(".dot"));
    t.dir(QStringLiteral("folder"));
    t.link(QStringLiteral("link"), t.path(QStringLiteral("folder")));
    t.link(QStringLiteral("broken"), t.path(QStringLiteral("nowhere")));
    std::vector<FindEntry> e;
    ASSERT_TRUE(findFiles(t.path(QStringLiteral("*")), e));
    std::map<QString, FindEntry> by;
    for (auto& x : e)
        by[x.name] = x;
    // Regular files carry ARCHIVE, and read-only or dot-named ones add READONLY or HIDDEN. A
    // folder carries DIRECTORY alone, and a dangling link carries only REPARSE_POINT.
    EXPECT_EQ(by["plain"].attributes, uint32_t(FILE_ATTRIBUTE_ARCHIVE));
    EXPECT_EQ(by["plain"].size, 5);
    // lastWriteTime is in FILETIME units; the constant is what toFileTime gives for the Unix
    // epoch, as the round-trip test checks.
    EXPECT_GT(by["plain"].lastWriteTime, 116444736000000000ULL); // after 1970
    EXPECT_EQ(by["ro"].attributes, uint32_t(FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(by[".dot"].attributes, uint32_t(FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(by["folder"].attributes, uint32_t(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_TRUE(by["link"].isDirectory());
    EXPECT_TRUE(by["link"].isLink());
    EXPECT_EQ(by["broken"].attributes, uint32_t(FILE_ATTRIBUTE_REPARSE_POINT));
    // getFileAttributes on a single path agrees with the bits findFiles reported for the same
    // file.
    EXPECT_EQ(getFileAttributes(t.path(QStringLiteral("ro"))), by["ro"].attributes);
}

TEST(FindFiles, ReportsWhyNothingWasFound) {
    TempTree t;
    t.file(QStringLiteral("a.txt"));
    std::vector<FindEntry> e;
    EXPECT_FALSE(findFiles(t.path(QStringLiteral("*.doc")), e));
    EXPECT_EQ(lastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(findFiles(t.path(QStringLiteral("missing/*")), e));
    EXPECT_EQ(lastError(), ERROR_PATH_NOT_FOUND);
    // A plain name is looked up as stored: the file system stays case-sensitive.
    EXPECT_TRUE(findFiles(t.path(QStringLiteral("a.txt")), e));
    EXPECT_FALSE(findFiles(t.path(QStringLiteral("A.TXT")), e));
}

TEST(FileAttributes, SetChangesOnlyWhatLinuxCanHold) {
    TempTree t;
    QString f = t.file(QStringLiteral("f"));
    ASSERT_TRUE(setFileAttributes(f, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE));
    EXPECT_EQ(getFileAttributes(f) & FILE_ATTRIBUTE_READONLY, uint32_t(FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(setFileAttributes(f, FILE_ATTRIBUTE_NORMAL));
    // Setting NORMAL drops READONLY, but a regular file still reports ARCHIVE.
    EXPECT_EQ(getFileAttributes(f), uint32_t(FILE_ATTRIBUTE_ARCHIVE));
    EXPECT_FALSE(setFileAttributes(f, FILE_ATTRIBUTE_HIDDEN)); // would need a rename
    // SYSTEM has nothing on disk to be stored in, so it fails with ERROR_INVALID_PARAMETER.
    EXPECT_FALSE(setFileAttributes(f, FILE_ATTRIBUTE_SYSTEM));
    EXPECT_EQ(lastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(getFileAttributes(t.path(QStringLiteral("none"))), uint32_t(INVALID_FILE_ATTRIBUTES));
    EXPECT_EQ(lastError(), ERROR_FILE_NOT_FOUND);
}

TEST(FileAttributes, FileTimesRoundTrip) {
    struct timespec ts {
        1700000000, 123456700
    };
    // FILETIME counts 100 ns steps, so a nanosecond value that is a multiple of 100, as 123456700
    // is, comes back exactly.
    struct timespec back = fromFileTime(toFileTime(ts));
    EXPECT_EQ(back.tv_sec, ts.tv_sec);
    EXPECT_EQ(back.tv_nsec, ts.tv_nsec);
    EXPECT_EQ(toFileTime({0, 0}), 116444736000000000ULL);
}
