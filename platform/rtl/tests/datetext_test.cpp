/*
 * Tests the text-to-date and text-to-time parsers against three settings: a Russian style with
 * dot-separated day-first dates and comma decimals, the invariant month-first order, and an ISO
 * year-first order. Each case either parses to the expected encoded value or fails and leaves the
 * output variable as it was. Further checks cover the two-digit-year window, AM/PM handling,
 * combined date and time text, and the throwing and defaulting wrappers.
 */
#include "platform/rtl/datetext.h"
#include "platform/rtl/exceptions.h"

#include <gtest/gtest.h>

namespace {

using namespace rtl;

// Starts from the invariant settings and overrides only the separators and the short date order.
TFormatSettings russian() {
    TFormatSettings fs = TFormatSettings::invariant();
    fs.DateSeparator = u'.';
    fs.ShortDateFormat = QStringLiteral("dd.mm.yyyy");
    fs.TimeSeparator = u':';
    fs.DecimalSeparator = u',';
    return fs;
}

TEST(DateText, DatesInTheSettingsOrder) {
    const TFormatSettings ru = russian();
    TFormatSettings us = TFormatSettings::invariant(); // mm/dd/yyyy
    TFormatSettings iso = ru;
    iso.ShortDateFormat = QStringLiteral("yyyy-mm-dd");
    iso.DateSeparator = u'-';
    int year = 0, m = 0, d = 0;
    // The current year is the expected result for "09.03", which gives no year.
    DecodeDate(Date(), year, m, d);
    struct Case {
        const char* text;
        const TFormatSettings* fs;
        bool ok;
        int y, mo, da;
    } cases[] = {
        {"09.03.2024", &ru, true, 2024, 3, 9},  {" 9 . 3 . 2024 ", &ru, true, 2024, 3, 9},
        {"09.03.2024.", &ru, true, 2024, 3, 9}, {"03/09/2024", &us, true, 2024, 3, 9},
        {"2024-03-09", &iso, true, 2024, 3, 9}, {"09.03", &ru, true, year, 3, 9},
        {"31.02.2024", &ru, false, 0, 0, 0},    {"09/03/2024", &ru, false, 0, 0, 0},
        {"09.03.2024x", &ru, false, 0, 0, 0},   {"", &ru, false, 0, 0, 0},
        {"12345.1.1", &ru, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // -7 is a sentinel: a failed parse must not write to v.
        TDateTime v = -7;
        EXPECT_EQ(TryStrToDate(QString::fromLatin1(c.text), v, *c.fs), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, EncodeDate(c.y, c.mo, c.da)) << c.text;
        } else {
            EXPECT_EQ(v, -7) << c.text; // untouched
        }
    }
    // Two-digit years fall within the window before the current year.
    TFormatSettings window = ru;
    window.TwoDigitYearCenturyWindow = 50;
    TDateTime v = 0;
    ASSERT_TRUE(
        TryStrToDate(QStringLiteral("01.01.") + QString::number((year + 10) % 100), v, window));
    DecodeDate(v, year, m, d);
    int nowYear = 0;
    DecodeDate(Date(), nowYear, m, d);
    EXPECT_EQ(year, nowYear + 10);
}

TEST(DateText, TimesAndDateTimes) {
    const TFormatSettings ru = russian();
    struct Case {
        const char* text;
        bool ok;
        int h, mi, s, ms;
    } cases[] = {
        {"07:05:03", true, 7, 5, 3, 0},
        {"7", true, 7, 0, 0, 0},
        {"23:59:59,999", true, 23, 59, 59, 999},
        {"12:30 PM", true, 12, 30, 0, 0},
        {"12:30 am", true, 0, 30, 0, 0},
        {"PM 1:00", true, 13, 0, 0, 0},
        {"13:00 PM", false, 0, 0, 0, 0},
        {"24:00", false, 0, 0, 0, 0},
        {"10:61", false, 0, 0, 0, 0},
        {"10:", false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Only successful parses check the value; a failure here compares nothing but the result
        // flag.
        TDateTime v = -1;
        EXPECT_EQ(TryStrToTime(QString::fromLatin1(c.text), v, ru), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, EncodeTime(c.h, c.mi, c.s, c.ms)) << c.text;
        }
    }
    TDateTime v = 0;
    ASSERT_TRUE(TryStrToDateTime(QStringLiteral("09.03.2024 07:05"), v, ru));
    EXPECT_EQ(v, EncodeDate(2024, 3, 9) + EncodeTime(7, 5, 0, 0));
    // A time with no date parses to day 0 plus the time fraction.
    ASSERT_TRUE(TryStrToDateTime(QStringLiteral("07:05"), v, ru)); // a time alone
    EXPECT_EQ(v, EncodeTime(7, 5, 0, 0));
    EXPECT_FALSE(TryStrToDateTime(QStringLiteral("09.03.2024 07:05 junk"), v, ru));
    // 1899-12-29 is day -1; 06:00 moves it further from zero, so the result is -1 - 0.25 and not
    // -0.75.
    ASSERT_TRUE(TryStrToDateTime(QStringLiteral("29.12.1899 06:00"), v, ru));
    EXPECT_EQ(v, -1.25); // before day 0 the time counts the other way

    try {
        StrToDate(QStringLiteral("завтра"), ru);
        ADD_FAILURE();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("'завтра' is not a valid date"));
    }
    EXPECT_THROW(StrToTime(QStringLiteral("x"), ru), EConvertError);
    EXPECT_THROW(StrToDateTime(QStringLiteral("x"), ru), EConvertError);
    // A text that fails to parse makes the Def variant return the given default instead of
    // throwing.
    EXPECT_EQ(StrToDateDef(QStringLiteral("x"), 5, ru), 5);
}

} // namespace
