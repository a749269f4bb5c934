#pragma once
// One element of an XmlDocument. A light handle: copying it copies the
// reference, and it stays valid as long as its document and element live.
// Lookups by name create the element when asked to (child), the way the
// settings store and the update channels expect; a missing attribute reads
// as a null variant.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <pugixml.hpp>

namespace codelib {

class XmlNode {
public:
    XmlNode() = default;
    explicit XmlNode(pugi::xml_node node) : node_(node) {}

    bool isNull() const { return !node_ || node_.type() != pugi::node_element; }
    QString name() const;
    XmlNode parent() const;

    // The first child element called name; when there is none it is created
    // as the last child. Throws EXMLDocError when name is not a valid XML
    // name and the element has to be created.
    XmlNode child(const QString& name);
    // The first child element called name, or a null node.
    XmlNode findChild(const QString& name) const;
    // A new child element appended as the last child.
    XmlNode appendChild(const QString& name);
    // The child elements in document order (all of them, or those called name).
    QList<XmlNode> childElements(const QString& name = QString()) const;
    // Removes a child element with everything below it.
    void removeChild(const XmlNode& child);

    // True when the element holds no child elements, so that it has a value.
    bool isTextElement() const;
    // The element's text (its text and CDATA children joined, CR characters
    // kept); a null variant when it has none. Throws EXMLDocError when the
    // element holds child elements.
    QVariant text() const;
    // The text of the element or an empty string when it has none or is not a
    // text element; never throws (for reading documents of unknown shape).
    QString textOr(const QString& fallback = QString()) const;
    // Replaces the element's text; an empty value leaves it without text.
    // Throws EXMLDocError when the element holds child elements.
    void setText(const QString& value);

    bool hasAttribute(const QString& name) const;
    // The attribute's value, or a null variant when the attribute is missing.
    QVariant attribute(const QString& name) const;
    // Sets or replaces the attribute. Throws EXMLDocError for an invalid name.
    void setAttribute(const QString& name, const QString& value);
    void removeAttribute(const QString& name);
    QStringList attributeNames() const;

    pugi::xml_node raw() const { return node_; }
    bool operator==(const XmlNode& other) const { return node_ == other.node_; }

private:
    pugi::xml_node node_;
};

} // namespace codelib
