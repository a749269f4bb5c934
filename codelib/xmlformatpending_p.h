#pragma once
// The locale's decimal separator and its float parser, until the runtime
// library's format settings are merged; then these two are replaced by
// rtl's default format settings and its float conversion.

#include <QLocale>
#include <QString>

namespace codelib::xmlpending {

inline QChar decimalSeparator() {
    return QLocale().decimalPoint().at(0);
}

// Text in the locale's form ("1,5" where "," is the separator); blanks
// around it allowed, no group separators.
inline bool tryStrToFloat(const QString& text, double& value) {
    QString t = text.trimmed();
    if (decimalSeparator() != u'.') {
        if (t.contains(u'.')) return false;
        t.replace(decimalSeparator(), u'.');
    }
    bool ok = false;
    value = QLocale::c().toDouble(t, &ok);
    return ok;
}

} // namespace codelib::xmlpending
