/*
 * Tests the wide-string helpers: word fills and moves, size-prefixed wide buffers, zero-terminated
 * scans and compares, counted-string search, parsing, quoting and replacing, and conversions of
 * text to bool, packed file dates, sizes, attributes and times. Results that depend on the locale
 * are pinned with ScopedFormatSettings to one of two settings: a dot one, and a comma one with a
 * no-break-space thousands separator. Results that depend on the time zone use the TimeZone guard.
 * Surrogate pairs recur throughout: a lone low surrogate must never match half of a pair.
 */
#include "codelib/wstrings.h"

#include "platform/rtl/formatsettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <vector>

// gtest calls this PrintTo overload to show QString values as quoted UTF-8 in failure messages.
void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

using namespace codelib;

// Reads up to the first zero unit, so an embedded zero ends the text; v takes an explicit length,
// so zeros inside stay part of the view.
QString q(const char16_t* s) {
    return QString::fromUtf16(s);
}
QStringView v(const char16_t* s, qsizetype n) {
    return QStringView(s, n);
}

rtl::TFormatSettings dotSettings() {
    return rtl::TFormatSettings::invariant();
}

// Comma as decimal separator, no-break space (U+00A0) between thousands, and day-first dotted
// dates; tests run under both settings to show which results follow the format settings.
rtl::TFormatSettings commaSettings() {
    rtl::TFormatSettings s = rtl::TFormatSettings::invariant();
    s.DecimalSeparator = u',';
    s.ThousandSeparator = QChar(0x00A0);
    s.DateSeparator = u'.';
    s.ShortDateFormat = QStringLiteral("dd.mm.yyyy");
    s.LongTimeFormat = QStringLiteral("hh:nn:ss");
    return s;
}

// Sets the process time zone for one test.
class TimeZone {
public:
    // Saves any TZ so the destructor can put it back, or remove it if there was none; tzset runs
    // both times so the C library rereads the zone. Uses the POSIX setenv and unsetenv.
    explicit TimeZone(const char* tz) {
        const char* old = std::getenv("TZ");
        had_ = old != nullptr;
        if (had_) old_ = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~TimeZone() {
        if (had_)
            setenv("TZ", old_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool had_ = false;
    std::string old_;
};

// FillDWord writes count words starting at buf+1. The guard word at index 0 and every word past
// the filled range keep their marker, and counts of zero or below write nothing; count 40 fills
// indices 1 to 40 and leaves index 41.
TEST(Buffers, FillAndMoveWords) {
    for (int count : {-1, 0, 1, 5, 31, 32, 33, 40}) {
        std::vector<uint32_t> buf(42, 0xEEEEEEEE);
        FillDWord(0x12345678, buf.data() + 1, count);
        for (int i = 0; i < 42; ++i)
            EXPECT_EQ(buf[i], i >= 1 && i <= count ? 0x12345678u : 0xEEEEEEEEu)
                << count << " " << i;
    }
    uint32_t w[3] = {7, 7, 7};
    // FillDWords returns the fill value whatever the count; -2 writes nothing, and 2 writes w[0]
    // and w[1] only.
    EXPECT_EQ(FillDWords(w, -2, 9), 9u);
    EXPECT_EQ(w[0], 7u);
    EXPECT_EQ(FillDWords(w, 2, 9), 9u);
    EXPECT_EQ(w[1], 9u);
    EXPECT_EQ(w[2], 7u);

    uint32_t m[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // MoveDWords(source, dest, count) behaves like memmove and returns count: 1,2,3,4 copied to
    // index 2 give 1,2,1,2,3,4. A naive forward copy would give the smeared 1,2,1,2,1,2.
    EXPECT_EQ(MoveDWords(m, m + 2, 4), 4); // overlapping, forwards
    EXPECT_EQ(std::vector<uint32_t>(m, m + 8), (std::vector<uint32_t>{1, 2, 1, 2, 3, 4, 7, 8}));
    EXPECT_EQ(MoveDWords(m + 2, m, 4), 4); // overlapping, backwards
    EXPECT_EQ(std::vector<uint32_t>(m, m + 8), (std::vector<uint32_t>{1, 2, 3, 4, 3, 4, 7, 8}));
    EXPECT_EQ(MoveDWords(m, m, 3), 3);
}

// The four bytes before the returned pointer hold a byte count, 14 for five units, and the units
// come zeroed. A negative length yields null, a length of zero yields a real buffer, and freeing
// null is allowed.
TEST(Buffers, WideBufferCarriesItsSize) {
    char16_t* b = AllocWideBuffer(5);
    ASSERT_NE(b, nullptr);
    uint32_t size;
    std::memcpy(&size, reinterpret_cast<char*>(b) - 4, 4);
    EXPECT_EQ(size, 14u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(b[i], 0);
    FreeWideBuffer(b);
    FreeWideBuffer(nullptr);
    EXPECT_EQ(AllocWideBuffer(-1), nullptr);
    char16_t* empty = AllocWideBuffer(0);
    EXPECT_NE(empty, nullptr);
    FreeWideBuffer(empty);
}

// The results are pointers into t, and StrLenW of null is 0. StrPosW finds no match for an empty
// needle or for a needle longer than the text.
TEST(ZeroTerminated, ScanPositionsAndLengths) {
    const char16_t* t = u"abcab";
    EXPECT_EQ(StrLenW(t), 5);
    EXPECT_EQ(StrLenW(nullptr), 0);
    EXPECT_EQ(StrScanW(t, u'b'), t + 1);
    EXPECT_EQ(StrRScanW(t, u'b'), t + 4);
    EXPECT_EQ(StrScanW(t, 0), t + 5); // the terminator is part of the text
    EXPECT_EQ(StrRScanW(t, 0), t + 5);
    EXPECT_EQ(StrScanW(t, u'z'), nullptr);
    EXPECT_EQ(StrEndW(t), t + 5);
    EXPECT_EQ(StrPosW(t, u"ca"), t + 2);
    EXPECT_EQ(StrPosW(u"ab", u"abc"), nullptr);
    EXPECT_EQ(StrPosW(t, u""), nullptr);
    EXPECT_EQ(StrPosW(nullptr, u"a"), nullptr);
    EXPECT_EQ(StrPosW(u"\U0001F600", u"\xDE00"), nullptr); // never half a pair
}

// StrCompW orders by code point. A surrogate unit belongs to a supplementary character, so it
// sorts after U+E000 to U+FFFF although its unit value is smaller; U+FFFF against U+10000 shows
// the same from the other side. Capital B (U+0042) sorts before a (U+0061).
TEST(ZeroTerminated, CodePointOrderAndCopies) {
    struct Case {
        const char16_t* a;
        const char16_t* b;
        int sign;
    } cases[] = {
        {u"a", u"a", 0},
        {u"a", u"b", -1},
        {u"ab", u"a", 1},
        {u"", u"a", -1},
        {u"\xD800", u"\xFFFD", 1}, // surrogates sort above every other unit
        {u"\xE000", u"\xD800", -1},
        {u"\xFFFF", u"\U00010000", -1},
        {u"B", u"a", -1},
    };
    for (const Case& c : cases) {
        const int r = StrCompW(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << q(c.a).toStdString() << " " << q(c.b).toStdString();
    }
    // The result is exactly 1 here, not merely positive.
    EXPECT_EQ(StrCompW(u"b", u"a"), 1);
    EXPECT_EQ(StrICompW(u"ABC", u"abc"), 0);
    // Lower ё (U+0451) is above ж (U+0436), yet the result is -1: the case-blind compare orders by
    // the capitals, where Ё (U+0401) comes before Ж (U+0416).
    EXPECT_EQ(StrICompW(u"ё", u"Ж"), -1);

    char16_t dest[8];
    // StrLCopyW copies at most the given number of units and never splits a pair: with a limit of
    // 2, "a" plus a pair keeps only "a", while a limit of 3 keeps it all.
    EXPECT_EQ(q(StrLCopyW(dest, u"abcdef", 3)), QStringLiteral("abc"));
    EXPECT_EQ(q(StrLCopyW(dest, u"ab", 5)), QStringLiteral("ab"));
    EXPECT_EQ(q(StrLCopyW(dest, u"a\U0001F600", 2)), QStringLiteral("a"));
    EXPECT_EQ(q(StrLCopyW(dest, u"a\U0001F600", 3)), q(u"a\U0001F600"));
    EXPECT_EQ(q(StrLCopyW(dest, u"abc", 0)), QString());
}

TEST(Counted, ComparisonsAndDelimiters) {
    // FirstNonEmpty returns the first argument that is not empty.
    EXPECT_EQ(FirstNonEmpty(QString(), QStringLiteral("b"), QStringLiteral("c")),
              QStringLiteral("b"));
    EXPECT_EQ(FirstNonEmpty(QString(), QString(), QStringLiteral("c")), QStringLiteral("c"));
    EXPECT_TRUE(SameTextW(u"Ёлка", u"ёЛКА"));
    // The -1 matches the lowercase order, е (U+0435) before ё (U+0451); by capitals Ё (U+0401)
    // would come first, so this compare does not order by capitals the way StrICompW does.
    EXPECT_EQ(CompareTextW(u"е", u"ё"), -1);
    EXPECT_TRUE(SameStrW(v(u"ab\0x", 4), v(u"ab\0y", 4))); // up to the first zero
    EXPECT_FALSE(SameStrW(u"ab", u"AB"));

    // LastDelimiter gives the 1-based position of the last unit in s that is one of the
    // delimiters, or 0 if there is none. In C:\dir\file.txt the dot at 12 comes after both
    // backslashes; a pair used as a delimiter matches at its first unit, 2.
    struct Case {
        QStringView delimiters, s;
        int expected;
    } cases[] = {
        {u".\\/", u"C:\\dir\\file.txt", 12},
        {u"/", u"abc", 0},
        {v(u"\0", 1), v(u"a\0b", 3), 0}, // a zero unit never matches
        {u"\U0001F600", u"a\U0001F600b", 2},
        {u"\xD83D", u"a\U0001F600", 0}, // half a pair is not the character
        {u"ab", u"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LastDelimiter(c.delimiters, c.s), c.expected) << c.s.toString().toStdString();
}

// Parse and ParseEx return the text before the first separator and leave what follows it in s.
// With no separator found, the whole text is returned and s is emptied; an empty separator or a
// lone low surrogate never splits.
TEST(Counted, ParsingAndSlashes) {
    struct Case {
        const char16_t* text;
        const char16_t* separator;
        const char16_t* head;
        const char16_t* rest;
    } cases[] = {
        {u"a\\b\\c", u"\\", u"a", u"b\\c"}, {u"abc", u"\\", u"abc", u""},
        {u"\\a", u"\\", u"", u"a"},         {u"key=>value", u"=>", u"key", u"value"},
        {u"abc", u"", u"abc", u""},         {u"\U0001F600x", u"\xDE00", u"\U0001F600x", u""},
    };
    for (const Case& c : cases) {
        QString s = q(c.text);
        const QString sep = q(c.separator);
        const QString head = sep.size() == 1 ? Parse(s, sep[0]) : ParseEx(s, sep);
        EXPECT_EQ(head, q(c.head)) << q(c.text).toStdString();
        EXPECT_EQ(s, q(c.rest)) << q(c.text).toStdString();
    }
    // The callers' loop: a trailing separator adds no empty part, two in a row give one.
    QString list = QStringLiteral("a,,b,");
    QStringList parts;
    // Each call takes one part plus its separator, so "a,,b," yields a, an empty part and b, and
    // the list is empty after the final comma.
    while (!list.isEmpty())
        parts << Parse(list, u',');
    EXPECT_EQ(parts, (QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")}));

    // AddSlash appends "/" unless the text is empty or already ends in / or \. DelSlash removes
    // one trailing slash of either kind, so "a//" keeps one and "/" becomes empty.
    struct Slash {
        const char16_t* in;
        const char16_t* added;
        const char16_t* removed;
    } slashes[] = {
        {u"", u"", u""},           {u"dir", u"dir/", u"dir"}, {u"dir/", u"dir/", u"dir"},
        {u"C:\\", u"C:\\", u"C:"}, {u"a//", u"a//", u"a/"},   {u"/", u"/", u""},
    };
    for (const Slash& c : slashes) {
        EXPECT_EQ(AddSlash(q(c.in)), q(c.added)) << q(c.in).toStdString();
        EXPECT_EQ(DelSlash(q(c.in)), q(c.removed)) << q(c.in).toStdString();
    }
}

// PosW and PosExW return 1-based positions, and 0 when nothing is found. PosExW's offset is
// 1-based: offsets below 1 search from the start, and an offset one past the end finds nothing.
TEST(Counted, Positions) {
    EXPECT_EQ(PosW(u"b", u"abc"), 2);
    EXPECT_EQ(PosW(u"", u"abc"), 0);
    EXPECT_EQ(PosW(u"c", v(u"ab\0c", 4)), 0); // not searched after a zero
    EXPECT_EQ(PosW(u"\xDE00", u"\U0001F600"), 0);
    EXPECT_EQ(PosExW(u"a", u"abca", 2), 4);
    EXPECT_EQ(PosExW(u"a", u"abca", 0), 1);
    EXPECT_EQ(PosExW(u"a", u"abca", 5), 0);
    EXPECT_EQ(PosExW(u"a", u"abca", -3), 1);
    EXPECT_EQ(PosExW(u"c", v(u"a\0bc", 4), 3), 4); // a zero before the offset does not matter
    EXPECT_EQ(PosExW(u"\xDE00", u"\U0001F600", 2), 0);

    // CharPos searches from a 1-based offset, so 'b' searched from 3 in abcabc is found at 5.
    // Unlike PosExW, an offset of 0 gives 0, as does an offset past the end or one after the only
    // match.
    EXPECT_EQ(CharPos(u"abcabc", u'b', 3), 5);
    EXPECT_EQ(CharPos(u"", u'a', 1), 0);
    EXPECT_EQ(CharPos(u"abc", u'a', 0), 0);
    EXPECT_EQ(CharPos(u"abc", u'a', 4), 0);
    EXPECT_EQ(CharPos(u"abc", u'a', 2), 0);
}

TEST(Counted, QuotingAndUpperCase) {
    // QuotedStr wraps the text in the quote and doubles each quote inside it; an empty text gives
    // just the two quotes.
    EXPECT_EQ(QuotedStr(u"it's", u'\''), QStringLiteral("'it''s'"));
    EXPECT_EQ(QuotedStr(u"abc", u'"'), QStringLiteral("\"abc\""));
    EXPECT_EQ(QuotedStr(u"", u'\''), QStringLiteral("''"));
    EXPECT_EQ(QuotedStr(v(u"a'b\0c'", 6), u'\''), QStringLiteral("'a''b'"));
    EXPECT_EQ(QuotedStr(v(u"ab\0c'", 5), u'\''), v(u"'ab\0c''", 7).toString());
    // ß has no single-unit capital and stays as it is, so upper-casing never changes the length.
    EXPECT_EQ(UpperCaseW(u"straße ёж"), q(u"STRAßE ЁЖ"));
}

// Without rfReplaceAll only the first match is replaced, and only rfIgnoreCase lets HELLO match.
// With wholeWord a match needs a non-word character or an end on both sides: concat is skipped,
// while + and the pair count as boundaries. Cyrillic letters count as word characters, so ёжик is
// skipped, and an empty old pattern changes nothing.
TEST(Counted, Replacing) {
    struct Case {
        const char16_t* s;
        const char16_t* oldPattern;
        const char16_t* newPattern;
        TReplaceFlags flags;
        bool wholeWord;
        const char16_t* expected;
    } cases[] = {
        {u"aaa", u"a", u"b", rfReplaceAll, false, u"bbb"},
        {u"aaa", u"a", u"b", 0, false, u"baa"},
        {u"Hello hello", u"HELLO", u"x", rfReplaceAll | rfIgnoreCase, false, u"x x"},
        {u"Hello hello", u"HELLO", u"x", rfReplaceAll, false, u"Hello hello"},
        {u"cat concat cat.", u"cat", u"dog", rfReplaceAll, true, u"dog concat dog."},
        {u"a+b", u"a", u"x", rfReplaceAll, true, u"x+b"},
        {u"ab", u"", u"x", rfReplaceAll, false, u"ab"},
        {u"ЁЖ ёж", u"ёж", u"1", rfReplaceAll | rfIgnoreCase, false, u"1 1"},
        // Upper-casing keeps the length, so what follows a match stays in place.
        {u"Straße, STRASSE", u"ß", u"ss", rfReplaceAll | rfIgnoreCase, false, u"Strasse, STRASSE"},
        {u"aaa", u"aa", u"b", rfReplaceAll, true, u"aaa"},
        {u"xcat cat cat", u"cat", u"dog", 0, true, u"xcat dog cat"},
        {u"\U0001F600", u"\xDE00", u"x", rfReplaceAll, false, u"\U0001F600"},
        {u"\U0001F600cat\U0001F600", u"cat", u"dog", rfReplaceAll, true,
         u"\U0001F600dog\U0001F600"},
        {u"ёжик ёж", u"ёж", u"Ёж", rfReplaceAll, true, u"ёжик Ёж"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringReplaceEx(q(c.s), q(c.oldPattern), q(c.newPattern), c.flags, c.wholeWord),
                  q(c.expected))
            << q(c.s).toStdString();
    // ReplaceAll is case-sensitive and ReplaceAllText is not; with true passed, the A that starts
    // Ab is left alone.
    EXPECT_EQ(ReplaceAll(u"a-A", u"a", u"b"), QStringLiteral("b-A"));
    EXPECT_EQ(ReplaceAllText(u"a-A", u"a", u"b"), QStringLiteral("b-b"));
    EXPECT_EQ(ReplaceAllText(u"a-Ab", u"a", u"b", true), QStringLiteral("b-Ab"));
}

// IntToDigits pads with zeros to the given width, counting the minus sign, so -5 at width 3
// becomes -05. Widths of 0 or less, and numbers longer than the width, stay as they are.
TEST(Conversions, DigitsAndBooleans) {
    EXPECT_EQ(IntToDigits(5, 3), "005");
    EXPECT_EQ(IntToDigits(1234, 2), "1234");
    EXPECT_EQ(IntToDigits(-5, 3), "-05");
    EXPECT_EQ(IntToDigits(0, 0), "0");
    EXPECT_EQ(IntToDigits(7, -1), "7");

    // By these rows, any number other than zero is true, including 2.5, text with leading spaces,
    // $10 and values beyond 32 bits; y, t, yes and true are true in any case. Other words, empty
    // text and zero values are false. The decimal separator follows the format settings, so under
    // the comma settings 2.5 is false and 2,5 is true.
    rtl::ScopedFormatSettings pin(dotSettings());
    struct Case {
        const char* text;
        bool expected;
    } cases[] = {
        {"", false},   {"0", false},  {"-1", false},    {"No", false},
        {"y", true},   {"2.5", true}, {"1", true},      {"true", true},
        {"YES", true}, {"t", true},   {"abc", false},   {"0.0", false},
        {"  7", true}, {"$10", true}, {"Truth", false}, {"3000000000", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextToBool(std::string_view(c.text)), c.expected) << c.text;
    EXPECT_TRUE(TextToBool(u"Yes"));
    {
        rtl::ScopedFormatSettings comma(commaSettings());
        EXPECT_FALSE(TextToBool(std::string_view("2.5")));
        EXPECT_TRUE(TextToBool(std::string_view("2,5")));
    }
}

TEST(Conversions, FileDates) {
    // 2024-03-05 14:07:09 UTC as a file time.
    const int64_t fileTime = (1709647629LL * 10000000) + 116444736000000000LL;
    // Packed date and time: year offset from bit 25, month from bit 21, day from bit 16, hour from
    // bit 11, minutes from bit 5, and the seconds halved in the low five bits, so 9 seconds are
    // stored as 4.
    const int32_t utcPacked =
        static_cast<int32_t>((44u << 25 | 3u << 21 | 5u << 16) | (14u << 11 | 7u << 5 | 4u));
    {
        TimeZone tz("UTC");
        EXPECT_EQ(FileTimeToFileDate(fileTime), utcPacked);
        // File time 0 and negative times give 0, not a packed date.
        EXPECT_EQ(FileTimeToFileDate(0), 0); // 1601
        EXPECT_EQ(FileTimeToFileDate(-5), 0);
    }
    {
        TimeZone tz("Europe/Moscow"); // UTC+3 all year
        // The three extra hours land in the hour field alone: adding 3 << 11 turns hour 14 into
        // 17.
        EXPECT_EQ(FileTimeToFileDate(fileTime), static_cast<int32_t>(utcPacked + (3 << 11)));
    }
    rtl::ScopedFormatSettings pin(commaSettings());
    // The halved seconds come back as 4 × 2 = 8, so the text ends in 14:07:08. A packed value with
    // no time part prints the date only, 0 prints nothing, and seconds bits of 0x1F (62 s) make
    // the value invalid.
    EXPECT_EQ(FormatFileDate(utcPacked), QStringLiteral("05.03.2024 14:07:08"));
    EXPECT_EQ(FormatFileDate(static_cast<int32_t>(44u << 25 | 3u << 21 | 5u << 16)),
              QStringLiteral("05.03.2024"));
    EXPECT_EQ(FormatFileDate(0), QString());
    EXPECT_EQ(FormatFileDate(utcPacked | 0x1F), QString()); // 62 seconds
}

// With quick set, the size is shown in whole kilobytes rounded up (1 → 1, 1025 → 2, 1536 → 2).
// Otherwise it has two decimals, in KB below 1 MiB, MB below 1 GiB and GB above, so 1073741823
// bytes stays in MB as 1024.00. A negative size gives empty text in quick mode but keeps its sign
// otherwise. INT64_MAX divided by 1024 and rounded up is exactly 2^53.
TEST(Conversions, SizesAttributesAndTimes) {
    struct Case {
        int64_t size;
        bool quick;
        const char* dot;
        const char* comma;
    } cases[] = {
        {-1, true, "", ""},
        {0, false, "0 KB", "0 KB"},
        {0, true, "0 KB", "0 KB"},
        {1536, true, "2 KB", "2 KB"},
        {1536, false, "1.50 KB", "1,50 KB"},
        {1, true, "1 KB", "1 KB"},
        {1024, true, "1 KB", "1 KB"},
        {1025, true, "2 KB", "2 KB"},
        {1234567890, true, "1,205,633 KB",
         "1\xA0"
         "205\xA0"
         "633 KB"},
        {1048576, false, "1.00 MB", "1,00 MB"},
        {1073741823, false, "1024.00 MB", "1024,00 MB"},
        {1073741824, false, "1.00 GB", "1,00 GB"},
        {5LL << 40, false, "5120.00 GB", "5120,00 GB"},
        {-2048, false, "-2.00 KB", "-2,00 KB"},
        {INT64_MAX, true, "9,007,199,254,740,992 KB",
         "9\xA0"
         "007\xA0"
         "199\xA0"
         "254\xA0"
         "740\xA0"
         "992 KB"},
    };
    for (const Case& c : cases) {
        {
            rtl::ScopedFormatSettings pin(dotSettings());
            EXPECT_EQ(FormatFileSize(c.size, c.quick), c.dot) << c.size;
        }
        rtl::ScopedFormatSettings pin(commaSettings());
        EXPECT_EQ(FormatFileSize(c.size, c.quick), c.comma) << c.size;
    }

    // Each attribute bit fills one letter in a fixed slot and leaves a dash otherwise; 0x800 alone
    // fills only the fifth slot.
    EXPECT_EQ(FormatAttr(0), "------");
    EXPECT_EQ(FormatAttr(0x21), "ra----");
    EXPECT_EQ(FormatAttr(0x4827), "rahsce");
    EXPECT_EQ(FormatAttr(0x800), "----c-");

    // FormatTime takes seconds and lets the hours grow past 99. FormatTimeMSecs takes milliseconds
    // and shows minutes, seconds and milliseconds, with the minutes growing past 59.
    EXPECT_EQ(FormatTime(3725), "01:02:05");
    EXPECT_EQ(FormatTime(360000), "100:00:00");
    EXPECT_EQ(FormatTime(0), "00:00:00");
    EXPECT_EQ(FormatTimeMSecs(61005), "01:01.005");
    EXPECT_EQ(FormatTimeMSecs(0), "00:00.000");
    EXPECT_EQ(FormatTimeMSecs(3600000), "60:00.000");
}

} // namespace
