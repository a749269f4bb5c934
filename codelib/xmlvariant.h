#pragma once
// Conversions of XML values (element texts and attributes, read as variants:
// null when missing) to typed values with a caller's default, and the texts
// under which typed values are written. A null, empty or unconvertible value
// gives the default; nothing here throws.

#include <QString>
#include <QVariant>
#include <cstdint>
#include <string>

namespace codelib {

// 8-bit text (cp1251, the script language's string).
std::string VariantToStr(const QVariant& value, const std::string& def);
QString VariantToWideStr(const QVariant& value, const QString& def);
// Decimal integer text; a number with a fraction is rounded half to even.
int32_t VariantToInt(const QVariant& value, int32_t def);
int64_t VariantToInt64(const QVariant& value, int64_t def);
// Either "." or "," is the decimal separator, whatever the locale: the first
// of them becomes the locale's separator when the text lacks that one.
double VariantToFloat(const QVariant& value, double def);
// "true" or "false" in any letter case, or a number (non-zero is true).
bool VariantToBool(const QVariant& value, bool def);

// The text a float is written as: the shortest that reads back to the same
// value, with "." as separator ("1.5", "5", "1e+300", "INF", "-INF", "NAN").
QString FloatToXmlText(double value);
// "true"/"false" for element texts, "True"/"False" for attributes.
QString BoolToXmlText(bool value, bool attribute);

} // namespace codelib
