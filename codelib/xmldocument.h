#pragma once
// An XML document over pugixml, for the settings file and for any other XML
// the program reads (update channels). A document is active once it has been
// created or loaded. A loaded document keeps its text exactly: whitespace
// between elements and CR characters in texts stay, nothing is re-indented,
// and elements added later go in without line breaks. A document created
// here is written indented.

#include "codelib/xmlnode.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace codelib {

class XmlDocument {
public:
    // Outcome of a load: ok, or the parser's complaint with its line.
    struct LoadResult {
        bool ok = false;
        QString error;
        explicit operator bool() const { return ok; }
    };

    XmlDocument();
    ~XmlDocument();
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    // A new active document whose document element is rootName, written with
    // the given indentation (version "1.0", encoding "UTF-8").
    static std::unique_ptr<XmlDocument> create(const QString& rootName,
                                               const QString& indent = QStringLiteral("\t"));

    // Parses data (UTF-8, UTF-16 or UTF-32 by byte-order mark or declaration;
    // a declared windows-1251 is decoded as such). On failure the document is
    // left inactive.
    LoadResult load(const QByteArray& data);
    // The largest file loadFile reads.
    static constexpr qint64 kMaxFileSize = qint64{64} << 20;

    // Reads and parses a file; a file that cannot be read, is not a regular
    // file (a folder, a FIFO, a device, also through a link) or is larger than
    // kMaxFileSize is a failure too, found without blocking.
    LoadResult loadFile(const QString& fileName);

    bool isActive() const { return active_; }
    // Makes the document inactive and empty.
    void clear();

    XmlNode documentElement() const;
    // Replaces whatever the document holds by a bare root element.
    XmlNode setDocumentElement(const QString& name);

    // The document as UTF-8 text with the declaration on its first line.
    QByteArray save() const;

    // A deep copy, for handing a snapshot to another thread.
    std::unique_ptr<XmlDocument> clone() const;

private:
    pugi::xml_document doc_;
    bool active_ = false;
    bool indent_ = false;
    QString indentString_;
};

} // namespace codelib
