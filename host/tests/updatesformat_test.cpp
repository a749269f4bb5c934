// The update channels' formats: the date rule, the GUID rule, the channel
// list and feed parsers, and fetching them from an HTTPS server on 127.0.0.1.
#include "host/updatesformat.h"

#include "codelib/httpsend.h"
#include "host/tests/updatestesting.h"

#include <gtest/gtest.h>

namespace {

using host::ParseUpdateDate;
using host::UpdateDayCount;
using host::testing::CannedReply;
using host::testing::channelList;
using host::testing::channelXml;

// Expected results show each non-numeric or missing part of a date falling back on its own: day
// 11, month 4, year 2010. So "a.b.c" gives 11.04.2010 and "20" gives 20.04.2010. An empty or blank
// text instead gives 08.07.2008, and a time after the date is dropped.
TEST(UpdatesFormat, DateRule) {
    struct Case {
        const char* name;
        const char* text;
        std::optional<double> day;
    };
    // Day zero is 30.12.1899. Values out of range give no day at all rather than a default. A day
    // part too long to be a number falls back to 11 like any other non-number.
    const Case cases[] = {
        {"date and time", "15.03.2011 10:30:00", UpdateDayCount(2011, 3, 15)},
        {"date alone", "15.03.2011", UpdateDayCount(2011, 3, 15)},
        {"day not a number", "xx.03.2011", UpdateDayCount(2011, 3, 11)},
        {"month not a number", "15.mm.2011", UpdateDayCount(2011, 4, 15)},
        {"year not a number", "15.03.yyyy", UpdateDayCount(2010, 3, 15)},
        {"nothing a number", "a.b.c", UpdateDayCount(2010, 4, 11)},
        {"missing parts", "20", UpdateDayCount(2010, 4, 20)},
        {"empty", "", UpdateDayCount(2008, 7, 8)},
        {"blanks only", "   ", UpdateDayCount(2008, 7, 8)},
        {"the epoch", "30.12.1899", 0.0},
        {"month 13", "01.13.2011", std::nullopt},
        {"31 April", "31.04.2011", std::nullopt},
        {"29 February of a common year", "29.02.2011", std::nullopt},
        {"29 February of a leap year", "29.02.2012", UpdateDayCount(2012, 2, 29)},
        {"day 0", "0.03.2011", std::nullopt},
        {"negative year", "01.01.-5", std::nullopt},
        {"year past 9999", "01.01.10000", std::nullopt},
        {"huge number", "99999999999999999999.01.2011", UpdateDayCount(2011, 1, 11)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // std::optional compares equal only when both are empty or both hold the same day, so a
        // date meant to be rejected fails its case if any day comes back.
        EXPECT_EQ(ParseUpdateDate(QString::fromUtf8(c.text)), c.day);
    }
    // The per-part defaults together equal kAutoCheckLastUpdate.
    EXPECT_EQ(UpdateDayCount(2010, 4, 11), double(host::kAutoCheckLastUpdate));
}

// The cases expect a GUID of 1 to kMaxChannelGUID characters that starts with an ASCII letter or
// underscore. Dots, hyphens and digits pass after the first character, while slash, backslash,
// colon, blank and non-ASCII letters fail.
TEST(UpdatesFormat, GuidRule) {
    struct Case {
        const char* name;
        QString guid;
        bool ok;
    };
    const Case cases[] = {
        {"plain", QStringLiteral("Kestrune.Scripts-1_a"), true},
        {"underscore first", QStringLiteral("_x"), true},
        {"longest", QString(host::kMaxChannelGUID, QLatin1Char('a')), true},
        {"too long", QString(host::kMaxChannelGUID + 1, QLatin1Char('a')), false},
        {"empty", QString(), false},
        {"digit first", QStringLiteral("1abc"), false},
        {"dot first", QStringLiteral(".abc"), false},
        {"backslash nests paths", QStringLiteral("a\\b"), false},
        {"slash", QStringLiteral("a/b"), false},
        {"blank", QStringLiteral("a b"), false},
        {"colon", QStringLiteral("a:b"), false},
        {"non-ASCII letter", QStringLiteral("лента"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(host::IsChannelGUID(c.guid), c.ok);
    }
}

// The cases expect a channel to be new only when it is enabled and its LastPubDate is strictly
// after the day seen. 1 April 2010 is before the automatic default of 11.04.2010, any date beats
// the dialog's default of 0, and the same day does not count.
TEST(UpdatesFormat, NewRule) {
    struct Case {
        const char* name;
        double lastPub;
        bool enabled;
        int32_t seen;
        bool isNew;
    };
    const double april1 = UpdateDayCount(2010, 4, 1);
    const Case cases[] = {
        {"never seen, automatic default", april1, true, host::kAutoCheckLastUpdate, false},
        {"never seen, dialog default", april1, true, 0, true},
        {"published after the last seen", april1 + 1, true, int32_t(april1), true},
        {"the same day as seen", april1, true, int32_t(april1), false},
        {"disabled", april1 + 10, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::TChannel ch;
        ch.LastPubDate = c.lastPub;
        EXPECT_EQ(host::IsChannelNew(ch, c.enabled, c.seen), c.isNew);
    }
}

// An empty errorStart matches any error, so successful cases also require the error to stay empty.
// A broken document or a single impossible date fails the whole list with kChannelListError and no
// channels, while channels with bad GUIDs are only dropped.
TEST(UpdatesFormat, ChannelListParsing) {
    struct Case {
        const char* name;
        std::string xml;
        bool ok;
        int count;
        QString errorStart;
    };
    const std::string two = channelList(
        {channelXml("a", "01.02.2011", "https://x/a"), channelXml("b", "", "https://x/b")});
    // The last case expects root and channel elements named C and Ch, with a comment and stray
    // text among them, still to give one channel.
    const Case cases[] = {
        {"two channels", two, true, 2, {}},
        {"no channels", channelList({}), true, 0, {}},
        {"empty document", "", false, 0, host::kChannelListError},
        {"declaration only", "<?xml version=\"1.0\"?>", false, 0, host::kChannelListError},
        {"garbage", "\x01\x02 not xml at all <<<", false, 0, host::kChannelListError},
        {"truncated", two.substr(0, two.size() / 2), false, 0, host::kChannelListError},
        {"impossible date", channelList({channelXml("a", "31.04.2011", "https://x/a")}), false, 0,
         host::kChannelListError},
        {"bad GUIDs skipped",
         channelList({channelXml("a\\b", "01.02.2011", "u"), channelXml("ok", "01.02.2011", "u"),
                      channelXml("", "01.02.2011", "u")}),
         true,
         1,
         {}},
        {"comments between channels", "<C><!-- x --><Ch><GUID>g</GUID></Ch>text</C>", true, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::TChannels channels;
        QString error;
        QStringList skipped;
        EXPECT_EQ(host::ParseChannels(QByteArray::fromStdString(c.xml), channels, error, &skipped),
                  c.ok);
        EXPECT_EQ(int(channels.size()), c.count);
        EXPECT_TRUE(error.startsWith(c.errorStart)) << error.toStdString();
        if (c.ok) {
            EXPECT_TRUE(error.isEmpty());
        }
    }

    host::TChannels channels;
    QString error;
    QStringList skipped;
    ASSERT_TRUE(host::ParseChannels(QByteArray::fromStdString(two), channels, error));
    // The values come from channelXml. Escaped tags in the description arrive as literal text, the
    // empty DownloadURL gives an empty string, and channel b's empty date takes the empty-text
    // default.
    EXPECT_EQ(channels[0].Title, QStringLiteral("Лента a"));
    EXPECT_EQ(channels[0].Description, QStringLiteral("О ленте <b>a</b>"));
    EXPECT_EQ(channels[0].Language, QStringLiteral("Русский"));
    EXPECT_EQ(channels[0].URL, QStringLiteral("https://x/a"));
    EXPECT_EQ(channels[0].ForumURL, QStringLiteral("https://forum.example/a"));
    EXPECT_EQ(channels[0].DownloadURL, QString());
    EXPECT_EQ(channels[0].LastPubDate, UpdateDayCount(2011, 2, 1));
    EXPECT_EQ(channels[0].CreateDate, UpdateDayCount(2010, 1, 1));
    EXPECT_EQ(channels[1].LastPubDate, UpdateDayCount(2008, 7, 8));

    // skipped is still empty before this call, so it must end holding exactly the one rejected
    // GUID.
    ASSERT_TRUE(host::ParseChannels(
        QByteArray::fromStdString(channelList({channelXml("a\\b", "01.02.2011", "u")})), channels,
        error, &skipped));
    EXPECT_EQ(skipped, QStringList{QStringLiteral("a\\b")});
}

// The test expects Group and Item to match without regard to case, and other elements such as
// Other and Something to be skipped with all they contain. An Item's own children are never
// walked. Kind 0 marks a group and 1 an item.
TEST(UpdatesFormat, FeedWalk) {
    const QByteArray feed = R"(<Feed>
      <Group><Title>outer</Title>
        <Other><Item><Title>hidden</Title></Item></Other>
        <gRoUp><Title>inner</Title><ITEM><Title>leaf</Title><NewVersion>1.2</NewVersion>
          <Item><Title>not walked</Title></Item></ITEM></gRoUp>
      </Group>
      <item><Title>top</Title><LastPubDate>15.03.2011 10:30:00</LastPubDate></item>
      <Something><Title>skipped</Title></Something>
    </Feed>)";
    host::TUpdateItems items;
    QString error;
    ASSERT_TRUE(host::ParseFeed(feed, items, error)) << error.toStdString();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].Kind, 0);
    EXPECT_EQ(items[0].Title, QStringLiteral("outer"));
    ASSERT_EQ(items[0].Children.size(), 1u);
    const host::TUpdateItem& inner = items[0].Children[0];
    EXPECT_EQ(inner.Kind, 0);
    EXPECT_EQ(inner.Title, QStringLiteral("inner"));
    ASSERT_EQ(inner.Children.size(), 1u);
    EXPECT_EQ(inner.Children[0].Kind, 1);
    EXPECT_EQ(inner.Children[0].Title, QStringLiteral("leaf"));
    EXPECT_EQ(inner.Children[0].NewVersion, QStringLiteral("1.2"));
    EXPECT_TRUE(inner.Children[0].Children.empty());
    EXPECT_EQ(items[1].Kind, 1);
    EXPECT_EQ(items[1].LastPubDate, UpdateDayCount(2011, 3, 15));

    struct Case {
        const char* name;
        QByteArray xml;
        bool ok;
        size_t count;
    };
    // kMaxFeedDepth + 2 nested groups inside the root go past the depth limit, so that case must
    // fail.
    QByteArray deep;
    for (int i = 0; i < host::kMaxFeedDepth + 2; ++i)
        deep += "<Group>";
    for (int i = 0; i < host::kMaxFeedDepth + 2; ++i)
        deep += "</Group>";
    // Unlike a channel list, an empty feed succeeds. items is shared, and the counts require each
    // call to replace its contents: the first case drops the two items parsed above, and every
    // failure leaves none.
    const Case cases[] = {
        {"empty", "", true, 0},
        {"root only", "<Feed/>", true, 0},
        {"malformed", "<Feed><Item>", false, 0},
        {"impossible date", "<F><Item><LastPubDate>32.01.2011</LastPubDate></Item></F>", false, 0},
        {"nested too deep", "<F>" + deep + "</F>", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(host::ParseFeed(c.xml, items, error), c.ok);
        EXPECT_EQ(items.size(), c.count);
    }
}

// The cases expect non-ASCII path characters to be sent as percent-escaped UTF-8 and a blank as
// %20. A file URL, a relative one and an empty one each give an empty string.
TEST(UpdatesFormat, FeedRequestURL) {
    struct Case {
        const char* name;
        QString url;
        std::string out;
    };
    const Case cases[] = {
        {"plain", QStringLiteral("https://x.org/feed.xml"), "https://x.org/feed.xml"},
        {"Cyrillic path in UTF-8", QStringLiteral("http://x.org/лента.xml"),
         "http://x.org/%D0%BB%D0%B5%D0%BD%D1%82%D0%B0.xml"},
        {"blank encoded", QStringLiteral("https://x.org/a b"), "https://x.org/a%20b"},
        {"file scheme", QStringLiteral("file:///etc/passwd"), ""},
        {"relative", QStringLiteral("feed.xml"), ""},
        {"empty", QString(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(host::FeedRequestURL(c.url), c.out);
    }
}

// With a 700 ms timeout, three outcomes give kServerUnavailable: a reply delayed three timeouts
// (2100 ms), a transfer cut short, and a body 10 bytes over kMaxUpdateDocument. An HTTP error
// gives its code and reason joined by " - ", and a whole but unparsable body gives
// kChannelListError.
TEST(UpdatesFormat, LoadChannelsFromTheServer) {
    struct Case {
        const char* name;
        CannedReply reply;
        bool ok;
        int count;
        QString error; // the start of it
    };
    const std::string good = channelList({channelXml("a", "01.02.2011", "https://x/a"),
                                          channelXml("b", "01.03.2011", "https://x/b"),
                                          channelXml("c", "01.04.2011", "https://x/c")});
    const int timeout = 700;
    // Both truncated cases send the same first 100 bytes. Only the transfer case declares the full
    // size in Content-Length, so its connection closes short of the promised length instead of
    // ending with a broken document.
    const Case cases[] = {
        {"good list", {"200 OK", good}, true, 3, {}},
        {"status 500",
         {"500 Internal Server Error", "oops"},
         false,
         0,
         QStringLiteral("500 - Internal Server Error")},
        {"garbage", {"200 OK", "<<<\x01garbage"}, false, 0, host::kChannelListError},
        {"empty", {"200 OK", ""}, false, 0, host::kChannelListError},
        {"truncated document", {"200 OK", good.substr(0, 100)}, false, 0, host::kChannelListError},
        {"truncated transfer",
         {"200 OK", good.substr(0, 100), 0, 0, long(good.size())},
         false,
         0,
         host::kServerUnavailable},
        {"slow", {"200 OK", good, 3 * timeout}, false, 0, host::kServerUnavailable},
        {"oversize",
         {"200 OK", std::string(size_t(host::kMaxUpdateDocument) + 10, ' ')},
         false,
         0,
         host::kServerUnavailable},
    };
    host::testing::UpdatesServer server;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.set("/updates/channels.xml", c.reply);
        host::TChannels channels;
        QString error;
        EXPECT_EQ(host::LoadChannels(server.config(timeout), {}, channels, error), c.ok);
        EXPECT_EQ(int(channels.size()), c.count);
        EXPECT_TRUE(error.startsWith(c.error)) << error.toStdString();
    }
}

TEST(UpdatesFormat, ACertificateForAnotherHostIsRefused) {
    host::testing::UpdatesServer server("DNS:other.example");
    server.set("/updates/channels.xml", {"200 OK", channelList({})});
    host::TChannels channels;
    QString error;
    EXPECT_FALSE(host::LoadChannels(server.config(), {}, channels, error));
    EXPECT_EQ(error, host::kServerUnavailable);

    // Without the test authority the same server is not trusted either.
    host::testing::UpdatesServer plain;
    plain.set("/updates/channels.xml", {"200 OK", channelList({})});
    host::UpdateServer untrusted = plain.config();
    // Clearing CAFile drops the test authority that issued this server's certificate.
    untrusted.CAFile.clear();
    EXPECT_FALSE(host::LoadChannels(untrusted, {}, channels, error));
    // The setup hook runs before the request (where the proxy goes).
    bool setUp = false;
    EXPECT_TRUE(host::LoadChannels(
        plain.config(), [&](codelib::THTTPSend&) { setUp = true; }, channels, error));
    EXPECT_TRUE(setUp);
}

} // namespace
