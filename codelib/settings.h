#pragma once
// The settings store's routines, under the names scripts know them by.
// Values are addressed by a "\"-separated Path and a Key below the current
// section: the section + "\" + Path (one trailing "\" dropped) is walked part
// by part from the root "Settings", each part the first child element of
// that name (created as the last child when missing, on reads as well), and
// the key is a child element of the last part. A value is the key element's
// text or one of its attributes. A part, key or attribute name that is no
// valid XML name is stored under a reversible encoding (XmlName); empty parts
// are skipped. Reads give the caller's default for a missing, empty or
// unconvertible value.

#include "codelib/xmldocument.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace codelib {

// The settings document, loaded on the first call.
XmlDocument& GetSettingsDocument();
// Writes the settings document to its file when it has been loaded; a
// failure is told to the user and the old file is kept.
void XMLSaveSettings();
// The current section, or "" while it is "Application".
QString GetSettingsSection();
// "" sets "Application"; an existing script file sets its section
// ("Scripts\Video\Post" for Video/Post.kss in the catalogue; a script outside
// the catalogue gets one under "Scripts\External"); any other text is taken
// as it is, so a remembered section comes back unchanged.
void SetSettingsSection(const QString& section);

// Keeps the current section and puts it back when the scope ends.
class SectionScope {
public:
    explicit SectionScope(const QString& section) : saved_(GetSettingsSection()) {
        SetSettingsSection(section);
    }
    ~SectionScope() { SetSettingsSection(saved_); }
    SectionScope(const SectionScope&) = delete;
    SectionScope& operator=(const SectionScope&) = delete;

private:
    QString saved_;
};

// A new active document with the root RootName and the attributes
// "Application", "Version" and "Beta".
std::unique_ptr<XmlDocument> XMLNewDocument(const QString& rootName);

// The key element of a full path below the root, created with any missing
// parts.
XmlNode XMLResolveNode(XmlDocument& doc, const QString& path, const QString& key);

// Primitives: with read set, value is the default and the value read is
// returned; otherwise value is written (and returned). Path is the full
// element path below the root. The element forms complain about a document
// that is not active and then raise EXMLDocError.
QString XMLNodeStr(bool read, XmlDocument* doc, const QString& path, const QString& value,
                   const QString& key);
int32_t XMLNodeInt(bool read, XmlDocument* doc, const QString& path, int32_t value,
                   const QString& key);
int64_t XMLNodeInt64(bool read, XmlDocument* doc, const QString& path, int64_t value,
                     const QString& key);
double XMLNodeFloat(bool read, XmlDocument* doc, const QString& path, double value,
                    const QString& key);
bool XMLNodeBool(bool read, XmlDocument* doc, const QString& path, bool value, const QString& key);
QString XMLAttrStr(bool read, XmlDocument* doc, const QString& path, const QString& value,
                   const QString& key, const QString& attr);
int32_t XMLAttrInt(bool read, XmlDocument* doc, const QString& path, int32_t value,
                   const QString& key, const QString& attr);
int64_t XMLAttrInt64(bool read, XmlDocument* doc, const QString& path, int64_t value,
                     const QString& key, const QString& attr);
double XMLAttrFloat(bool read, XmlDocument* doc, const QString& path, double value,
                    const QString& key, const QString& attr);
bool XMLAttrBool(bool read, XmlDocument* doc, const QString& path, bool value, const QString& key,
                 const QString& attr);

// Typed access below the current section of the settings document.
QString XMLReadStr(const QString& path, const QString& key, const QString& def);
int32_t XMLReadInt(const QString& path, const QString& key, int32_t def);
int64_t XMLReadInt64(const QString& path, const QString& key, int64_t def);
double XMLReadFloat(const QString& path, const QString& key, double def);
bool XMLReadBool(const QString& path, const QString& key, bool def);
void XMLWriteStr(const QString& path, const QString& key, const QString& value);
void XMLWriteInt(const QString& path, const QString& key, int32_t value);
void XMLWriteInt64(const QString& path, const QString& key, int64_t value);
void XMLWriteFloat(const QString& path, const QString& key, double value);
void XMLWriteBool(const QString& path, const QString& key, bool value);

QString XMLReadStrAttr(const QString& path, const QString& key, const QString& attr,
                       const QString& def);
int32_t XMLReadIntAttr(const QString& path, const QString& key, const QString& attr, int32_t def);
int64_t XMLReadInt64Attr(const QString& path, const QString& key, const QString& attr, int64_t def);
double XMLReadFloatAttr(const QString& path, const QString& key, const QString& attr, double def);
bool XMLReadBoolAttr(const QString& path, const QString& key, const QString& attr, bool def);
void XMLWriteStrAttr(const QString& path, const QString& key, const QString& attr,
                     const QString& value);
void XMLWriteIntAttr(const QString& path, const QString& key, const QString& attr, int32_t value);
void XMLWriteInt64Attr(const QString& path, const QString& key, const QString& attr, int64_t value);
void XMLWriteFloatAttr(const QString& path, const QString& key, const QString& attr, double value);
void XMLWriteBoolAttr(const QString& path, const QString& key, const QString& attr, bool value);

// The full element path of Path in the current section.
QString XMLSectionPath(const QString& path);

} // namespace codelib
