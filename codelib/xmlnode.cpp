/*
 * Wraps a pugixml node as XmlNode, with every name and text converted between QString and
 * pugixml's UTF-8 bytes. Reading methods treat a null or non-element handle as empty and return a
 * null node, an empty list or a null variant. Changing methods run requireElement first and throw
 * EXMLDocError instead. Names are checked with requireName only where an element or attribute is
 * about to be created, with ":" allowed, so existing names of any form can still be found and
 * overwritten.
 */
#include "codelib/xmlnode.h"

#include "codelib/xmlerror.h"
#include "codelib/xmlname.h"

namespace codelib {

namespace {

QString str(const pugi::char_t* s) {
    return QString::fromUtf8(s);
}

bool isText(pugi::xml_node n) {
    return n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata;
}

void requireName(const QString& name) {
    if (!XmlName::isValid(name, true))
        throw EXMLDocError(QStringLiteral("\"%1\" is not a valid XML name").arg(name));
}

void requireElement(pugi::xml_node n) {
    if (!n || n.type() != pugi::node_element) throw EXMLDocError(QStringLiteral("Node is null"));
}

// Only child elements break the rule; comments, processing instructions and any number of text
// pieces pass.
void requireTextElement(pugi::xml_node n) {
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element)
            throw EXMLDocError(QStringLiteral("Element \"%1\" does not contain a single text node")
                                   .arg(str(n.name())));
}

} // namespace

QString XmlNode::name() const {
    return isNull() ? QString() : str(node_.name());
}

XmlNode XmlNode::parent() const {
    return isNull() ? XmlNode() : XmlNode(node_.parent());
}

XmlNode XmlNode::child(const QString& name) {
    XmlNode found = findChild(name);
    // Find-or-create: the name is validated only on the create path, through appendChild.
    return found.isNull() ? appendChild(name) : found;
}

XmlNode XmlNode::findChild(const QString& name) const {
    if (isNull()) return XmlNode();
    return XmlNode(node_.child(name.toUtf8().constData()));
}

XmlNode XmlNode::appendChild(const QString& name) {
    requireElement(node_);
    requireName(name);
    return XmlNode(node_.append_child(name.toUtf8().constData()));
}

QList<XmlNode> XmlNode::childElements(const QString& name) const {
    QList<XmlNode> out;
    if (isNull()) return out;
    const QByteArray n = name.toUtf8();
    for (pugi::xml_node c = node_.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && (name.isEmpty() || n == c.name()))
            out.append(XmlNode(c));
    return out;
}

void XmlNode::removeChild(const XmlNode& child) {
    if (!isNull() && !child.isNull()) node_.remove_child(child.node_);
}

bool XmlNode::isTextElement() const {
    if (isNull()) return false;
    for (pugi::xml_node c = node_.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) return false;
    return true;
}

QVariant XmlNode::text() const {
    requireElement(node_);
    requireTextElement(node_);
    QByteArray joined;
    bool any = false;
    for (pugi::xml_node c = node_.first_child(); c; c = c.next_sibling()) {
        if (!isText(c)) continue;
        // Plain text and CDATA values are concatenated in document order, e.g. "a" then CDATA "b"
        // gives "ab". An element whose only children are comments gives a null variant, not an
        // empty string.
        joined += c.value();
        any = true;
    }
    if (!any) return QVariant();
    return QVariant(QString::fromUtf8(joined));
}

QString XmlNode::textOr(const QString& fallback) const {
    // isTextElement rejects null handles and elements with child elements before text() runs, so
    // neither of text()'s checks can throw here. An element with no text gives fallback.
    if (!isTextElement()) return fallback;
    QVariant v = text();
    return v.isValid() ? v.toString() : fallback;
}

void XmlNode::setText(const QString& value) {
    requireElement(node_);
    requireTextElement(node_);
    // Keep comments and processing instructions where they are; only the
    // text is replaced, and by a single node.
    pugi::xml_node first;
    for (pugi::xml_node c = node_.first_child(); c;) {
        pugi::xml_node next = c.next_sibling();
        if (isText(c)) {
            // The first plain text node is reused, and every other text node, CDATA ones included,
            // is removed. Example: with the children CDATA "a", a comment and "b", the comment and
            // "b" are kept and "a" is dropped. When only CDATA is present, the new text node is
            // appended after the other children.
            if (!first && c.type() == pugi::node_pcdata)
                first = c;
            else
                node_.remove_child(c);
        }
        c = next;
    }
    if (value.isEmpty()) {
        if (first) node_.remove_child(first);
        return;
    }
    if (!first) first = node_.append_child(pugi::node_pcdata);
    first.set_value(value.toUtf8().constData());
}

bool XmlNode::hasAttribute(const QString& name) const {
    return !isNull() && node_.attribute(name.toUtf8().constData());
}

QVariant XmlNode::attribute(const QString& name) const {
    if (isNull()) return QVariant();
    pugi::xml_attribute a = node_.attribute(name.toUtf8().constData());
    if (!a) return QVariant();
    return QVariant(str(a.value()));
}

void XmlNode::setAttribute(const QString& name, const QString& value) {
    requireElement(node_);
    const QByteArray n = name.toUtf8();
    pugi::xml_attribute a = node_.attribute(n.constData());
    // An existing attribute is overwritten without a name check; only a new one must pass
    // requireName.
    if (!a) {
        requireName(name);
        a = node_.append_attribute(n.constData());
    }
    a.set_value(value.toUtf8().constData());
}

void XmlNode::removeAttribute(const QString& name) {
    if (!isNull()) node_.remove_attribute(name.toUtf8().constData());
}

QStringList XmlNode::attributeNames() const {
    QStringList out;
    if (isNull()) return out;
    for (pugi::xml_attribute a = node_.first_attribute(); a; a = a.next_attribute())
        out << str(a.name());
    return out;
}

} // namespace codelib
