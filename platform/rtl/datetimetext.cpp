/*
 * Converts TDateTime to and from the time-stamp and system-time records, does month arithmetic,
 * swaps date and time parts, and checks a float as a date, all on top of the encode and decode
 * routines of datetime.h. A TDateTime's sign covers both its day count and its time fraction. So
 * each step here that joins a date with a time adds the fraction for a non-negative day and
 * subtracts it for a negative one.
 */
#include "platform/rtl/datetimetext.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"

#include <cmath>

namespace rtl {

TTimeStamp DateTimeToTimeStamp(TDateTime value) {
    const double whole = std::trunc(value);
    if (!std::isfinite(value) || whole + kDateDelta < 1 || whole + kDateDelta > 3652059)
        throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    TTimeStamp r;
    // The fraction is taken as a magnitude: -1.25 gives whole -1 and 6 hours, 21600000 ms, stored
    // without sign in Time.
    double ms = std::round(std::fabs(value - whole) * kMSecsPerDay);
    int days = static_cast<int>(whole);
    if (ms >= kMSecsPerDay) { // rounds up into the next day, away from zero
        // A fraction within half a millisecond of 1, such as 0.9999999999, rounds to 86400000 ms,
        // so the stamp moves to the next day (the previous one for a negative value) at 0 ms.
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
    // For a date below kDateDelta the day count is negative and the time is subtracted, so Date
    // 693593 with 21600000 ms gives -1.25, the reverse of DateTimeToTimeStamp.
    const double days = stamp.Date - kDateDelta;
    const double t = stamp.Time / kMSecsPerDay;
    return days >= 0 ? days + t : days - t;
}

void IncAMonth(int& year, int& month, int& day, int numberOfMonths) {
    const int sign = numberOfMonths >= 0 ? 1 : -1;
    // The months split into years and a remainder of the same sign (-14 gives -1 year, -2 months),
    // so the month lands in -10..23 and one carry suffices: March minus 5 gives -2, so the year
    // drops by one and the month becomes 10.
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
    // Only the size of newTime's fraction is used, then given value's sign: 2.1 with newTime -3.75
    // becomes 2.75, and -2.1 becomes -2.75.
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
    // The record counts 0 = Sunday where DayOfWeek counts 1 = Sunday; a day of week of 0 or less
    // is stored as 0.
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
    // The negated test also rejects NaN, which fails every comparison; the upper bound 2958466 is
    // exclusive, so any time on MaxDateTime's day passes.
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
