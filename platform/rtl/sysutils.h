#pragma once
// SysUtils routines that the other files of this library do not hold:
// Boolean text, the checked float-to-currency conversion, disk space, the
// Windows version the program reports, and the system beep.

#include "platform/rtl/format.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <functional>

namespace rtl {

// --- Boolean text -------------------------------------------------------------

inline constexpr const char16_t* kDefaultTrueBoolStr = u"True";
inline constexpr const char16_t* kDefaultFalseBoolStr = u"False";

// With useBoolStrs "True"/"False", else "-1"/"0" (the platform's numbers).
QString BoolToStr(bool value, bool useBoolStrs);
// A number (non-zero is true, with the settings' decimal separator), or
// "True"/"False" without regard to case.
bool TryStrToBool(QStringView s, bool& value,
                  const TFormatSettings& fs = defaultFormatSettings()) noexcept;
// Raises EConvertError "'%s' is not a valid boolean value".
bool StrToBool(QStringView s, const TFormatSettings& fs = defaultFormatSettings());
bool StrToBoolDef(QStringView s, bool def,
                  const TFormatSettings& fs = defaultFormatSettings()) noexcept;

// --- Currency -----------------------------------------------------------------

// False when the value does not fit Currency's range.
bool TryFloatToCurr(double value, Currency& result) noexcept;
// Raises EConvertError "'%s' is not a valid currency value".
Currency FloatToCurr(double value);
Currency StrToCurrDef(QStringView s, Currency def,
                      const TFormatSettings& fs = defaultFormatSettings()) noexcept;

// --- Disks ----------------------------------------------------------------------

// Free and total bytes of a drive: 0 is the current folder's file system and
// 3 ("C:") the root file system, the system drive of this program; any other
// drive number answers -1, as the platform answers for a drive that is absent.
std::int64_t DiskFree(int drive);
std::int64_t DiskSize(int drive);

// --- The system --------------------------------------------------------------

// The Windows version the program reports to scripts: NT 6.1 (Windows 7),
// whose features the program's Linux services stand in for.
inline constexpr int kWin32MajorVersion = 6;
inline constexpr int kWin32MinorVersion = 1;
// True when the reported version is at least major.minor.
bool CheckWin32Version(int major, int minor) noexcept;

// The system's beep. The visual layer installs the desktop's (nullptr
// restores the built-in one, which rings the terminal bell when the standard
// error is a terminal).
void setBeepHandler(std::function<void()> handler);
void Beep();

} // namespace rtl
