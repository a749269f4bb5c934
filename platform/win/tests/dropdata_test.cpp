// The drop readers over the desktop's drag data: formats, files and texts.

#include "platform/rtl/widestringlist.h"
#include "platform/win/clipboardservice.h"
#include "platform/win/dropdata.h"

#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

using namespace win;

namespace {

using Types = std::vector<std::pair<QString, QByteArray>>;

// Drag data as another program's drag hands it over: the bytes as they were
// sent (QMimeData itself would tidy a uri-list through QUrl).
class RawMimeData : public QMimeData {
public:
    // formats() and retrieveData answer from this list alone, so the readers see exactly the given
    // bytes in the given order.
    explicit RawMimeData(Types types) : types_(std::move(types)) {}
    QStringList formats() const override {
        QStringList out;
        for (const auto& t : types_)
            out << t.first;
        return out;
    }

protected:
    // The first pair with the type wins and a missing type gives an empty QVariant; the requested
    // meta type is ignored, so bytes come back as a QByteArray.
    QVariant retrieveData(const QString& type, QMetaType) const override {
        for (const auto& t : types_)
            if (t.first == type) return t.second;
        return {};
    }

private:
    Types types_;
};

// Wraps a list of types as drag data that the caller owns.
std::unique_ptr<QMimeData> offer(const Types& types) {
    return std::make_unique<RawMimeData>(types);
}

// UTF-16 code units in memory order, without a terminator.
QByteArray utf16(const QString& s) {
    return QByteArray(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
}

// The list is seeded with "left over" so the tests show that GetDroppedFiles clears it, whether or
// not it succeeds; result, when given, receives its return value.
QStringList filesOf(const QMimeData* data, bool* result = nullptr) {
    rtl::TWideStringList files;
    files.Add(QStringLiteral("left over"));
    const bool ok = GetDroppedFiles(data, files);
    if (result) *result = ok;
    QStringList out;
    for (int i = 0; i < files.Count(); ++i)
        out << files.Get(i);
    return out;
}

} // namespace

// Registered numbers must be 0xC000 or above, matched without regard to case, distinct from one
// another and from CF_COMPONENT; an empty name gives 0, and the URL name gives the number
// registerDropFormats stored.
TEST(DropDataTest, RegisteredFormatsAreStableAndApart) {
    const DropFormats& f = registerDropFormats();
    const std::uint16_t a = registerClipboardFormat(QStringLiteral("Kestrune Test Format"));
    EXPECT_GE(a, 0xC000);
    EXPECT_EQ(registerClipboardFormat(QStringLiteral("kestrune test FORMAT")), a);
    EXPECT_NE(registerClipboardFormat(QStringLiteral("Kestrune Other Format")), a);
    EXPECT_EQ(registerClipboardFormat(QString()), 0);
    EXPECT_EQ(registerClipboardFormat(QStringLiteral("UniformResourceLocator")), f.url);
    const std::vector<std::uint16_t> four{f.fileNameW, f.fileName, f.shellIdList, f.url};
    for (std::uint16_t n : four) {
        EXPECT_GE(n, 0xC000);
        EXPECT_NE(n, CF_COMPONENT);
        // Each of the four appears once, so no two share a number.
        EXPECT_EQ(std::count(four.begin(), four.end(), n), 1);
    }
}

// One format per recognised type, in offer order: a uri-list is CF_HDROP when any line is a file
// URL, the URL format when it holds only addresses, and nothing without a URI; both plain-text
// types fold into one CF_UNICODETEXT.
TEST(DropDataTest, FormatsFollowTheOfferedTypesInOrder) {
    const DropFormats& f = registerDropFormats();
    struct Case {
        const char* name;
        Types types;
        std::vector<std::uint16_t> formats;
    };
    const QByteArray files = "file:///tmp/a\r\n";
    const std::vector<Case> cases{
        {"files then text",
         {{"text/uri-list", files}, {"text/plain", "x"}},
         {CF_HDROP, CF_UNICODETEXT}},
        {"text then files",
         {{"text/plain", "x"}, {"text/uri-list", files}},
         {CF_UNICODETEXT, CF_HDROP}},
        {"an address list is a URL", {{"text/uri-list", "http://example.org/\r\n"}}, {f.url}},
        {"a mixed list counts as files",
         {{"text/uri-list", "http://a/\r\nfile:///b\r\n"}},
         {CF_HDROP}},
        {"comments only offer nothing", {{"text/uri-list", "# nothing\r\n"}}, {}},
        {"both plain forms are one format",
         {{"text/plain;charset=utf-8", "x"}, {"text/plain", "x"}},
         {CF_UNICODETEXT}},
        {"8-bit, OEM and a browser's address",
         {{"text/plain;charset=windows-1251", "x"},
          {"application/x-kestrune-clipboard-7", "x"},
          {"text/x-moz-url", "http://a/"}},
         {CF_TEXT, CF_OEMTEXT, f.url}},
        {"unknown types", {{"image/png", "x"}, {"text/html", "<b>x</b>"}}, {}},
    };
    for (const Case& c : cases) {
        const auto data = offer(c.types);
        // Seeded with values so the call must replace the list, not append to it.
        std::vector<std::uint16_t> formats{1, 2, 3};
        EXPECT_TRUE(GetDataFormats(data.get(), formats)) << c.name;
        EXPECT_EQ(formats, c.formats) << c.name;
    }
    std::vector<std::uint16_t> formats{1};
    // Null data fails and still empties the list.
    EXPECT_FALSE(GetDataFormats(nullptr, formats));
    EXPECT_TRUE(formats.empty());
}

// Real files with Cyrillic names and the URL-special characters '#' and '?', which must survive
// the trip through file URLs.
TEST(DropDataTest, FileUrlsBecomeFullPathsOfExistingCyrillicFiles) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QStringList names{QStringLiteral("Обложка.jpg"), QStringLiteral("Трек 01.flac"),
                            QStringLiteral("файл #1?.txt")};
    QList<QUrl> urls;
    QStringList expected;
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        urls << QUrl::fromLocalFile(path);
        expected << path;
    }
    QMimeData data;
    data.setUrls(urls); // what file managers offer, with the paths as text too
    data.setText(expected.join(QLatin1Char('\n')));
    bool ok = false;
    // Each path comes back once, in URL order, even though the text repeats them.
    EXPECT_EQ(filesOf(&data, &ok), expected);
    EXPECT_TRUE(ok);
}

// Only well-formed local file URLs are kept; each bad line is dropped on its own and the rest of
// the list is still read.
TEST(DropDataTest, UriListLinesThatAreNoLocalFileAreSkipped) {
    struct Case {
        const char* name;
        QByteArray list;
        QStringList files;
    };
    const std::vector<Case> cases{
        {"plain and localhost", "file:///a/b\r\nfile://localhost/c\r\n", {"/a/b", "/c"}},
        {"escapes decode as UTF-8", "file:///%D0%AF%20x\n", {QStringLiteral("/Я x")}},
        {"comments and blank lines", "# a comment\r\n\r\n  file:///d  \r\n", {"/d"}},
        {"a bad escape", "file:///bad%zz\r\nfile:///bad%2\r\nfile:///ok\r\n", {"/ok"}},
        {"invalid UTF-8", "file:///%FF%FE\r\nfile:///ok\r\n", {"/ok"}},
        {"an encoded zero", "file:///a%00b\r\nfile:///ok\r\n", {"/ok"}},
        {"another machine", "file://server/share/x\r\nfile:///ok\r\n", {"/ok"}},
        {"no path", "file:relative\r\nfile://\r\nfile:///ok\r\n", {"/ok"}},
        {"raw control characters", "file:///a\tb\r\nfile:///ok\r\n", {"/ok"}},
        {"query and fragment", "file:///x?y#z\r\n", {"/x"}},
        {"not a URI", "just words\r\nfile:///ok\r\n", {"/ok"}},
        {"addresses are no files", "http://a/\r\nfile:///ok\r\n", {"/ok"}},
    };
    for (const Case& c : cases) {
        const auto data = offer({{"text/uri-list", c.list}});
        EXPECT_EQ(filesOf(data.get()), c.files) << c.name;
    }
    // Nothing readable: no names and false, the list cleared all the same.
    const auto bad = offer({{"text/uri-list", "file:///%FF\r\n"}});
    bool ok = true;
    EXPECT_EQ(filesOf(bad.get(), &ok), QStringList{});
    EXPECT_FALSE(ok);
    // Null data also gives false and an empty list.
    EXPECT_EQ(filesOf(nullptr, &ok), QStringList{});
    EXPECT_FALSE(ok);
}

// Unicode forms are preferred over 8-bit ones whatever the offer order, and when the chosen form
// cannot be read the call fails instead of trying another.
TEST(DropDataTest, TheFirstOfferedTextFormatDecides) {
    struct Case {
        const char* name;
        Types types;
        bool ok;
        QString text;
    };
    QByteArray cp1251("\xcf\xf0\xe8\xe2\xe5\xf2"); // "Привет" in cp1251
    QByteArray cp866("\x8f\xe0\xa8\xa2\xa5\xe2");  // "Привет" in cp866
    const std::vector<Case> cases{
        {"UTF-8 plain text", {{"text/plain;charset=utf-8", "Привет, мир"}}, true, "Привет, мир"},
        {"plain text read as UTF-8", {{"text/plain", "ёлка"}}, true, "ёлка"},
        {"8-bit text", {{"text/plain;charset=windows-1251", cp1251}}, true, "Привет"},
        {"OEM text in its own code page",
         {{"application/x-kestrune-clipboard-7", cp866}},
         true,
         "Привет"},
        {"a browser's address, first line",
         {{"text/x-moz-url", utf16(QStringLiteral("http://example.org/путь\nTitle"))}},
         true,
         "http://example.org/путь"},
        {"an address list",
         {{"text/uri-list", "# c\r\nhttp://example.org/a\r\nhttp://b/\r\n"}},
         true,
         "http://example.org/a"},
        {"Unicode wins over 8-bit whatever the order",
         {{"text/plain;charset=windows-1251", cp1251}, {"text/plain", "utf"}},
         true,
         "utf"},
        {"text stops at its first zero", {{"text/plain", QByteArray("ab\0cd", 5)}}, true, "ab"},
        {"unreadable Unicode does not fall through",
         {{"text/plain", "\xff\xfe bad"}, {"text/plain;charset=windows-1251", cp1251}},
         false,
         ""},
        {"files are no text", {{"text/uri-list", "file:///a\r\n"}}, false, ""},
        {"nothing offered", {}, false, ""},
    };
    for (const Case& c : cases) {
        const auto data = offer(c.types);
        // Seeded so the failing cases show the text is emptied, not left as it was.
        QString text = QStringLiteral("left over");
        EXPECT_EQ(GetDroppedText(data.get(), text), c.ok) << c.name;
        EXPECT_EQ(text, c.text) << c.name;
    }
}

// The single-format readers cut at the first zero, so "one\0two" reads as "one".
TEST(DropDataTest, OneFormatReadsCutAtTheirTerminator) {
    const auto data = offer(
        {{"text/plain;charset=windows-1251", QByteArray("one\0two", 7)}, {"text/plain", "wide"}});
    QByteArray bytes;
    EXPECT_TRUE(GetDataAnsiText(data.get(), bytes, CF_TEXT));
    EXPECT_EQ(bytes, QByteArray("one"));
    QString text;
    EXPECT_TRUE(GetDataWideText(data.get(), text, CF_UNICODETEXT));
    EXPECT_EQ(text, QStringLiteral("wide"));
    // Formats that are not offered, or have no desktop form, fail empty.
    bytes = "x";
    // CF_OEMTEXT is not offered here, and the bytes are still emptied.
    EXPECT_FALSE(GetDataAnsiText(data.get(), bytes, CF_OEMTEXT));
    EXPECT_TRUE(bytes.isEmpty());
    text = QStringLiteral("x");
    // The wide file-name format has no desktop form, so the read fails with empty text.
    EXPECT_FALSE(GetDataWideText(data.get(), text, registerDropFormats().fileNameW));
    EXPECT_TRUE(text.isEmpty());
    rtl::TWideStringList files;
    // No uri-list is offered, so there is no file list to read.
    EXPECT_FALSE(GetDataFileList(data.get(), files));
}
