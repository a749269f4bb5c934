#pragma once
// Unicode conversions that scripts reach through the System routines:
// UTF-7 (RFC 2152), UCS-4 arrays and UCS-2 byte strings.
//
// UCS-4 conversions treat a surrogate pair as the one character it stands
// for (the platform's routines took every UTF-16 unit as a character and cut
// values above U+FFFF to 16 bits, which broke such characters both ways).

#include <QString>
#include <QStringView>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rtl {

// UTF-7: letters, digits, "'(),-./:?", blank, tab, CR and LF stand for
// themselves, "+" is written "+-", everything else as "+" modified base64
// "-". The result is plain ASCII.
std::string WideStringToUTF7(QStringView s);
// Accepts directly encoded ASCII and base64 runs; raises EConvertError
// "Invalid UTF7" for bytes above 127, a "+" that opens no run (at the end,
// or before a character that is neither "-" nor base64), characters outside
// base64 that end a run with left-over bits, or a run whose left-over bits
// are not zero.
QString UTF7ToWideString(std::string_view s);

// One element per character (a surrogate pair is one character), then a 0.
std::vector<std::uint32_t> WideStringToUCS4String(QStringView s);
// Every element but the last; values above U+FFFF become surrogate pairs,
// values above U+10FFFF (no character) become U+FFFD.
QString UCS4StringToWideString(const std::vector<std::uint32_t>& s);

// The bytes read as UTF-16 little-endian units (an odd last byte is ignored).
QString UCS2ToWideString(std::string_view bytes);
// The UTF-16 little-endian bytes of s.
std::string WideStringToUCS2(QStringView s);

} // namespace rtl
