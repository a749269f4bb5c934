#pragma once
// Drop readers: what a drag from another program offers (a QMimeData) read
// in the platform's clipboard formats, so that controls and lists take
// dropped files and text by the same rules as the clipboard.
//
// The desktop's types stand in for the formats:
//   CF_HDROP        text/uri-list with file URLs (decoded to paths)
//   CF_UNICODETEXT  text/plain;charset=utf-8, else text/plain read as UTF-8
//   CF_TEXT         text/plain;charset=windows-1251
//   CF_OEMTEXT      cp866 bytes under the clipboard's private type of format 7
//   "UniformResourceLocator"  text/x-moz-url's first line, or a uri-list
//                   without file URLs (its first address)
// "FileNameW", "FileName" and "Shell IDList Array" have no desktop form: they
// are registered, never offered.
//
// A format reads as the platform's global memory block would: text with its
// terminator, cut at the first zero (a zero byte, or a zero UTF-16 unit).

#include "platform/rtl/stringswide.h"
#include "platform/win/clipboardservice.h" // CF_TEXT, CF_UNICODETEXT

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

class QMimeData;

namespace win {

enum : std::uint16_t {
    CF_OEMTEXT = 7,
    CF_HDROP = 15,
};

// The number of a registered format: the same number for the same name
// (compared without regard to case) for the life of the process, from
// 0xC000 on; 0 when the name is empty or the numbers are used up.
std::uint16_t registerClipboardFormat(const QString& name);

// The four names the drop readers use, registered once (at start-up, or at
// the first use of a reader).
struct DropFormats {
    std::uint16_t fileNameW;   // "FileNameW"
    std::uint16_t fileName;    // "FileName"
    std::uint16_t shellIdList; // "Shell IDList Array"
    std::uint16_t url;         // "UniformResourceLocator"
};
const DropFormats& registerDropFormats();

// The formats data offers for reading, in the order its types are listed.
bool GetDataFormats(const QMimeData* data, std::vector<std::uint16_t>& formats);
// One format's 8-bit text, up to its first zero byte (false and empty when
// the format cannot be read).
bool GetDataAnsiText(const QMimeData* data, QByteArray& text, std::uint16_t format);
// One format's UTF-16 text, up to its first zero unit.
bool GetDataWideText(const QMimeData* data, QString& text, std::uint16_t format);
// The file names of CF_HDROP. Lines of the uri-list that are comments, are
// not well-formed file URLs of this machine, or decode to invalid UTF-8 are
// skipped.
bool GetDataFileList(const QMimeData* data, rtl::TWideStrings& files);

// Files is cleared and filled from CF_HDROP, else "FileNameW", else
// "FileName"; true when it holds at least one name.
bool GetDroppedFiles(const QMimeData* data, rtl::TWideStrings& files);
// The text of the first offered of CF_UNICODETEXT, CF_TEXT, CF_OEMTEXT and
// "UniformResourceLocator": that format alone decides, so one that is offered
// but cannot be read gives false.
bool GetDroppedText(const QMimeData* data, QString& text);

} // namespace win
