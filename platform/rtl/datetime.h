#pragma once
// TDateTime and its routines with the platform's rules: a TDateTime is a
// double counting days since 1899-12-30 00:00, the fraction being the time of
// day; FormatDateTime takes the platform's format notation ("dd.mm.yyyy
// hh:nn:ss", "c", "ddddd", "am/pm" ...).

#include "platform/rtl/formatsettings.h"

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <cstdint>

namespace rtl {

using TDateTime = double;

inline constexpr double kMSecsPerDay = 86400000.0;
// Days from 0001-01-01 (day 1) to 1899-12-30 (TDateTime 0).
inline constexpr int kDateDelta = 693594;

bool IsLeapYear(int year) noexcept;
// Days in the month (28..31), 0 for a month outside 1..12.
int DaysInAMonth(int year, int month) noexcept;

// Year 1..9999, month 1..12, a day of that month.
bool TryEncodeDate(int year, int month, int day, TDateTime& result) noexcept;
// As TryEncodeDate; raises EConvertError "Invalid argument to date encode".
TDateTime EncodeDate(int year, int month, int day);
// Hour 0..23, minute 0..59, second 0..59, millisecond 0..999.
bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& result) noexcept;
// As TryEncodeTime; raises EConvertError "Invalid argument to time encode".
TDateTime EncodeTime(int hour, int min, int sec, int msec);
// The calendar date of a TDateTime; all zero outside the years 1..9999.
void DecodeDate(TDateTime value, int& year, int& month, int& day) noexcept;
// The time of day, rounded to the millisecond (never 24:00:00.000).
void DecodeTime(TDateTime value, int& hour, int& min, int& sec, int& msec) noexcept;
// 1 = Sunday .. 7 = Saturday.
int DayOfWeek(TDateTime value) noexcept;

// The local date and time now, today at midnight, and the time of day now.
TDateTime Now();
TDateTime Date();
TDateTime Time();

TDateTime DateTimeFromQDateTime(const QDateTime& value);
// Local time; an invalid QDateTime for a value outside the years 1..9999.
QDateTime DateTimeToQDateTime(TDateTime value);

// Formats with the platform's notation; an empty format is "c" (short date,
// then the long time unless the value is exactly midnight).
QString FormatDateTime(QStringView format, TDateTime value,
                       const TFormatSettings& fs = defaultFormatSettings());
QString DateTimeToStr(TDateTime value, const TFormatSettings& fs = defaultFormatSettings());
QString DateToStr(TDateTime value, const TFormatSettings& fs = defaultFormatSettings());
QString TimeToStr(TDateTime value, const TFormatSettings& fs = defaultFormatSettings());

// Packed FAT date and time (high 16 bits the date, low 16 bits the time,
// both local): the date and time it encodes, false when either is invalid.
bool TryFileDateToDateTime(int32_t fileDate, TDateTime& result) noexcept;
// As TryFileDateToDateTime; raises EConvertError for an invalid packed value.
TDateTime FileDateToDateTime(int32_t fileDate);
// The packed form of a TDateTime (seconds in 2-second steps); 0 for years
// outside 1980..2107, which the format cannot hold.
int32_t DateTimeToFileDate(TDateTime value) noexcept;

} // namespace rtl
