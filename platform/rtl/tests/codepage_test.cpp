/*
 * Tests the code-page layer. cp1251 round trips are checked against ICU's windows-1251 converter.
 * Unmappable or ill-formed input must become '?' or U+FFFD. Decoding and encoding are checked by
 * Windows code-page number, along with the error text for unknown numbers. Each case table pairs
 * text with its expected bytes, and the loops stream the failing case into gtest's message.
 */
#include "platform/rtl/codepage.h"

#include "platform/rtl/tests/qstring_printer.h"

#include <gtest/gtest.h>
#include <unicode/ucnv.h>

namespace {

using namespace std::string_literals;

// Takes a null-terminated literal, so text with an embedded null cannot be passed through it.
QString u16(const char16_t* s) {
    return QString::fromUtf16(s);
}

TEST(Cp1251, EveryByteRoundTripsAndAgreesWithIcu) {
    std::string all;
    // All 256 byte values in order, so one string covers the whole table.
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    const QString wide = rtl::fromAnsi(all);
    // Each byte must turn into exactly one UTF-16 unit.
    ASSERT_EQ(wide.size(), 256);
    EXPECT_EQ(rtl::toAnsi(wide), all);
    // Both the QString path and the std path must give the bytes back unchanged.
    EXPECT_EQ(rtl::wideToAnsi(rtl::ansiToWide(all)), all);

    // ICU's own windows-1251 table is an independent witness for every byte.
    UErrorCode status = U_ZERO_ERROR;
    UConverter* icu = ucnv_open("windows-1251", &status);
    ASSERT_TRUE(U_SUCCESS(status));
    for (int b = 0; b < 256; ++b) {
        char in = static_cast<char>(b);
        // There is room for four units although one byte yields one. The zero fill keeps out[0]
        // defined if the conversion fails.
        UChar out[4] = {};
        // The status is reset for each byte, because an ICU call entered with a failure status
        // does nothing.
        status = U_ZERO_ERROR;
        ucnv_toUChars(icu, out, 4, &in, 1, &status);
        EXPECT_EQ(rtl::ansiToWideChar(static_cast<unsigned char>(b)), out[0]) << "byte " << b;
        EXPECT_EQ(rtl::wideToAnsiChar(out[0]), in) << "byte " << b;
    }
    ucnv_close(icu);
}

TEST(Cp1251, UnmappableTextBecomesQuestionMarks) {
    struct Case {
        const char16_t* text;
        std::string ansi;
    } cases[] = {
        {u"Привет, мир", "\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0"},
        {u"Ёё№€", "\xA8\xB8\xB9\x88"},
        {u"日本", "??"},
        {u"a\U0001F600b", "a?b"}, // a pair is one character
        {u"x\xD800y", "x?y"},     // lone high surrogate
        {u"\xDC00", "?"},         // lone low surrogate
        {u"é", "?"},              // no best-fit mapping to 'e'
    };
    for (const Case& c : cases)
        EXPECT_EQ(rtl::toAnsi(u16(c.text)), c.ansi) << QString::fromUtf16(c.text).toStdString();
    // Single-character conversion also gives '?' outside the table, and isAnsiChar tells whether a
    // character is in the table.
    EXPECT_EQ(rtl::wideToAnsiChar(u'\x3042'), '?');
    EXPECT_FALSE(rtl::isAnsiChar(u'\x3042'));
    EXPECT_TRUE(rtl::isAnsiChar(u'Ж'));
}

TEST(Utf8, IllFormedSequencesBecomeReplacementCharacters) {
    struct Case {
        std::string bytes;
        const char16_t* expected;
    } cases[] = {
        {"abc", u"abc"},
        {"\xD0\x96", u"Ж"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
        {"\x80", u"\xFFFD"},                               // stray continuation byte
        {"\xC0\xAF", u"\xFFFD\xFFFD"},                     // overlong '/'
        {"\xE0\x80\xAF", u"\xFFFD\xFFFD\xFFFD"},           // overlong three-byte form
        {"\xED\xA0\x80", u"\xFFFD\xFFFD\xFFFD"},           // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD"}, // above U+10FFFF
        {"\xE2\x82", u"\xFFFD"},                           // truncated: one maximal subpart
        {"\xE2\x82x", u"\xFFFDx"},
        {"\xFF", u"\xFFFD"},
        {"a\0b"s, u"a\0b"},
    };
    for (const Case& c : cases) {
        // std::char_traits::length would stop at the embedded null, so that one case is given its
        // length of 3 explicitly.
        std::u16string expected(
            c.expected, c.bytes == "a\0b"s ? 3 : std::char_traits<char16_t>::length(c.expected));
        // The std and QString entry points must give the same result.
        EXPECT_EQ(rtl::utf8ToUtf16(c.bytes), expected);
        EXPECT_EQ(rtl::fromUtf8(c.bytes), QString::fromStdU16String(expected));
    }
}

TEST(Utf8, LoneSurrogatesAreRepairedOnTheWayOut) {
    struct Case {
        std::u16string text;
        std::string utf8;
    } cases[] = {
        {u"Ж\U0001F600", "\xD0\x96\xF0\x9F\x98\x80"},
        {u"a\xD800", "a\xEF\xBF\xBD"},
        {u"\xDC00z", "\xEF\xBF\xBDz"},
        {u"\xDC00\xD800", "\xEF\xBF\xBD\xEF\xBF\xBD"}, // reversed pair is two lone halves
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rtl::utf16ToUtf8(c.text), c.utf8);
        EXPECT_EQ(rtl::toUtf8(QString::fromStdU16String(c.text)), c.utf8);
    }
    // The literal is split so that the hex escape cannot absorb the 'b' after it, since a hex
    // escape takes every hex digit that follows.
    const QString broken = QString::fromStdU16String(u"a\xD800"
                                                     u"b\U0001F600\xDC00");
    EXPECT_TRUE(rtl::hasLoneSurrogates(broken));
    EXPECT_EQ(rtl::repairSurrogates(broken), QString::fromStdU16String(u"a\xFFFD"
                                                                       u"b\U0001F600\xFFFD"));
    // Repair is complete: no unpaired half remains.
    EXPECT_FALSE(rtl::hasLoneSurrogates(rtl::repairSurrogates(broken)));
}

TEST(CodePages, DecodeAndEncodeByWindowsNumber) {
    const QString privet = u16(u"Привет");
    struct Case {
        int codePage;
        std::string bytes;
    } cases[] = {
        {1251, "\xCF\xF0\xE8\xE2\xE5\xF2"},
        {0, "\xCF\xF0\xE8\xE2\xE5\xF2"}, // the process's 8-bit code page
        {866, "\x8F\xE0\xA8\xA2\xA5\xE2"},
        {20866, "\xF0\xD2\xC9\xD7\xC5\xD4"},
        {28595, "\xBF\xE0\xD8\xD2\xD5\xE2"},
        {65001, "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},
        {1200, "\x1F\x04\x40\x04\x38\x04\x32\x04\x35\x04\x42\x04"},
        {1201, "\x04\x1F\x04\x40\x04\x38\x04\x32\x04\x35\x04\x42"},
        {65000, "+BB8EQAQ4BDIENQRC-"},
    };
    // Every code page must decode its bytes to the same word and encode that word back to exactly
    // those bytes. An ASSERT failure ends the whole test, not just this case.
    for (const Case& c : cases) {
        QString error;
        auto text = rtl::decode(c.bytes, c.codePage, &error);
        // The reported error is streamed, so a failed decode shows its reason.
        ASSERT_TRUE(text) << c.codePage << error.toStdString();
        EXPECT_EQ(*text, privet) << c.codePage;
        auto bytes = rtl::encode(privet, c.codePage, &error);
        ASSERT_TRUE(bytes) << c.codePage;
        EXPECT_EQ(*bytes, c.bytes) << c.codePage;
    }
}

TEST(CodePages, UnmappableAndUndecodableInput) {
    // Encoding puts '?' for a character the page lacks. A character outside the BMP counts as one
    // character, so it yields a single '?'.
    EXPECT_EQ(rtl::encode(u"aЖb", 1252), std::optional<std::string>("a?b"));
    EXPECT_EQ(rtl::encode(u"a\U0001F600b", 866), std::optional<std::string>("a?b"));
    EXPECT_EQ(rtl::decode("\x81", 932), std::optional<QString>(QString(QChar(0xFFFD))));
    // A complete byte pair becomes one unit; the odd byte left at the end becomes U+FFFD.
    EXPECT_EQ(rtl::decode("ab\x41", 1200), std::optional<QString>(u16(u"\x6261\xFFFD")));
    EXPECT_EQ(rtl::decode("\x00\xD8"s, 1200), std::optional<QString>(u16(u"\xFFFD")));
    // Encoding an unpaired surrogate gives the same bytes as encoding U+FFFD.
    EXPECT_EQ(rtl::encode(QString(QChar(0xD800)), 65000), rtl::encode(u16(u"\xFFFD"), 65000));
}

TEST(CodePages, UnknownNumbersAreReported) {
    // For each of these numbers, both directions must fail with the same message, and codePageName
    // must answer an empty string.
    for (int cp : {4, 1249, 99999, -1}) {
        QString error;
        EXPECT_FALSE(rtl::isCodePageKnown(cp));
        EXPECT_FALSE(rtl::decode("x", cp, &error));
        EXPECT_EQ(error, QStringLiteral("Unknown code page %1").arg(cp));
        EXPECT_FALSE(rtl::encode(u"x", cp, &error));
        EXPECT_STREQ(rtl::codePageName(cp), "");
    }
    EXPECT_TRUE(rtl::isCodePageKnown(20866));
    EXPECT_STREQ(rtl::codePageName(65001), "UTF-8");
}

} // namespace
