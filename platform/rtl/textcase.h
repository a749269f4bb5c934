#pragma once
// Letter case: locale comparisons, casing that keeps positions, and the one
// comparison for ASCII names.
//
// Three different promises, kept apart on purpose:
// - compareText/sameText/compareStr are the locale comparisons the program
//   sorts and matches user-visible text with (an ICU collator; see README.md
//   for the locale). They answer "how would a reader order these", so
//   "ё" sorts right after "е", and two texts can be "the same" while their
//   lengths differ.
// - upperCase/lowerCase map each character on its own (Unicode simple case
//   mapping) and never change the length, so a position found in the
//   upper-cased copy is the same position in the original. This is what
//   ignore-case search and replace rely on.
// - sameName/compareNames fold only the letters A to Z and compare code
//   units; nothing else about the text matters. Script IDs, unit names,
//   file extensions and other identifier-style names are compared with these.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <string>
#include <string_view>

namespace rtl {

// --- Locale comparisons (ICU collator) ------------------------------------------

// Case-insensitive comparison of the full texts: -1, 0 or 1. Accents and
// letters such as "ё"/"е" still differ; only letter case is ignored.
int compareText(QStringView a, QStringView b);
bool sameText(QStringView a, QStringView b);
// Case-sensitive locale comparison (lower case before upper case when the
// texts differ only in case): -1, 0 or 1.
int compareStr(QStringView a, QStringView b);
// 8-bit (cp1251) forms of the above.
int compareText(std::string_view a, std::string_view b);
bool sameText(std::string_view a, std::string_view b);
int compareStr(std::string_view a, std::string_view b);
// Sorts by compareText (or compareStr when caseSensitive), keeping the order
// of texts that compare equal.
void sortTexts(QStringList& list, bool caseSensitive = false);

// The ICU locale the comparisons use ("" is the root order). By default it is
// taken from the process locale (LC_ALL, LC_COLLATE, LANG); "C" and "POSIX"
// give the root order.
QString collationLocale();
// Pins the comparison locale (tests, start-up); an empty name is the root
// order. Takes effect for all threads at their next comparison.
void setCollationLocale(const QString& icuLocale);

// --- Casing that keeps the length ---------------------------------------------

// The simple upper/lower-case mapping of one UTF-16 unit (a surrogate half
// maps to itself).
char16_t upperChar(char16_t c) noexcept;
char16_t lowerChar(char16_t c) noexcept;
// Copies with each character mapped on its own; surrogate pairs are mapped as
// one character. The result has exactly the length of s.
QString upperCase(QStringView s);
QString lowerCase(QStringView s);
// cp1251 forms: a byte whose mapped character cp1251 lacks stays as it is.
std::string upperCase(std::string_view s);
std::string lowerCase(std::string_view s);

// --- ASCII names ------------------------------------------------------------------

// Only 'a'..'z' and 'A'..'Z' are folded (to upper case); every other unit or
// byte compares by its value, whatever letter it is. Equal means equal length
// and equal folded units. compareNames orders by the folded units: -1, 0, 1.
bool sameName(QStringView a, QStringView b) noexcept;
int compareNames(QStringView a, QStringView b) noexcept;
bool sameName(std::string_view a, std::string_view b) noexcept;
int compareNames(std::string_view a, std::string_view b) noexcept;
// ASCII-only casing of a name ('a'..'z' <-> 'A'..'Z').
QString asciiUpperCase(QStringView s);
QString asciiLowerCase(QStringView s);
std::string asciiUpperCase(std::string_view s);
std::string asciiLowerCase(std::string_view s);

} // namespace rtl
