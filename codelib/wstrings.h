#pragma once
// The program's wide-string primitives over UTF-16 text: zero-terminated
// buffer routines, comparisons, splitting, searching, path slashes, quoting
// and replacing, and the formatting of sizes, attributes and times that users
// and scripts see. Plain functions without state, callable from any thread.
//
// Across all of them: a search never matches half of a surrogate pair, and
// case-insensitive work maps each character on its own (the length never
// changes), so positions found ignoring case are valid in the original text.
// Results that scripts see as `string` are 8-bit cp1251 text (std::string).

#include <QString>
#include <QStringView>

#include <cstdint>
#include <string>
#include <string_view>

namespace codelib {

// --- Zero-terminated buffers (program code only) ------------------------------

// Stores value in count 32-bit words at dest (nothing for count <= 0); up to
// 32 words are stored without a loop.
void FillDWord(uint32_t value, void* dest, int count) noexcept;
// As FillDWord, arguments in this order; returns value.
uint32_t FillDWords(void* dest, int count, uint32_t value) noexcept;
// Copies count 32-bit words, the areas may overlap; nothing when source is
// dest. Returns count.
int MoveDWords(const void* source, void* dest, int count) noexcept;
// A zero-filled block of count * 2 + 4 bytes whose first 32-bit word holds
// that size; returns the address behind the size word (room for exactly
// count units), nullptr for a negative or too large count.
char16_t* AllocWideBuffer(int count) noexcept;
// Frees a buffer of AllocWideBuffer; nullptr is ignored.
void FreeWideBuffer(char16_t* buffer) noexcept;

// A null text counts as the empty text in all of these.
int StrLenW(const char16_t* text) noexcept;
// The first occurrence of unit (the terminating zero counts as part of the
// text), or nullptr.
const char16_t* StrScanW(const char16_t* text, char16_t unit) noexcept;
// The last occurrence of unit (the terminator counts), or nullptr.
const char16_t* StrRScanW(const char16_t* text, char16_t unit) noexcept;
// The first occurrence of sub, or nullptr when either is null, sub is empty
// or longer than text.
const char16_t* StrPosW(const char16_t* text, const char16_t* sub) noexcept;
const char16_t* StrEndW(const char16_t* text) noexcept;
// 0 when equal, else the difference of the first differing units after the
// code-point fix-up (surrogates moved above all other units), so the sign
// gives code-point order.
int StrCompW(const char16_t* text1, const char16_t* text2) noexcept;
// Locale comparison ignoring case over the zero-terminated texts: -1, 0, 1.
int StrICompW(const char16_t* text1, const char16_t* text2);
// Copies up to maxLen units, or up to the source's terminator, then
// terminates dest (which has room for maxLen + 1 units). A surrogate pair that
// maxLen would cut is left out whole. Returns dest.
char16_t* StrLCopyW(char16_t* dest, const char16_t* source, int maxLen) noexcept;

// --- Counted UTF-16 strings -----------------------------------------------------

// a when not empty, else b when not empty, else c.
QString FirstNonEmpty(const QString& a, const QString& b, const QString& c);
// Locale comparison ignoring case over the full lengths: -1, 0, 1.
int CompareTextW(QStringView s1, QStringView s2);
bool SameTextW(QStringView s1, QStringView s2);
// Equal unit for unit up to the first zero unit of each (StrCompW = 0).
bool SameStrW(QStringView s1, QStringView s2) noexcept;
// 1-based position of the last character of s that occurs in delimiters
// (whole characters: a surrogate pair is one); 0 when none. A zero unit
// never matches.
int LastDelimiter(QStringView delimiters, QStringView s) noexcept;
// The text before the first separator; str keeps the text after it. Without
// a separator the result is all of str and str becomes empty.
QString Parse(QString& str, QChar separator);
// As Parse with a separator string (an empty separator is never found).
QString ParseEx(QString& str, QStringView separator);
// fileName with a trailing separator: empty stays empty, a name ending in "/"
// or "\" is unchanged, otherwise "/" is appended.
QString AddSlash(const QString& fileName);
// fileName without one trailing "/" or "\".
QString DelSlash(const QString& fileName);
// 1-based position of sub in s, 0 when absent; both are searched only up to
// their first zero unit.
int PosW(QStringView sub, QStringView s) noexcept;
// As PosW, searching from offset (1-based) on; offset 0 (or below 1) is PosW.
int PosExW(QStringView sub, QStringView s, int offset) noexcept;
// 1-based position of ch in s at or after index; 0 when s is empty, index is
// outside 1..length or ch does not occur there.
int CharPos(QStringView s, QChar ch, int index) noexcept;
// s enclosed in quote, every quote inside doubled. The doubling stops at a
// zero unit (text after it is dropped); s without quote before its first
// zero is enclosed whole.
QString QuotedStr(QStringView s, QChar quote);
// Upper-case copy of the same length (each character mapped on its own).
QString UpperCaseW(QStringView s);

enum TReplaceFlag : unsigned { rfReplaceAll = 1, rfIgnoreCase = 2 };
using TReplaceFlags = unsigned;

// Replaces oldPattern by newPattern, left to right, continuing after each
// replacement; only the first without rfReplaceAll; ignoring case with
// rfIgnoreCase. With wholeWord an occurrence counts only when the characters
// around it are absent, blanks or punctuation (Unicode space, punctuation and
// symbol categories); one that does not count is kept and the search goes on
// after it. An empty oldPattern replaces nothing.
QString StringReplaceEx(QStringView s, QStringView oldPattern, QStringView newPattern,
                        TReplaceFlags flags, bool wholeWord);
QString ReplaceAll(QStringView s, QStringView oldPattern, QStringView newPattern,
                   bool wholeWord = false);
QString ReplaceAllText(QStringView s, QStringView oldPattern, QStringView newPattern,
                       bool wholeWord = false);

// --- Conversions and formatting -------------------------------------------------

// Decimal text of value padded with "0" to digits characters; for a negative
// value the zeros go between the minus sign and the digits ("-05").
std::string IntToDigits(int64_t value, int digits);
// Empty is false; an integer is true when > 0, else a number (locale decimal
// separator) when > 0, else true for "True", "Yes", "T", "Y" in any case.
bool TextToBool(std::string_view s);
bool TextToBool(QStringView s);
// A file time (100-ns ticks since 1601-01-01 UTC) as a packed FAT date and
// time in local time: high 16 bits the date, low 16 bits the time. 0 (an
// invalid date) for times the FAT format cannot hold (before 1980, after 2107).
int32_t FileTimeToFileDate(int64_t fileTime);
// The packed local date and time in the default short-date and long-time
// format; empty when the date or the time is invalid.
QString FormatFileDate(int32_t fileDate);
// "" for -1, "0 KB" for 0; quickly: kilobytes rounded up, grouped, " KB";
// else two decimals and " KB", " MB" or " GB".
std::string FormatFileSize(int64_t fileSize, bool quickConvert);
// "rahsce" with "-" for each attribute bit that is missing.
std::string FormatAttr(uint32_t attr);
// hours:minutes:seconds, two digits each (hours not limited).
std::string FormatTime(int64_t seconds);
// minutes:seconds.milliseconds (2, 2 and 3 digits; minutes not limited).
std::string FormatTimeMSecs(int64_t milliSeconds);

} // namespace codelib
