#pragma once
// Windows locale identifiers (LCID) and font character sets, and what they
// mean on this system: the locale's name, its ANSI code page and its format
// settings. A table of the locales and character sets Windows defines for
// the languages with an ANSI code page; an LCID not in the table is looked
// up by its primary language, and one without a match stands for the
// process locale.

#include "platform/rtl/formatsettings.h"

#include <QLocale>
#include <cstdint>
#include <optional>

namespace rtl {

inline constexpr std::uint32_t kLocaleUserDefault = 0x0400;
inline constexpr std::uint32_t kLocaleSystemDefault = 0x0800;
inline constexpr std::uint32_t kLocaleInvariant = 0x007F;

// The locale an LCID names: the default ones and unknown ones give the
// process locale; the invariant one the C locale.
QLocale localeOfLcid(std::uint32_t lcid);
// The default ANSI code page of the locale; the process's 8-bit code page
// (1251) for locales the table does not know.
unsigned LCIDToCodePage(std::uint32_t lcid);
// The format settings of the locale (GetLocaleFormatSettings).
TFormatSettings formatSettingsOfLcid(std::uint32_t lcid);

// The ANSI code page of a font character set (ANSI_CHARSET 0 → 1252,
// RUSSIAN_CHARSET 204 → 1251 ...), or nullopt for a set that has none
// (DEFAULT_CHARSET, OEM_CHARSET and unknown numbers).
std::optional<unsigned> charSetCodePage(unsigned charset) noexcept;
// As charSetCodePage; raises EOSError with the system's "The parameter is
// incorrect" for a set without a code page.
unsigned CharSetToCodePage(unsigned charset);

// The ANSI code page of the keyboard's language. The keyboard layout is the
// desktop's business; its language is taken to be that of the process
// locale, so a Russian system answers 1251.
unsigned KeyboardCodePage();
// The character of a key code: codes of 256 and above as they are, lower
// ones converted from the keyboard code page.
char16_t KeyUnicode(std::uint16_t charCode);

} // namespace rtl
