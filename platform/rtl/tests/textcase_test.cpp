#include "platform/rtl/textcase.h"

#include "platform/rtl/tests/qstring_printer.h"

#include <gtest/gtest.h>

namespace {

QString q(const char16_t* s) {
    return QString::fromUtf16(s);
}

// Each comparison runs under the root order and under Russian: the results
// must not depend on which of the two the process has.
class Collation : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        saved = rtl::collationLocale();
        rtl::setCollationLocale(QString::fromLatin1(GetParam()));
    }
    void TearDown() override { rtl::setCollationLocale(saved); }
    QString saved;
};

TEST_P(Collation, IgnoringCase) {
    struct Case {
        const char16_t* a;
        const char16_t* b;
        int expected;
    } cases[] = {
        {u"abc", u"ABC", 0},       {u"ё", u"Ё", 0},  {u"Привет", u"пРИВЕТ", 0},
        {u"е", u"ё", -1}, // ё sorts right after е, and is not the same letter
        {u"ёж", u"еж", 1},         {u"ё", u"ж", -1}, {u"ёлка", u"ель", -1},
        {u"Apple", u"Яблоко", -1}, // Latin before Cyrillic
        {u"a", u"B", -1},          {u"", u"a", -1},  {u"", u"", 0},
        {u"file10", u"file9", -1}, // no numeric ordering
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rtl::compareText(q(c.a), q(c.b)), c.expected)
            << q(c.a).toStdString() << " " << q(c.b).toStdString();
        EXPECT_EQ(rtl::compareText(q(c.b), q(c.a)), -c.expected);
        EXPECT_EQ(rtl::sameText(q(c.a), q(c.b)), c.expected == 0);
    }
    // The full lengths count, embedded zeros included.
    EXPECT_EQ(rtl::compareText(QStringView(u"a\0b", 3), QStringView(u"a\0c", 3)), -1);
    // cp1251 forms convert first.
    EXPECT_TRUE(rtl::sameText(std::string_view("\xB8"), std::string_view("\xA8")));      // ё, Ё
    EXPECT_EQ(rtl::compareText(std::string_view("\xE5"), std::string_view("\xB8")), -1); // е < ё
}

TEST_P(Collation, WithCaseAndSorting) {
    EXPECT_EQ(rtl::compareStr(u"a", u"A"), -1);
    EXPECT_EQ(rtl::compareStr(u"A", u"b"), -1);
    EXPECT_EQ(rtl::compareStr(u"ё", u"Ё"), -1);
    EXPECT_EQ(rtl::compareStr(u"abc", u"abc"), 0);

    QStringList list{q(u"Ж"), q(u"b"), q(u"A"), q(u"a"), q(u"ё"), q(u"е"), q(u"Ё")};
    rtl::sortTexts(list);
    EXPECT_EQ(list, (QStringList{q(u"A"), q(u"a"), q(u"b"), q(u"е"), q(u"ё"), q(u"Ё"), q(u"Ж")}));
    rtl::sortTexts(list, true);
    EXPECT_EQ(list, (QStringList{q(u"a"), q(u"A"), q(u"b"), q(u"е"), q(u"ё"), q(u"Ё"), q(u"Ж")}));
}

INSTANTIATE_TEST_SUITE_P(Locales, Collation, ::testing::Values("", "ru", "ru_RU"));

TEST(Casing, KeepsTheLength) {
    struct Case {
        const char16_t* text;
        const char16_t* upper;
        const char16_t* lower;
    } cases[] = {
        {u"Ёжик ё", u"ЁЖИК Ё", u"ёжик ё"},
        {u"straße", u"STRAßE", u"straße"}, // no ß -> SS
        {u"ﬁle", u"ﬁLE", u"ﬁle"},          // the ligature has no simple mapping
        {u"İı", u"İI", u"iı"},             // one unit each way
        {u"ǅ", u"Ǆ", u"ǆ"},
        {u"\U00010428x", u"\U00010400X", u"\U00010428x"}, // a pair maps as one character
        {u"a\xD800"
         u"b",
         u"A\xD800"
         u"B",
         u"a\xD800"
         u"b"}, // a lone half stays
    };
    for (const Case& c : cases) {
        QString up = rtl::upperCase(q(c.text)), low = rtl::lowerCase(q(c.text));
        EXPECT_EQ(up, q(c.upper)) << q(c.text).toStdString();
        EXPECT_EQ(low, q(c.lower)) << q(c.text).toStdString();
        EXPECT_EQ(up.size(), q(c.text).size());
    }
    EXPECT_EQ(rtl::upperChar(u'ё'), u'Ё');
    EXPECT_EQ(rtl::lowerChar(u'Ж'), u'ж');
    EXPECT_EQ(rtl::upperChar(u'\xDC00'), u'\xDC00');
    // cp1251: "µабвя" -> "µАБВЯ"; µ's capital (Greek Mu) is not in the code page.
    EXPECT_EQ(rtl::upperCase(std::string_view("\xB5\xE0\xE1\xE2\xFF")), "\xB5\xC0\xC1\xC2\xDF");
    EXPECT_EQ(rtl::lowerCase(std::string_view("AZ\xA8\xC0")), "az\xB8\xE0");
}

TEST(Names, FoldOnlyAsciiLetters) {
    struct Case {
        const char16_t* a;
        const char16_t* b;
        int expected;
    } cases[] = {
        {u"Unit1", u"UNIT1", 0}, {u"my_script", u"MY_Script", 0},
        {u"ёж", u"ЁЖ", 1}, // Cyrillic is not folded: ё (U+0451) > Ё (U+0401)
        {u"a", u"a ", -1},       {u"_", u"a", 1}, // letters fold to upper case: 'A' < '_'
        {u"abc", u"ABD", -1},    {u"", u"", 0},
        {u"ID", u"id", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rtl::compareNames(q(c.a), q(c.b)), c.expected) << q(c.a).toStdString();
        EXPECT_EQ(rtl::compareNames(q(c.b), q(c.a)), -c.expected);
        EXPECT_EQ(rtl::sameName(q(c.a), q(c.b)), c.expected == 0);
    }
    EXPECT_TRUE(rtl::sameName(std::string_view("Options.KSU"), std::string_view("options.ksu")));
    EXPECT_FALSE(rtl::sameName(std::string_view("\xE0"), std::string_view("\xC0")));
    EXPECT_EQ(rtl::compareNames(std::string_view("\xE0"), std::string_view("a")),
              1); // bytes are unsigned
    EXPECT_EQ(rtl::asciiUpperCase(QStringView(u"abcё")), q(u"ABCё"));
    EXPECT_EQ(rtl::asciiLowerCase(std::string_view("AB\xC0")), "ab\xC0");
}

} // namespace
