#pragma once
// Text files as the program keeps them. Reading detects a byte-order mark
// (UTF-16 LE, UTF-16 BE, UTF-8) and otherwise takes the bytes as cp1251;
// the text comes back exactly as stored, line ends untouched. Writing
// produces UTF-16 LE with a byte-order mark unless the options say otherwise,
// and is durable: the new content goes to a temporary file in the same
// folder, is flushed to disk and renamed over the old file, so a failure
// leaves the old file as it was.
//
// Paths may use "\" as well as "/" as separators (scripts and files written
// for Windows use "\"); both name the same file here.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace rtl {

enum class TextEncoding {
    Ansi, // cp1251, the process's 8-bit code page
    Utf8,
    Utf16LE,
    Utf16BE,
};

// Text decoded from bytes, with what the detection found.
struct DecodedText {
    QString text;
    TextEncoding encoding = TextEncoding::Ansi;
    bool bom = false;
};

// Outcome of a file operation: ok, or a message naming the file and the cause.
struct FileResult {
    bool ok = true;
    QString error;
    explicit operator bool() const { return ok; }
};

struct TextFileContent : FileResult, DecodedText {};

struct TextWriteOptions {
    TextEncoding encoding = TextEncoding::Utf16LE;
    bool bom = true;                            // ignored for Ansi, which has none
    QString lineBreak = QStringLiteral("\r\n"); // used by writeTextLines only
};

// The byte-order mark leads: FF FE is UTF-16 LE, FE FF UTF-16 BE, EF BB BF
// UTF-8 (the mark is not part of the text); anything else is cp1251.
// Undecodable bytes (bad UTF-8, an odd last byte of UTF-16) become U+FFFD.
DecodedText decodeText(QByteArrayView bytes);
// Script texts: as decodeText, but bytes without a mark that are valid UTF-8
// (and not plain ASCII) are read as UTF-8; other unmarked bytes stay cp1251.
DecodedText decodeTextPreferUtf8(QByteArrayView bytes);
// The bytes of text in the encoding, with its byte-order mark when bom is
// set. Ansi turns characters cp1251 lacks into '?'; UTF-8 and UTF-16 turn
// lone surrogates into U+FFFD.
QByteArray encodeText(QStringView text, TextEncoding encoding, bool bom);

TextFileContent readTextFile(const QString& path);
// Writes text exactly (no line-end changes) in the chosen encoding.
FileResult writeTextFile(const QString& path, QStringView text,
                         const TextWriteOptions& options = {});
// Writes each line followed by options.lineBreak, as string lists save.
FileResult writeTextLines(const QString& path, const QStringList& lines,
                          const TextWriteOptions& options = {});
// Replaces the file's content with bytes durably (temporary file in the same
// folder, flushed, renamed over the old one). A symbolic link is followed and
// its target replaced; the old file's permissions are kept. A file without
// its owner's write permission is read-only and is not replaced (as the
// platform refuses to overwrite a read-only file). The temporary is
// ".<name>.XXXXXX"; the first write of a target in a process removes such
// temporaries that a killed writer left beside it (regular files of this
// user, not locked by a live writer, untouched for kStaleTemporarySeconds).
FileResult writeFileDurably(const QString& path, QByteArrayView bytes);
// The same without forcing the data to the disk: the file is still replaced
// whole (a failed write leaves the old one), but a power loss may lose the
// new content. For outputs that can be made again, where an fsync per file
// costs more than the work (pictures a script saves).
FileResult writeFileReplacing(const QString& path, QByteArrayView bytes);
inline constexpr int kStaleTemporarySeconds = 60;

// Splits text into lines at CR LF, LF or CR. A line break at the very end
// does not start another line, so "a\r\nb\r\n" and "a\nb" both give a, b;
// the empty text gives no lines.
QStringList splitLines(QStringView text);

// The path with every "\" turned into "/".
QString toNativeSeparators(const QString& path);

} // namespace rtl
