/*
 * Tests the helpers that turn QVariant values read from XML into strings, numbers and booleans
 * with a caller-given default, and FloatToXmlText, which writes floats as text. Some tests pin the
 * platform's format settings for their own scope, so conversions that depend on the locale give
 * fixed results.
 */
#include "codelib/xmlvariant.h"

#include "platform/rtl/format.h"
#include "platform/rtl/formatsettings.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace codelib;

namespace {

TEST(XmlVariant, NullAndEmptyGiveTheDefault) {
    // A null variant, a null string and an empty string all count as missing, so every converter
    // returns its default.
    for (const QVariant& v : {QVariant(), QVariant(QString()), QVariant(QStringLiteral(""))}) {
        EXPECT_EQ(VariantToWideStr(v, "d"), QStringLiteral("d"));
        EXPECT_EQ(VariantToStr(v, "d"), std::string("d"));
        EXPECT_EQ(VariantToInt(v, 3), 3);
        EXPECT_EQ(VariantToInt64(v, 4), 4);
        EXPECT_EQ(VariantToFloat(v, 5.5), 5.5);
        EXPECT_TRUE(VariantToBool(v, true));
    }
}

TEST(XmlVariant, EightBitTextIsCp1251) {
    // VariantToStr produces 8-bit text in code page 1251, and a character that page cannot hold
    // becomes "?".
    EXPECT_EQ(VariantToStr(QVariant(QStringLiteral("Да")), ""), std::string("\xC4\xE0"));
    EXPECT_EQ(VariantToStr(QVariant(QStringLiteral("日")), ""), std::string("?"));
}

TEST(XmlVariant, TypedVariantsConvertLikeThePlatform) {
    EXPECT_EQ(VariantToWideStr(QVariant(true), ""), QStringLiteral("True"));
    // Boolean true converts to the integer -1. A 64-bit value that does not fit an int yields the
    // default rather than a truncated number.
    EXPECT_EQ(VariantToInt(QVariant(true), 0), -1);
    EXPECT_EQ(VariantToInt(QVariant(qlonglong(1) << 40), 9), 9); // out of range
    EXPECT_EQ(VariantToInt64(QVariant(qlonglong(1) << 40), 9), qlonglong(1) << 40);
    EXPECT_EQ(VariantToFloat(QVariant(7), 0), 7.0);
    // Boolean text is matched after trimming and without regard to case.
    EXPECT_TRUE(VariantToBool(QVariant(QStringLiteral(" TRUE ")), false));
}

TEST(XmlVariant, FloatTextsReadWithEitherSeparatorInEitherLocale) {
    for (QLocale::Language lang : {QLocale::English, QLocale::Russian}) {
        rtl::ScopedFormatSettings pinned(rtl::TFormatSettings::fromLocale(QLocale(lang)));
        SCOPED_TRACE(QLocale(lang).name().toStdString());
        // Both comma and dot are accepted as the decimal separator under each pinned locale. Text
        // with two separators, or text with no number, yields the default.
        EXPECT_EQ(VariantToFloat(QVariant(QStringLiteral("1,5")), 0), 1.5);
        EXPECT_EQ(VariantToFloat(QVariant(QStringLiteral("1.5")), 0), 1.5);
        EXPECT_EQ(VariantToFloat(QVariant(QStringLiteral("5")), 0), 5.0);
        EXPECT_EQ(VariantToFloat(QVariant(QStringLiteral("-5")), 0), -5.0);
        EXPECT_EQ(VariantToFloat(QVariant(QStringLiteral("1.5.5")), 9), 9.0);
        EXPECT_EQ(VariantToFloat(QVariant(QStringLiteral("x")), 9), 9.0);
        // Written texts never depend on the locale.
        EXPECT_EQ(FloatToXmlText(1.5), QStringLiteral("1.5"));
    }
}

TEST(XmlVariant, FloatVariantsBecomeTextInTheLocale) {
    rtl::ScopedFormatSettings pinned(rtl::TFormatSettings::fromLocale(QLocale(QLocale::Russian)));
    // Float variants become text with the pinned locale's comma. A "$" prefix reads as
    // hexadecimal, so "$10" gives 16.
    EXPECT_EQ(VariantToWideStr(QVariant(1.5), ""), QStringLiteral("1,5"));
    EXPECT_EQ(VariantToInt(QVariant(QStringLiteral("$10")), 0), 16);
}

} // namespace
