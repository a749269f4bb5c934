/*
 * Converts QVariant values read from XML into strings, integers, floats and booleans, and spells
 * floats and booleans for writing. Every reader first sends a null, invalid or empty-string
 * variant to the caller's default. It then tries the variant's own type and falls back to parsing
 * its text. parseFloat is shared by the float, integer and boolean readers, so "INF", "NAN" and a
 * decimal point or comma are read the same way by each.
 */
#include "codelib/xmlvariant.h"

#include "platform/rtl/codepage.h"
#include "platform/rtl/format.h"
#include "platform/rtl/formatsettings.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace codelib {

namespace {

bool isEmpty(const QVariant& v) {
    // Only an empty QString counts as empty; a string of blanks goes on to the conversions.
    if (!v.isValid() || v.isNull()) return true;
    return v.typeId() == QMetaType::QString && v.toString().isEmpty();
}

// A value as text, the way the platform's variant conversion spells it.
QString textOf(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        return rtl::FloatToStr(v.toDouble());
    default:
        return v.toString();
    }
}

bool parseFloat(const QString& text, double& out) {
    const QString t = text.trimmed();
    const QString upper = t.toUpper();
    if (upper == QStringLiteral("INF") || upper == QStringLiteral("+INF")) {
        out = std::numeric_limits<double>::infinity();
        return true;
    }
    if (upper == QStringLiteral("-INF")) {
        out = -std::numeric_limits<double>::infinity();
        return true;
    }
    if (upper == QStringLiteral("NAN")) {
        out = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    QString local = t;
    const QChar sep = rtl::defaultFormatSettings().DecimalSeparator;
    // When the text lacks the locale's separator, the first "." or "," becomes it. With "," as
    // separator, "1.5" becomes "1,5"; with "." as separator, "3,25" becomes "3.25". Only the first
    // one is replaced, so "1.2.3" is left for TryStrToFloat to accept or refuse.
    if (!local.contains(sep)) {
        const qsizetype dot = local.indexOf(u'.');
        const qsizetype comma = local.indexOf(u',');
        qsizetype first = dot < 0 ? comma : comma < 0 ? dot : qMin(dot, comma);
        if (first >= 0) local[first] = sep;
    }
    return rtl::TryStrToFloat(local, out);
}

template <class T> bool parseInteger(const QVariant& v, T& out) {
    switch (v.typeId()) {
    case QMetaType::Bool:
        out = v.toBool() ? -1 : 0;
        return true; // True is -1 as a number
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: {
        bool ok = false;
        const qlonglong n = v.toLongLong(&ok);
        // Integer variants are range-checked, so 3000000000 held as a LongLong gives the default
        // for int32_t.
        if (!ok || n < std::numeric_limits<T>::min() || n > std::numeric_limits<T>::max())
            return false;
        out = T(n);
        return true;
    }
    default:
        break;
    }
    const QString t = v.toString();
    if constexpr (sizeof(T) == 4) {
        int n = 0;
        if (rtl::TryStrToInt(t, n)) {
            out = n;
            return true;
        }
    } else {
        int64_t n = 0;
        if (rtl::TryStrToInt64(t, n)) {
            out = n;
            return true;
        }
    }
    // A number with a fraction converts too, rounded half to even.
    double d = 0;
    if (!parseFloat(t, d) || !std::isfinite(d)) return false;
    // nearbyint in the default rounding mode rounds half to even: "2.5" gives 2 and "3.5" gives 4.
    d = std::nearbyint(d);
    // The upper bound is -min, which equals max+1 and is exact as a double (2147483648 for
    // int32_t). max itself is not exact for int64_t, so d >= -min rejects everything above max
    // without that rounding. Example: 2147483647.4 rounds to 2147483647 and passes.
    if (d < double(std::numeric_limits<T>::min()) || d >= -double(std::numeric_limits<T>::min()))
        return false;
    out = T(d);
    return true;
}

} // namespace

std::string VariantToStr(const QVariant& value, const std::string& def) {
    if (isEmpty(value)) return def;
    return rtl::toAnsi(textOf(value));
}

QString VariantToWideStr(const QVariant& value, const QString& def) {
    if (isEmpty(value)) return def;
    return textOf(value);
}

int32_t VariantToInt(const QVariant& value, int32_t def) {
    if (isEmpty(value)) return def;
    int32_t out = 0;
    return parseInteger(value, out) ? out : def;
}

int64_t VariantToInt64(const QVariant& value, int64_t def) {
    if (isEmpty(value)) return def;
    int64_t out = 0;
    return parseInteger(value, out) ? out : def;
}

double VariantToFloat(const QVariant& value, double def) {
    if (isEmpty(value)) return def;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
        // These numeric types convert directly; UInt, ULongLong and strings go through parseFloat.
        return value.toDouble();
    case QMetaType::Bool:
        return value.toBool() ? -1.0 : 0.0;
    default:
        break;
    }
    double out = 0;
    return parseFloat(value.toString(), out) ? out : def;
}

bool VariantToBool(const QVariant& value, bool def) {
    if (isEmpty(value)) return def;
    if (value.typeId() == QMetaType::Bool) return value.toBool();
    const QString t = value.toString().trimmed();
    if (t.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0) return true;
    if (t.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0) return false;
    double d = 0;
    // Any non-zero number is true, infinite ones included: "0,0" is false and "INF" is true. "NAN"
    // or unparseable text gives the default.
    if (!parseFloat(t, d) || std::isnan(d)) return def;
    return d != 0;
}

QString FloatToXmlText(double value) {
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    char buf[64];
    // std::to_chars without a format gives the shortest text that reads back to the same double,
    // always with "." whatever the locale; 64 bytes hold any such form.
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return QString::fromLatin1(buf, r.ptr - buf);
}

QString BoolToXmlText(bool value, bool attribute) {
    if (attribute) return value ? QStringLiteral("True") : QStringLiteral("False");
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace codelib
