/*
 * Tests the general helpers: date writing and parsing, integer packing, string cutting and
 * searching, header parameters, mail addresses, URLs, file helpers with CP1251 paths, and stream
 * reads. The SynaDate fixture pins TZ to Europe/Moscow for each test and restores the old value
 * afterwards, so the local-time expectations do not depend on the machine. The file test makes its
 * folder through Qt in UTF-8 and then reaches it through CP1251 text with backslashes.
 */
#include "platform/net/synautil.h"

#include "platform/rtl/codepage.h"
#include "platform/rtl/streammemory.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/tests/specialfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>

namespace {

using namespace net::syna;

// Moscow keeps +03:00 all year, so the expectations do not move with DST.
class SynaDate : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        saved_ = tz ? tz : "";
        // Whether TZ was set at all is kept apart from its value, so TearDown can unset it instead
        // of leaving an empty TZ behind.
        hadTz_ = tz != nullptr;
        setenv("TZ", "Europe/Moscow", 1);
        // Without tzset, the C library could keep using the zone it read before the change.
        tzset();
    }
    void TearDown() override {
        if (hadTz_)
            setenv("TZ", saved_.c_str(), 1);
        else
            unsetenv("TZ");
        // Reloads the restored zone, so tests after this fixture see the machine's own settings
        // again.
        tzset();
    }
    static TDateTime at(int y, int mo, int d, int h, int mi, int s) {
        // Adds the day number and the fraction of a day to give the local TDateTime the helpers
        // use.
        return rtl::EncodeDate(y, mo, d) + rtl::EncodeTime(h, mi, s, 0);
    }

private:
    std::string saved_;
    bool hadTz_ = false;
};

// The day is written as a plain number in the mail and C-library forms;
// CDateTime pads it with a blank to two places.
TEST_F(SynaDate, WritesTheMailAndCForms) {
    // The bias is in minutes east of UTC: 3 hours gives 180.
    EXPECT_EQ(TimeZoneBias(), 180);
    EXPECT_EQ(TimeZone(), "+0300");
    const struct {
        TDateTime t;
        const char *rfc822, *c, *simple, *ansiC;
    } cases[] = {
        {at(2026, 12, 6, 9, 5, 3), "Sun, 6 Dec 2026 09:05:03 +0300", "Dec  6 09:05:03",
         "261206 090503", "Sun Dec 6 09:05:03 2026"},
        {at(2027, 1, 16, 23, 0, 59), "Sat, 16 Jan 2027 23:00:59 +0300", "Jan 16 23:00:59",
         "270116 230059", "Sat Jan 16 23:00:59 2027"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rfc822);
        EXPECT_EQ(Rfc822DateTime(c.t), c.rfc822);
        EXPECT_EQ(CDateTime(c.t), c.c);
        EXPECT_EQ(SimpleDateTime(c.t), c.simple);
        EXPECT_EQ(AnsiCDateTime(c.t), c.ansiC);
    }
}

// Each zoned input is shifted to Moscow time. For example, 10:12:45 at -0500 is 15:12:45 UTC,
// which is 18:12:45 at +03:00.
TEST_F(SynaDate, DecodesEachFormToLocalTime) {
    const struct {
        const char* name;
        const char* text;
        TDateTime expected;
    } cases[] = {
        {"rfc1123", "Sun, 06 Nov 1994 08:49:37 GMT", at(1994, 11, 6, 11, 49, 37)},
        {"numeric zone", "Sat, 18 Nov 2000 10:12:45 +0100", at(2000, 11, 18, 12, 12, 45)},
        {"negative zone", "18 Nov 2000 10:12:45 -0500", at(2000, 11, 18, 18, 12, 45)},
        {"named zone", "Sat, 18 Nov 2000 10:12:45 EST", at(2000, 11, 18, 18, 12, 45)},
        {"rfc850", "Sunday, 06-Nov-94 08:49:37 GMT", at(1994, 11, 6, 11, 49, 37)},
        {"asctime, no zone", "Sun Nov  6 08:49:37 1994", at(1994, 11, 6, 8, 49, 37)},
        // Moscow kept summer time (+04:00) in 2003.
        {"comment", "Tue, 1 Jul 2003 10:52:37 +0200 (CEST)", at(2003, 7, 1, 12, 52, 37)},
        {"two-digit year 49", "1 Jan 49 00:00 +0300", at(2049, 1, 1, 0, 0, 0)},
        {"two-digit year 50", "1 Jan 50 00:00 +0300", at(1950, 1, 1, 0, 0, 0)},
        {"iso", "2000-11-18T10:12:45Z", at(2000, 11, 18, 13, 12, 45)},
        {"iso offset", "2000-11-18T10:12:45+01:00", at(2000, 11, 18, 12, 12, 45)},
        {"date only", "18 Nov 2000", at(2000, 11, 18, 0, 0, 0)},
        {"no month", "18 2000 10:00:00", 0},
        {"bad day", "31 Feb 2000", 0},
        {"junk", "yesterday", 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(DecodeRfcDateTime(c.text), c.expected, 1e-8) << c.name;
    const TDateTime t = at(2026, 12, 6, 9, 5, 3);
    // What Rfc822DateTime writes must parse back to the same instant.
    EXPECT_NEAR(DecodeRfcDateTime(Rfc822DateTime(t)), t, 1e-8);
}

TEST_F(SynaDate, ReadsPartsAndTicks) {
    // Names match case-insensitively, in full or as the three-letter abbreviation, and "Sept" is
    // also accepted. A prefix such as "Febr" gives 0.
    EXPECT_EQ(GetMonthNumber("feb"), 2);
    EXPECT_EQ(GetMonthNumber("SEPTEMBER"), 9);
    EXPECT_EQ(GetMonthNumber("Sept"), 9);
    EXPECT_EQ(GetMonthNumber("Febr"), 0);
    EXPECT_NEAR(GetTimeFromStr("10:30"), rtl::EncodeTime(10, 30, 0, 0), 1e-9);
    // The fraction ".5" becomes 500 ms.
    EXPECT_NEAR(GetTimeFromStr("23:59:58.5"), rtl::EncodeTime(23, 59, 58, 500), 1e-9);
    // An hour over 23 or a lone number without minutes gives -1.
    EXPECT_EQ(GetTimeFromStr("25:00"), -1);
    EXPECT_EQ(GetTimeFromStr("10"), -1);
    EXPECT_EQ(GetDateMDYFromStr("12-31-1999"), rtl::EncodeDate(1999, 12, 31));
    EXPECT_EQ(GetDateMDYFromStr("2/29/04"), rtl::EncodeDate(2004, 2, 29));
    // 13 is read as the month, so the date is rejected with 0.
    EXPECT_EQ(GetDateMDYFromStr("13-01-2000"), 0);
    // The difference wraps modulo 2^32: 0x10 - 0xFFFFFFF0 gives 0x20.
    EXPECT_EQ(TickDelta(0xFFFFFFF0u, 0x10u), 0x20u);
    // The test expects setting the clock to report failure.
    EXPECT_FALSE(SetUTTime(GetUTTime()));
    // The bias of 180 minutes is 0.125 of a day, added to UTC to reach local time; the two
    // readings may differ by up to two seconds.
    EXPECT_NEAR(GetUTTime() + TimeZoneBias() / 1440.0, rtl::Now(), 2.0 / 86400);
}

TEST(SynaUtil, PacksIntegersBigEndian) {
    EXPECT_EQ(CodeInt(0x1234), "\x12\x34");
    // Positions are 1-based: index 1 reads the first two bytes, high byte first.
    EXPECT_EQ(DecodeInt("\x12\x34", 1), 0x1234);
    EXPECT_EQ(DecodeInt("\x12", 1), 0x1200); // a missing byte is 0
    EXPECT_EQ(CodeLongInt(-2), "\xff\xff\xff\xfe");
    // Index 2 skips the leading 'x' and reads the next four bytes.
    EXPECT_EQ(DecodeLongInt("x\x01\x02\x03\x04", 2), 0x01020304);
    EXPECT_EQ(SwapBytes(0x01020304), 0x04030201);
    EXPECT_EQ(DumpStr("A\r"), " +#$41 +#$0D");
    // The extended dump quotes printable characters and writes other bytes as hex.
    EXPECT_EQ(DumpExStr("A\r"), " +'A' +#$0D");
}

TEST(SynaUtil, CutsAndSearchesText) {
    // Only spaces are trimmed, so the tab stays.
    EXPECT_EQ(TrimSP("  a\t "), "a\t");
    EXPECT_EQ(SeparateLeft("a=b=c", "="), "a");
    EXPECT_EQ(SeparateRight("a=b=c", "="), "b=c");
    EXPECT_EQ(SeparateRight("abc", "="), "abc");
    // Positions are 1-based, and 0 means not found. The last "ab" starts at 4.
    EXPECT_EQ(RPos("ab", "abcab"), 4);
    // Searching backwards from 3, the later match would run past that point, so the first one at 1
    // is returned.
    EXPECT_EQ(RPosEx("ab", "abcab", 3), 1);
    EXPECT_EQ(PosFrom("b", "abcab", 3), 5);
    EXPECT_EQ(PosFrom("b", "abcab", 9), 0);
    std::string term;
    // Returns the 1-based start of the first line end and stores which terminator was found, or 0
    // and an empty string when there is none.
    EXPECT_EQ(PosCRLF("ab\r\ncd", term), 3);
    EXPECT_EQ(term, "\r\n");
    EXPECT_EQ(PosCRLF("ab\ncd", term), 3);
    EXPECT_EQ(term, "\n");
    EXPECT_EQ(PosCRLF("ab", term), 0);
    EXPECT_EQ(term, "");
    std::string v = " one ; two;three";
    // Fetch trims blanks around both the piece and the rest.
    EXPECT_EQ(Fetch(v, ";"), "one");
    EXPECT_EQ(v, "two;three");
    // FetchBin does not trim. The last piece empties the source.
    EXPECT_EQ(FetchBin(v, ";"), "two");
    EXPECT_EQ(FetchBin(v, ";"), "three");
    EXPECT_EQ(v, "");
    v = "name=\"a;b\"\"c\"; next";
    // A delimiter inside quotes does not split, and a doubled quote stays inside the quoted part.
    EXPECT_EQ(FetchEx(v, ";", "\""), "name=\"a;b\"\"c\"");
    EXPECT_EQ(v, "next");
    // Brackets are balanced, so the inner pair stays in the result. An unclosed opening takes the
    // rest of the text, and a missing opening gives "".
    EXPECT_EQ(GetBetween("(", ")", "x(a(b)c)d"), "a(b)c");
    EXPECT_EQ(GetBetween("(", ")", "x(a"), "a");
    EXPECT_EQ(GetBetween("(", ")", "xa"), "");
    EXPECT_EQ(CountOfChar("a.b.c", '.'), 2);
    // An inner quote is doubled on the way in and undoubled on the way out. Text after the closing
    // quote is dropped.
    EXPECT_EQ(QuoteStr("a\"b", '"'), "\"a\"\"b\"");
    EXPECT_EQ(UnquoteStr("\"a\"\"b\" tail", '"'), "a\"b");
    EXPECT_EQ(UnquoteStr("plain", '"'), "plain");
    EXPECT_EQ(StrToHex("\x01\xab"), "01ab");
    EXPECT_EQ(IntToBin(5, 8), "00000101");
    // Width 0 writes all 32 bits.
    EXPECT_EQ(IntToBin(-1, 0), std::string(32, '1'));
    // Reading stops at the first character that is not a binary digit: "101" gives 5.
    EXPECT_EQ(BinToInt("1012"), 5);
    EXPECT_EQ(PadString("abc", 5, '*'), "abc**");
    // A longer string is cut to the width instead of being padded.
    EXPECT_EQ(PadString("abcdef", 3, '*'), "abc");
    // A NUL marks the text as binary; CR, LF and tab do not.
    EXPECT_TRUE(IsBinaryString(std::string("a\0b", 3)));
    EXPECT_FALSE(IsBinaryString("text\r\n\tmore\n"));
}

TEST(SynaUtil, ReadsParametersAddressesAndUrls) {
    const char* header = "text/plain; charset=\"koi8-r\"; Name=a.txt";
    // Parameter names match without regard to case, and the surrounding quotes are removed from
    // the value.
    EXPECT_EQ(GetParameter(header, "CHARSET"), "koi8-r");
    EXPECT_EQ(GetParameter(header, "name"), "a.txt");
    EXPECT_EQ(GetParameter(header, "none"), "");
    rtl::TStringList list;
    ParseParameters(header, &list);
    // The first item is the value before the first ';', and each item after it is name=value
    // without quotes.
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Strings(0), "text/plain");
    EXPECT_EQ(list.Strings(1), "charset=koi8-r");
    ParseParametersEx("a=1, b=\"x,y\"", ",", &list);
    // A delimiter inside quotes is kept. The list is refilled, not appended to, so it holds only
    // these two items.
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Strings(1), "b=x,y");
    // Entries are matched by prefix without regard to case. "CHAR" finds nothing because the list
    // no longer holds the charset entry.
    EXPECT_EQ(IndexByBegin("CHAR", &list), -1);
    EXPECT_EQ(IndexByBegin("B=", &list), 1);

    EXPECT_EQ(GetEmailAddr("\"Some One\" <nobody@somewhere.com>"), "nobody@somewhere.com");
    EXPECT_EQ(GetEmailDesc("\"Some One\" <nobody@somewhere.com>"), "Some One");
    EXPECT_EQ(GetEmailAddr("nobody@somewhere.com (Some One)"), "nobody@somewhere.com");
    EXPECT_EQ(GetEmailDesc("nobody@somewhere.com (Some One)"), "Some One");
    // Without a description, the address itself is returned.
    EXPECT_EQ(GetEmailDesc("nobody@somewhere.com"), "nobody@somewhere.com");

    std::string prot, user, pass, host, port, path, para;
    EXPECT_EQ(
        ParseURL("https://u:p@[::1]:8443/a/b?x=1&y", prot, user, pass, host, port, path, para),
        "/a/b?x=1&y");
    EXPECT_EQ(prot, "https");
    EXPECT_EQ(user, "u");
    EXPECT_EQ(pass, "p");
    EXPECT_EQ(host, "::1");
    EXPECT_EQ(port, "8443");
    EXPECT_EQ(path, "/a/b");
    EXPECT_EQ(para, "x=1&y");
    // Missing parts get defaults: path "/" and, for ftp, port 21.
    EXPECT_EQ(ParseURL("ftp://host", prot, user, pass, host, port, path, para), "/");
    EXPECT_EQ(port, "21");

    list.Clear();
    list.Add("Content-Type: text/html");
    list.Add("X-Empty:");
    // "Name: value" lines become "Name=value", even when the value is empty; ListToHeaders turns
    // them back.
    HeadersToList(&list);
    EXPECT_EQ(list.Strings(0), "Content-Type=text/html");
    EXPECT_EQ(list.Strings(1), "X-Empty=");
    ListToHeaders(&list);
    EXPECT_EQ(list.Strings(0), "Content-Type: text/html");
    list.Add("");
    list.Add("");
    StringsTrim(&list);
    // The two trailing empty lines are removed, leaving the two header lines.
    EXPECT_EQ(list.Count(), 2);
}

TEST(SynaUtil, FilesTakeCp1251NamesWithBackslashes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // "Папка" in cp1251, reached with a backslash.
    const std::string folder = "\xcf\xe0\xef\xea\xe0";
    ASSERT_TRUE(QDir(dir.path()).mkdir(QString::fromUtf8("Папка")));
    // The base path is CP1251 text with a backslash before the folder, not the UTF-8 name Qt used
    // to create it.
    const std::string base = rtl::toAnsi(dir.path()) + "\\" + folder;

    const std::string temp = GetTempFile(base, "ks");
    ASSERT_FALSE(temp.empty());
    // The returned name uses '/' throughout and starts with the prefix inside the folder.
    EXPECT_EQ(temp.rfind(rtl::toAnsi(dir.path()) + "/" + folder + "/ks", 0), 0u) << temp;
    // The name has a slash, the two-letter prefix and six more characters after the base.
    EXPECT_EQ(temp.size(), base.size() + 1 + 2 + 6);
    const QString tempPath = rtl::fromAnsi(temp);
    EXPECT_TRUE(QFile::exists(tempPath));
    EXPECT_NE(GetTempFile(base, "ks"), temp); // each call makes a new file

    const std::string dump = base + "\\dump.txt";
    // Dump and DumpEx append to the same file, so both lines must appear in order, each ending in
    // CRLF.
    Dump("AB", dump);
    DumpEx("AB", dump);
    QFile f(dir.path() + QString::fromUtf8("/Папка/dump.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().toStdString(), " +#$41 +#$42\r\n +'A' +'B'\r\n");
    // A FIFO or a device as the dump file: nothing written, nothing waited for.
    rtltest::SpecialFiles special;
    const std::string state = special.state();
    for (const rtltest::SpecialFiles::Target& target : special.targets()) {
        SCOPED_TRACE(target.what);
        // The guard fires if opening the target blocks on the FIFO.
        rtltest::HangGuard guard({special.fifo});
        Dump("AB", rtl::toAnsi(target.path));
        EXPECT_FALSE(guard.fired()) << "the open waited on the FIFO";
    }
    // No special file may have been changed by the dumps.
    EXPECT_EQ(special.state(), state);
    // A folder that does not exist gives an empty name and no file.
    EXPECT_EQ(GetTempFile(base + "\\missing", "ks"), "");
}

TEST(SynaUtil, MovesStringsThroughStreams) {
    rtl::TMemoryStream s;
    // The embedded NUL is written too, so the stream holds four bytes.
    WriteStrToStream(&s, std::string("ab\0c", 4));
    s.SetPosition(1);
    // After skipping the first byte, up to 10 bytes are asked for and the three that remain come
    // back; at the end, the result is empty.
    EXPECT_EQ(ReadStrFromStream(&s, 10), std::string("b\0c", 3));
    EXPECT_EQ(ReadStrFromStream(&s, 10), "");
}

} // namespace
