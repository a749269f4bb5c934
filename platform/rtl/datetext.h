#pragma once
// Text to TDateTime with the platform's rules (StrToDate, StrToTime,
// StrToDateTime and their Try and Def forms).
//
// A date is two or three numbers separated by the settings' DateSeparator,
// in the order of ShortDateFormat (the first of its d, m, y letters decides:
// day-month-year, month-day-year or year-month-day); with two numbers the
// year is the current one; a year of one or two digits is placed within
// TwoDigitYearCenturyWindow years before the current year. A time is hours,
// then optionally minutes, seconds and milliseconds (TimeSeparator, and the
// DecimalSeparator before the milliseconds), with an AM/PM marker (the
// settings' or "AM"/"PM", any case) before or after it. Blanks around the
// parts are allowed. Failures raise EConvertError "'%s' is not a valid date",
// "... valid time" or "... valid date and time".

#include "platform/rtl/datetime.h"

#include <QStringView>
#include <string_view>

namespace rtl {

bool TryStrToDate(QStringView s, TDateTime& value,
                  const TFormatSettings& fs = defaultFormatSettings());
bool TryStrToTime(QStringView s, TDateTime& value,
                  const TFormatSettings& fs = defaultFormatSettings());
// A date with an optional time after it, or a time alone.
bool TryStrToDateTime(QStringView s, TDateTime& value,
                      const TFormatSettings& fs = defaultFormatSettings());

TDateTime StrToDate(QStringView s, const TFormatSettings& fs = defaultFormatSettings());
TDateTime StrToTime(QStringView s, const TFormatSettings& fs = defaultFormatSettings());
TDateTime StrToDateTime(QStringView s, const TFormatSettings& fs = defaultFormatSettings());
TDateTime StrToDateDef(QStringView s, TDateTime def,
                       const TFormatSettings& fs = defaultFormatSettings());
TDateTime StrToTimeDef(QStringView s, TDateTime def,
                       const TFormatSettings& fs = defaultFormatSettings());
TDateTime StrToDateTimeDef(QStringView s, TDateTime def,
                           const TFormatSettings& fs = defaultFormatSettings());

// 8-bit (cp1251) forms.
bool TryStrToDate(std::string_view s, TDateTime& value,
                  const TFormatSettings& fs = defaultFormatSettings());
bool TryStrToTime(std::string_view s, TDateTime& value,
                  const TFormatSettings& fs = defaultFormatSettings());
bool TryStrToDateTime(std::string_view s, TDateTime& value,
                      const TFormatSettings& fs = defaultFormatSettings());

} // namespace rtl
