/*
 * Converts between calendar dates, times of day and TDateTime, a double whose whole part is a day
 * number offset by kDateDelta and whose fraction is the time of day. split breaks a value into a
 * day number and milliseconds, decodeDay turns the day number into year, month and day, and the
 * encode functions go the other way. DateFormatter builds the text of FormatDateTime from these
 * decoded fields and the format settings. The file-date functions pack and unpack a 32-bit date
 * and time word, and the QDateTime functions go through local time.
 */
#include "platform/rtl/datetime.h"

#include "platform/rtl/exceptions.h"

#include <cmath>

namespace rtl {

namespace {

// Days in 1, 4, 100 and 400 Gregorian years, used to peel whole spans of years off a day number.
constexpr int kD1 = 365, kD4 = 1461, kD100 = 36524, kD400 = 146097;
// 9999-12-31 as a day number counted from 0001-01-01 = 1.
constexpr int kMaxDay = 3652059;

// Row 0 for common years, row 1 for leap years, indexed by the result of IsLeapYear.
const int kMonthDays[2][12] = {{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
                               {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}};

// Day number (0001-01-01 = 1) and milliseconds of the day, as the platform
// splits a TDateTime: the date is the truncated value, the time the absolute
// fraction. False when the value lies outside the years 1..9999.
bool split(TDateTime value, int& day, int& msec) {
    // NaN and infinities have no day number.
    if (!std::isfinite(value)) return false;
    const double whole = std::trunc(value);
    // The range is checked on the double before the int conversion, so huge values cannot overflow
    // it.
    if (whole + kDateDelta < 1 || whole + kDateDelta > kMaxDay) return false;
    day = static_cast<int>(whole) + kDateDelta;
    // A negative value such as -1.25 splits into day -1 and a positive quarter day, 06:00.
    double ms = std::round(std::fabs(value - whole) * kMSecsPerDay);
    // Rounding up to a whole day would read as 24:00; keep the last millisecond.
    msec = ms >= kMSecsPerDay ? static_cast<int>(kMSecsPerDay) - 1 : static_cast<int>(ms);
    return true;
}

// t counts days with 0001-01-01 = 1; it is made zero-based, and whole 400-, 100-, 4- and 1-year
// spans are taken off in turn.
void decodeDay(int t, int& year, int& month, int& day) {
    --t;
    int y = 1;
    while (t >= kD400) {
        t -= kD400;
        y += 400;
    }
    int i = t / kD100, d = t % kD100;
    // A quotient of 4 only occurs on the last day of a 400-year cycle, so that day is kept in the
    // fourth century as its day 36524.
    if (i == 4) {
        --i;
        d += kD100;
    }
    y += i * 100;
    i = d / kD4;
    d %= kD4;
    y += i * 4;
    i = d / kD1;
    d %= kD1;
    // The last day of a leap year also gives 4 here: for t = 1461 (0004-12-31) d is 0, and it
    // becomes year offset 3 and day 365, which the month walk ends on December 31.
    if (i == 4) {
        --i;
        d += kD1;
    }
    y += i;
    // Whole months are subtracted, leaving m as the month index and d as the zero-based day within
    // it.
    const int* table = kMonthDays[IsLeapYear(y)];
    int m = 0;
    while (d >= table[m]) {
        d -= table[m];
        ++m;
    }
    year = y;
    month = m + 1;
    day = d + 1;
}

// Pads with zeros to at least digits but never cuts, so number(5, 4) is "0005" and number(12345,
// 4) stays "12345".
QString number(int value, int digits) {
    return QString::number(value).rightJustified(digits, u'0');
}

// word must be upper-case ASCII; only a..z in s are folded, and running past the end of s fails
// the match.
bool startsWithNoCase(QStringView s, qsizetype at, const char* word) {
    for (qsizetype k = 0; word[k]; ++k) {
        if (at + k >= s.size()) return false;
        char16_t c = s[at + k].unicode();
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
        if (c != static_cast<unsigned char>(word[k])) return false;
    }
    return true;
}

class DateFormatter {
public:
    // For a value outside the years 1..9999 the date fields and dow_ stay 0, so names are left out
    // and the time reads 00:00:00.000.
    DateFormatter(TDateTime value, const TFormatSettings& fs) : value_(value), fs_(fs) {
        int day = 0, ms = 0;
        if (split(value, day, ms)) {
            decodeDay(day, year_, month_, day_);
            // Day 1, a Monday, gives 2, so 1..7 runs from Sunday to Saturday and indexes the
            // day-name arrays as dow_ - 1.
            dow_ = day % 7 + 1;
        }
        hour_ = ms / 3600000;
        min_ = ms / 60000 % 60;
        sec_ = ms / 1000 % 60;
        msec_ = ms % 1000;
    }

    QString run(QStringView format) {
        // An empty format acts like "C": the short date, plus the long time when the time is not
        // midnight.
        append(format.isEmpty() ? QStringView(u"C") : format, 0);
        return out_;
    }

private:
    void append(QStringView f, int level) {
        // Formats nest (ddddd, c, t expand to other formats) two levels deep.
        if (level >= 2) return;
        // The last letter seen decides whether M means minutes: right after an H it becomes N, so
        // in "hh:mm" the mm prints minutes and in "mm/dd" the month. Non-letters do not reset it.
        char16_t lastToken = u' ';
        const qsizetype n = f.size();
        qsizetype i = 0;
        // Length of the run of the current letter starting at i, ignoring case, so "yyYY" is one
        // run of 4.
        auto count = [&](char16_t first) {
            qsizetype c = 1;
            while (i + c < n && (f[i + c].unicode() | 0x20) == (first | 0x20))
                ++c;
            return c;
        };
        while (i < n) {
            const char16_t starter = f[i].unicode();
            char16_t token = starter;
            if (token >= u'a' && token <= u'z') token = static_cast<char16_t>(token - 32);
            if (token >= u'A' && token <= u'Z') {
                if (token == u'M' && lastToken == u'H') token = u'N';
                lastToken = token;
            }
            switch (token) {
            case u'Y': {
                qsizetype c = count(starter);
                // One or two letters give the two-digit year, three or more the four-digit one.
                out_ += c <= 2 ? number(year_ % 100, 2) : number(year_, 4);
                i += c;
                break;
            }
            case u'G': // era names exist only for calendars this program never uses
                i += count(starter);
                break;
            case u'E': {
                qsizetype c = count(starter);
                // One letter prints the full year, and more letters pad it to at least two digits.
                out_ += c == 1 ? QString::number(year_) : number(year_, 2);
                i += c;
                break;
            }
            case u'M': {
                qsizetype c = count(starter);
                // One or two letters give the number, three the short and four or more the long
                // month name; names are left out when month_ is 0.
                if (c == 1)
                    out_ += QString::number(month_);
                else if (c == 2)
                    out_ += number(month_, 2);
                else if (month_ >= 1)
                    out_ +=
                        c == 3 ? fs_.ShortMonthNames[month_ - 1] : fs_.LongMonthNames[month_ - 1];
                i += c;
                break;
            }
            case u'D': {
                qsizetype c = count(starter);
                if (c == 1)
                    out_ += QString::number(day_);
                else if (c == 2)
                    out_ += number(day_, 2);
                else if (c == 3 && dow_)
                    out_ += fs_.ShortDayNames[dow_ - 1];
                else if (c == 4 && dow_)
                    out_ += fs_.LongDayNames[dow_ - 1];
                else if (c == 5)
                    append(fs_.ShortDateFormat, level + 1);
                else if (c >= 6)
                    append(fs_.LongDateFormat, level + 1);
                i += c;
                break;
            }
            case u'H': {
                qsizetype c = count(starter);
                i += c;
                int h = hour_;
                // i already points past the H run, so the look-ahead starts after it; on the
                // 12-hour clock 0 and 12 both print as 12, and 13 prints as 1.
                if (twelveHourAhead(f, i)) {
                    h %= 12;
                    if (h == 0) h = 12;
                }
                out_ += c == 1 ? QString::number(h) : number(h, 2);
                break;
            }
            case u'N': {
                qsizetype c = count(starter);
                out_ += c == 1 ? QString::number(min_) : number(min_, 2);
                i += c;
                break;
            }
            case u'S': {
                qsizetype c = count(starter);
                out_ += c == 1 ? QString::number(sec_) : number(sec_, 2);
                i += c;
                break;
            }
            case u'T': {
                qsizetype c = count(starter);
                append(c == 1 ? fs_.ShortTimeFormat : fs_.LongTimeFormat, level + 1);
                i += c;
                break;
            }
            case u'Z': {
                qsizetype c = count(starter);
                // One or two letters print milliseconds unpadded, three or more pad them to three
                // digits.
                out_ += c <= 2 ? QString::number(msec_) : number(msec_, 3);
                i += c;
                break;
            }
            case u'A':
                // The AM/PM and A/P forms copy the chosen half from the format itself, keeping its
                // case, so "am/pm" at 14:00 gives "pm". Longer patterns are tried before their
                // prefixes, and an "a" that starts none of them is copied as it is.
                if (startsWithNoCase(f, i, "AM/PM")) {
                    out_ += f.mid(hour_ >= 12 ? i + 3 : i, 2);
                    i += 5;
                } else if (startsWithNoCase(f, i, "A/P")) {
                    out_ += f.mid(hour_ >= 12 ? i + 2 : i, 1);
                    i += 3;
                } else if (startsWithNoCase(f, i, "AMPM")) {
                    out_ += hour_ < 12 ? fs_.TimeAMString : fs_.TimePMString;
                    i += 4;
                } else if (startsWithNoCase(f, i, "AAAA")) {
                    if (dow_) out_ += fs_.LongDayNames[dow_ - 1];
                    i += 4;
                } else if (startsWithNoCase(f, i, "AAA")) {
                    if (dow_) out_ += fs_.ShortDayNames[dow_ - 1];
                    i += 3;
                } else {
                    out_ += QChar(starter);
                    ++i;
                }
                break;
            case u'C': {
                i += count(starter);
                append(fs_.ShortDateFormat, level + 1);
                // The time is added only when some part of the time of day is nonzero.
                if (hour_ || min_ || sec_ || msec_) {
                    out_ += u' ';
                    append(fs_.LongTimeFormat, level + 1);
                }
                break;
            }
            case u'/':
                // A null separator in the settings drops the character from the output.
                if (!fs_.DateSeparator.isNull()) out_ += fs_.DateSeparator;
                ++i;
                break;
            case u':':
                if (!fs_.TimeSeparator.isNull()) out_ += fs_.TimeSeparator;
                ++i;
                break;
            case u'\'':
            // Quoted text is copied without its quotes up to the same quote character; an unclosed
            // quote copies the rest of the format.
            case u'"': {
                qsizetype j = i + 1;
                while (j < n && f[j].unicode() != starter)
                    ++j;
                out_ += f.mid(i + 1, j - i - 1);
                i = j < n ? j + 1 : j;
                break;
            }
            default:
                out_ += QChar(starter);
                ++i;
                break;
            }
        }
    }

    // An hour is on the 12-hour clock when the next unquoted "a" or "h" of
    // the format starts an AM/PM field.
    static bool twelveHourAhead(QStringView f, qsizetype i) {
        // Both quote characters toggle one flag, so quoted text is skipped: "hh:mm AM/PM" gives
        // true, while "hh:mm:ss" and "h 'am/pm'" give false.
        bool quoted = false;
        for (; i < f.size(); ++i) {
            char16_t c = f[i].unicode();
            if (c == u'\'' || c == u'"') {
                quoted = !quoted;
            } else if (!quoted && (c == u'a' || c == u'A')) {
                return startsWithNoCase(f, i, "AM/PM") || startsWithNoCase(f, i, "A/P") ||
                       startsWithNoCase(f, i, "AMPM");
            } else if (!quoted && (c == u'h' || c == u'H')) {
                return false;
            }
        }
        return false;
    }

    TDateTime value_;
    // A reference, so the formatter must not outlive the settings it was given.
    const TFormatSettings& fs_;
    QString out_;
    int year_ = 0, month_ = 0, day_ = 0, dow_ = 0;
    int hour_ = 0, min_ = 0, sec_ = 0, msec_ = 0;
};

} // namespace

bool IsLeapYear(int year) noexcept {
    // Gregorian rule: 1900 is not a leap year, 2000 is.
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInAMonth(int year, int month) noexcept {
    if (month < 1 || month > 12) return 0;
    return kMonthDays[IsLeapYear(year)][month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& result) noexcept {
    // Parts out of range give false and leave result untouched.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInAMonth(year, month))
        return false;
    // day becomes the day of the year, then the days of all earlier years are added, so 0001-01-01
    // counts as 1, the same count split gets back by adding kDateDelta.
    for (int m = 1; m < month; ++m)
        day += DaysInAMonth(year, m);
    const int y = year - 1;
    result = static_cast<double>(y * 365 + y / 4 - y / 100 + y / 400 + day - kDateDelta);
    return true;
}

TDateTime EncodeDate(int year, int month, int day) {
    TDateTime r;
    if (!TryEncodeDate(year, month, day, r))
        throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    return r;
}

bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& result) noexcept {
    if (hour < 0 || hour > 23 || min < 0 || min > 59 || sec < 0 || sec > 59 || msec < 0 ||
        msec > 999)
        return false;
    // The time is the milliseconds elapsed as a fraction of kMSecsPerDay, with no date part.
    result = (hour * 3600000.0 + min * 60000.0 + sec * 1000.0 + msec) / kMSecsPerDay;
    return true;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec) {
    TDateTime r;
    if (!TryEncodeTime(hour, min, sec, msec, r))
        throw EConvertError(QStringLiteral("Invalid argument to time encode"));
    return r;
}

void DecodeDate(TDateTime value, int& year, int& month, int& day) noexcept {
    int t = 0, ms = 0;
    // Values out of range give year, month and day of 0.
    year = month = day = 0;
    if (split(value, t, ms)) decodeDay(t, year, month, day);
}

void DecodeTime(TDateTime value, int& hour, int& min, int& sec, int& msec) noexcept {
    int t = 0, ms = 0;
    // When split fails, ms stays 0 and the time reads as midnight.
    split(value, t, ms);
    hour = ms / 3600000;
    min = ms / 60000 % 60;
    sec = ms / 1000 % 60;
    msec = ms % 1000;
}

int DayOfWeek(TDateTime value) noexcept {
    int t = 0, ms = 0;
    // 0 marks a value with no valid date; otherwise 1..7, Sunday first.
    if (!split(value, t, ms)) return 0;
    return t % 7 + 1;
}

TDateTime DateTimeFromQDateTime(const QDateTime& value) {
    // The fields are read in local time, so a UTC QDateTime is shifted first.
    const QDateTime local = value.toLocalTime();
    const QDate d = local.date();
    const QTime t = local.time();
    TDateTime date = 0, time = 0;
    TryEncodeDate(d.year(), d.month(), d.day(), date);
    TryEncodeTime(t.hour(), t.minute(), t.second(), t.msec(), time);
    // A negative date subtracts the time, so that the absolute fraction taken by split still reads
    // as the time of day.
    return date >= 0 ? date + time : date - time;
}

QDateTime DateTimeToQDateTime(TDateTime value) {
    int y, mo, d, h, mi, s, ms;
    DecodeDate(value, y, mo, d);
    // A year of 0 marks a value DecodeDate rejected, and gives a default-constructed, invalid
    // QDateTime.
    if (y == 0) return {};
    DecodeTime(value, h, mi, s, ms);
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::LocalTime);
}

TDateTime Now() {
    return DateTimeFromQDateTime(QDateTime::currentDateTime());
}
TDateTime Date() {
    // Whole days of Now: today at midnight.
    return std::trunc(Now());
}
TDateTime Time() {
    const TDateTime now = Now();
    // Only the fraction of Now, with no date part.
    return now - std::trunc(now);
}

QString FormatDateTime(QStringView format, TDateTime value, const TFormatSettings& fs) {
    return DateFormatter(value, fs).run(format);
}

QString DateTimeToStr(TDateTime value, const TFormatSettings& fs) {
    // "c" gives the short date plus, unless it is midnight, the long time.
    return FormatDateTime(u"c", value, fs);
}
QString DateToStr(TDateTime value, const TFormatSettings& fs) {
    return FormatDateTime(fs.ShortDateFormat, value, fs);
}
QString TimeToStr(TDateTime value, const TFormatSettings& fs) {
    return FormatDateTime(fs.LongTimeFormat, value, fs);
}

bool TryFileDateToDateTime(int32_t fileDate, TDateTime& result) noexcept {
    // The upper 16 bits hold the date (year since 1980 in 7 bits, month in 4, day in 5) and the
    // lower 16 the time (hour 5, minute 6, halved seconds 5); a zero word has month 0 and fails.
    const uint32_t v = static_cast<uint32_t>(fileDate);
    const int year = static_cast<int>(v >> 25) + 1980, month = (v >> 21) & 0xF,
              day = (v >> 16) & 0x1F;
    const int hour = (v >> 11) & 0x1F, min = (v >> 5) & 0x3F, sec = (v & 0x1F) * 2;
    TDateTime date, time;
    if (!TryEncodeDate(year, month, day, date) || !TryEncodeTime(hour, min, sec, 0, time))
        return false;
    // Dates from 1980 on are positive, so the time is simply added.
    result = date + time;
    return true;
}

TDateTime FileDateToDateTime(int32_t fileDate) {
    TDateTime r;
    if (!TryFileDateToDateTime(fileDate, r))
        throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    return r;
}

int32_t DateTimeToFileDate(TDateTime value) noexcept {
    int y, mo, d, h, mi, s, ms;
    DecodeDate(value, y, mo, d);
    // Only 1980..2107 fits the 7-bit year field; other years and invalid values give 0.
    if (y < 1980 || y > 2107) return 0;
    DecodeTime(value, h, mi, s, ms);
    const uint32_t date = static_cast<uint32_t>((y - 1980) << 9 | mo << 5 | d);
    // Seconds are halved, so an odd second rounds down: 10:15:31 is stored as 10:15:30.
    const uint32_t time = static_cast<uint32_t>(h << 11 | mi << 5 | s / 2);
    return static_cast<int32_t>(date << 16 | time);
}

} // namespace rtl
