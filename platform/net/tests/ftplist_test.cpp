/*
 * Tests the FTP directory-listing parser in two ways. First, single Unix and DOS lines are tried
 * against each mask of a fresh list in turn until one fits, and every field of the resulting
 * record is checked. Second, whole listings go through ParseLines, which turns fitting lines into
 * items, drops ".", ".." and blank lines, and keeps the "total" line in UnparsedLines. The second
 * test also swaps in a one-mask set to show that field order matters. It then checks that Assign
 * copies items and masks, and that clearing the source leaves the copy intact.
 */
#include "platform/net/ftplist.h"

#include <gtest/gtest.h>

namespace {

using net::TFTPList;
using net::TFTPListRec;

// Builds an expected timestamp as date plus time of day with seconds zero, so each case can be
// compared with EXPECT_NEAR against the parsed FileTime.
rtl::TDateTime at(int y, int mo, int d, int h = 0, int mi = 0) {
    return rtl::EncodeDate(y, mo, d) + rtl::EncodeTime(h, mi, 0, 0);
}

TEST(FtpList, ReadsUnixAndDosLines) {
    // The fixed "now" decides the year of Unix lines that show a time instead of a year. Dec 16
    // 07:00 is before now, so it gets 2026. Dec 20 23:59 would lie after now, so it is placed in
    // 2025.
    const rtl::TDateTime now = at(2026, 12, 16, 9, 0);
    // Each case holds a label for failure messages, the input line, whether any mask should fit,
    // and the fields expected when one does. Failing cases leave the rest empty because those
    // fields are never read.
    const struct {
        const char* name;
        const char* line;
        bool parsed;
        const char* fileName;
        bool directory, readable;
        int64_t size;
        rtl::TDateTime time;
    } cases[] = {
        {"unix file with year", "-rw-r--r--   1 owner group     1234 Mar  5  2019 notes.txt", true,
         "notes.txt", false, true, 1234, at(2019, 3, 5)},
        {"unix directory, time this year", "drwxr-xr-x  2 owner group 4096 Dec 16 07:00 sub dir",
         true, "sub dir", true, true, 4096, at(2026, 12, 16, 7, 0)},
        {"unix time from last year", "-rw-r--r-- 1 o g 10 Dec 20 23:59 late.bin", true, "late.bin",
         false, true, 10, at(2025, 12, 20, 23, 59)},
        {"unix without group", "-rw------- 1 owner 77 Jan 02 2024 secret", true, "secret", false,
         true, 77, at(2024, 1, 2)},
        {"unix unreadable", "--w------- 1 o g 5 Jan 2 2024 w", true, "w", false, false, 5,
         at(2024, 1, 2)},
        {"unix link", "lrwxrwxrwx 1 o g 7 Jan 2 2024 latest -> notes.txt", true, "latest", false,
         true, 7, at(2024, 1, 2)},
        {"unix large file", "-rw-r--r-- 1 o g 5000000000 Jan 2 2024 big.iso", true, "big.iso",
         false, true, 5000000000LL, at(2024, 1, 2)},
        {"dos directory", "12-16-26  07:00AM       <DIR>          folder", true, "folder", true,
         true, 0, at(2026, 12, 16, 7, 0)},
        {"dos file, pm", "01-02-95  11:30PM              1,234 old file.txt", true, "old file.txt",
         false, true, 1234, at(1995, 1, 2, 23, 30)},
        {"dos 24-hour, 4-digit year", "03-04-2024  17:05                 9 x.y", true, "x.y", false,
         true, 9, at(2024, 3, 4, 17, 5)},
        {"dos noon", "03-04-2024  12:00PM 1 n", true, "n", false, true, 1, at(2024, 3, 4, 12, 0)},
        {"total line", "total 24", false, "", false, false, 0, 0},
        {"bad month", "-rw-r--r-- 1 o g 5 Foo 2 2024 x", false, "", false, false, 0, 0},
        {"bad day", "-rw-r--r-- 1 o g 5 Feb 30 2024 x", false, "", false, false, 0, 0},
        {"no name", "-rw-r--r-- 1 o g 5 Feb 3 2024", false, "", false, false, 0, 0},
        {"junk", "garbage from a hostile server", false, "", false, false, 0, 0},
    };
    // A default-constructed list supplies its built-in masks, which are tried in order.
    TFTPList list;
    for (const auto& c : cases) {
        TFTPListRec rec;
        bool parsed = false;
        // Stops at the first mask that fits; rec is only read when parsed is true.
        for (int m = 0; m < list.Masks()->Count() && !parsed; ++m)
            parsed = TFTPList::parseLine(c.line, list.Masks()->Strings(m), rec, now);
        // ASSERT ends the whole test on the first wrong verdict, since a wrongly parsed record
        // would make the field checks meaningless.
        ASSERT_EQ(parsed, c.parsed) << c.name;
        if (!parsed) continue;
        EXPECT_EQ(rec.FileName, c.fileName) << c.name;
        EXPECT_EQ(rec.Directory, c.directory) << c.name;
        EXPECT_EQ(rec.Readable, c.readable) << c.name;
        EXPECT_EQ(rec.FileSize, c.size) << c.name;
        // Times are fractional days, so a 1e-8 day tolerance (under a millisecond) absorbs
        // rounding in the date and time arithmetic.
        EXPECT_NEAR(rec.FileTime, c.time, 1e-8) << c.name;
        EXPECT_EQ(rec.OriginalLine, c.line) << c.name;
    }
}

TEST(FtpList, ParseLinesKeepsWhatNoMaskFits) {
    TFTPList list;
    // The listing mixes a Unix "total" line, the "." and ".." entries, a blank line and a DOS
    // line; only a.txt and b.txt should become items.
    list.Lines()->SetText("total 8\r\n"
                          "drwxr-xr-x 2 o g 4096 Jan 2 2024 .\r\n"
                          "drwxr-xr-x 2 o g 4096 Jan 2 2024 ..\r\n"
                          "-rw-r--r-- 1 o g 3 Jan 2 2024 a.txt\r\n"
                          "\r\n"
                          "05-06-24  08:00AM 12 b.txt\r\n");
    list.ParseLines();
    // "." and ".." and the blank line vanish without reaching UnparsedLines. Only "total 8" is
    // kept there, with its CR LF stripped.
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Items(0)->FileName, "a.txt");
    EXPECT_EQ(list.Items(1)->FileName, "b.txt");
    // Items returns nullptr for an index past the end instead of failing.
    EXPECT_EQ(list.Items(2), nullptr);
    ASSERT_EQ(list.UnparsedLines()->Count(), 1);
    EXPECT_EQ(list.UnparsedLines()->Strings(0), "total 8");

    // A mask of the script's own ('n' takes the rest of the line, so it comes
    // last).
    list.Masks()->Clear();
    list.Masks()->Add("s|n");
    list.Lines()->SetText("c.dat|42\n");
    list.ParseLines();
    // "c.dat|42" puts the name first, so it cannot fit "s|n", which expects the size before the
    // separator; no item is made.
    EXPECT_EQ(list.Count(), 0);
    list.Lines()->SetText("42|c.dat\n");
    list.ParseLines();
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Items(0)->FileName, "c.dat");
    EXPECT_EQ(list.Items(0)->FileSize, 42);

    TFTPList copy;
    // Assign copies both the parsed items and the mask set.
    copy.Assign(&list);
    ASSERT_EQ(copy.Count(), 1);
    EXPECT_EQ(copy.Items(0)->FileName, "c.dat");
    EXPECT_EQ(copy.Masks()->Count(), 1);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    // The copy keeps its item after the source is cleared, so it holds records of its own.
    EXPECT_EQ(copy.Count(), 1);
}

} // namespace
