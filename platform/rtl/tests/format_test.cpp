/*
 * Tests text conversion of numbers and of Format. Most cases are checked under two settings: the
 * invariant dot and comma, and a comma decimal with space thousands and the currency after the
 * amount. The tests cover Format specifiers and argument kinds, its error messages, the 8-bit
 * cp1251 overloads, integer, float and Currency conversion both ways, picture formats, and
 * ScopedFormatSettings, which pins the process-wide default settings for a scope.
 */
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"

#include "platform/rtl/tests/qstring_printer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using rtl::FormatArg;
using rtl::TFloatFormat;

QString q(const char16_t* s) {
    return QString::fromUtf16(s);
}

// "." decimals and "," thousands.
rtl::TFormatSettings dotSettings() {
    return rtl::TFormatSettings::invariant();
}

// "," decimals and " " thousands, currency after the amount.
rtl::TFormatSettings commaSettings() {
    rtl::TFormatSettings s = rtl::TFormatSettings::invariant();
    s.DecimalSeparator = u',';
    s.ThousandSeparator = u' ';
    s.CurrencyString = q(u"р.");
    s.CurrencyFormat = 3;
    s.NegCurrFormat = 8;
    return s;
}

// Each case carries its expected text under both settings; args holds FormatArgs built implicitly
// from integers, doubles, strings and characters.
struct FormatCase {
    const char16_t* fmt;
    std::vector<FormatArg> args;
    const char16_t* dot;
    const char16_t* comma;
};

// Integer cases: the width of the argument decides the result, so %u or %x of -1 gives 32 bits and
// of -1LL gives 64. %.5d pads the digits after the sign. "%1:s %0:s %s" gives "b a b" because a
// plain %s continues from the last index used plus one. * takes the width or precision from the
// arguments.
TEST(Format, SpecifiersAndArguments) {
    // Float cases: 0.125 rounds to 0.13, while 2.675 gives 2.67 because the double is slightly
    // below 2.675; -0.001 at two places loses its sign. %e shows 15 significant digits and a
    // three-digit exponent. %m places the currency by the settings, and the invariant format puts
    // negatives in parentheses. ansi bytes are read as cp1251, and %c accepts code points above
    // U+FFFF. Variant arguments convert to the specifier, so a 2.5 double under %d gives 2, and
    // empty gives "" or 0.
    const FormatCase cases[] = {
        {u"%d", {42}, u"42", u"42"},
        {u"[%5d]", {42}, u"[   42]", u"[   42]"},
        {u"[%-5d]", {42}, u"[42   ]", u"[42   ]"},
        {u"%.5d", {-42}, u"-00042", u"-00042"},
        {u"%d", {9000000000LL}, u"9000000000", u"9000000000"},
        {u"%u", {-1}, u"4294967295", u"4294967295"},
        {u"%u", {-1LL}, u"18446744073709551615", u"18446744073709551615"},
        {u"%x %X", {255, 255}, u"FF FF", u"FF FF"},
        {u"%.4x", {255}, u"00FF", u"00FF"},
        {u"%x", {-1}, u"FFFFFFFF", u"FFFFFFFF"},
        {u"%x", {-1LL}, u"FFFFFFFFFFFFFFFF", u"FFFFFFFFFFFFFFFF"},
        {u"%s|%.2s|%4s", {u"abc", u"abc", u"ab"}, u"abc|ab|  ab", u"abc|ab|  ab"},
        {u"%s%s%s", {FormatArg::ansi("\xCF\xF0"), 'x', u'Ж'}, u"ПрxЖ", u"ПрxЖ"},
        {u"%1:s %0:s %s", {u"a", u"b"}, u"b a b", u"b a b"},
        {u"[%*d] [%-*d]", {4, 7, 3, 8}, u"[   7] [8  ]", u"[   7] [8  ]"},
        {u"%.*f", {1, 2.25}, u"2.3", u"2,3"},
        {u"%f", {1.0}, u"1.00", u"1,00"},
        {u"%.0f %.2f %.2f", {2.5, 0.125, 2.675}, u"3 0.13 2.67", u"3 0,13 2,67"},
        {u"%.2f", {-0.001}, u"0.00", u"0,00"},
        {u"%e", {1234.5}, u"1.23450000000000E+003", u"1,23450000000000E+003"},
        {u"%.3e", {-0.000123}, u"-1.23E-004", u"-1,23E-004"},
        {u"%e", {0.0}, u"0.00000000000000E+000", u"0,00000000000000E+000"},
        {u"%g %g %g", {1234.5, 0.1 + 0.2, 0.00001}, u"1234.5 0.3 1E-005", u"1234,5 0,3 1E-005"},
        {u"%n", {1234567.891}, u"1,234,567.89", u"1 234 567,89"},
        {u"%.0n", {-999.5}, u"-1,000", u"-1 000"},
        {u"%m", {rtl::Currency::fromRaw(12345678)}, u"¤1,234.57", u"1 234,57 р."},
        {u"%m", {-1234.5}, u"(¤1,234.50)", u"-1 234,50 р."},
        {u"%f", {rtl::Currency::fromRaw(-5)}, u"0.00", u"0,00"},
        {u"%p", {FormatArg::pointer(0x2A)}, u"0000002A", u"0000002A"},
        {u"%c%c%c", {65, u'Ж', 0x1F600}, u"AЖ\U0001F600", u"AЖ\U0001F600"},
        {u"100%% %s", {u"ok"}, u"100% ok", u"100% ok"},
        {u"%.1s", {u"\U0001F600"}, u"", u""}, // never half a surrogate pair
        {u"%d %s %f %d",
         {FormatArg::varString(u"12"), FormatArg::varBool(true), FormatArg::varInt(3),
          FormatArg::varDouble(2.5)},
         u"12 True 3.00 2",
         u"12 True 3,00 2"},
        {u"%s|%d", {FormatArg::varEmpty(), FormatArg::varEmpty()}, u"|0", u"|0"},
    };
    // Each case runs under both settings, and the failure message shows the format.
    for (const FormatCase& c : cases) {
        EXPECT_EQ(rtl::Format(c.fmt, c.args, dotSettings()), q(c.dot)) << q(c.fmt).toStdString();
        EXPECT_EQ(rtl::Format(c.fmt, c.args, commaSettings()), q(c.comma))
            << q(c.fmt).toStdString();
    }
}

// Every message quotes the whole format, except that a long one is cut to 31 characters. Type
// mismatches, an unknown letter, a trailing %, a non-pointer %p, a double used as a width, a
// negative %c and an absurd width all raise the "invalid" message. A missing or out-of-range
// argument index raises "No argument".
TEST(Format, BadFormatsAndArguments) {
    struct Case {
        const char16_t* fmt;
        std::vector<FormatArg> args;
        const char16_t* message;
    } cases[] = {
        {u"%d", {1.5}, u"Format '%d' invalid or incompatible with argument"},
        {u"n=%f", {1}, u"Format 'n=%f' invalid or incompatible with argument"},
        {u"%s", {1}, u"Format '%s' invalid or incompatible with argument"},
        {u"%s", {true}, u"Format '%s' invalid or incompatible with argument"},
        {u"%d", {u"1"}, u"Format '%d' invalid or incompatible with argument"},
        {u"%z", {1}, u"Format '%z' invalid or incompatible with argument"},
        {u"abc %", {}, u"Format 'abc %' invalid or incompatible with argument"},
        {u"%p", {1}, u"Format '%p' invalid or incompatible with argument"},
        {u"%*d", {1.0, 2}, u"Format '%*d' invalid or incompatible with argument"},
        {u"%c", {-1}, u"Format '%c' invalid or incompatible with argument"},
        {u"%99999999d", {1}, u"Format '%99999999d' invalid or incompatible with argument"},
        {u"%d %d", {1}, u"No argument for format '%d %d'"},
        {u"%3:d", {1}, u"No argument for format '%3:d'"},
        {u"0123456789012345678901234567890123456789 %d",
         {},
         u"No argument for format '0123456789012345678901234567890'"},
    };
    for (const Case& c : cases) {
        try {
            rtl::Format(c.fmt, c.args, dotSettings());
            ADD_FAILURE() << "no error for " << q(c.fmt).toStdString();
        } catch (const rtl::EConvertError& e) {
            EXPECT_EQ(e.message(), q(c.message));
        }
    }
    // A Variant that does not convert raises the variant error.
    for (const FormatArg& a : {FormatArg::varNull(), FormatArg::varString(u"x")}) {
        try {
            rtl::Format(u"%d", {a}, dotSettings());
            ADD_FAILURE();
        } catch (const rtl::EVariantError& e) {
            EXPECT_TRUE(
                e.message().startsWith(QStringLiteral("Could not convert variant of type (")))
                << e.message().toStdString();
        }
    }
}

// The string_view overload produces cp1251 bytes: an ansi byte passes through unchanged, and a
// character outside the code page becomes "?".
TEST(Format, AnsiOverloadUsesCp1251) {
    EXPECT_EQ(rtl::Format(std::string_view("%s=%d"), {FormatArg::ansi("\xCF"), 5}, dotSettings()),
              "\xCF=5");
    EXPECT_EQ(rtl::Format(std::string_view("%s"), {u"日"}, dotSettings()), "?");
}

TEST(Integers, ToText) {
    EXPECT_EQ(rtl::IntToStr(0), QStringLiteral("0"));
    EXPECT_EQ(rtl::IntToStr(std::numeric_limits<int64_t>::min()),
              QStringLiteral("-9223372036854775808"));
    // The digit count is a minimum only: -1 keeps all 8 or 16 digits and 0x12345 keeps 5.
    EXPECT_EQ(rtl::IntToHex(255, 4), QStringLiteral("00FF"));
    EXPECT_EQ(rtl::IntToHex(-1, 2), QStringLiteral("FFFFFFFF"));
    EXPECT_EQ(rtl::IntToHex(-1LL, 2), QStringLiteral("FFFFFFFFFFFFFFFF"));
    EXPECT_EQ(rtl::IntToHex(0x12345, 2), QStringLiteral("12345"));
}

// Leading spaces are allowed, but a tab or a trailing space is not. "$" and "0x" mark hex, and hex
// wraps into 32-bit two's complement, so $FFFFFFFF gives -1 while nine hex digits overflow.
// Decimal text outside the int range fails.
TEST(Integers, FromText) {
    struct Case {
        const char16_t* text;
        bool ok;
        int value;
    } cases[] = {
        {u"0", true, 0},
        {u"  12", true, 12},
        {u"+7", true, 7},
        {u"-2147483648", true, INT32_MIN},
        {u"2147483647", true, INT32_MAX},
        {u"$FF", true, 255},
        {u"0x1f", true, 31},
        {u"0XFF", true, 255},
        {u"-$10", true, -16},
        {u"$FFFFFFFF", true, -1},
        {u"$80000000", true, INT32_MIN},
        {u"007", true, 7},
        {u"", false, 0},
        {u" ", false, 0},
        {u"12 ", false, 0},
        {u"1 2", false, 0},
        {u"\t1", false, 0},
        {u"2147483648", false, 0},
        {u"-2147483649", false, 0},
        {u"$", false, 0},
        {u"0x", false, 0},
        {u"$100000000", false, 0},
        {u"1.0", false, 0},
        {u"--1", false, 0},
        {u"１", false, 0}, // full-width digit
    };
    for (const Case& c : cases) {
        // -99 is both the sentinel and the default, so StrToIntDef must return it exactly when
        // TryStrToInt fails.
        int v = -99;
        EXPECT_EQ(rtl::TryStrToInt(q(c.text), v), c.ok) << q(c.text).toStdString();
        if (c.ok) {
            EXPECT_EQ(v, c.value) << q(c.text).toStdString();
        }
        EXPECT_EQ(rtl::StrToIntDef(q(c.text), -99), c.ok ? c.value : -99);
    }
    try {
        rtl::StrToInt(u"12a");
        ADD_FAILURE();
    } catch (const rtl::EConvertError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("'12a' is not a valid integer value"));
    }
    // The 8-bit overload parses the same way, and a non-ASCII byte is rejected.
    EXPECT_EQ(rtl::StrToInt(std::string_view(" 5")), 5);
    EXPECT_THROW(rtl::StrToInt(std::string_view("\xC0")), rtl::EConvertError);

    EXPECT_EQ(rtl::StrToInt64(u"9223372036854775807"), INT64_MAX);
    EXPECT_EQ(rtl::StrToInt64(u"-9223372036854775808"), INT64_MIN);
    // Hex wraps into 64 bits the same way, and one digit more overflows.
    EXPECT_EQ(rtl::StrToInt64(u"$FFFFFFFFFFFFFFFF"), -1);
    EXPECT_EQ(rtl::StrToInt64(u"4294967296"), 4294967296LL);
    EXPECT_EQ(rtl::StrToInt64Def(u"9223372036854775808", 3), 3);
    EXPECT_EQ(rtl::StrToInt64Def(u"$10000000000000000", 3), 3);
}

// FloatToStr gives 15 significant digits. It switches to the E form from 1e15 upward and below
// 0.0001, prints denormals, and spells NAN and INF.
TEST(Floats, ToText) {
    struct Case {
        double value;
        const char16_t* dot;
    } cases[] = {
        {0, u"0"},
        {1.5, u"1.5"},
        {-1.5, u"-1.5"},
        {1e15, u"1E15"},
        {1e14, u"100000000000000"},
        {123456789012345678.0, u"1.23456789012346E17"},
        {0.0001, u"0.0001"},
        {0.00001, u"1E-5"},
        {1.0 / 3, u"0.333333333333333"},
        {0.1 + 0.2, u"0.3"},
        {-1e-320, u"-9.99988867182683E-321"},
        {std::nan(""), u"NAN"},
        {HUGE_VAL, u"INF"},
        {-HUGE_VAL, u"-INF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rtl::FloatToStr(c.value, dotSettings()), q(c.dot)) << c.value;
    EXPECT_EQ(rtl::FloatToStr(1.5, commaSettings()), QStringLiteral("1,5"));

    // 1e20 falls back to the E form even under ffFixed. 999.999 carries into 1000.00, and -0.5 as
    // currency with 0 digits rounds to (¤1).
    struct FCase {
        double value;
        TFloatFormat format;
        int precision, digits;
        const char16_t* dot;
        const char16_t* comma;
    } fcases[] = {
        {1234.5678, TFloatFormat::ffFixed, 15, 2, u"1234.57", u"1234,57"},
        {1234.5678, TFloatFormat::ffNumber, 15, 2, u"1,234.57", u"1 234,57"},
        {1234.5678, TFloatFormat::ffExponent, 4, 2, u"1.235E+03", u"1,235E+03"},
        {1234.5678, TFloatFormat::ffCurrency, 15, 2, u"¤1,234.57", u"1 234,57 р."},
        {-0.5, TFloatFormat::ffCurrency, 15, 0, u"(¤1)", u"-1 р."},
        {1e20, TFloatFormat::ffFixed, 15, 2, u"1E20", u"1E20"},
        {999.999, TFloatFormat::ffFixed, 15, 2, u"1000.00", u"1000,00"},
        {0.05, TFloatFormat::ffFixed, 15, 1, u"0.1", u"0,1"},
    };
    for (const FCase& c : fcases) {
        EXPECT_EQ(rtl::FloatToStrF(c.value, c.format, c.precision, c.digits, dotSettings()),
                  q(c.dot))
            << c.value;
        EXPECT_EQ(rtl::FloatToStrF(c.value, c.format, c.precision, c.digits, commaSettings()),
                  q(c.comma))
            << c.value;
    }
}

// 0 forces a digit, # is optional, and a comma anywhere in the integer part turns on grouping.
// Sections are positive;negative;zero. 0.4 rounds to zero and so takes the zero section, while an
// empty negative section falls back to the first with a minus sign. Quoted text is literal, and an
// empty picture acts like FloatToStr.
TEST(Floats, PictureFormats) {
    struct Case {
        const char16_t* picture;
        double value;
        const char16_t* dot;
        const char16_t* comma;
    } cases[] = {
        {u"0.00", 1, u"1.00", u"1,00"},
        {u"#.##", 0.5, u".5", u",5"},
        {u"#,##0.00", 1234567.891, u"1,234,567.89", u"1 234 567,89"},
        {u"#,##0", -1234, u"-1,234", u"-1 234"},
        {u"###,###,###.## KB", 2, u"2 KB", u"2 KB"},
        {u"###,###,###.## KB", 1234567, u"1,234,567 KB", u"1 234 567 KB"},
        {u"0", 2.5, u"3", u"3"},
        {u"0", -2.5, u"-3", u"-3"},
        {u"000", 7, u"007", u"007"},
        {u"#", 0, u"", u""},
        {u"0.0#", 1.25, u"1.25", u"1,25"},
        {u"0.0#", 1.2, u"1.2", u"1,2"},
        {u"0.0#", 1, u"1.0", u"1,0"},
        {u".00", 12.5, u"12.50", u"12,50"},
        {u"00.00E+00", 1234.5, u"12.35E+02", u"12,35E+02"},
        {u"0.###E-0", 0.000123, u"1.23E-4", u"1,23E-4"},
        {u"0.0E+00", 0, u"0.0E+00", u"0,0E+00"},
        {u"0;(0);zero", -5, u"(5)", u"(5)"},
        {u"0;(0);zero", 0, u"zero", u"zero"},
        {u"0;(0);zero", 0.4, u"zero", u"zero"},
        {u"0.00;;", -1.5, u"-1.50", u"-1,50"},
        {u"'x'0", 5, u"x5", u"x5"},
        {u"\"#;\"0", 5, u"#;5", u"#;5"},
        {u"(000) 000-0000", 5551234567.0, u"(555) 123-4567", u"(555) 123-4567"},
        {u"", 1.5, u"1.5", u"1,5"},
        {u"0.00", std::nan(""), u"NAN", u"NAN"},
        {u"0", 1e20, u"1E20", u"1E20"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rtl::FormatFloat(c.picture, c.value, dotSettings()), q(c.dot))
            << q(c.picture).toStdString();
        EXPECT_EQ(rtl::FormatFloat(c.picture, c.value, commaSettings()), q(c.comma))
            << q(c.picture).toStdString();
    }
    // 8-bit: the thousands separator of the settings reaches the text as cp1251.
    rtl::TFormatSettings nbsp = commaSettings();
    nbsp.ThousandSeparator = QChar(0x00A0);
    EXPECT_EQ(rtl::FormatFloat(std::string_view("#,##0"), 1234, nbsp), "1\xA0"
                                                                       "234");
}

// Unlike integers, floats allow trailing spaces. Underflow gives 0 but overflow fails, INF, NaN
// and hex text are rejected, and only the settings' decimal separator is accepted.
TEST(Floats, FromText) {
    struct Case {
        const char16_t* text;
        bool ok;
        double value;
    } cases[] = {
        {u"1.5", true, 1.5},   {u"  1.5  ", true, 1.5}, {u"-1e3", true, -1000},
        {u"1E+3", true, 1000}, {u".5", true, 0.5},      {u"5.", true, 5},
        {u"+0.0", true, 0},    {u"1e-400", true, 0},    {u"0.1", true, 0.1},
        {u"", false, 0},       {u"1,5", false, 0},      {u"1.5.5", false, 0},
        {u".", false, 0},      {u"e3", false, 0},       {u"1e", false, 0},
        {u"1e+", false, 0},    {u"--1", false, 0},      {u"1 000", false, 0},
        {u"INF", false, 0},    {u"NaN", false, 0},      {u"1e400", false, 0},
        {u"0x10", false, 0},
    };
    for (const Case& c : cases) {
        double v = -99;
        EXPECT_EQ(rtl::TryStrToFloat(q(c.text), v, dotSettings()), c.ok) << q(c.text).toStdString();
        if (c.ok) {
            EXPECT_EQ(v, c.value) << q(c.text).toStdString();
        }
    }
    double v = 0;
    EXPECT_TRUE(rtl::TryStrToFloat(u"1,5", v, commaSettings()));
    EXPECT_EQ(v, 1.5);
    EXPECT_FALSE(rtl::TryStrToFloat(u"1.5", v, commaSettings()));
    EXPECT_EQ(rtl::StrToFloat(std::string_view("2,25"), commaSettings()), 2.25);
    EXPECT_EQ(rtl::StrToFloatDef(u"x", 7.5, dotSettings()), 7.5);
    try {
        rtl::StrToFloat(u"1,5", dotSettings());
        ADD_FAILURE();
    } catch (const rtl::EConvertError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("'1,5' is not a valid floating point value"));
    }
}

TEST(CurrencyValues, TextBothWays) {
    struct Case {
        int64_t raw;
        const char16_t* text;
    } cases[] = {
        {12345678, u"1234.5678"},
        {10000, u"1"},
        {-5, u"-0.0005"},
        {0, u"0"},
        {INT64_MAX, u"922337203685477.5807"},
        {INT64_MIN, u"-922337203685477.5808"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rtl::CurrToStr(rtl::Currency::fromRaw(c.raw), dotSettings()), q(c.text));
        rtl::Currency back;
        ASSERT_TRUE(rtl::TryStrToCurr(q(c.text), back, dotSettings())) << q(c.text).toStdString();
        EXPECT_EQ(back.value, c.raw);
    }
    struct Parse {
        const char16_t* text;
        bool ok;
        int64_t raw;
    } parses[] = {
        {u"1.23455", true, 12346}, // ties go to the even unit
        {u"1.23465", true, 12346},
        {u"0.00005", true, 0},
        {u"0.00015", true, 2},
        {u"0.000051", true, 1},
        {u"1e-10", true, 0},
        {u"12e2", true, 12000000},
        {u"922337203685477.5808", false, 0},
        {u"1e20", false, 0},
    };
    for (const Parse& p : parses) {
        rtl::Currency c;
        EXPECT_EQ(rtl::TryStrToCurr(q(p.text), c, dotSettings()), p.ok) << q(p.text).toStdString();
        if (p.ok) {
            EXPECT_EQ(c.value, p.raw) << q(p.text).toStdString();
        }
    }
    EXPECT_EQ(rtl::CurrToStrF(rtl::Currency::fromRaw(-12345678), TFloatFormat::ffCurrency, 2,
                              commaSettings()),
              q(u"-1 234,57 р."));
    EXPECT_EQ(rtl::FormatCurr(u"0.00", rtl::Currency::fromRaw(5), dotSettings()),
              QStringLiteral("0.00"));
    // fromDouble scales by 10000 and throws when the result falls outside int64.
    EXPECT_EQ(rtl::Currency::fromDouble(1.5).value, 15000);
    EXPECT_THROW(rtl::Currency::fromDouble(1e300), rtl::EConvertError);
}

// Inside the scope, overloads without explicit settings use the pinned comma settings; leaving the
// scope restores the previous default exactly.
TEST(FormatSettingsDefault, TestsCanPinIt) {
    rtl::TFormatSettings before = rtl::defaultFormatSettings();
    {
        rtl::ScopedFormatSettings pin(commaSettings());
        EXPECT_EQ(rtl::FloatToStr(2.5), QStringLiteral("2,5"));
        EXPECT_EQ(rtl::Format(u"%.1f", {0.25}), QStringLiteral("0,3"));
    }
    EXPECT_EQ(rtl::defaultFormatSettings(), before);
}

} // namespace
