// The SysUtils routines the script bindings reach beyond format and dates:
// time stamps and month arithmetic, UTF-7 and UCS forms,
// locale identifiers, Boolean text, system errors and rectangles.
#include "platform/rtl/datetimetext.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/localeinfo.h"
#include "platform/rtl/oserror.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/tests/qstring_printer.h"
#include "platform/rtl/unicodeconv.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Turns a zero-terminated char16_t literal into a QString for the comparisons below.
QString q(const char16_t* s) {
    return QString::fromUtf16(s);
}

// Invariant settings with "," as the decimal separator. TryStrToBool reads numbers through it, so
// "2,5" is a number and "1.5" is not.
rtl::TFormatSettings commaSeparator() {
    rtl::TFormatSettings s = rtl::TFormatSettings::invariant();
    s.DecimalSeparator = u',';
    return s;
}

// Date counts days, with 0.0 at 693594; Time is milliseconds since midnight. For 1.5 that gives
// Date 693595 and Time 0.5 × 86400000 = 43200000. A negative value still counts its fraction
// forward from midnight: -1.25 gives Date 693593 and Time 0.25 × 86400000 = 21600000.
TEST(DateParts, TimeStampsRoundTrip) {
    struct Case {
        double value;
        int date, time;
    } cases[] = {
        {0.0, 693594, 0},
        {1.5, 693595, 43200000},
        {-1.25, 693593, 21600000},
        {36526.999999999, 693594 + 36527, 0}, // rounds into the next day
    };
    for (const Case& c : cases) {
        const rtl::TTimeStamp ts = rtl::DateTimeToTimeStamp(c.value);
        EXPECT_EQ(ts.Date, c.date) << c.value;
        EXPECT_EQ(ts.Time, c.time) << c.value;
    }
    // The initializers are {Time, Date}, the reverse of the Case fields above.
    EXPECT_EQ(rtl::TimeStampToDateTime({21600000, 693593}), -1.25);
    EXPECT_EQ(rtl::TimeStampToDateTime({43200000, 693595}), 1.5);
    // A negative Time or a Date of 0 is rejected with EConvertError instead of producing a value.
    EXPECT_THROW(rtl::TimeStampToDateTime({-1, 5}), rtl::EConvertError);
    EXPECT_THROW(rtl::TimeStampToDateTime({0, 0}), rtl::EConvertError);
}

// IncAMonth changes y, m and d in place. The day is clamped to the length of the target month: Jan
// 31 + 1 gives Feb 29 in 2020 and Feb 28 in 2021. Going back 13 months from Mar 2020 lands on Feb
// 2019, so 31 becomes 28.
TEST(DateParts, MonthArithmetic) {
    struct Case {
        int y, m, d, n;
        int ry, rm, rd;
    } cases[] = {
        {2020, 1, 31, 1, 2020, 2, 29},   {2021, 1, 31, 1, 2021, 2, 28},
        {2020, 12, 15, 1, 2021, 1, 15},  {2020, 1, 15, -1, 2019, 12, 15},
        {2020, 3, 31, -13, 2019, 2, 28}, {2020, 5, 10, 24, 2022, 5, 10},
        {2020, 5, 10, 0, 2020, 5, 10},
    };
    for (const Case& c : cases) {
        int y = c.y, m = c.m, d = c.d;
        rtl::IncAMonth(y, m, d, c.n);
        // Packing the date as yyyymmdd gives one check per case, with a single message.
        EXPECT_EQ(y * 10000 + m * 100 + d, c.ry * 10000 + c.rm * 100 + c.rd)
            << c.y << "-" << c.m << "-" << c.d << " " << c.n;
    }
    // IncMonth moves only the date part; the 0.25 time fraction comes through unchanged.
    const rtl::TDateTime t = rtl::EncodeDate(2020, 1, 31) + 0.25;
    EXPECT_EQ(rtl::IncMonth(t, 1), rtl::EncodeDate(2020, 2, 29) + 0.25);
}

TEST(DateParts, ReplaceAndSystemTime) {
    rtl::TDateTime v = rtl::EncodeDate(2020, 5, 6) + 0.5;
    // ReplaceTime takes only the fraction of its argument, so 10.25 sets the time to 0.25 and
    // keeps the date.
    rtl::ReplaceTime(v, 10.25);
    EXPECT_EQ(v, rtl::EncodeDate(2020, 5, 6) + 0.25);
    // ReplaceDate takes only the whole days of its argument; its 0.75 fraction is dropped and v
    // keeps its 0.25 time.
    rtl::ReplaceDate(v, rtl::EncodeDate(2001, 2, 3) + 0.75);
    EXPECT_EQ(v, rtl::EncodeDate(2001, 2, 3) + 0.25);
    const rtl::TSystemTime st =
        rtl::DateTimeToSystemTime(rtl::EncodeDate(2024, 2, 29) + rtl::EncodeTime(13, 14, 15, 16));
    EXPECT_EQ(st.wYear, 2024);
    EXPECT_EQ(st.wMonth, 2);
    EXPECT_EQ(st.wDay, 29);
    // wDayOfWeek counts Sunday as 0, so Thursday is 4.
    EXPECT_EQ(st.wDayOfWeek, 4); // Thursday
    EXPECT_EQ(st.wHour * 1000000 + st.wMinute * 10000 + st.wSecond * 100, 13141500);
    EXPECT_EQ(st.wMilliseconds, 16);
    EXPECT_EQ(rtl::SystemTimeToDateTime(st),
              rtl::EncodeDate(2024, 2, 29) + rtl::EncodeTime(13, 14, 15, 16));
    rtl::TSystemTime bad = st;
    bad.wMonth = 13;
    // A month outside 1 to 12 throws EConvertError.
    EXPECT_THROW(rtl::SystemTimeToDateTime(bad), rtl::EConvertError);
    int y, m, d, dow;
    // DecodeDateFully reports whether the year is a leap year, and its day of week counts Sunday
    // as 1: 2024-01-07 is a Sunday.
    EXPECT_TRUE(rtl::DecodeDateFully(rtl::EncodeDate(2024, 1, 7), y, m, d, dow));
    EXPECT_EQ(dow, 1);
    EXPECT_FALSE(rtl::DecodeDateFully(rtl::EncodeDate(2023, 1, 7), y, m, d, dow));
}

// kMinDateTime is accepted, and the upper limit lies between 2958465.999 and 2958466.0. Both that
// limit and NaN fail the Try form; FloatToDateTime throws EConvertError instead.
TEST(DateParts, FloatToDateTimeRange) {
    rtl::TDateTime r;
    EXPECT_TRUE(rtl::TryFloatToDateTime(rtl::kMinDateTime, r));
    EXPECT_TRUE(rtl::TryFloatToDateTime(2958465.999, r));
    EXPECT_FALSE(rtl::TryFloatToDateTime(2958466.0, r));
    EXPECT_FALSE(rtl::TryFloatToDateTime(-657435.0, r));
    EXPECT_FALSE(rtl::TryFloatToDateTime(std::nan(""), r));
    EXPECT_THROW(rtl::FloatToDateTime(1e10), rtl::EConvertError);
}

// "+" opens a base64 run of UTF-16 units and "-" closes it. A literal "+" is written as "+-". In
// the first case the "-" right after "+Jjo" closes the run, the next "-" is literal, and "!" is
// itself encoded.
TEST(Unicode, Utf7RoundTrips) {
    struct Case {
        const char16_t* text;
        const char* utf7;
    } cases[] = {
        {u"Hi Mom -\u263A-!", "Hi Mom -+Jjo--+ACE-"}, {u"A+B", "A+-B"},
        {u"\u65E5\u672C\u8A9E", "+ZeVnLIqe-"},        {u"", ""},
        {u"\u041F\u0440\u0438", "+BB8EQAQ4-"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rtl::WideStringToUTF7(QString::fromUtf16(c.text)), c.utf7);
        EXPECT_EQ(rtl::UTF7ToWideString(c.utf7), QString::fromUtf16(c.text));
    }
    // The closing "-" may be left out when a character that is not base64 follows.
    EXPECT_EQ(rtl::UTF7ToWideString("+ZeVnLIqe."), q(u"\u65E5\u672C\u8A9E."));
    // Each of these damaged inputs throws EConvertError rather than returning partly decoded text:
    // a bad run, a non-ASCII byte, a run too short for one unit, a bad or empty run after "+", and
    // a "+" at the end.
    for (const char* bad : {"+ZeVnLIqeB-", "\xC0", "+Z-", "+!!!", "a+", "+ -"})
        EXPECT_THROW(rtl::UTF7ToWideString(bad), rtl::EConvertError) << bad;
}

TEST(Unicode, Ucs4CombinesAndSplitsSurrogatePairs) {
    const QString s = q(u"a\U0001F600b");
    // A surrogate pair becomes one code point, and the vector always ends with a 0 element.
    const std::vector<std::uint32_t> u = rtl::WideStringToUCS4String(s);
    EXPECT_EQ(u, (std::vector<std::uint32_t>{'a', 0x1F600, 'b', 0}));
    EXPECT_EQ(rtl::UCS4StringToWideString(u), s);
    EXPECT_EQ(rtl::WideStringToUCS4String(u""), std::vector<std::uint32_t>{0});
    // A vector holding only the terminator and an empty vector both give an empty string.
    EXPECT_EQ(rtl::UCS4StringToWideString({0}), QString());
    EXPECT_EQ(rtl::UCS4StringToWideString({}), QString());
    // A value above U+10FFFF comes back as U+FFFD.
    EXPECT_EQ(rtl::UCS4StringToWideString({0x110000, 0}), q(u"\uFFFD"));
    // A lone surrogate stays one element.
    QString lone;
    lone.append(QChar(0xD800));
    EXPECT_EQ(rtl::WideStringToUCS4String(lone), (std::vector<std::uint32_t>{0xD800, 0}));
}

TEST(Unicode, Ucs2Bytes) {
    // Bytes are read in little-endian pairs, and an odd last byte is dropped: "A\0B" gives only
    // "A". The reverse direction writes two bytes per unit with no terminator.
    EXPECT_EQ(rtl::UCS2ToWideString(std::string("A\0B", 3)), q(u"A"));
    EXPECT_EQ(rtl::UCS2ToWideString(std::string("\x1F\x04", 2)), q(u"\u041F"));
    EXPECT_EQ(rtl::WideStringToUCS2(q(u"A\u041F")), std::string("A\0\x1F\x04", 4));
}

TEST(Locales, CodePagesOfLcidsAndCharsets) {
    struct Case {
        std::uint32_t lcid;
        unsigned codePage;
    } lcids[] = {{0x0419, 1251}, {0x0409, 1252}, {0x0415, 1250},    {0x0411, 932},
                 {0x0819, 1251}, {0x007F, 1252}, {0x0001FFFF, 1251}};
    for (const Case& c : lcids)
        EXPECT_EQ(rtl::LCIDToCodePage(c.lcid), c.codePage) << std::hex << c.lcid;
    EXPECT_EQ(rtl::CharSetToCodePage(204), 1251u);
    EXPECT_EQ(rtl::CharSetToCodePage(0), 1252u);
    EXPECT_EQ(rtl::CharSetToCodePage(238), 1250u);
    // Charset 1 has no code page, so CharSetToCodePage raises EOSError. Its message uses the same
    // "System Error.  Code: N.\r\n" form as raiseLastOSError.
    try {
        rtl::CharSetToCodePage(1);
        ADD_FAILURE();
    } catch (const rtl::EOSError& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("System Error.  Code: 87.\r\nThe parameter is incorrect"));
    }
    EXPECT_EQ(rtl::KeyUnicode(0x41F), u'\u041F');
}

TEST(Locales, FormatSettingsOfAnLcid) {
    // Every long month name and short day name must be filled for this id.
    const rtl::TFormatSettings ru = rtl::formatSettingsOfLcid(0x0419);
    EXPECT_EQ(ru.DecimalSeparator, QChar(u','));
    EXPECT_EQ(ru.DateSeparator, QChar(u'.'));
    for (const QString& n : ru.LongMonthNames)
        EXPECT_FALSE(n.isEmpty());
    for (const QString& n : ru.ShortDayNames)
        EXPECT_FALSE(n.isEmpty());
    EXPECT_EQ(rtl::formatSettingsOfLcid(0x0409).DecimalSeparator, QChar(u'.'));
    // This id gives settings equal to the invariant ones in every field.
    EXPECT_EQ(rtl::formatSettingsOfLcid(0x007F), rtl::TFormatSettings::invariant());
}

TEST(BoolText, ConversionsBothWays) {
    // Without the second argument set, true is written as "-1" rather than "1".
    EXPECT_EQ(rtl::BoolToStr(true, false), QStringLiteral("-1"));
    EXPECT_EQ(rtl::BoolToStr(false, false), QStringLiteral("0"));
    EXPECT_EQ(rtl::BoolToStr(true, true), QStringLiteral("True"));
    struct Case {
        const char16_t* text;
        int value; // -1: not a Boolean
    } cases[] = {
        {u"true", 1}, {u"FALSE", 0}, {u"0", 0}, {u"-1", 1},  {u"2,5", 1},
        {u" 0 ", 0},  {u"yes", -1},  {u"", -1}, {u"1.5", -1}}; // commaSeparator() reads "," as the
                                                               // decimal separator
    for (const Case& c : cases) {
        bool v = false;
        const bool ok = rtl::TryStrToBool(c.text, v, commaSeparator());
        EXPECT_EQ(ok, c.value >= 0) << QString::fromUtf16(c.text).toStdString();
        if (ok) {
            EXPECT_EQ(v, c.value == 1);
        }
    }
    // StrToBool throws on text that is not a Boolean; StrToBoolDef returns the given default
    // instead.
    EXPECT_THROW(rtl::StrToBool(u"maybe"), rtl::EConvertError);
    EXPECT_TRUE(rtl::StrToBoolDef(u"maybe", true));
}

TEST(Currency, FloatToCurrRange) {
    rtl::Currency c;
    // Currency holds the amount times 10000 as an integer: 1.23456 × 10000 = 12345.6, which rounds
    // to 12346.
    EXPECT_TRUE(rtl::TryFloatToCurr(1.23456, c));
    EXPECT_EQ(c.value, 12346);
    // 1e15 × 10000 = 1e19, more than a signed 64-bit integer can hold, so the conversion fails.
    EXPECT_FALSE(rtl::TryFloatToCurr(1e15, c));
    EXPECT_THROW(rtl::FloatToCurr(1e300), rtl::EConvertError);
    // Text that is not a number gives the default back unchanged.
    EXPECT_EQ(rtl::StrToCurrDef(u"x", rtl::Currency{5}).value, 5);
}

TEST(System, DisksVersionAndErrors) {
    // Drives without a value report -1 rather than throwing, and free space never exceeds the
    // size.
    EXPECT_GT(rtl::DiskSize(3), 0);
    EXPECT_GE(rtl::DiskFree(0), 0);
    EXPECT_LE(rtl::DiskFree(3), rtl::DiskSize(3));
    EXPECT_EQ(rtl::DiskFree(1), -1);
    EXPECT_EQ(rtl::DiskSize(26), -1);
    // The reported version counts as at least major.minor: 6.1 passes and 6.2 does not.
    EXPECT_TRUE(rtl::CheckWin32Version(5, 1));
    EXPECT_TRUE(rtl::CheckWin32Version(6, 1));
    EXPECT_FALSE(rtl::CheckWin32Version(6, 2));
    EXPECT_FALSE(rtl::CheckWin32Version(10, 0));

    // A fake error source: the last error is always 5, and its message ends with a period, a space
    // and CR LF.
    struct Source : rtl::IOSErrorSource {
        std::uint32_t lastError() override { return 5; }
        QString message(std::uint32_t code) override {
            return code == 5 ? QStringLiteral("Access is denied. \r\n") : QString();
        }
    } source;
    rtl::setOSErrorSource(&source);
    // SysErrorMessage trims the trailing whitespace and the final period: "Access is denied. \r\n"
    // becomes "Access is denied".
    EXPECT_EQ(rtl::SysErrorMessage(5), QStringLiteral("Access is denied"));
    try {
        rtl::raiseLastOSError();
        ADD_FAILURE();
    } catch (const rtl::EOSError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("System Error.  Code: 5.\r\nAccess is denied"));
    }
    // With no source set, raiseLastOSError falls back to a fixed generic message.
    rtl::setOSErrorSource(nullptr);
    try {
        rtl::raiseLastOSError();
        ADD_FAILURE();
    } catch (const rtl::EOSError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("A call to an OS function failed"));
    }
    int beeps = 0;
    rtl::setBeepHandler([&] { ++beeps; });
    rtl::Beep();
    // The handler is cleared before the check so no later Beep reaches a lambda holding a
    // reference to this test's local.
    rtl::setBeepHandler(nullptr);
    EXPECT_EQ(beeps, 1);
}

TEST(Geometry, RectangleRoutines) {
    using rtl::TRect;
    TRect r;
    // Rectangles are left, top, right, bottom, with right and bottom exclusive. Two rectangles
    // that only share the edge x = 10 do not intersect, and r is cleared to all zeros.
    EXPECT_TRUE(rtl::IntersectRect(r, {0, 0, 10, 10}, {5, 5, 20, 20}));
    EXPECT_EQ(r, (TRect{5, 5, 10, 10}));
    EXPECT_FALSE(rtl::IntersectRect(r, {0, 0, 10, 10}, {10, 0, 20, 10}));
    EXPECT_EQ(r, TRect{});
    EXPECT_TRUE(rtl::UnionRect(r, {0, 0, 10, 10}, {5, 5, 20, 20}));
    EXPECT_EQ(r, (TRect{0, 0, 20, 20}));
    // {9, 9, 9, 9} has no area, so the union is the first rectangle alone; when the second
    // rectangle is also empty the result is false and all zeros.
    EXPECT_TRUE(rtl::UnionRect(r, {1, 2, 3, 4}, {9, 9, 9, 9}));
    EXPECT_EQ(r, (TRect{1, 2, 3, 4}));
    EXPECT_FALSE(rtl::UnionRect(r, {5, 5, 5, 9}, {9, 9, 9, 9}));
    EXPECT_EQ(r, TRect{});
    // An empty first rectangle still counts; only an empty second one is left out.
    EXPECT_TRUE(rtl::UnionRect(r, {0, 0, 0, 0}, {5, 5, 10, 10}));
    EXPECT_EQ(r, (TRect{0, 0, 10, 10}));
    EXPECT_TRUE(rtl::UnionRect(r, {5, 5, 10, 10}, {0, 0, 0, 0}));
    EXPECT_EQ(r, (TRect{5, 5, 10, 10}));
    EXPECT_TRUE(rtl::PtInRect({0, 0, 10, 10}, {0, 9}));
    // The right edge is outside: x = 10 is not in a rectangle whose right is 10.
    EXPECT_FALSE(rtl::PtInRect({0, 0, 10, 10}, {10, 5}));
    EXPECT_TRUE(rtl::IsRectEmpty({5, 0, 5, 10}));
    r = {1, 1, 2, 2};
    EXPECT_TRUE(rtl::OffsetRect(r, -3, 4));
    EXPECT_EQ(r, (TRect{-2, 5, -1, 6}));
    // Halves are rounded down: (-5 + 0) / 2 = -2.5 gives -3 and (0 + 3) / 2 = 1.5 gives 1.
    EXPECT_EQ(rtl::CenterPoint({-5, 0, 0, 3}), (rtl::TPoint{-3, 1}));
    // Bounds takes left, top, width and height: 1 + 3 = 4 and 2 + 4 = 6.
    EXPECT_EQ(rtl::Bounds(1, 2, 3, 4), (TRect{1, 2, 4, 6}));
    // Each coordinate keeps only its low 16 bits: 0x12345 becomes 0x2345.
    EXPECT_EQ(rtl::SmallPoint(0x12345, -1), (rtl::TSmallPoint{0x2345, -1}));
    // A point is invalid only when both coordinates are -1.
    EXPECT_TRUE(rtl::InvalidPoint({-1, -1}));
    EXPECT_FALSE(rtl::InvalidPoint({-1, 0}));
}

} // namespace
