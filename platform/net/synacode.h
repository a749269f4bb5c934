#pragma once
// The text codings scripts use to build and read protocol texts: triplet
// (percent and quoted-printable) codings, Base64 and its variant, UU, XX and
// yEnc. Every routine works on binary-safe 8-bit strings and never fails:
// what it cannot decode it skips or keeps, as each comment says (README.md
// tables the rules).

#include <bitset>
#include <string>
#include <string_view>

namespace net::syna {

// A set of byte values (the characters EncodeTriplet escapes).
using TSpecials = std::bitset<256>;
// The set of the given characters.
TSpecials Specials(std::string_view chars);

// The alphabets, each with its pad character where it has one.
inline constexpr std::string_view TableBase64 =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";
inline constexpr std::string_view TableBase64mod =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+,=";
inline constexpr std::string_view TableUU =
    "`!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_";
inline constexpr std::string_view TableXX =
    "+-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// Reverse lookup tables for Decode4to3Ex: the character at index i is the
// value of the byte 0x21 + i ('!' .. 'z'); 0x40 marks a byte outside the
// coding.
extern const std::string ReTablebase64;
extern const std::string ReTableUU;
extern const std::string ReTableXX;

// Delimiter followed by two hexadecimal digits (either case) becomes that
// byte; delimiter followed by a line end (CR LF or LF) is a soft line break
// and vanishes; any other delimiter stays as it is.
std::string DecodeTriplet(std::string_view value, char delimiter);
std::string DecodeQuotedPrintable(std::string_view value); // '=' triplets
std::string DecodeURL(std::string_view value);             // '%' triplets; '+' stays
// Each byte of specials becomes delimiter and two upper-case digits.
std::string EncodeTriplet(std::string_view value, char delimiter, const TSpecials& specials);
// Quoted-printable (RFC 2045 6.7): '=', control bytes and bytes from 0x7F
// are escaped, CR LF stays a line break, a blank before a line break or at
// the end is escaped, lines are broken with "=" CR LF before 76 characters.
std::string EncodeQuotedPrintable(std::string_view value);
// The same, also escaping the characters that do not pass EBCDIC gateways
// unharmed: ! " # $ @ [ \ ] ^ ` { | } ~.
std::string EncodeSafeQuotedPrintable(std::string_view value);
// Percent-encodes every byte but the unreserved ones of RFC 3986
// (A-Z a-z 0-9 - . _ ~).
std::string EncodeURLElement(std::string_view value);
// Percent-encodes a whole URL: the unreserved and reserved characters of
// RFC 3986 stay, '%' and every other byte are escaped.
std::string EncodeURL(std::string_view value);

// 4-to-3 decoding with an alphabet of 64 symbols (a 65th is the pad).
// Bytes outside the alphabet are skipped; the pad ends a group, which yields
// its whole bytes (two symbols one byte, three two), and decoding goes on
// after it. A lone symbol yields nothing.
std::string Decode4to3(std::string_view value, std::string_view table);
// The same with a reverse lookup table laid out as ReTablebase64.
std::string Decode4to3Ex(std::string_view value, std::string_view table);
// 3-to-4 encoding. A short last group is padded with the 65th symbol when the
// alphabet has one, else completed with zero bits (as UU and XX do).
std::string Encode3to4(std::string_view value, std::string_view table);

std::string DecodeBase64(std::string_view value);
std::string EncodeBase64(std::string_view value);
std::string DecodeBase64mod(std::string_view value);
std::string EncodeBase64mod(std::string_view value);
// UU lines: a length symbol and the groups. Decoding skips "begin" and "end"
// lines, takes blank and '`' as zero and keeps each line's stated length;
// encoding writes lines of up to 45 bytes joined by CR LF, with no begin or
// end lines.
std::string DecodeUU(std::string_view value);
std::string EncodeUU(std::string_view value);
// XX lines, decoded as UU lines with the XX alphabet.
std::string DecodeXX(std::string_view value);
// yEnc: "=y" lines are skipped, line ends dropped, "=" escapes the next byte.
std::string DecodeYEnc(std::string_view value);

} // namespace net::syna
