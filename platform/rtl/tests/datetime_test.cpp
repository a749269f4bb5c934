/*
 * Tests the serial date arithmetic and date formatting. Dates are counted as days from 1899-12-30,
 * with the time as a fraction of a day. The tests cover encoding and decoding, including years
 * before 1 and out-of-range input, FormatDateTime specifiers under a Russian-style
 * TFormatSettings, packed file dates, and settings built from Qt locales with Qt date patterns
 * translated into the platform's format letters.
 */
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/tests/qstring_printer.h"

#include <gtest/gtest.h>

namespace {

// Turns a char16_t literal into a QString, so non-Latin expectations can be written directly.
QString q(const char16_t* s) {
    return QString::fromUtf16(s);
}

// The name arrays are zero-based, with index 0 for January and for Sunday, as the locale test
// shows. Index 2 is therefore March and Tuesday, which are the only names the fixed date
// 2024-03-05 needs.
rtl::TFormatSettings russianStyle() {
    rtl::TFormatSettings s = rtl::TFormatSettings::invariant();
    s.DateSeparator = u'.';
    s.ShortDateFormat = QStringLiteral("dd.mm.yyyy");
    s.LongDateFormat = QStringLiteral("d mmmm yyyy");
    s.ShortTimeFormat = QStringLiteral("h:nn");
    s.LongTimeFormat = QStringLiteral("hh:nn:ss");
    s.LongMonthNames[2] = q(u"март");
    s.ShortMonthNames[2] = q(u"мар");
    s.LongDayNames[2] = q(u"вторник");
    s.ShortDayNames[2] = q(u"Вт");
    return s;
}

// Serial 0 is 1899-12-30, so 1900-01-01 is 2; the range runs from 1-01-01 to 9999-12-31.
TEST(Dates, EncodeAndDecode) {
    struct Case {
        int y, m, d;
        double serial;
    } cases[] = {
        {1899, 12, 30, 0},  {1900, 1, 1, 2},         {2000, 1, 1, 36526},   {2000, 2, 29, 36585},
        {1, 1, 1, -693593}, {9999, 12, 31, 2958465}, {1600, 3, 1, -109511},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rtl::EncodeDate(c.y, c.m, c.d), c.serial) << c.y << "-" << c.m << "-" << c.d;
        int y, m, d;
        // A time fraction of 0.75 is added with the sign of the serial, because for negative
        // serials the date is the truncated value. The year, month and day are packed into one
        // integer so that a single comparison reports all three.
        rtl::DecodeDate(c.serial + (c.serial < 0 ? -0.75 : 0.75), y, m, d);
        EXPECT_EQ(y * 10000 + m * 100 + d, c.y * 10000 + c.m * 100 + c.d);
    }
    // These are invalid: 2023 is not a leap year, 1900 is a century year and not a leap year,
    // years 0 and 10000 are out of range, and so are month 13 and April 31.
    for (auto [y, m, d] : {std::tuple{2023, 2, 29},
                           {1900, 2, 29},
                           {0, 1, 1},
                           {10000, 1, 1},
                           {2024, 13, 1},
                           {2024, 4, 31}}) {
        rtl::TDateTime r;
        EXPECT_FALSE(rtl::TryEncodeDate(y, m, d, r)) << y << "-" << m << "-" << d;
    }
    EXPECT_THROW(rtl::EncodeDate(2023, 2, 29), rtl::EConvertError);
    EXPECT_THROW(rtl::EncodeTime(24, 0, 0, 0), rtl::EConvertError);
    // DayOfWeek counts from 1 for Sunday.
    EXPECT_EQ(rtl::DayOfWeek(rtl::EncodeDate(2024, 1, 1)), 2); // a Monday
    EXPECT_EQ(rtl::DayOfWeek(rtl::EncodeDate(2024, 3, 3)), 1); // a Sunday

    int y, m, d, h, n, s, ms;
    // Before 1899-12-30 the date is the truncated value, the time its absolute fraction.
    rtl::DecodeDate(-1.25, y, m, d);
    rtl::DecodeTime(-1.25, h, n, s, ms);
    EXPECT_EQ(y * 10000 + m * 100 + d, 18991229);
    EXPECT_EQ(h, 6);
    rtl::DecodeTime(0.99999999999, h, n, s, ms); // rounds up, but never to 24:00
    EXPECT_EQ(h * 10000000 + n * 100000 + s * 1000 + ms, 235959999);
    // A serial far outside the calendar decodes to year 0.
    rtl::DecodeDate(1e300, y, m, d);
    EXPECT_EQ(y, 0);
}

TEST(Dates, FormatDateTime) {
    // A fixed Tuesday afternoon with 45 ms, so every field has a distinct value.
    const rtl::TDateTime dt = rtl::EncodeDate(2024, 3, 5) + rtl::EncodeTime(14, 7, 9, 45);
    // Notable cases: "/" prints the DateSeparator, so "d/m/yy" gives "5.3.24". "c" and the empty
    // format both give the short date plus the long time. Quoted text is copied as it stands, and
    // letters are accepted in upper case. "e" gives the year and "gg" gives an empty era name, and
    // unknown letters pass through.
    struct Case {
        const char16_t* format;
        const char16_t* expected;
    } cases[] = {
        {u"dd.mm.yyyy", u"05.03.2024"},
        {u"d/m/yy", u"5.3.24"},
        {u"hh:nn:ss.zzz", u"14:07:09.045"},
        {u"h:mm", u"14:07"}, // m right after h is the minute
        {u"hh:mm am/pm", u"02:07 pm"},
        {u"h AM/PM", u"2 PM"},
        {u"h ampm", u"2 PM"},
        {u"h a/p", u"2 p"},
        {u"mmmm mmm", u"март мар"},
        {u"dddd ddd", u"вторник Вт"},
        {u"aaaa", u"вторник"},
        {u"ddddd", u"05.03.2024"},
        {u"dddddd", u"5 март 2024"},
        {u"c", u"05.03.2024 14:07:09"},
        {u"", u"05.03.2024 14:07:09"},
        {u"t|tt", u"14:07|14:07:09"},
        {u"'yy'yyyy\"hh\"", u"yy2024hh"},
        {u"z", u"45"},
        {u"e gg", u"2024 "},
        {u"MMMM YYYY", u"март 2024"},
        {u"x-q", u"x-q"},
    };
    const rtl::TFormatSettings fs = russianStyle();
    for (const Case& c : cases)
        EXPECT_EQ(rtl::FormatDateTime(c.format, dt, fs), q(c.expected))
            << q(c.format).toStdString();
    // A value with no time part prints the date alone.
    EXPECT_EQ(rtl::DateTimeToStr(rtl::EncodeDate(2024, 3, 5), fs), QStringLiteral("05.03.2024"));
    // Hour 0 prints as 12 on the 12-hour clock.
    EXPECT_EQ(rtl::FormatDateTime(u"hh:nn am/pm", rtl::EncodeTime(0, 5, 0, 0), fs),
              QStringLiteral("12:05 am"));
    EXPECT_EQ(rtl::TimeToStr(dt, fs), QStringLiteral("14:07:09"));
}

TEST(Dates, PackedFileDates) {
    // The fields are, from high bits to low: years since 1980, month, day, hour, minute and
    // seconds/2. So 44 gives 2024, and 4 gives 8 seconds.
    const int32_t packed =
        static_cast<int32_t>((44u << 25 | 3u << 21 | 5u << 16) | (14u << 11 | 7u << 5 | 4u));
    rtl::TDateTime dt;
    ASSERT_TRUE(rtl::TryFileDateToDateTime(packed, dt));
    EXPECT_EQ(dt, rtl::EncodeDate(2024, 3, 5) + rtl::EncodeTime(14, 7, 8, 0));
    EXPECT_EQ(rtl::DateTimeToFileDate(dt), packed);
    // A date before the 1980 base encodes as 0.
    EXPECT_EQ(rtl::DateTimeToFileDate(rtl::EncodeDate(1979, 12, 31)), 0);
    EXPECT_FALSE(rtl::TryFileDateToDateTime(0, dt));                 // month 0
    EXPECT_FALSE(rtl::TryFileDateToDateTime(packed | 0x1F, dt));     // second 62
    EXPECT_FALSE(rtl::TryFileDateToDateTime(packed | 24 << 11, dt)); // hour 24+
}

// The Russian locale uses a no-break space (U+00A0) as its thousands separator.
TEST(FormatSettingsFromLocale, RussianAmericanAndC) {
    const rtl::TFormatSettings ru =
        rtl::TFormatSettings::fromLocale(QLocale(QLocale::Russian, QLocale::Russia));
    EXPECT_EQ(ru.DecimalSeparator, QChar(u','));
    EXPECT_EQ(ru.ThousandSeparator, QChar(0x00A0));
    EXPECT_EQ(ru.ListSeparator, QChar(u';'));
    EXPECT_EQ(ru.DateSeparator, QChar(u'.'));
    EXPECT_EQ(ru.TimeSeparator, QChar(u':'));
    EXPECT_EQ(ru.ShortDateFormat, QStringLiteral("dd.mm.yyyy"));
    EXPECT_EQ(ru.LongTimeFormat, QStringLiteral("hh:nn:ss"));
    EXPECT_EQ(ru.CurrencyFormat, 3);
    EXPECT_EQ(ru.NegCurrFormat, 8);
    EXPECT_EQ(ru.CurrencyDecimals, 2);
    EXPECT_EQ(ru.LongMonthNames[0], q(u"январь"));
    EXPECT_EQ(ru.LongDayNames[0], q(u"воскресенье"));

    const rtl::TFormatSettings us =
        rtl::TFormatSettings::fromLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(us.ShortDateFormat, QStringLiteral("m/d/yy"));
    EXPECT_EQ(us.LongTimeFormat, QStringLiteral("h:nn:ss ampm"));
    EXPECT_EQ(us.CurrencyString, QStringLiteral("$"));
    EXPECT_EQ(us.CurrencyFormat, 0);
    EXPECT_EQ(us.NegCurrFormat, 0);

    // The C locale yields exactly the invariant settings; the comparison uses TFormatSettings
    // equality.
    EXPECT_EQ(rtl::TFormatSettings::fromLocale(QLocale::c()), rtl::TFormatSettings::invariant());
    EXPECT_EQ(rtl::TFormatSettings::invariant().LongMonthNames[11], QStringLiteral("December"));
}

// Qt's MMMM becomes mmmm and its minute mm becomes nn. AP becomes ampm, and the time zone t is
// dropped. Quoted text becomes double-quoted only when it needs quoting, and '' becomes a single
// apostrophe.
TEST(FormatSettingsFromLocale, QtPatternsBecomePlatformPatterns) {
    struct Case {
        const char16_t* qt;
        const char16_t* platform;
    } cases[] = {
        {u"dddd, d MMMM yyyy 'г'.", u"dddd, d mmmm yyyy г."},
        {u"h:mm:ss AP t", u"h:nn:ss ampm"},
        {u"yyyy'年'M'月'd'日'", u"yyyy年m月d日"},
        {u"HH 'h' mm", u"hh\" h \"nn"},
        {u"d. MMMM", u"d. mmmm"},
        {u"HH:mm:ss.zzz", u"hh:nn:ss.zzz"},
        {u"'It''s' H", u"\"It's \"h"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rtl::dateTimePatternFromQt(q(c.qt)), q(c.platform)) << q(c.qt).toStdString();
}

} // namespace
