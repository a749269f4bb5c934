#include "codelib/xmldocument.h"

#include "codelib/xmlerror.h"
#include "codelib/xmlname.h"

#include "platform/rtl/codepage.h"

#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace codelib {

namespace {

// Parse options that keep a file as it was written: whitespace-only texts
// (the indentation between elements) and CR characters are kept, comments and
// processing instructions too, so saving gives the same text back. Parsed as
// a fragment, so that text beside the root element becomes nodes that load()
// can refuse (as a document pugixml drops such text without a word).
constexpr unsigned kParseOptions = pugi::parse_cdata | pugi::parse_escapes |
                                   pugi::parse_wconv_attribute | pugi::parse_ws_pcdata |
                                   pugi::parse_comments | pugi::parse_pi | pugi::parse_declaration |
                                   pugi::parse_doctype | pugi::parse_fragment;

const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

struct ByteWriter : pugi::xml_writer {
    QByteArray out;
    void write(const void* data, size_t size) override {
        out.append(static_cast<const char*>(data), qsizetype(size));
    }
};

QString describe(const QByteArray& data, const pugi::xml_parse_result& r) {
    int line = 1, column = 1;
    const qsizetype end = qMin<qsizetype>(qsizetype(r.offset), data.size());
    for (qsizetype i = 0; i < end; ++i) {
        if (data[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return QStringLiteral("%1 (line %2, column %3)")
        .arg(QString::fromUtf8(r.description()))
        .arg(line)
        .arg(column);
}

// Bytes declared as windows-1251 (the 8-bit code page of the program's
// documents), turned into UTF-8; pugixml knows no such encoding itself.
// Anything else is passed on as it is.
QByteArray decodeDeclared(const QByteArray& data) {
    if (!data.startsWith("<?xml")) return data;
    const qsizetype end = data.indexOf("?>");
    if (end < 0) return data;
    static const QRegularExpression encoding(
        QStringLiteral("encoding\\s*=\\s*[\"'](windows-1251|cp1251|cp-1251)[\"']"),
        QRegularExpression::CaseInsensitiveOption);
    if (!encoding.match(QString::fromLatin1(data.left(end))).hasMatch()) return data;
    const std::string utf8 =
        rtl::toUtf8(rtl::fromAnsi(std::string_view(data.constData(), size_t(data.size()))));
    return QByteArray(utf8.data(), qsizetype(utf8.size()));
}

} // namespace

XmlDocument::XmlDocument() = default;
XmlDocument::~XmlDocument() = default;

std::unique_ptr<XmlDocument> XmlDocument::create(const QString& rootName, const QString& indent) {
    auto doc = std::make_unique<XmlDocument>();
    doc->setDocumentElement(rootName);
    doc->indent_ = true;
    doc->indentString_ = indent;
    return doc;
}

XmlDocument::LoadResult XmlDocument::load(const QByteArray& data) {
    clear();
    const QByteArray bytes = decodeDeclared(data);
    const pugi::xml_encoding encoding =
        bytes.constData() == data.constData() ? pugi::encoding_auto : pugi::encoding_utf8;
    pugi::xml_parse_result r =
        doc_.load_buffer(bytes.constData(), size_t(bytes.size()), kParseOptions, encoding);
    LoadResult result;
    if (!r) {
        result.error = describe(bytes, r);
        doc_.reset();
        return result;
    }
    // pugixml takes fragments too; a document has exactly one root element
    // and no text beside it.
    int elements = 0;
    for (pugi::xml_node n = doc_.first_child(); n;) {
        pugi::xml_node next = n.next_sibling();
        if (n.type() == pugi::node_element) ++elements;
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
            if (!QByteArray(n.value()).trimmed().isEmpty())
                elements = 2;
            else
                doc_.remove_child(n);
        }
        n = next;
    }
    if (elements != 1) {
        result.error = elements == 0 ? QStringLiteral("No document element")
                                     : QStringLiteral("Content outside the document element");
        doc_.reset();
        return result;
    }
    active_ = true;
    indent_ = false;
    result.ok = true;
    return result;
}

XmlDocument::LoadResult XmlDocument::loadFile(const QString& fileName) {
    clear();
    LoadResult result;
    // Not blocking, so that a FIFO in the file's place cannot hold the open;
    // only a regular file of bounded size is read (a link to a device such
    // as /dev/zero would otherwise be read until memory runs out).
    const QByteArray name = QFile::encodeName(fileName);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        result.error = QString::fromLocal8Bit(std::strerror(errno));
        return result;
    }
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        result.error = QString::fromLocal8Bit(std::strerror(errno));
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.error = QStringLiteral("Not a regular file");
        return result;
    }
    const auto tooLarge = [&] {
        result.error = QStringLiteral("Larger than %1 bytes").arg(kMaxFileSize);
        return result;
    };
    if (st.st_size > kMaxFileSize) return tooLarge();
    QByteArray data;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.error = QString::fromLocal8Bit(std::strerror(errno));
            return result;
        }
        if (n == 0) break;
        if (data.size() + n > kMaxFileSize) return tooLarge(); // it grew while being read
        data.append(buffer, n);
    }
    return load(data);
}

void XmlDocument::clear() {
    doc_.reset();
    active_ = false;
    indent_ = false;
    indentString_.clear();
}

XmlNode XmlDocument::documentElement() const {
    if (!active_) return XmlNode();
    return XmlNode(doc_.document_element());
}

XmlNode XmlDocument::setDocumentElement(const QString& name) {
    if (!XmlName::isValid(name, true))
        throw EXMLDocError(QStringLiteral("\"%1\" is not a valid XML name").arg(name));
    doc_.reset();
    active_ = true;
    return XmlNode(doc_.append_child(name.toUtf8().constData()));
}

QByteArray XmlDocument::save() const {
    ByteWriter w;
    w.out = kDeclaration;
    if (!active_) return w.out;
    const QByteArray indent = indentString_.toUtf8();
    const unsigned flags = indent_ ? pugi::format_indent : pugi::format_raw;
    for (pugi::xml_node n = doc_.first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_declaration) continue;
        n.print(w, indent.constData(), flags | pugi::format_no_declaration, pugi::encoding_utf8);
        if (!indent_) w.out += '\n';
    }
    return w.out;
}

std::unique_ptr<XmlDocument> XmlDocument::clone() const {
    auto copy = std::make_unique<XmlDocument>();
    copy->doc_.reset(doc_);
    copy->active_ = active_;
    copy->indent_ = indent_;
    copy->indentString_ = indentString_;
    return copy;
}

} // namespace codelib
