#pragma once
// The update channels: the channel list and the channel feeds published on
// the project's web server, the date rule they use and their fetching. No
// widgets and no settings store here: this part parses outside input, so the
// sanitizer build covers it. Fetching runs on worker threads; everything
// takes what it needs as arguments.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace codelib {
class THTTPSend;
}

namespace host {

struct TChannel {
    QString Title;
    QString Description; // HTML
    QString GUID;        // a plain XML name (IsChannelGUID)
    QString Language;
    QString URL; // the feed
    QString ForumURL;
    QString DownloadURL;
    double CreateDate = 0;
    double LastPubDate = 0;
};
using TChannels = std::vector<TChannel>;

struct TUpdateItem {
    uint8_t Kind = 1; // 0 group, 1 item
    QString Title;
    QString Description; // HTML
    QString GUID;
    QString Language;
    QString URL;
    QString ForumURL;
    QString Copyright;
    QString NewVersion;
    double CreateDate = 0;
    double LastPubDate = 0;
    std::vector<TUpdateItem> Children; // a group's groups and items
};
using TUpdateItems = std::vector<TUpdateItem>;

// The texts the update check shows.
inline const QString kServerUnavailable = QStringLiteral("Сервер с обновлениями недоступен");
inline const QString kChannelListError =
    QStringLiteral("Ошибка при загрузке информации о лентах обновлений");
inline const QString kNoUpdatesFound = QStringLiteral("Обновления не найдены");

// The date a missing or empty date element stands for.
inline const QString kDefaultUpdateDate = QStringLiteral("08.07.2008 12:00:00");
// The day count (days since 30 December 1899) of 11 April 2010: the
// automatic check's default for a channel's "LastUpdateDate".
inline constexpr int32_t kAutoCheckLastUpdate = 40279;

// Largest channel list and feed read, and the longest GUID taken.
inline constexpr int64_t kMaxUpdateDocument = int64_t(4) << 20;
inline constexpr int kMaxChannelGUID = 64;
// Groups nest at most this deep; a deeper feed is refused.
inline constexpr int kMaxFeedDepth = 64;

// Day.Month.Year, optionally followed by a blank and a time of day, as a day
// count since 30 December 1899 (the time is ignored). A part that is not a
// whole number becomes day 11, month 4 or year 2010; an empty text is
// kDefaultUpdateDate. A text that names no real day gives nullopt.
std::optional<double> ParseUpdateDate(const QString& value);
// The day count of a calendar day.
double UpdateDayCount(int year, int month, int day);

// True for a GUID that can name an element of the settings file as it is:
// [A-Za-z_][A-Za-z0-9_.-]*, at most kMaxChannelGUID characters.
bool IsChannelGUID(const QString& guid);

// Whether a channel counts as new: it is enabled and published later than
// the last publication the user has seen.
inline bool IsChannelNew(const TChannel& channel, bool enabled, int32_t lastUpdateDate) {
    return enabled && channel.LastPubDate > double(lastUpdateDate);
}

// Parses a channel list. Every child element of the root is a channel; a
// channel whose GUID fails IsChannelGUID is left out and named in skipped.
// False with errorText set for an empty or malformed document or a date
// that names no real day.
bool ParseChannels(const QByteArray& data, TChannels& channels, QString& errorText,
                   QStringList* skipped = nullptr);
// Parses a feed into its groups and items ("Group" and "Item" compared
// without regard to case; other elements are skipped). False with
// errorText set for a malformed document, a bad date or a feed nested
// deeper than kMaxFeedDepth. An empty document gives no items and true.
bool ParseFeed(const QByteArray& data, TUpdateItems& items, QString& errorText);

// True when the client's reply has status 200; otherwise errorText is the
// status code in decimal, " - " and the status text.
bool CheckHTTPResult(const codelib::THTTPSend& http, QString& errorText);

// Where the channel list is fetched from. The base address is a build
// setting (KS_UPDATE_SERVER); tests point it at their own server and name
// the certificate authority they trust.
struct UpdateServer {
    std::string BaseURL;
    std::string CAFile;    // empty: the system's authorities
    int TimeoutMs = 15000; // per receive
    std::string channelListURL() const { return BaseURL + "/updates/channels.xml"; }
};
UpdateServer& TheUpdateServer();

// Sets a client up before a request (the proxy settings); may be empty.
using HttpSetup = std::function<void(codelib::THTTPSend&)>;

// The address as it goes out: percent-encoded from UTF-8. Empty for a text
// that is not an absolute http(s) address.
std::string FeedRequestURL(const QString& url);

// GETs url into body with the server's limits; false with errorText set by
// the failure ("Сервер с обновлениями недоступен" or CheckHTTPResult's text).
bool FetchUpdateDocument(const UpdateServer& server, const HttpSetup& setup, const std::string& url,
                         QByteArray& body, QString& errorText);
// Fetches and parses the channel list.
bool LoadChannels(const UpdateServer& server, const HttpSetup& setup, TChannels& channels,
                  QString& errorText, QStringList* skipped = nullptr);

} // namespace host
