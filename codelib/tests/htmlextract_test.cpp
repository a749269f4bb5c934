// HTML extraction over 8-bit text: the nesting rules of both modes and the
// entities decoded once.

#include "codelib/htmlextract.h"

#include <gtest/gtest.h>

using namespace codelib;

// Each input goes through both functions: ExtractHTML keeps only the tags and ExtractNonHTML only
// the text, and each decodes entities once, so "&amp;lt;" gives "&lt;" and not "<". Entity names
// match in any case. Unknown entities, and "&amp" with no semicolon, stay as written. Bytes above
// 127 and zero bytes pass through as ordinary characters.
TEST(HTMLExtract, Table) {
    struct {
        const char* what;
        std::string in;
        std::string tags;
        std::string text;
    } const cases[] = {
        {"tags and text", "a<br>b<i>c</i>", "<br><i></i>", "abc"},
        {"an entity decoded once", "<b>bold</b> &amp;lt;", "<b></b>", "bold &lt;"},
        {"every entity, any case", "&NBSP;&Amp;&lt;&GT;&quot;", "", " &<>\""},
        {"entities inside tags are decoded too", "<a title=\"&quot;\">x</a>",
         "<a title=\"\"\"></a>", "x"},
        {"an unknown entity stays", "&copy; &amp", "", "&copy; &amp"},
        {"nested brackets count", "<<b>>x<<", "<b><", "x"},
        {"a stray > resets the text count", "a>b", "", "ab"},
        {"a stray > before a tag in tag mode", "a>b<i>", "<i>", "ab"},
        {"an unclosed tag swallows the rest", "x<b y", "<b y", "x"},
        {"cp1251 letters pass unchanged", "\xcf\xf0\xe8<b>\xe2\xe5\xf2</b>", "<b></b>",
         "\xcf\xf0\xe8\xe2\xe5\xf2"},
        {"a zero byte is a character", std::string("a\0b", 3), "", std::string("a\0b", 3)},
        {"empty", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExtractHTML(c.in), c.tags) << c.what;
        EXPECT_EQ(ExtractNonHTML(c.in), c.text) << c.what;
    }
}
