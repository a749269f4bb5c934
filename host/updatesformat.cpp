/*
 * Fetches the update channel list and channel feeds over HTTP and parses their XML into TChannel
 * and TUpdateItem trees, turning each date into a day count. FetchUpdateDocument is the only
 * network step: it applies the caller's setup, then the server's timeout, size limit and
 * certificate file. LoadChannels joins that fetch to ParseChannels. ParseChannels and ParseFeed
 * first clear their output and fill it only once the whole document has parsed, so on any failure
 * the output stays empty. The only shared state is the server that TheUpdateServer returns.
 */
#include "host/updatesformat.h"

#include "codelib/httpsend.h"
#include "codelib/xmldocument.h"

#include <QDate>
#include <QUrl>

#ifndef KS_UPDATE_SERVER
#define KS_UPDATE_SERVER "https://kestrune.org"
#endif

namespace host {

namespace {

// A part of a date: a whole decimal number, else the fallback.
int datePart(const QString& text, int fallback) {
    bool ok = false;
    // Trimmed and read in base 10, so " 7 " gives 7, while "7a" or a missing part gives the
    // fallback.
    const int v = text.trimmed().toInt(&ok, 10);
    return ok ? v : fallback;
}

QString childText(const codelib::XmlNode& node, const char* name) {
    return node.findChild(QString::fromLatin1(name)).textOr();
}

// On failure errorText quotes at most the first 40 characters of the bad text, and out is left
// untouched.
bool readDate(const codelib::XmlNode& node, const char* name, double& out, QString& errorText) {
    const QString text = childText(node, name);
    const std::optional<double> day = ParseUpdateDate(text);
    if (!day) {
        errorText = kChannelListError + QStringLiteral(": недопустимая дата \"") + text.left(40) +
                    QStringLiteral("\"");
        return false;
    }
    out = *day;
    return true;
}

// Whitespace-only data fails with the bare kChannelListError before the parser runs. A parser
// error is appended after ": ".
bool loadDocument(const QByteArray& data, codelib::XmlDocument& doc, QString& errorText) {
    if (data.trimmed().isEmpty()) {
        errorText = kChannelListError;
        return false;
    }
    const codelib::XmlDocument::LoadResult r = doc.load(data);
    if (!r) {
        errorText = kChannelListError + QStringLiteral(": ") + r.error;
        return false;
    }
    return true;
}

// The kind codes match TUpdateItem::Kind. Any other element name returns false and leaves kind as
// it was.
bool isWalkedKind(const QString& name, uint8_t& kind) {
    if (name.compare(QLatin1String("Group"), Qt::CaseInsensitive) == 0) {
        kind = 0;
        return true;
    }
    if (name.compare(QLatin1String("Item"), Qt::CaseInsensitive) == 0) {
        kind = 1;
        return true;
    }
    return false;
}

// The root's children are walked at depth 0 and each group's children one level deeper. A group
// nested 65 levels down fails on entry even when it has no children.
bool walkFeed(const codelib::XmlNode& parent, TUpdateItems& out, int depth, QString& errorText) {
    if (depth > kMaxFeedDepth) {
        errorText = kChannelListError + QStringLiteral(": слишком глубокая вложенность групп");
        return false;
    }
    for (const codelib::XmlNode& node : parent.childElements()) {
        uint8_t kind = 1;
        if (!isWalkedKind(node.name(), kind)) continue;
        TUpdateItem item;
        item.Kind = kind;
        item.Title = childText(node, "Title");
        item.Description = childText(node, "Description");
        item.GUID = childText(node, "GUID");
        item.Language = childText(node, "Language");
        item.URL = childText(node, "URL");
        item.ForumURL = childText(node, "ForumURL");
        item.Copyright = childText(node, "Copyright");
        item.NewVersion = childText(node, "NewVersion");
        // A bad date in any group or item aborts the whole feed, not just that entry.
        if (!readDate(node, "CreateDate", item.CreateDate, errorText) ||
            !readDate(node, "LastPubDate", item.LastPubDate, errorText))
            return false;
        // Only groups recurse, so child elements of an Item are never read. A group is pushed only
        // after its subtree has parsed.
        if (kind == 0 && !walkFeed(node, item.Children, depth + 1, errorText)) return false;
        out.push_back(std::move(item));
    }
    return true;
}

} // namespace

// 1 January 1900 gives 2, and 30 December 1899 gives 0.
double UpdateDayCount(int year, int month, int day) {
    return double(QDate(1899, 12, 30).daysTo(QDate(year, month, day)));
}

std::optional<double> ParseUpdateDate(const QString& value) {
    // For example, "05.03.2012 10:00" is cut at the blank to "05.03.2012" and split into day 5,
    // month 3 and year 2012. "x.4" gives day 11, month 4 and year 2010.
    QString text = value.trimmed();
    if (text.isEmpty()) text = kDefaultUpdateDate;
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    if (blank >= 0) text.truncate(blank);
    const QStringList parts = text.split(QLatin1Char('.'));
    const int day = datePart(parts.value(0), 11);
    const int month = datePart(parts.value(1), 4);
    const int year = datePart(parts.value(2), 2010);
    // "31.02.2015" and a day of 0 fail QDate::isValid and give nullopt. Years outside 1..9999 are
    // refused before that check.
    if (year < 1 || year > 9999 || !QDate::isValid(year, month, day)) return std::nullopt;
    return UpdateDayCount(year, month, day);
}

bool IsChannelGUID(const QString& guid) {
    if (guid.isEmpty() || guid.size() > kMaxChannelGUID) return false;
    for (qsizetype i = 0; i < guid.size(); ++i) {
        const char16_t c = guid[i].unicode();
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        const bool more = (c >= '0' && c <= '9') || c == '.' || c == '-';
        // The first character must be a letter or underscore; later ones may also be a digit, a
        // dot or a hyphen. So "a-1" passes, while "1abc" and "a b" fail.
        if (!letter && (i == 0 || !more)) return false;
    }
    return true;
}

bool ParseChannels(const QByteArray& data, TChannels& channels, QString& errorText,
                   QStringList* skipped) {
    // Cleared up front and assigned only at the end, so any failure returns an empty list.
    channels.clear();
    codelib::XmlDocument doc;
    if (!loadDocument(data, doc, errorText)) return false;
    const codelib::XmlNode root = doc.documentElement();
    if (root.isNull()) {
        errorText = kChannelListError;
        return false;
    }
    TChannels read;
    for (const codelib::XmlNode& node : root.childElements()) {
        TChannel c;
        c.Title = childText(node, "Title");
        c.Description = childText(node, "Description");
        c.GUID = childText(node, "GUID");
        c.Language = childText(node, "Language");
        c.URL = childText(node, "URL");
        c.ForumURL = childText(node, "ForumURL");
        c.DownloadURL = childText(node, "DownloadURL");
        // Dates are checked before the GUID, so a bad date fails the whole list even in a channel
        // that would have been skipped.
        if (!readDate(node, "CreateDate", c.CreateDate, errorText) ||
            !readDate(node, "LastPubDate", c.LastPubDate, errorText))
            return false;
        if (!IsChannelGUID(c.GUID)) {
            // The skipped name is cut to twice kMaxChannelGUID characters, and an empty GUID is
            // still listed.
            if (skipped) skipped->append(c.GUID.left(kMaxChannelGUID * 2));
            continue;
        }
        read.push_back(std::move(c));
    }
    channels = std::move(read);
    return true;
}

bool ParseFeed(const QByteArray& data, TUpdateItems& items, QString& errorText) {
    items.clear();
    // Unlike a channel list, an empty feed or one with no root element is a success with no items.
    if (data.trimmed().isEmpty()) return true;
    codelib::XmlDocument doc;
    if (!loadDocument(data, doc, errorText)) return false;
    const codelib::XmlNode root = doc.documentElement();
    if (root.isNull()) return true;
    TUpdateItems read;
    if (!walkFeed(root, read, 0, errorText)) return false;
    items = std::move(read);
    return true;
}

bool CheckHTTPResult(const codelib::THTTPSend& http, QString& errorText) {
    if (http.ResultCode == 200) return true;
    // For example, a reply of 404 with "Not Found" gives "404 - Not Found".
    errorText = QString::number(http.ResultCode) + QStringLiteral(" - ") +
                QString::fromUtf8(http.ResultString).trimmed();
    return false;
}

UpdateServer& TheUpdateServer() {
    // A function-local static, built once on its first call. Tests reach it through the returned
    // reference.
    static UpdateServer server{KS_UPDATE_SERVER, {}, 15000};
    return server;
}

std::string FeedRequestURL(const QString& url) {
    const QUrl u(url.trimmed(), QUrl::TolerantMode);
    if (!u.isValid() || u.host().isEmpty()) return {};
    const QString scheme = u.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return {};
    return u.toEncoded(QUrl::FullyEncoded).toStdString();
}

bool FetchUpdateDocument(const UpdateServer& server, const HttpSetup& setup, const std::string& url,
                         QByteArray& body, QString& errorText) {
    body.clear();
    codelib::THTTPSend http;
    // Setup runs first, so the timeout and size limit set below always override anything it sets.
    if (setup) setup(http);
    http.Timeout = server.TimeoutMs;
    http.MaxDocumentSize = kMaxUpdateDocument;
    if (!server.CAFile.empty()) http.Sock()->SSLCAFile = server.CAFile;
    // An empty url, such as FeedRequestURL's refusal, fails without a request and gives the same
    // text as an unreachable server.
    if (url.empty() || !http.HTTPMethod("GET", url)) {
        errorText = kServerUnavailable;
        return false;
    }
    if (!CheckHTTPResult(http, errorText)) return false;
    rtl::TMemoryStream* doc = http.Document();
    // The body is copied out of the client's memory stream before the client goes out of scope.
    body = QByteArray(static_cast<const char*>(doc->Memory()), qsizetype(doc->Size()));
    return true;
}

bool LoadChannels(const UpdateServer& server, const HttpSetup& setup, TChannels& channels,
                  QString& errorText, QStringList* skipped) {
    // Cleared first, so a failed fetch also leaves the list empty.
    channels.clear();
    QByteArray body;
    if (!FetchUpdateDocument(server, setup, server.channelListURL(), body, errorText)) return false;
    return ParseChannels(body, channels, errorText, skipped);
}

} // namespace host
