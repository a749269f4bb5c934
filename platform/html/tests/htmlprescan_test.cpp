// The light scan of a page: title, base, meta tags and refresh, links,
// sounds, names; entities decoded once; comments and scripts skipped.
#include "platform/html/htmlprescan.h"

#include <gtest/gtest.h>

namespace {

// One page covers every field at once, with mixed-case tag names and single-quoted, double-quoted
// and unquoted attribute values. It also hides one meta tag in a comment and another inside a
// script string. Neither hidden tag may count, which is why metas must hold exactly two entries.
TEST(HTMLPrescan, ReadsWhatTheEventsReport) {
    const html::PrescanResult r = html::PrescanHTML(
        QStringLiteral("<HTML><head><Title> Раздача &amp; обзор </title>"
                       "<base href='file:///srv/page/' target=_blank>"
                       "<meta http-equiv=\"Refresh\" content=\"5; URL=next.html\">"
                       "<meta name=keywords content='музыка, flac'>"
                       "<link rel=stylesheet rev=made href=\"style.css\">"
                       "<!-- <meta name=hidden content=x> -->"
                       "<script>var s = '<meta name=inscript content=y>';</script>"
                       "</head><body><bgsound src=\"a.wav\" loop=3>"
                       "<a name=top></a><p id=\"part2\">x</p><img src=\"http://127.0.0.1/p.png\">"
                       "</body></html>"));
    // The spaces around the title are trimmed and &amp; becomes a single ampersand.
    EXPECT_EQ(r.title, QStringLiteral("Раздача & обзор"));
    EXPECT_EQ(r.base, QStringLiteral("file:///srv/page/"));
    EXPECT_EQ(r.baseTarget, QStringLiteral("_blank"));
    // The first entry is the http-equiv refresh tag, so the keywords tag is at index 1.
    ASSERT_EQ(r.metas.size(), 2u);
    EXPECT_EQ(r.metas[1].name, QStringLiteral("keywords"));
    EXPECT_EQ(r.metas[1].content, QStringLiteral("музыка, flac"));
    EXPECT_TRUE(r.refresh);
    // The content "5; URL=next.html" splits into the delay 5 and the address after "URL=".
    EXPECT_EQ(r.refreshDelay, 5);
    EXPECT_EQ(r.refreshUrl, QStringLiteral("next.html"));
    ASSERT_EQ(r.links.size(), 1u);
    EXPECT_EQ(r.links[0].rel, QStringLiteral("stylesheet"));
    EXPECT_EQ(r.links[0].rev, QStringLiteral("made"));
    EXPECT_EQ(r.links[0].href, QStringLiteral("style.css"));
    ASSERT_EQ(r.sounds.size(), 1u);
    EXPECT_EQ(r.sounds[0].src, QStringLiteral("a.wav"));
    EXPECT_EQ(r.sounds[0].loop, 3);
    // names gathers both a name attribute and an id attribute, in the order they appear in the
    // page.
    EXPECT_EQ(r.names, (QStringList{"top", "part2"}));
    EXPECT_EQ(r.images, QStringList{QStringLiteral("http://127.0.0.1/p.png")});
}

TEST(HTMLPrescan, EdgesAndBrokenText) {
    struct Case {
        const char* name;
        const char* html;
        const char* title;
    };
    // Each case gives an input page and the title expected from it; the case name is printed with
    // any failure so a broken case can be told apart.
    for (const Case& c : {
             // The empty page must yield an empty title. The "entities once" case checks that
             // &amp;lt; decodes only one level, leaving "&lt;". The decimal and hex forms give the
             // same letter, and an unknown entity is kept as written.
             Case{"empty", "", ""},
             Case{"no end of the title", "<title>Один", "Один"},
             Case{"an unclosed tag", "<title>T</title><a href='x", "T"},
             Case{"an unclosed comment", "<!-- <title>no</title>", ""},
             Case{"entities once", "<title>&amp;lt; &#1046; &#x416; &bogus;</title>",
                  "&lt; Ж Ж &bogus;"},
             Case{"a lone ampersand", "<title>A & B</title>", "A & B"},
         }) {
        // The inputs are decoded from UTF-8 because several literals hold Cyrillic text.
        const html::PrescanResult r = html::PrescanHTML(QString::fromUtf8(c.html));
        EXPECT_EQ(r.title, QString::fromUtf8(c.title)) << c.name;
    }
}

} // namespace
