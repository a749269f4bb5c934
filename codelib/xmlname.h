#pragma once
// Reversible encoding of arbitrary texts as XML element and attribute names.
// A text that already is a valid name (without ":") stays as it is, so files
// written before stay readable; anything else is spelled with _xHHHH_ escapes
// for the characters a name may not hold, the way other XML tools spell them.

#include <QString>

namespace codelib {

class XmlName {
public:
    // True when text is a non-empty XML 1.0 name. A ":" is refused unless
    // allowColon is set: a prefix would need a namespace declaration that the
    // settings file never carries.
    static bool isValid(const QString& text, bool allowColon = false);
    // The name under which text is stored: text itself when it is valid and
    // holds no "_x" that could be taken for an escape, else an escaped form.
    // The empty text becomes "_x_".
    static QString encode(const QString& text);
    // The inverse of encode; a name that holds no escapes is returned as is.
    static QString decode(const QString& name);
};

} // namespace codelib
