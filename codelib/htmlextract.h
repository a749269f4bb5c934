#pragma once
// HTML text extraction over 8-bit (cp1251) text: the tags of a text, or its
// plain text, by a nesting count of "<" and ">", with the five common
// entities decoded afterwards.

#include <string>

namespace codelib {

// The tags of Str, "<" to ">" at the outer level ("a<br>b<i>c</i>" gives
// "<br><i></i>").
std::string ExtractHTML(const std::string& Str);
// The text of Str outside every tag ("<b>bold</b> &amp;lt;" gives "bold &lt;").
std::string ExtractNonHTML(const std::string& Str);

// Decodes "&nbsp;" (a blank), "&amp;", "&lt;", "&gt;" and "&quot;", without
// regard to case, in one pass: a decoded "&" never starts another entity.
std::string DecodeHTMLEntities(const std::string& Str);

} // namespace codelib
