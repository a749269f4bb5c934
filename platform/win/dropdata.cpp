/*
 * Translates what a drag offers (a QMimeData) into numbered clipboard formats and reads each
 * format as the zero-terminated block the clipboard would give. GetDataFormats maps each listed
 * type to a format number, formatBlock builds the block for one number, and the GetData*Text
 * readers cut that block at its first zero. The GetDropped* functions pick the first offered
 * format and read only that one. Registered numbers live in one mutex-guarded process-wide table.
 * Uri-lists are scanned line by line by forEachUri, which passes on only lines that carry a
 * scheme.
 */
#include "platform/win/dropdata.h"

#include "platform/rtl/codepage.h"
#include "platform/win/clipboardservice.h"

#include <QByteArrayView>
#include <QHash>
#include <QMimeData>
#include <QStringDecoder>
#include <algorithm>
#include <cctype>
#include <mutex>
#include <optional>

namespace win {

namespace {

// These are compared exactly against the entries of QMimeData::formats(), so a type spelled with
// other case or extra parameters is not recognised.
const QString kUriList = QStringLiteral("text/uri-list");
const QString kPlainUtf8 = QStringLiteral("text/plain;charset=utf-8");
const QString kPlain = QStringLiteral("text/plain");
const QString kPlain1251 = QStringLiteral("text/plain;charset=windows-1251");
const QString kMozUrl = QStringLiteral("text/x-moz-url");
// The clipboard seam's private type of a numbered format.
const QString kOemText = QStringLiteral("application/x-kestrune-clipboard-7");

// Names are keyed upper-cased so lookups ignore case. next is 32 bits wide so it can move past
// 0xFFFF and report that the numbers are used up instead of wrapping to 0.
struct FormatTable {
    std::mutex lock;
    QHash<QString, std::uint16_t> numbers; // by upper-cased name
    std::uint32_t next = 0xC000;
};

// A function-local static is built once, on first use, and the language makes that construction
// thread-safe.
FormatTable& formatTable() {
    static FormatTable table;
    return table;
}

// --- the uri-list --------------------------------------------------------------

int hexValue(char c) {
    // Returns -1 for any non-hex character, which localPath treats as a malformed escape.
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool startsWithNoCase(QByteArrayView s, QByteArrayView prefix) {
    return s.size() >= prefix.size() &&
           s.first(prefix.size()).compare(prefix, Qt::CaseInsensitive) == 0;
}

// One line of a uri-list without its line break and surrounding blanks;
// empty for blank and comment lines.
QByteArrayView uriLine(QByteArrayView line) {
    // trimmed() also strips the '\r' of CRLF line ends, so lists with Windows line breaks read the
    // same.
    line = line.trimmed();
    if (line.startsWith('#')) return {};
    return line;
}

// A URI starts with a scheme: a letter, then letters, digits, "+", "-", ".", then ":".
bool hasScheme(QByteArrayView uri) {
    // The cast to unsigned char keeps bytes above 0x7F valid for isalpha. A line without ':' in
    // its scheme position, such as a bare "/tmp/a", is rejected.
    if (uri.isEmpty() || !std::isalpha(static_cast<unsigned char>(uri[0]))) return false;
    for (qsizetype i = 1; i < uri.size(); ++i) {
        const char c = uri[i];
        if (c == ':') return true;
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return false;
}

bool isFileUri(QByteArrayView uri) {
    return startsWithNoCase(uri, "file:");
}

// The local path of a file URL, or nullopt when the line is not a well-formed
// file URL of this machine or its path is not UTF-8.
std::optional<QString> localPath(QByteArrayView uri, QStringDecoder& utf8) {
    QByteArrayView rest = uri.sliced(5); // after "file:"
    if (rest.startsWith("//")) {
        rest = rest.sliced(2);
        const qsizetype slash = rest.indexOf('/');
        if (slash < 0) return std::nullopt;
        const QByteArrayView host = rest.first(slash);
        if (!host.isEmpty() && host.compare("localhost", Qt::CaseInsensitive) != 0)
            return std::nullopt;
        rest = rest.sliced(slash);
    }
    if (!rest.startsWith('/')) return std::nullopt;
    QByteArray path;
    path.reserve(rest.size());
    for (qsizetype i = 0; i < rest.size(); ++i) {
        const char c = rest[i];
        if (c == '?' || c == '#') break; // a query or fragment names no part of the file
        // Spaces and control bytes must be percent-escaped. A raw one makes the whole line
        // malformed rather than being copied.
        if (static_cast<unsigned char>(c) < 0x21 || c == 0x7f) return std::nullopt;
        if (c != '%') {
            path.append(c);
            continue;
        }
        // Both digits must exist and be hex, so "%4" at the end or "%zz" rejects the line. "%41"
        // gives 4*16+1 = 65.
        const int hi = i + 2 < rest.size() ? hexValue(rest[i + 1]) : -1;
        const int lo = hi >= 0 ? hexValue(rest[i + 2]) : -1;
        if (lo < 0) return std::nullopt;
        const char byte = static_cast<char>(hi * 16 + lo);
        // An escaped zero byte would end the path early in C string APIs, so it rejects the line.
        if (byte == '\0') return std::nullopt;
        path.append(byte);
        i += 2;
    }
    // The decoder is shared across lines, so its state and error flag are cleared first. Otherwise
    // an error on one line would reject every later one.
    utf8.resetState();
    QString decoded = utf8.decode(path);
    if (utf8.hasError()) return std::nullopt;
    return decoded;
}

// Calls f(uri) for each address line of the uri-list until f answers false.
template <class F> void forEachUri(const QByteArray& list, F&& f) {
    // Each line runs from start to the next '\n' or to the end. After the last line, start lands
    // past the size and the loop ends.
    qsizetype start = 0;
    while (start < list.size()) {
        qsizetype end = list.indexOf('\n', start);
        if (end < 0) end = list.size();
        const QByteArrayView line = uriLine(QByteArrayView(list).sliced(start, end - start));
        start = end + 1;
        if (!line.isEmpty() && hasScheme(line) && !f(line)) return;
    }
}

// What the uri-list offers: file names, or (without any) an address.
enum class UriListKind { none, files, address };

UriListKind uriListKind(const QByteArray& list) {
    UriListKind kind = UriListKind::none;
    forEachUri(list, [&](QByteArrayView uri) {
        if (isFileUri(uri)) {
            kind = UriListKind::files;
            return false;
        }
        kind = UriListKind::address;
        return true;
    });
    return kind;
}

// --- text ---------------------------------------------------------------------------

// UTF-8 bytes as UTF-16, nullopt when they are not UTF-8.
std::optional<QString> strictUtf8(const QByteArray& bytes) {
    // A stateless decoder starts fresh on each call. hasError catches any invalid sequence, such
    // as a lone 0xFF byte, instead of letting it become a replacement character.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = utf8.decode(bytes);
    if (utf8.hasError()) return std::nullopt;
    return s;
}

// text/x-moz-url holds "address\ntitle", in UTF-16 (as browsers write it) or UTF-8.
std::optional<QString> mozUrl(const QByteArray& bytes) {
    QString text;
    // An even length containing a zero byte is taken as UTF-16, as ASCII in UTF-16 has a zero byte
    // per character. Its units are read in native byte order.
    if (bytes.size() % 2 == 0 && bytes.size() >= 2 && bytes.contains('\0')) {
        text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()),
                                  bytes.size() / 2);
    } else if (auto s = strictUtf8(bytes)) {
        text = *s;
    } else {
        return std::nullopt;
    }
    // Only the first line (the address) is kept, and the title is dropped. The text is then cut at
    // any embedded zero.
    const qsizetype end = text.indexOf(QLatin1Char('\n'));
    text = (end < 0 ? text : text.left(end)).trimmed();
    if (const qsizetype zero = text.indexOf(QChar(0)); zero >= 0) text.truncate(zero);
    if (text.isEmpty()) return std::nullopt;
    return text;
}

// Gives the first non-file address, as Latin-1 bytes. File URLs are skipped, and nullopt is
// returned when there is none.
std::optional<QString> uriListAddress(const QByteArray& list) {
    std::optional<QString> address;
    forEachUri(list, [&](QByteArrayView uri) {
        if (isFileUri(uri)) return true;
        address = QString::fromLatin1(uri);
        return false;
    });
    return address;
}

// Appends the single zero byte that ends an 8-bit clipboard block.
QByteArray withZero(QByteArray bytes) {
    bytes.append('\0');
    return bytes;
}

// Copies the UTF-16 units in native order and appends a two-byte zero unit as the terminator.
QByteArray utf16Block(const QString& text) {
    QByteArray bytes(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    bytes.append(2, '\0');
    return bytes;
}

// The block a format's request would hand out, nullopt when it cannot be read.
std::optional<QByteArray> formatBlock(const QMimeData& data, std::uint16_t format) {
    // The registered numbers are fetched before any comparison, so the url number exists when it
    // is checked below.
    const DropFormats& names = registerDropFormats();
    switch (format) {
    case CF_UNICODETEXT: {
        // The explicitly UTF-8 type wins over plain text, but both must decode as strict UTF-8.
        // Invalid bytes give no block rather than lossy text.
        const QString type = data.hasFormat(kPlainUtf8) ? kPlainUtf8 : kPlain;
        if (!data.hasFormat(type)) return std::nullopt;
        const auto text = strictUtf8(data.data(type));
        if (!text) return std::nullopt;
        return utf16Block(*text);
    }
    case CF_TEXT:
        if (!data.hasFormat(kPlain1251)) return std::nullopt;
        // The windows-1251 bytes are passed as they are, with no decoding.
        return withZero(data.data(kPlain1251));
    case CF_OEMTEXT:
        if (!data.hasFormat(kOemText)) return std::nullopt;
        return withZero(data.data(kOemText));
    default:
        break;
    }
    // url cannot be a case label, because its number is known only at run time.
    if (format == names.url) {
        std::optional<QString> address;
        if (data.hasFormat(kMozUrl))
            address = mozUrl(data.data(kMozUrl));
        else if (data.hasFormat(kUriList))
            address = uriListAddress(data.data(kUriList));
        if (!address) return std::nullopt;
        // The address goes to the 8-bit code page through rtl::toAnsi, then gets its terminator.
        return withZero(QByteArray::fromStdString(rtl::toAnsi(*address)));
    }
    // The three file-name formats and any unknown number have no block.
    return std::nullopt;
}

void addOnce(std::vector<std::uint16_t>& formats, std::uint16_t f) {
    // Keeps the position of the first occurrence, so the list stays in type order. Both plain-text
    // types together still yield one CF_UNICODETEXT.
    if (std::find(formats.begin(), formats.end(), f) == formats.end()) formats.push_back(f);
}

bool offers(const std::vector<std::uint16_t>& formats, std::uint16_t f) {
    return std::find(formats.begin(), formats.end(), f) != formats.end();
}

} // namespace

std::uint16_t registerClipboardFormat(const QString& name) {
    // An empty name gets 0 and is not stored.
    if (name.isEmpty()) return 0;
    FormatTable& t = formatTable();
    const std::lock_guard<std::mutex> hold(t.lock);
    const QString key = name.toUpper();
    // Repeated or differently cased names, such as "FileName" and "FILENAME", get the number first
    // handed out.
    if (auto it = t.numbers.constFind(key); it != t.numbers.constEnd()) return *it;
    // The clipboard's own component format keeps its fixed number.
    if (t.next == CF_COMPONENT) ++t.next;
    // Once next passes 0xFFFF it stays there, so every later new name gets 0. Names already
    // registered still get their numbers.
    if (t.next > 0xFFFF) return 0;
    const auto number = static_cast<std::uint16_t>(t.next++);
    t.numbers.insert(key, number);
    return number;
}

const DropFormats& registerDropFormats() {
    // This static is built once, and the four names are registered in this order on the first
    // call.
    static const DropFormats formats{
        registerClipboardFormat(QStringLiteral("FileNameW")),
        registerClipboardFormat(QStringLiteral("FileName")),
        registerClipboardFormat(QStringLiteral("Shell IDList Array")),
        registerClipboardFormat(QStringLiteral("UniformResourceLocator")),
    };
    return formats;
}

// Types are visited in the data's own order. Only null data gives false; data with no known type
// gives true and an empty list.
bool GetDataFormats(const QMimeData* data, std::vector<std::uint16_t>& formats) {
    formats.clear();
    if (!data) return false;
    const DropFormats& names = registerDropFormats();
    for (const QString& type : data->formats()) {
        if (type == kUriList) {
            switch (uriListKind(data->data(kUriList))) {
            case UriListKind::files:
                addOnce(formats, CF_HDROP);
                break;
            case UriListKind::address:
                addOnce(formats, names.url);
                break;
            case UriListKind::none:
                break;
            }
        } else if (type == kPlainUtf8 || type == kPlain) {
            addOnce(formats, CF_UNICODETEXT);
        } else if (type == kPlain1251) {
            addOnce(formats, CF_TEXT);
        } else if (type == kOemText) {
            addOnce(formats, CF_OEMTEXT);
        } else if (type == kMozUrl) {
            addOnce(formats, names.url);
        }
    }
    return true;
}

// Fails for null data or a format without a block. Otherwise it keeps the bytes before the first
// zero, or all of them when there is none.
bool GetDataAnsiText(const QMimeData* data, QByteArray& text, std::uint16_t format) {
    text.clear();
    if (!data) return false;
    const auto block = formatBlock(*data, format);
    if (!block) return false;
    const qsizetype zero = block->indexOf('\0');
    text = zero < 0 ? *block : block->left(zero);
    return true;
}

bool GetDataWideText(const QMimeData* data, QString& text, std::uint16_t format) {
    text.clear();
    if (!data) return false;
    const auto block = formatBlock(*data, format);
    if (!block) return false;
    const auto* units = reinterpret_cast<const char16_t*>(block->constData());
    // An odd trailing byte is dropped by the halving. The scan then stops at the first zero unit,
    // which utf16Block always supplies for CF_UNICODETEXT.
    const qsizetype count = block->size() / 2;
    qsizetype n = 0;
    while (n < count && units[n] != 0)
        ++n;
    text = QString::fromUtf16(units, n);
    return true;
}

bool GetDataFileList(const QMimeData* data, rtl::TWideStrings& files) {
    // files is not cleared here; paths are appended between BeginUpdate and EndUpdate. The result
    // is true whenever a uri-list exists, even if no line yields a path.
    if (!data || !data->hasFormat(kUriList)) return false;
    const QByteArray list = data->data(kUriList);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    files.BeginUpdate();
    forEachUri(list, [&](QByteArrayView uri) {
        if (isFileUri(uri))
            if (auto path = localPath(uri, utf8)) files.Add(*path);
        return true;
    });
    files.EndUpdate();
    return true;
}

bool GetDroppedFiles(const QMimeData* data, rtl::TWideStrings& files) {
    // The result of GetDataFileList is ignored. Only the final count decides, so a uri-list of
    // unusable URLs gives false.
    files.Clear();
    std::vector<std::uint16_t> formats;
    if (!GetDataFormats(data, formats)) return false;
    const DropFormats& names = registerDropFormats();
    if (offers(formats, CF_HDROP)) {
        GetDataFileList(data, files);
    } else if (QString name;
               offers(formats, names.fileNameW) && GetDataWideText(data, name, names.fileNameW)) {
        if (!name.isEmpty()) files.Add(name);
    } else if (QByteArray bytes;
               offers(formats, names.fileName) && GetDataAnsiText(data, bytes, names.fileName)) {
        if (!bytes.isEmpty()) files.Add(rtl::fromAnsi(bytes.toStdString()));
    }
    return files.Count() > 0;
}

bool GetDroppedText(const QMimeData* data, QString& text) {
    text.clear();
    std::vector<std::uint16_t> formats;
    if (!GetDataFormats(data, formats)) return false;
    // The first offered format decides. Its reader's result is returned even if a later format
    // could have been read.
    if (offers(formats, CF_UNICODETEXT)) return GetDataWideText(data, text, CF_UNICODETEXT);
    QByteArray bytes;
    if (offers(formats, CF_TEXT)) {
        if (!GetDataAnsiText(data, bytes, CF_TEXT)) return false;
        text = rtl::fromAnsi(bytes.toStdString());
        return true;
    }
    if (offers(formats, CF_OEMTEXT)) {
        // OEM text is in the OEM code page (866), not the 8-bit one.
        if (!GetDataAnsiText(data, bytes, CF_OEMTEXT)) return false;
        // rtl::decode returning nothing leaves the text empty, yet the call still reports success.
        text = rtl::decode(bytes.toStdString(), 866).value_or(QString());
        return true;
    }
    const std::uint16_t url = registerDropFormats().url;
    if (offers(formats, url)) {
        // The url block was made with rtl::toAnsi in formatBlock, so it is decoded back with
        // rtl::fromAnsi.
        if (!GetDataAnsiText(data, bytes, url)) return false;
        text = rtl::fromAnsi(bytes.toStdString());
        return true;
    }
    return false;
}

} // namespace win
