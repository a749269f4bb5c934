#include "platform/rtl/datetimetext.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/textcase.h"

#include <cmath>

namespace rtl {

namespace {

enum class DateOrder { MDY, DMY, YMD };

DateOrder dateOrder(const QString& format) {
    for (QChar ch : format) {
        const char16_t c = lowerChar(ch.unicode());
        if (c == u'd') return DateOrder::DMY;
        if (c == u'm') return DateOrder::MDY;
        if (c == u'y') return DateOrder::YMD;
    }
    return DateOrder::MDY;
}

// A cursor over the text with the platform's scanning steps; each step skips
// the blanks before it.
class Scanner {
public:
    explicit Scanner(QStringView s) : s_(s) {}
    bool atEnd() const { return pos_ >= s_.size(); }

    void blanks() {
        while (pos_ < s_.size() && s_[pos_] == u' ')
            ++pos_;
    }
    // Up to four digits' worth of value (the platform stops below 1000 before
    // taking another digit); the number of digits read goes to digits.
    bool number(int& value, int& digits) {
        blanks();
        qsizetype i = pos_;
        int n = 0;
        while (i < s_.size() && s_[i] >= u'0' && s_[i] <= u'9' && n < 1000) {
            n = n * 10 + (s_[i].unicode() - u'0');
            ++i;
        }
        if (i == pos_) return false;
        digits = static_cast<int>(i - pos_);
        pos_ = i;
        value = n;
        return true;
    }
    bool character(QChar c) {
        blanks();
        if (pos_ < s_.size() && s_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    // The word without regard to case (an empty word never matches).
    bool word(QStringView w) {
        blanks();
        if (w.isEmpty() || pos_ + w.size() > s_.size()) return false;
        if (!sameText(s_.mid(pos_, w.size()), w)) return false;
        pos_ += w.size();
        return true;
    }
    qsizetype pos() const { return pos_; }
    void setPos(qsizetype p) { pos_ = p; }

private:
    QStringView s_;
    qsizetype pos_ = 0;
};

bool scanDate(Scanner& sc, TDateTime& date, const TFormatSettings& fs) {
    const DateOrder order = dateOrder(fs.ShortDateFormat);
    int n1 = 0, n2 = 0, n3 = 0, l1 = 0, l2 = 0, l3 = 0;
    if (!(sc.number(n1, l1) && sc.character(fs.DateSeparator) && sc.number(n2, l2))) return false;
    int y, m, d;
    if (sc.character(fs.DateSeparator)) {
        if (!sc.number(n3, l3)) return false;
        int yearLen;
        switch (order) {
        case DateOrder::MDY:
            y = n3, yearLen = l3, m = n1, d = n2;
            break;
        case DateOrder::DMY:
            y = n3, yearLen = l3, m = n2, d = n1;
            break;
        default:
            y = n1, yearLen = l1, m = n2, d = n3;
            break;
        }
        if (yearLen <= 2) {
            const int base = CurrentYear() - fs.TwoDigitYearCenturyWindow;
            y += base / 100 * 100;
            if (fs.TwoDigitYearCenturyWindow > 0 && y < base) y += 100;
        }
    } else {
        y = CurrentYear();
        if (order == DateOrder::DMY)
            d = n1, m = n2;
        else
            m = n1, d = n2;
    }
    sc.character(fs.DateSeparator);
    sc.blanks();
    return TryEncodeDate(y, m, d, date);
}

bool scanTime(Scanner& sc, TDateTime& time, const TFormatSettings& fs) {
    int baseHour = -1;
    auto ampm = [&] {
        if (sc.word(fs.TimeAMString) || sc.word(u"AM"))
            baseHour = 0;
        else if (sc.word(fs.TimePMString) || sc.word(u"PM"))
            baseHour = 12;
    };
    ampm();
    if (baseHour >= 0) sc.blanks();
    int hour = 0, min = 0, sec = 0, msec = 0, len = 0;
    if (!sc.number(hour, len)) return false;
    if (sc.character(fs.TimeSeparator)) {
        if (!sc.number(min, len)) return false;
        if (sc.character(fs.TimeSeparator)) {
            if (!sc.number(sec, len)) return false;
            if (sc.character(fs.DecimalSeparator) && !sc.number(msec, len)) return false;
        }
    }
    if (baseHour < 0) ampm();
    if (baseHour >= 0) {
        if (hour == 0 || hour > 12) return false;
        if (hour == 12) hour = 0;
        hour += baseHour;
    }
    sc.blanks();
    return TryEncodeTime(hour, min, sec, msec, time);
}

[[noreturn]] void convertError(const char* what, QStringView s) {
    throw EConvertError(
        QStringLiteral("'%1' is not a valid %2").arg(s.toString(), QLatin1String(what)));
}

} // namespace

bool TryStrToDate(QStringView s, TDateTime& value, const TFormatSettings& fs) {
    Scanner sc(s);
    TDateTime d;
    if (!scanDate(sc, d, fs) || !sc.atEnd()) return false;
    value = d;
    return true;
}

bool TryStrToTime(QStringView s, TDateTime& value, const TFormatSettings& fs) {
    Scanner sc(s);
    TDateTime t;
    if (!scanTime(sc, t, fs) || !sc.atEnd()) return false;
    value = t;
    return true;
}

bool TryStrToDateTime(QStringView s, TDateTime& value, const TFormatSettings& fs) {
    Scanner sc(s);
    TDateTime date = 0, time = 0;
    if (scanDate(sc, date, fs) && (sc.atEnd() || (scanTime(sc, time, fs) && sc.atEnd()))) {
        value = date >= 0 ? date + time : date - time;
        return true;
    }
    return TryStrToTime(s, value, fs);
}

TDateTime StrToDate(QStringView s, const TFormatSettings& fs) {
    TDateTime v;
    if (!TryStrToDate(s, v, fs)) convertError("date", s);
    return v;
}
TDateTime StrToTime(QStringView s, const TFormatSettings& fs) {
    TDateTime v;
    if (!TryStrToTime(s, v, fs)) convertError("time", s);
    return v;
}
TDateTime StrToDateTime(QStringView s, const TFormatSettings& fs) {
    TDateTime v;
    if (!TryStrToDateTime(s, v, fs)) convertError("date and time", s);
    return v;
}
TDateTime StrToDateDef(QStringView s, TDateTime def, const TFormatSettings& fs) {
    TDateTime v;
    return TryStrToDate(s, v, fs) ? v : def;
}
TDateTime StrToTimeDef(QStringView s, TDateTime def, const TFormatSettings& fs) {
    TDateTime v;
    return TryStrToTime(s, v, fs) ? v : def;
}
TDateTime StrToDateTimeDef(QStringView s, TDateTime def, const TFormatSettings& fs) {
    TDateTime v;
    return TryStrToDateTime(s, v, fs) ? v : def;
}

TTimeStamp DateTimeToTimeStamp(TDateTime value) {
    const double whole = std::trunc(value);
    if (!std::isfinite(value) || whole + kDateDelta < 1 || whole + kDateDelta > 3652059)
        throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    TTimeStamp r;
    double ms = std::round(std::fabs(value - whole) * kMSecsPerDay);
    int days = static_cast<int>(whole);
    if (ms >= kMSecsPerDay) { // rounds up into the next day, away from zero
        ms = 0;
        days += value < 0 ? -1 : 1;
    }
    r.Date = days + kDateDelta;
    r.Time = static_cast<std::int32_t>(ms);
    return r;
}

TDateTime TimeStampToDateTime(const TTimeStamp& stamp) {
    if (stamp.Time < 0 || stamp.Date <= 0)
        throw EConvertError(
            QStringLiteral("'%1.%2' is not a valid timestamp").arg(stamp.Date).arg(stamp.Time));
    const double days = stamp.Date - kDateDelta;
    const double t = stamp.Time / kMSecsPerDay;
    return days >= 0 ? days + t : days - t;
}

void IncAMonth(int& year, int& month, int& day, int numberOfMonths) {
    const int sign = numberOfMonths >= 0 ? 1 : -1;
    year += numberOfMonths / 12;
    month += numberOfMonths % 12;
    if (month < 1 || month > 12) {
        year += sign;
        month -= 12 * sign;
    }
    const int last = DaysInAMonth(year, month);
    if (day > last) day = last;
}

TDateTime IncMonth(TDateTime value, int numberOfMonths) {
    int y, m, d;
    DecodeDate(value, y, m, d);
    IncAMonth(y, m, d, numberOfMonths);
    TDateTime r = EncodeDate(y, m, d);
    ReplaceTime(r, value);
    return r;
}

void ReplaceTime(TDateTime& value, TDateTime newTime) noexcept {
    const double whole = std::trunc(value);
    const double frac = std::fabs(newTime - std::trunc(newTime));
    value = whole >= 0 ? whole + frac : whole - frac;
}

void ReplaceDate(TDateTime& value, TDateTime newDate) noexcept {
    TDateTime t = newDate;
    ReplaceTime(t, value);
    value = t;
}

bool DecodeDateFully(TDateTime value, int& year, int& month, int& day, int& dayOfWeek) noexcept {
    DecodeDate(value, year, month, day);
    dayOfWeek = DayOfWeek(value);
    return year != 0 && IsLeapYear(year);
}

TSystemTime DateTimeToSystemTime(TDateTime value) noexcept {
    int y, mo, d, dow, h, mi, s, ms;
    DecodeDateFully(value, y, mo, d, dow);
    DecodeTime(value, h, mi, s, ms);
    TSystemTime st;
    st.wYear = static_cast<std::uint16_t>(y);
    st.wMonth = static_cast<std::uint16_t>(mo);
    st.wDay = static_cast<std::uint16_t>(d);
    st.wDayOfWeek = static_cast<std::uint16_t>(dow > 0 ? dow - 1 : 0);
    st.wHour = static_cast<std::uint16_t>(h);
    st.wMinute = static_cast<std::uint16_t>(mi);
    st.wSecond = static_cast<std::uint16_t>(s);
    st.wMilliseconds = static_cast<std::uint16_t>(ms);
    return st;
}

TDateTime SystemTimeToDateTime(const TSystemTime& st) {
    const TDateTime date = EncodeDate(st.wYear, st.wMonth, st.wDay);
    const TDateTime time = EncodeTime(st.wHour, st.wMinute, st.wSecond, st.wMilliseconds);
    return date >= 0 ? date + time : date - time;
}

int CurrentYear() {
    int y, m, d;
    DecodeDate(Date(), y, m, d);
    return y;
}

bool TryFloatToDateTime(double value, TDateTime& result) noexcept {
    if (!(value >= kMinDateTime && value < std::trunc(kMaxDateTime) + 1.0)) return false;
    result = value;
    return true;
}

TDateTime FloatToDateTime(double value) {
    TDateTime r;
    if (!TryFloatToDateTime(value, r))
        throw EConvertError(
            QStringLiteral("'%1' is not a valid date and time").arg(Format(u"%g", {value})));
    return r;
}

} // namespace rtl
