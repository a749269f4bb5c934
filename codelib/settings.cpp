/*
 * Implements the settings routines on an XmlDocument whose document and current section come from
 * settingsStore(). Each Read or Write call prefixes its path with the current section through
 * XMLSectionPath, then hands it to an XMLNode or XMLAttr primitive. Those primitives go through
 * the nodeValue and attrValue templates, which resolve the key element with XMLResolveNode,
 * creating missing elements, and differ per type only in the convert and text functions passed in.
 * The section name "Application" stands for the empty section in both directions.
 */
#include "codelib/settings.h"

#include "codelib/settingsstore.h"
#include "codelib/xmlerror.h"
#include "codelib/xmlname.h"
#include "codelib/xmlvariant.h"

#include "codelib/msgbox.h"
#include "codelib/product.h"

#include "platform/win/messagebox.h"
#include "platform/win/paths.h"

#include <QDir>
#include <QFileInfo>

namespace codelib {

namespace {

// The stored name of the empty section; GetSettingsSection maps it back to "" and
// SetSettingsSection maps "" to it.
const QString kApplication = QStringLiteral("Application");

// The element primitives refuse a document that is not active, first with a
// message that says what was being done, then with the XML layer's error.
void requireActive(bool read, XmlDocument* doc, const QString& path, const QString& key,
                   const QString& value) {
    if (doc && doc->isActive()) return;
    // On a read the value shown is the caller's default turned into text.
    MsgBox(QStringLiteral("Exception: No active document\n\nRead: %1\nPath: \"%2\"\nKey: "
                          "\"%3\"\nValue: \"%4\"")
               .arg(read ? QStringLiteral("True") : QStringLiteral("False"), path, key, value),
           win::MB_OK);
    // Raised after the box closes, so no caller goes on with a missing or inactive document.
    throw EXMLDocError(QStringLiteral("No active document"));
}

XmlDocument& requireDocument(XmlDocument* doc) {
    // The attribute forms check only for a null document: there is no isActive test and no
    // message.
    if (!doc) throw EXMLDocError(QStringLiteral("No active document"));
    return *doc;
}

template <class T, class Convert, class Text>
T nodeValue(bool read, XmlDocument* doc, const QString& path, T value, const QString& key,
            Convert convert, Text text) {
    requireActive(read, doc, path, key, text(value));
    // Resolved before read is looked at, so a read also creates the missing elements.
    XmlNode node = XMLResolveNode(*doc, path, key);
    if (read) {
        // An element that also serves as a path holds no value of its own.
        if (!node.isTextElement()) return value;
        return convert(node.text(), value);
    }
    // The text is replaced; the value is returned so reads and writes share one signature.
    node.setText(text(value));
    return value;
}

template <class T, class Convert, class Text>
T attrValue(bool read, XmlDocument* doc, const QString& path, T value, const QString& key,
            const QString& attr, Convert convert, Text text) {
    XmlNode node = XMLResolveNode(requireDocument(doc), path, key);
    // Attribute names get the same reversible encoding as path parts.
    const QString name = XmlName::encode(attr);
    // The attribute's text reaches the converter as a QVariant; a missing attribute has to come
    // back as the default through that converter.
    if (read) return convert(node.attribute(name), value); // a read creates no attribute
    node.setAttribute(name, text(value));
    return value;
}

QString strText(const QString& v) {
    return v;
}
QString intText(int64_t v) {
    return QString::number(v);
}
QString nodeBoolText(bool v) {
    // The element and attribute forms differ only in the flag they pass to BoolToXmlText.
    return BoolToXmlText(v, false);
}
QString attrBoolText(bool v) {
    return BoolToXmlText(v, true);
}

// These adapters give each Variant conversion the (value, default) shape that the templates call
// as convert.
QString wideOf(const QVariant& v, const QString& def) {
    return VariantToWideStr(v, def);
}
int32_t intOf(const QVariant& v, int32_t def) {
    return VariantToInt(v, def);
}
int64_t int64Of(const QVariant& v, int64_t def) {
    return VariantToInt64(v, def);
}
double floatOf(const QVariant& v, double def) {
    return VariantToFloat(v, def);
}
bool boolOf(const QVariant& v, bool def) {
    return VariantToBool(v, def);
}

XmlDocument* settingsDocument() {
    // Every Read and Write goes through this, so the first one loads the settings file.
    return &GetSettingsDocument();
}

} // namespace

XmlDocument& GetSettingsDocument() {
    return settingsStore().document();
}

void XMLSaveSettings() {
    settingsStore().saveAndReport();
}

QString GetSettingsSection() {
    const QString& s = settingsStore().section();
    // A section "Scripts\Video" comes back unchanged; "Application" comes back as "".
    return s == kApplication ? QString() : s;
}

void SetSettingsSection(const QString& section) {
    SettingsStore& store = settingsStore();
    if (section.isEmpty()) {
        store.setRawSection(kApplication);
        return;
    }
    // Only an absolute path can name a script file: a remembered section such
    // as "Scripts\Video\Post" must never be taken for a file of the current
    // folder.
    const QString path = win::toPosix(section);
    // An absolute path that is a folder or does not exist is not a file, so it falls through and
    // is kept as text.
    if (QDir::isAbsolutePath(path) && QFileInfo(path).isFile()) {
        store.setRawSection(store.scriptSection(path));
        return;
    }
    store.setRawSection(section);
}

std::unique_ptr<XmlDocument> XMLNewDocument(const QString& rootName) {
    // The document comes with its root element, which is given the product's name, settings
    // version and beta flag below.
    std::unique_ptr<XmlDocument> doc = XmlDocument::create(rootName, QStringLiteral("\t"));
    XmlNode root = doc->documentElement();
    root.setAttribute(QStringLiteral("Application"), ProductName);
    root.setAttribute(QStringLiteral("Version"), SettingsVersion);
    root.setAttribute(QStringLiteral("Beta"), BetaFlag);
    return doc;
}

XmlNode XMLResolveNode(XmlDocument& doc, const QString& path, const QString& key) {
    XmlNode node = doc.documentElement();
    // Checked before any part is created, so a document without a root is left untouched.
    if (node.isNull()) throw EXMLDocError(QStringLiteral("No active document"));
    // Section "Scripts\Video" with path "Post" and key "Width" walks Scripts, Video and Post and
    // ends at their child Width; "a\\b" skips its empty part.
    for (const QString& part : path.split(u'\\', Qt::SkipEmptyParts))
        node = node.child(XmlName::encode(part));
    return node.child(XmlName::encode(key));
}

QString XMLSectionPath(const QString& path) {
    QString full = settingsStore().section();
    // Section "Application" with path "" gives "Application\", trimmed to "Application"; with
    // "Window\" it gives "Application\Window".
    if (!full.endsWith(u'\\')) full += u'\\';
    full += path;
    if (full.endsWith(u'\\')) full.chop(1);
    return full;
}

QString XMLNodeStr(bool read, XmlDocument* doc, const QString& path, const QString& value,
                   const QString& key) {
    return nodeValue(read, doc, path, value, key, wideOf, strText);
}
int32_t XMLNodeInt(bool read, XmlDocument* doc, const QString& path, int32_t value,
                   const QString& key) {
    return nodeValue(read, doc, path, value, key, intOf, intText);
}
int64_t XMLNodeInt64(bool read, XmlDocument* doc, const QString& path, int64_t value,
                     const QString& key) {
    return nodeValue(read, doc, path, value, key, int64Of, intText);
}
double XMLNodeFloat(bool read, XmlDocument* doc, const QString& path, double value,
                    const QString& key) {
    // Both float forms write through FloatToXmlText.
    return nodeValue(read, doc, path, value, key, floatOf, FloatToXmlText);
}
bool XMLNodeBool(bool read, XmlDocument* doc, const QString& path, bool value, const QString& key) {
    return nodeValue(read, doc, path, value, key, boolOf, nodeBoolText);
}

QString XMLAttrStr(bool read, XmlDocument* doc, const QString& path, const QString& value,
                   const QString& key, const QString& attr) {
    return attrValue(read, doc, path, value, key, attr, wideOf, strText);
}
int32_t XMLAttrInt(bool read, XmlDocument* doc, const QString& path, int32_t value,
                   const QString& key, const QString& attr) {
    return attrValue(read, doc, path, value, key, attr, intOf, intText);
}
int64_t XMLAttrInt64(bool read, XmlDocument* doc, const QString& path, int64_t value,
                     const QString& key, const QString& attr) {
    return attrValue(read, doc, path, value, key, attr, int64Of, intText);
}
double XMLAttrFloat(bool read, XmlDocument* doc, const QString& path, double value,
                    const QString& key, const QString& attr) {
    return attrValue(read, doc, path, value, key, attr, floatOf, FloatToXmlText);
}
bool XMLAttrBool(bool read, XmlDocument* doc, const QString& path, bool value, const QString& key,
                 const QString& attr) {
    return attrValue(read, doc, path, value, key, attr, boolOf, attrBoolText);
}

QString XMLReadStr(const QString& path, const QString& key, const QString& def) {
    // The default travels as the primitive's value; the write forms below drop the returned value.
    return XMLNodeStr(true, settingsDocument(), XMLSectionPath(path), def, key);
}
int32_t XMLReadInt(const QString& path, const QString& key, int32_t def) {
    return XMLNodeInt(true, settingsDocument(), XMLSectionPath(path), def, key);
}
int64_t XMLReadInt64(const QString& path, const QString& key, int64_t def) {
    return XMLNodeInt64(true, settingsDocument(), XMLSectionPath(path), def, key);
}
double XMLReadFloat(const QString& path, const QString& key, double def) {
    return XMLNodeFloat(true, settingsDocument(), XMLSectionPath(path), def, key);
}
bool XMLReadBool(const QString& path, const QString& key, bool def) {
    return XMLNodeBool(true, settingsDocument(), XMLSectionPath(path), def, key);
}
void XMLWriteStr(const QString& path, const QString& key, const QString& value) {
    XMLNodeStr(false, settingsDocument(), XMLSectionPath(path), value, key);
}
void XMLWriteInt(const QString& path, const QString& key, int32_t value) {
    XMLNodeInt(false, settingsDocument(), XMLSectionPath(path), value, key);
}
void XMLWriteInt64(const QString& path, const QString& key, int64_t value) {
    XMLNodeInt64(false, settingsDocument(), XMLSectionPath(path), value, key);
}
void XMLWriteFloat(const QString& path, const QString& key, double value) {
    XMLNodeFloat(false, settingsDocument(), XMLSectionPath(path), value, key);
}
void XMLWriteBool(const QString& path, const QString& key, bool value) {
    XMLNodeBool(false, settingsDocument(), XMLSectionPath(path), value, key);
}

QString XMLReadStrAttr(const QString& path, const QString& key, const QString& attr,
                       const QString& def) {
    // Attribute reads use the null check only, so an inactive document brings no message.
    return XMLAttrStr(true, settingsDocument(), XMLSectionPath(path), def, key, attr);
}
int32_t XMLReadIntAttr(const QString& path, const QString& key, const QString& attr, int32_t def) {
    return XMLAttrInt(true, settingsDocument(), XMLSectionPath(path), def, key, attr);
}
int64_t XMLReadInt64Attr(const QString& path, const QString& key, const QString& attr,
                         int64_t def) {
    return XMLAttrInt64(true, settingsDocument(), XMLSectionPath(path), def, key, attr);
}
double XMLReadFloatAttr(const QString& path, const QString& key, const QString& attr, double def) {
    return XMLAttrFloat(true, settingsDocument(), XMLSectionPath(path), def, key, attr);
}
bool XMLReadBoolAttr(const QString& path, const QString& key, const QString& attr, bool def) {
    return XMLAttrBool(true, settingsDocument(), XMLSectionPath(path), def, key, attr);
}
void XMLWriteStrAttr(const QString& path, const QString& key, const QString& attr,
                     const QString& value) {
    XMLAttrStr(false, settingsDocument(), XMLSectionPath(path), value, key, attr);
}
void XMLWriteIntAttr(const QString& path, const QString& key, const QString& attr, int32_t value) {
    XMLAttrInt(false, settingsDocument(), XMLSectionPath(path), value, key, attr);
}
void XMLWriteInt64Attr(const QString& path, const QString& key, const QString& attr,
                       int64_t value) {
    XMLAttrInt64(false, settingsDocument(), XMLSectionPath(path), value, key, attr);
}
void XMLWriteFloatAttr(const QString& path, const QString& key, const QString& attr, double value) {
    XMLAttrFloat(false, settingsDocument(), XMLSectionPath(path), value, key, attr);
}
void XMLWriteBoolAttr(const QString& path, const QString& key, const QString& attr, bool value) {
    XMLAttrBool(false, settingsDocument(), XMLSectionPath(path), value, key, attr);
}

} // namespace codelib
