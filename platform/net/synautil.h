#pragma once
// The string, date, dump and stream helpers scripts use around the protocol
// clients. Texts are 8-bit strings (cp1251 for file names); positions are
// 1-based and 0 means "not found", as scripts count. README.md tables what
// each routine does where no standard says.

#include "platform/rtl/datetime.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace rtl {
class TStrings;
class TStream;
} // namespace rtl

namespace net::syna {

using rtl::TDateTime;

// --- dates and times (synadate.cpp) ---------------------------------------------

// The local offset from universal time now, in minutes (east positive), and
// the same as "+hhmm"/"-hhmm".
int TimeZoneBias();
std::string TimeZone();
// "Wed, 06 Dec 2026 09:50:03 +0300" with the offset in force at t.
std::string Rfc822DateTime(TDateTime t);
// "Dec  6 09:50:03" (the C library's log form; the day padded with a blank).
std::string CDateTime(TDateTime t);
// "261206 095003".
std::string SimpleDateTime(TDateTime t);
// "Wed Dec  6 09:50:03 2026" (asctime's form).
std::string AnsiCDateTime(TDateTime t);
// 1..12 for an English month name or its three-letter abbreviation in any
// case ("Sept" too), else 0.
int GetMonthNumber(std::string_view value);
// "hh:nn", "hh:nn:ss" or "hh:nn:ss.zzz" as a time of day; -1 for anything
// else.
TDateTime GetTimeFromStr(std::string_view value);
// "m-d-y" or "m/d/y" as a date (a two-digit year 00-49 is 20xx, 50-99
// 19xx); 0 when it is not a date.
TDateTime GetDateMDYFromStr(std::string_view value);
// A date and time of mail, HTTP or the C library (RFC 5322 and its obsolete
// forms, RFC 850, asctime, ISO 8601) in local time: a stated zone
// (+hhmm, GMT, UT, UTC, Z, the North American names; other letters count as
// universal time) is converted; without one the time is taken as local.
// 0 when no day, month and year are found.
TDateTime DecodeRfcDateTime(std::string_view value);
// Universal time now. Setting the clock is not this program's business:
// SetUTTime answers False and changes nothing.
TDateTime GetUTTime();
bool SetUTTime(TDateTime newDt);
// Milliseconds of a monotonic clock, wrapping at 2^32; the difference of two
// ticks across the wrap.
uint32_t GetTick();
uint32_t TickDelta(uint32_t tickOld, uint32_t tickNew);

// --- integers in bytes and dumps ----------------------------------------------

// Big-endian bytes; decoding reads at a 1-based index and takes missing
// bytes as 0.
std::string CodeInt(uint16_t value);
uint16_t DecodeInt(std::string_view value, int index);
std::string CodeLongInt(int32_t value);
int32_t DecodeLongInt(std::string_view value, int index);
// " +#$41 +#$0D" for each byte; the Ex form writes letters as " +'A'".
std::string DumpStr(std::string_view buffer);
std::string DumpExStr(std::string_view buffer);
// Appends the dump as one line (CR LF) to the file (cp1251 name, "\"
// allowed), creating it when missing.
void Dump(std::string_view buffer, std::string_view dumpFile);
void DumpEx(std::string_view buffer, std::string_view dumpFile);

// --- text -----------------------------------------------------------------------------

// Trim blanks (0x20) only, not other control bytes.
std::string TrimSP(std::string_view s);
std::string TrimSPLeft(std::string_view s);
std::string TrimSPRight(std::string_view s);
// The part before / after the first delimiter; the whole value when there
// is none.
std::string SeparateLeft(std::string_view value, std::string_view delimiter);
std::string SeparateRight(std::string_view value, std::string_view delimiter);
// The value of "name=value" among ';'-separated parameters (the name in any
// case, quotes removed); empty when absent.
std::string GetParameter(std::string_view value, std::string_view parameter);
// Splits at the delimiter (';' for ParseParameters) outside double quotes;
// each part is trimmed, "name=value" parts lose the quotes around the value,
// and every part is added to the cleared list.
void ParseParameters(std::string_view value, rtl::TStrings* parameters);
void ParseParametersEx(std::string_view value, std::string_view delimiter,
                       rtl::TStrings* parameters);
// The 0-based index of the first item beginning with value (ASCII letters in
// any case), -1 when none does.
int IndexByBegin(std::string_view value, const rtl::TStrings* list);
// "a@b" and "Name" from "\"Name\" <a@b>" or "a@b (Name)"; the description
// of a bare address is the address.
std::string GetEmailAddr(std::string_view value);
std::string GetEmailDesc(std::string_view value);
// Two lower-case hexadecimal digits per byte.
std::string StrToHex(std::string_view value);
// The value's bits (as unsigned 32 bits), padded with '0' to digits.
std::string IntToBin(int32_t value, uint8_t digits);
// Reads '0' and '1' up to the first other byte.
int32_t BinToInt(std::string_view value);
// Splits a URL into its parts (protocol in lower case, port defaulted for
// http, https and ftp, path "/" when none, parameters after '?') and answers
// the path with its parameters.
std::string ParseURL(std::string_view url, std::string& prot, std::string& user, std::string& pass,
                     std::string& host, std::string& port, std::string& path, std::string& para);
// The last occurrence; RPosEx the last one that starts at or before from.
int RPos(std::string_view sub, std::string_view value);
int RPosEx(std::string_view sub, std::string_view value, int from);
// The first line end (CR LF, LF CR, CR or LF) and which one it is.
int PosCRLF(std::string_view value, std::string& terminator);
// The first occurrence at or after from.
int PosFrom(std::string_view subStr, std::string_view value, int from);
// Cuts the part before the delimiter off value (all of it when there is no
// delimiter). Fetch trims blanks and tabs off both parts, FetchBin trims
// nothing, FetchEx ignores delimiters inside quotation marks (a doubled mark
// stands for itself) and trims.
std::string Fetch(std::string& value, std::string_view delimiter);
std::string FetchBin(std::string& value, std::string_view delimiter);
std::string FetchEx(std::string& value, std::string_view delimiter, std::string_view quotation);
// True when the text holds a control byte other than TAB, CR and LF.
bool IsBinaryString(std::string_view value);
// Deletes the empty items at the end of the list.
void StringsTrim(rtl::TStrings* value);
// The text between the first pairBegin and its matching pairEnd (nested
// pairs counted); empty without a pairBegin, the rest when never closed.
std::string GetBetween(std::string_view pairBegin, std::string_view pairEnd,
                       std::string_view value);
int CountOfChar(std::string_view value, char aChr);
// A quoted text loses its quotes (a doubled quote inside stands for one);
// anything else is returned as it is.
std::string UnquoteStr(std::string_view value, char quote);
std::string QuoteStr(std::string_view value, char quote);
// "Name: value" items become "Name=value" and back.
void HeadersToList(rtl::TStrings* value);
void ListToHeaders(rtl::TStrings* value);

// --- the rest -------------------------------------------------------------------------

int32_t SwapBytes(int32_t value);
// Up to len bytes from the stream's position.
std::string ReadStrFromStream(rtl::TStream* stream, int len);
void WriteStrToStream(rtl::TStream* stream, std::string_view value);
// Creates a new empty file prefix + six random characters in dir (the
// system's temporary folder when empty) and answers its name; empty when it
// cannot be made. Names are cp1251 and may use "\".
std::string GetTempFile(std::string_view dir, std::string_view prefix);
// Cut or padded with pad to len bytes.
std::string PadString(std::string_view value, int len, char pad);

// --- helpers for the other routines ---------------------------------------------

// An 8-bit (cp1251) file name, "\" taken as "/", in the form the system's
// calls take.
std::string localFileName(std::string_view ansiName);

} // namespace net::syna
