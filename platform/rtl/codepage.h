#pragma once
// Code-page text. The process's 8-bit code page is Windows code page 1251:
// every 8-bit text of the program and of scripts (`string`, `Char`) holds
// cp1251 bytes and is converted to and from UTF-16 only through the functions
// below, never through an implicit UTF-8 path. Other code pages, named by
// their Windows numbers, go through ICU converters behind decode()/encode().

#include <QString>
#include <QStringView>
#include <optional>
#include <string>
#include <string_view>

namespace rtl {

// Windows code-page numbers with a meaning of their own here.
inline constexpr int kCodePageAcp = 0;       // the process's 8-bit code page (1251)
inline constexpr int kCodePageOem = 1;       // the OEM code page of a Russian system (866)
inline constexpr int kCodePageMac = 2;       // the Macintosh code page of that system (10007)
inline constexpr int kCodePageThreadAcp = 3; // as kCodePageAcp
inline constexpr int kCodePageAnsi = 1251;
inline constexpr int kCodePageUtf16LE = 1200;
inline constexpr int kCodePageUtf16BE = 1201;
inline constexpr int kCodePageUtf7 = 65000;
inline constexpr int kCodePageUtf8 = 65001;

// --- cp1251, table-driven both ways -------------------------------------------

// The UTF-16 unit of one cp1251 byte. Every byte has one, so any byte string
// survives fromAnsi() followed by toAnsi() unchanged.
char16_t ansiToWideChar(unsigned char c) noexcept;
// The cp1251 byte of one UTF-16 unit, '?' when the code page has none
// (surrogate halves included).
char wideToAnsiChar(char16_t c) noexcept;
// True when the unit has a cp1251 byte (so wideToAnsiChar does not answer a
// '?' of its own making).
bool isAnsiChar(char16_t c) noexcept;

QString fromAnsi(std::string_view s);
// Unmappable characters become '?'; a surrogate pair is one character and
// becomes one '?'.
std::string toAnsi(QStringView s);
std::u16string ansiToWide(std::string_view s);
std::string wideToAnsi(std::u16string_view s);

// --- UTF-8 and UTF-16 -----------------------------------------------------------

// Decodes UTF-8; every ill-formed sequence (stray continuation bytes, overlong
// forms, encoded surrogates, values above U+10FFFF, truncated sequences)
// becomes one U+FFFD per maximal ill-formed subpart, as the Unicode standard
// recommends.
QString fromUtf8(std::string_view s);
std::u16string utf8ToUtf16(std::string_view s);
// Encodes UTF-16 as UTF-8; a lone surrogate becomes U+FFFD.
std::string toUtf8(QStringView s);
std::string utf16ToUtf8(std::u16string_view s);
// A copy in which every lone surrogate is replaced by U+FFFD.
QString repairSurrogates(QStringView s);
bool hasLoneSurrogates(QStringView s) noexcept;

// --- Any code page by its Windows number ---------------------------------------

// True when decode()/encode() handle this number.
bool isCodePageKnown(int codePage) noexcept;
// The name of the code page (the ICU converter name for the ones ICU serves,
// "windows-1251", "UTF-8", ...); empty when unknown.
const char* codePageName(int codePage) noexcept;

// Bytes in the code page to UTF-16; bytes with no character become U+FFFD.
// Returns nullopt and, when error is given, a message naming the number for an
// unknown code page or a converter ICU cannot open.
std::optional<QString> decode(std::string_view bytes, int codePage, QString* error = nullptr);
// UTF-16 to bytes in the code page; characters the code page lacks become '?'
// (lone surrogates become U+FFFD in the Unicode encodings). Fails as decode().
std::optional<std::string> encode(QStringView text, int codePage, QString* error = nullptr);

} // namespace rtl
