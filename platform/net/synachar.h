#pragma once
// Character sets for scripts: conversion of 8-bit texts between the 108
// sets of TMimeChar (through the C library's iconv), their MIME names, their
// byte-order marks, and the process's own code pages (cp1251 for ANSI,
// cp866 for OEM). A set that iconv lacks (README.md lists them) converts
// nothing: the text comes back unchanged.

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace net::syna {

// The character sets, numbered from 0 in this order.
enum class TMimeChar : uint8_t {
    ISO_8859_1,
    ISO_8859_2,
    ISO_8859_3,
    ISO_8859_4,
    ISO_8859_5,
    ISO_8859_6,
    ISO_8859_7,
    ISO_8859_8,
    ISO_8859_9,
    ISO_8859_10,
    ISO_8859_13,
    ISO_8859_14,
    ISO_8859_15,
    CP1250,
    CP1251,
    CP1252,
    CP1253,
    CP1254,
    CP1255,
    CP1256,
    CP1257,
    CP1258,
    KOI8_R,
    CP895,
    CP852,
    UCS_2,
    UCS_4,
    UTF_8,
    UTF_7,
    UTF_7mod,
    UCS_2LE,
    UCS_4LE,
    UTF_16,
    UTF_16LE,
    UTF_32,
    UTF_32LE,
    C99,
    JAVA,
    ISO_8859_16,
    KOI8_U,
    KOI8_RU,
    CP862,
    CP866,
    MAC,
    MACCE,
    MACICE,
    MACCRO,
    MACRO,
    MACCYR,
    MACUK,
    MACGR,
    MACTU,
    MACHEB,
    MACAR,
    MACTH,
    ROMAN8,
    NEXTSTEP,
    ARMASCII,
    GEORGIAN_AC,
    GEORGIAN_PS,
    KOI8_T,
    MULELAO,
    CP1133,
    TIS620,
    CP874,
    VISCII,
    TCVN,
    ISO_IR_14,
    JIS_X0201,
    JIS_X0208,
    JIS_X0212,
    GB1988_80,
    GB2312_80,
    ISO_IR_165,
    ISO_IR_149,
    EUC_JP,
    SHIFT_JIS,
    CP932,
    ISO_2022_JP,
    ISO_2022_JP1,
    ISO_2022_JP2,
    GB2312,
    CP936,
    GB18030,
    ISO_2022_CN,
    ISO_2022_CNE,
    HZ,
    EUC_TW,
    BIG5,
    CP950,
    BIG5_HKSCS,
    EUC_KR,
    CP949,
    CP1361,
    ISO_2022_KR,
    CP737,
    CP775,
    CP853,
    CP855,
    CP857,
    CP858,
    CP860,
    CP861,
    CP863,
    CP864,
    CP865,
    CP869,
    CP1125
};
inline constexpr int kMimeCharCount = 108;
static_assert(int(TMimeChar::CP1251) == 14 && int(TMimeChar::UTF_8) == 27 &&
              int(TMimeChar::CP1125) == kMimeCharCount - 1);

// A set of TMimeChar values (bit n is the value n).
using TMimeSetChar = std::bitset<kMimeCharCount>;
TMimeSetChar MimeSet(std::initializer_list<TMimeChar> values);
// The usual targets of IdealCharsetCoding.
extern const TMimeSetChar IdealCharsets;

// Converts value from one set to the other. Bytes the source cannot decode
// become U+FFFD, characters the target lacks become '?'; with translit,
// iconv's transliteration is tried first. The transform table holds pairs
// of UTF-16 units (character, replacement; a replacement 0 deletes the
// character) applied between the two steps; an odd last unit is ignored.
std::string CharsetConversion(std::string_view value, TMimeChar charFrom, TMimeChar charTo);
std::string CharsetConversionEx(std::string_view value, TMimeChar charFrom, TMimeChar charTo,
                                const std::vector<uint16_t>& transformTable);
std::string CharsetConversionTrans(std::string_view value, TMimeChar charFrom, TMimeChar charTo,
                                   const std::vector<uint16_t>& transformTable, bool translit);
// The process's ANSI (CP1251) and OEM (CP866) code pages.
TMimeChar GetCurCP();
TMimeChar GetCurOEMCP();
// The set a MIME name (or one of its aliases, in any case) stands for;
// ISO_8859_1 for a name not known.
TMimeChar GetCPFromID(std::string_view value);
// The set's MIME name (the IANA name where there is one).
std::string GetIDFromCP(TMimeChar value);
// True when the text holds a byte above 0x7F.
bool NeedCharsetConversion(std::string_view value);
// The set of charTo into which value (in charFrom) converts with the fewest
// lost characters, the first in order on a tie; charFrom when charTo holds
// no set that iconv has.
TMimeChar IdealCharsetCoding(std::string_view value, TMimeChar charFrom,
                             const TMimeSetChar& charTo);
// The byte-order mark of a Unicode set; empty for the others.
std::string GetBOM(TMimeChar value);
// cp1251 to UTF-16 and back ('?' for what cp1251 lacks).
std::u16string StringToWide(std::string_view value);
std::string WideToString(std::u16string_view value);

// The iconv name behind a set, nullptr when iconv lacks it.
const char* iconvName(TMimeChar value);

} // namespace net::syna
