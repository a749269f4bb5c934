/*
 * Reads settings values from a private copy of the document, without adding anything to it. The
 * snapshot's section and a backslash-separated path are walked down from the root element, one
 * encoded element name per part, and then the key element's text or one of its attributes is
 * taken. Every typed reader goes through find, then value or attribute, and then a Variant
 * conversion that is given the caller's default. A missing step gives a null node rather than a
 * new element.
 */
#include "codelib/settingssnapshot.h"

#include "codelib/xmlname.h"
#include "codelib/xmlvariant.h"

namespace codelib {

SettingsSnapshot::SettingsSnapshot(std::unique_ptr<XmlDocument> doc, QString section)
    : doc_(std::move(doc)), section_(std::move(section)) {}
SettingsSnapshot::SettingsSnapshot(SettingsSnapshot&&) noexcept = default;
SettingsSnapshot& SettingsSnapshot::operator=(SettingsSnapshot&&) noexcept = default;
SettingsSnapshot::~SettingsSnapshot() = default;

XmlNode SettingsSnapshot::find(const QString& path, const QString& key) const {
    // A moved-from snapshot has no document, so every lookup gives a null node.
    if (!doc_) return XmlNode();
    QString full = section_;
    // Keeps exactly one separator between section and path: "Application" plus "Window" gives
    // "Application\Window", and a section already ending in a backslash is not doubled.
    if (!full.endsWith(u'\\')) full += u'\\';
    full += path;
    XmlNode node = doc_->documentElement();
    // SkipEmptyParts drops the empty pieces left by leading, trailing or doubled backslashes, so
    // an empty path walks only the section's own elements.
    for (const QString& part : full.split(u'\\', Qt::SkipEmptyParts)) {
        node = node.findChild(XmlName::encode(part));
        // Stops at the first missing part and returns that null node instead of descending
        // further.
        if (node.isNull()) return node;
    }
    return node.findChild(XmlName::encode(key));
}

QVariant SettingsSnapshot::value(const QString& path, const QString& key) const {
    XmlNode node = find(path, key);
    // Only a text element counts as a value; any other node, null included, gives an empty
    // QVariant to the converter along with the default.
    return node.isTextElement() ? node.text() : QVariant();
}

QVariant SettingsSnapshot::attribute(const QString& path, const QString& key,
                                     const QString& attr) const {
    // The attribute is looked up on whatever find returned, including a null node when the path or
    // key is missing.
    return find(path, key).attribute(XmlName::encode(attr));
}

QString SettingsSnapshot::readStr(const QString& path, const QString& key,
                                  const QString& def) const {
    return VariantToWideStr(value(path, key), def);
}
int32_t SettingsSnapshot::readInt(const QString& path, const QString& key, int32_t def) const {
    return VariantToInt(value(path, key), def);
}
int64_t SettingsSnapshot::readInt64(const QString& path, const QString& key, int64_t def) const {
    return VariantToInt64(value(path, key), def);
}
double SettingsSnapshot::readFloat(const QString& path, const QString& key, double def) const {
    return VariantToFloat(value(path, key), def);
}
bool SettingsSnapshot::readBool(const QString& path, const QString& key, bool def) const {
    return VariantToBool(value(path, key), def);
}
QString SettingsSnapshot::readStrAttr(const QString& path, const QString& key, const QString& attr,
                                      const QString& def) const {
    return VariantToWideStr(attribute(path, key, attr), def);
}
int32_t SettingsSnapshot::readIntAttr(const QString& path, const QString& key, const QString& attr,
                                      int32_t def) const {
    return VariantToInt(attribute(path, key, attr), def);
}
int64_t SettingsSnapshot::readInt64Attr(const QString& path, const QString& key,
                                        const QString& attr, int64_t def) const {
    return VariantToInt64(attribute(path, key, attr), def);
}
double SettingsSnapshot::readFloatAttr(const QString& path, const QString& key, const QString& attr,
                                       double def) const {
    return VariantToFloat(attribute(path, key, attr), def);
}
bool SettingsSnapshot::readBoolAttr(const QString& path, const QString& key, const QString& attr,
                                    bool def) const {
    return VariantToBool(attribute(path, key, attr), def);
}

} // namespace codelib
