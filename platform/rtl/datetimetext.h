#pragma once
// Date and time routines beyond datetime.h and datetext.h, with the
// platform's rules: time stamps, month arithmetic, replacing the date or
// time part, the system-time record, and the checked float-to-date
// conversion.

#include "platform/rtl/datetime.h"

#include <cstdint>

namespace rtl {

// Milliseconds of the day and days since 0001-01-01 (day 1).
struct TTimeStamp {
    std::int32_t Time = 0;
    std::int32_t Date = 0;
    friend bool operator==(const TTimeStamp&, const TTimeStamp&) = default;
};

// The system's broken-down time; wDayOfWeek 0 = Sunday.
struct TSystemTime {
    std::uint16_t wYear = 0, wMonth = 0, wDayOfWeek = 0, wDay = 0;
    std::uint16_t wHour = 0, wMinute = 0, wSecond = 0, wMilliseconds = 0;
};

// Date: DateDelta + whole days; Time: the absolute fraction in milliseconds.
// Raises EConvertError for a value outside the years 1..9999.
TTimeStamp DateTimeToTimeStamp(TDateTime value);
// Raises EConvertError "'%d.%d' is not a valid timestamp" for a negative time
// or a date below 1.
TDateTime TimeStampToDateTime(const TTimeStamp& stamp);

// The same day numberOfMonths later (or earlier), the day clipped to the
// month's length; the time of day is kept.
TDateTime IncMonth(TDateTime value, int numberOfMonths);
void IncAMonth(int& year, int& month, int& day, int numberOfMonths);
// Keeps the date of value and takes the time of day of newTime (and the
// other way round).
void ReplaceTime(TDateTime& value, TDateTime newTime) noexcept;
void ReplaceDate(TDateTime& value, TDateTime newDate) noexcept;
// DecodeDate plus the day of the week (1 = Sunday); answers IsLeapYear(year).
bool DecodeDateFully(TDateTime value, int& year, int& month, int& day, int& dayOfWeek) noexcept;
TSystemTime DateTimeToSystemTime(TDateTime value) noexcept;
// Raises EConvertError for an invalid date or time in the record.
TDateTime SystemTimeToDateTime(const TSystemTime& st);
int CurrentYear();

// MinDateTime (0100-01-01) and the end of MaxDateTime's day (9999-12-31).
inline constexpr double kMinDateTime = -657434.0;
inline constexpr double kMaxDateTime = 2958465.99999;
// The value when it lies in that range.
bool TryFloatToDateTime(double value, TDateTime& result) noexcept;
// Raises EConvertError "'%g' is not a valid date and time".
TDateTime FloatToDateTime(double value);

} // namespace rtl
