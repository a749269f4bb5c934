#include "codelib/xmlname.h"

#include <gtest/gtest.h>

using codelib::XmlName;

namespace {

struct NameCase {
    const char16_t* text;
    const char16_t* encoded; // nullptr: only the round trip is checked
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << XmlName::encode(QString::fromUtf16(c.text)).toStdString();
}

class XmlNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(XmlNameTest, EncodesToAValidNameAndBack) {
    const QString text = QString::fromUtf16(GetParam().text);
    const QString encoded = XmlName::encode(text);
    if (GetParam().encoded) {
        EXPECT_EQ(encoded, QString::fromUtf16(GetParam().encoded));
    }
    EXPECT_TRUE(XmlName::isValid(encoded)) << encoded.toStdString();
    EXPECT_EQ(XmlName::decode(encoded), text);
}

INSTANTIATE_TEST_SUITE_P(
    Names, XmlNameTest,
    ::testing::Values(
        // Valid names stay as they are, so existing files keep their keys.
        NameCase{u"UseProxy", u"UseProxy"}, NameCase{u"Настройки", u"Настройки"},
        NameCase{u"_a-b.c9", u"_a-b.c9"}, NameCase{u"x_y", u"x_y"},
        // What a name cannot hold is escaped.
        NameCase{u"1st", u"_x0031_st"}, NameCase{u"two words", u"two_x0020_words"},
        NameCase{u"a:b", u"a_x003A_b"}, NameCase{u"Post.kss (копия)", nullptr},
        NameCase{u"-lead", u"_x002D_lead"}, NameCase{u"<&>\"'", nullptr}, NameCase{u"", u"_x_"},
        NameCase{u"_x_", u"_x005F_x_"},
        // A literal escape in a text is escaped itself, so decoding is exact.
        NameCase{u"_x0041_", u"_x005F_x0041_"}, NameCase{u"a_x00410000_", nullptr},
        NameCase{u"smile\U0001F600", u"smile\U0001F600"}, NameCase{u"\U0001D7CE", nullptr},
        NameCase{u"tab\tnew\nline", u"tab_x0009_new_x000A_line"}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::to_string(info.index); });

TEST(XmlNameValidity, Table) {
    struct {
        const char16_t* text;
        bool valid;
        bool validWithColon;
    } cases[] = {
        {u"a", true, true},        {u"", false, false},        {u"9", false, false},
        {u"a:b", false, true},     {u"a b", false, false},     {u"Ёлка", true, true},
        {u"a\u00B7b", true, true}, {u"\u00B7b", false, false},
    };
    for (const auto& c : cases) {
        const QString t = QString::fromUtf16(c.text);
        EXPECT_EQ(XmlName::isValid(t), c.valid) << t.toStdString();
        EXPECT_EQ(XmlName::isValid(t, true), c.validWithColon) << t.toStdString();
    }
    // A lone surrogate half is not a character, so not a name either.
    EXPECT_FALSE(XmlName::isValid(QString(QChar(0xD800)) + QStringLiteral("a")));
    const QString lone = QStringLiteral("a") + QChar(0xDC00);
    EXPECT_EQ(XmlName::decode(XmlName::encode(lone)), lone);
}

TEST(XmlNameDecode, LeavesTextsWithoutEscapesAlone) {
    EXPECT_EQ(XmlName::decode(QStringLiteral("_xZZZZ_")), QStringLiteral("_xZZZZ_"));
    EXPECT_EQ(XmlName::decode(QStringLiteral("a_x12")), QStringLiteral("a_x12"));
}

} // namespace
