/*
 * Parses text into TDateTime values. A Scanner cursor walks the string, scanDate and scanTime read
 * the numbers in the order the format settings give, and TryEncodeDate and TryEncodeTime check and
 * encode them. A Try function succeeds only when the scan has used up the whole text. The plain
 * forms turn a failure into an EConvertError through invalid, and the Def forms return the given
 * default instead. The 8-bit overloads convert with fromAnsi and then call the QStringView forms.
 */
#include "platform/rtl/datetext.h"

#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/textcase.h"

namespace rtl {

namespace {

enum class DateOrder { MDY, DMY, YMD };

// Only the first E, Y, M or D letter counts, in any case, so "dd/mm/yyyy" gives DMY and
// "yyyy-mm-dd" gives YMD; a format with none of them, an empty one included, falls back to MDY.
DateOrder dateOrderOf(const QString& format) {
    for (QChar c : format) {
        switch (c.toUpper().unicode()) {
        case 'E':
        case 'Y':
            return DateOrder::YMD;
        case 'M':
            return DateOrder::MDY;
        case 'D':
            return DateOrder::DMY;
        default:
            break;
        }
    }
    return DateOrder::MDY;
}

// A cursor over the text with the platform's scanning steps.
struct Scanner {
    QStringView s;
    qsizetype pos = 0;

    bool atEnd() const { return pos >= s.size(); }
    // Only the space character is skipped, not tabs.
    void blanks() {
        while (pos < s.size() && s[pos] == QLatin1Char(' '))
            ++pos;
    }
    // Up to four digits (the value stays below 10000), after blanks.
    bool number(int& value, int& digits) {
        blanks();
        value = 0;
        digits = 0;
        // Only ASCII digits are taken, and reading stops once the value reaches 1000, so "12345"
        // yields 1234 and leaves the 5 for the next step to reject.
        while (pos < s.size() && s[pos].isDigit() && s[pos].unicode() < 128 && value < 1000) {
            value = value * 10 + (s[pos].unicode() - '0');
            ++pos;
            ++digits;
        }
        return digits > 0;
    }
    bool character(QChar c) {
        blanks();
        if (pos < s.size() && s[pos] == c) {
            ++pos;
            return true;
        }
        return false;
    }
    // A word such as "PM", any case.
    bool word(const QString& w) {
        blanks();
        // An empty word never matches, so empty AM or PM strings in the settings fall through to
        // the literal "AM" and "PM".
        if (w.isEmpty() || pos + w.size() > s.size()) return false;
        if (compareText(s.mid(pos, w.size()), QStringView(w)) != 0) return false;
        pos += w.size();
        return true;
    }
};

// Year of today's date, used for dates of two numbers and for two-digit years.
int currentYear() {
    int y = 0, m = 0, d = 0;
    DecodeDate(Date(), y, m, d);
    return y;
}

bool scanDate(Scanner& sc, TDateTime& date, const TFormatSettings& fs) {
    const DateOrder order = dateOrderOf(fs.ShortDateFormat);
    int n1, n2, n3, l1, l2, l3;
    // A date needs at least two numbers joined by the separator, so a lone number is rejected.
    if (!(sc.number(n1, l1) && sc.character(fs.DateSeparator) && sc.number(n2, l2))) return false;
    int y, m, d;
    if (sc.character(fs.DateSeparator)) {
        if (!sc.number(n3, l3)) return false;
        int yearLength;
        switch (order) {
        case DateOrder::MDY:
            y = n3, yearLength = l3, m = n1, d = n2;
            break;
        case DateOrder::DMY:
            y = n3, yearLength = l3, m = n2, d = n1;
            break;
        case DateOrder::YMD:
            y = n1, yearLength = l1, m = n2, d = n3;
            break;
        }
        // Short years land in the window that ends at the current year: with 2025 and a window of
        // 50 the base is 1975, so "30" becomes 1930, lies before 1975 and moves to 2030, while
        // "80" stays 1980; a window of 0 keeps the current century.
        if (yearLength <= 2) {
            const int centuryBase = currentYear() - fs.TwoDigitYearCenturyWindow;
            y += centuryBase / 100 * 100;
            if (fs.TwoDigitYearCenturyWindow > 0 && y < centuryBase) y += 100;
        }
    } else {
        y = currentYear();
        // With two numbers only the day-month order matters, so YMD formats read them as month
        // then day, like MDY.
        if (order == DateOrder::DMY) {
            d = n1;
            m = n2;
        } else {
            m = n1;
            d = n2;
        }
    }
    // An optional trailing separator is accepted, so "1/2/2024/" parses like "1/2/2024".
    sc.character(fs.DateSeparator); // a separator may end the date
    sc.blanks();
    return TryEncodeDate(y, m, d, date);
}

bool scanTime(Scanner& sc, TDateTime& time, const TFormatSettings& fs) {
    int baseHour = -1;
    // Tries the settings' AM and PM strings first, then the literal ones, and sets baseHour to 0
    // or 12 on a match.
    auto marker = [&] {
        if (sc.word(fs.TimeAMString) || sc.word(QStringLiteral("AM")))
            baseHour = 0;
        else if (sc.word(fs.TimePMString) || sc.word(QStringLiteral("PM")))
            baseHour = 12;
    };
    marker();
    if (baseHour >= 0) sc.blanks();
    int hour, minute = 0, second = 0, msec = 0, digits;
    if (!sc.number(hour, digits)) return false;
    if (sc.character(fs.TimeSeparator)) {
        if (!sc.number(minute, digits)) return false;
        if (sc.character(fs.TimeSeparator)) {
            if (!sc.number(second, digits)) return false;
            // Milliseconds are read only after seconds, and a decimal separator must be followed
            // by digits.
            if (sc.character(fs.DecimalSeparator) && !sc.number(msec, digits)) return false;
        }
    }
    // A marker after the time is only looked for when none came before it.
    if (baseHour < 0) marker();
    if (baseHour >= 0) {
        // With a marker the hour must be 1..12; 12 wraps to 0 before the base is added, so "12:30
        // AM" gives 0:30, "12 PM" gives 12:00 and "13 PM" is rejected.
        if (hour == 0 || hour > 12) return false;
        if (hour == 12) hour = 0;
        hour += baseHour;
    }
    sc.blanks();
    return TryEncodeTime(hour, minute, second, msec, time);
}

// Quotes the whole input, e.g. "'31/02' is not a valid date".
[[noreturn]] void invalid(const char* what, QStringView s) {
    throw EConvertError(
        QStringLiteral("'%1' is not a valid %2").arg(s.toString(), QLatin1String(what)));
}

} // namespace

bool TryStrToDate(QStringView s, TDateTime& value, const TFormatSettings& fs) {
    Scanner sc{s};
    TDateTime d = 0;
    // Trailing text after the date fails the parse; value is untouched on failure.
    if (!scanDate(sc, d, fs) || !sc.atEnd()) return false;
    value = d;
    return true;
}

bool TryStrToTime(QStringView s, TDateTime& value, const TFormatSettings& fs) {
    Scanner sc{s};
    TDateTime t = 0;
    if (!scanTime(sc, t, fs) || !sc.atEnd()) return false;
    value = t;
    return true;
}

bool TryStrToDateTime(QStringView s, TDateTime& value, const TFormatSettings& fs) {
    Scanner sc{s};
    TDateTime d = 0, t = 0;
    // A date alone, or a date followed by a time; if that fails, the whole text is retried as a
    // time alone. A date of -1 and a time of 0.25 combine to -1.25.
    if (scanDate(sc, d, fs) && (sc.atEnd() || (scanTime(sc, t, fs) && sc.atEnd()))) {
        // Before 1899-12-30 the day counts down while the time of day counts up.
        value = d >= 0 ? d + t : d - t;
        return true;
    }
    return TryStrToTime(s, value, fs);
}

TDateTime StrToDate(QStringView s, const TFormatSettings& fs) {
    TDateTime v = 0;
    if (!TryStrToDate(s, v, fs)) invalid("date", s);
    return v;
}

TDateTime StrToTime(QStringView s, const TFormatSettings& fs) {
    TDateTime v = 0;
    if (!TryStrToTime(s, v, fs)) invalid("time", s);
    return v;
}

TDateTime StrToDateTime(QStringView s, const TFormatSettings& fs) {
    TDateTime v = 0;
    if (!TryStrToDateTime(s, v, fs)) invalid("date and time", s);
    return v;
}

TDateTime StrToDateDef(QStringView s, TDateTime def, const TFormatSettings& fs) {
    TDateTime v = 0;
    return TryStrToDate(s, v, fs) ? v : def;
}

TDateTime StrToTimeDef(QStringView s, TDateTime def, const TFormatSettings& fs) {
    TDateTime v = 0;
    return TryStrToTime(s, v, fs) ? v : def;
}

TDateTime StrToDateTimeDef(QStringView s, TDateTime def, const TFormatSettings& fs) {
    TDateTime v = 0;
    return TryStrToDateTime(s, v, fs) ? v : def;
}

bool TryStrToDate(std::string_view s, TDateTime& value, const TFormatSettings& fs) {
    return TryStrToDate(QStringView(fromAnsi(s)), value, fs);
}

bool TryStrToTime(std::string_view s, TDateTime& value, const TFormatSettings& fs) {
    return TryStrToTime(QStringView(fromAnsi(s)), value, fs);
}

bool TryStrToDateTime(std::string_view s, TDateTime& value, const TFormatSettings& fs) {
    return TryStrToDateTime(QStringView(fromAnsi(s)), value, fs);
}

} // namespace rtl
