/*
 * Exposes the network layer's string, date, dump and stream helpers to scripts. Small readers pull
 * texts, integers, var-text contents and object references out of a NativeCall. Templated adapters
 * cover the signatures that many helpers share, and hand-written handlers cover the rest. Handlers
 * with var parameters copy the script's text out, let the helper change the copy, and store it
 * back before returning. One table of declarations and handlers feeds both DeclareScriptUnit at
 * compile time and BindScriptRoutines at run time.
 */
#include "scriptapi/program/psimport_synautil.h"

#include "platform/net/synautil.h"
#include "scriptapi/platform/bindingtables.h"
#include "scriptapi/platform/nativeargs.h"
#include "scriptapi/program/netbinding_p.h"

#include "platform/pascal/value.h"
#include "platform/rtl/stream.h"
#include "platform/rtl/strings.h"

#include <algorithm>
#include <cstring>

namespace scriptapi {

namespace {

namespace syna = net::syna;
using pascal::NativeCall;

// Texts cross as the script's bytes: NUL and bytes from 0x80 unchanged.
std::string_view str(const NativeCall& c, int k) {
    return c.strArg(k);
}
int i32(const NativeCall& c, int k) {
    return static_cast<int>(c.intArg(k));
}
// varArg points at the script variable, which holds the string block pointer; that pointer is
// dereferenced and the bytes copied, so the helper works on a private std::string.
std::string varStr(const NativeCall& c, int k) {
    return std::string(pascal::astrView(*static_cast<void**>(c.varArg(k))));
}
rtl::TStrings* strings(const NativeCall& c, int k) {
    return objectArg<rtl::TStrings>(c, k);
}
// The result may be null: ReadStrFromStream below checks it before asking the stream for its size.
rtl::TStream* stream(const NativeCall& c, int k) {
    return objectArg<rtl::TStream>(c, k);
}

// Routines of one text argument and a text result.
template <std::string (*F)(std::string_view)> void text1(NativeCall& c) {
    returnAnsi(c, F(str(c, 0)));
}
template <std::string (*F)(std::string_view, std::string_view)> void text2(NativeCall& c) {
    returnAnsi(c, F(str(c, 0), str(c, 1)));
}
template <std::string (*F)(rtl::TDateTime)> void dateText(NativeCall& c) {
    returnAnsi(c, F(c.floatArg(0)));
}
template <rtl::TDateTime (*F)(std::string_view)> void textDate(NativeCall& c) {
    c.returnFloat(F(str(c, 0)));
}
template <void (*F)(rtl::TStrings*)> void onList(NativeCall& c) {
    F(strings(c, 0));
}
// The helper cuts the head off its first argument. The shortened remainder is written back into
// the script's var before the head is returned, so the script sees both changes.
template <std::string (*F)(std::string&, std::string_view)> void fetch(NativeCall& c) {
    std::string value = varStr(c, 0);
    const std::string head = F(value, str(c, 1));
    storeAnsi(c.varArg(0), value);
    returnAnsi(c, head);
}

void TimeZoneBias(NativeCall& c) {
    c.returnInt(syna::TimeZoneBias());
}
void TimeZone(NativeCall& c) {
    returnAnsi(c, syna::TimeZone());
}
void GetMonthNumber(NativeCall& c) {
    c.returnInt(syna::GetMonthNumber(str(c, 0)));
}
void GetUTTime(NativeCall& c) {
    c.returnFloat(syna::GetUTTime());
}
void SetUTTime(NativeCall& c) {
    c.returnBool(syna::SetUTTime(c.floatArg(0)));
}
void GetTick(NativeCall& c) {
    c.returnInt(syna::GetTick());
}
void TickDelta(NativeCall& c) {
    // The script's LongWord ticks are reinterpreted as unsigned 32-bit values before the helper
    // compares them.
    c.returnInt(
        syna::TickDelta(static_cast<uint32_t>(c.intArg(0)), static_cast<uint32_t>(c.intArg(1))));
}
void CodeInt(NativeCall& c) {
    // Only the low 16 bits reach the helper, as the Word parameter implies: 65537 arrives as 1.
    returnAnsi(c, syna::CodeInt(static_cast<uint16_t>(c.intArg(0))));
}
void DecodeInt(NativeCall& c) {
    // Index is passed through unchanged; the handler does not check it against the text's length.
    c.returnInt(syna::DecodeInt(str(c, 0), i32(c, 1)));
}
void CodeLongInt(NativeCall& c) {
    returnAnsi(c, syna::CodeLongInt(i32(c, 0)));
}
void DecodeLongInt(NativeCall& c) {
    c.returnInt(syna::DecodeLongInt(str(c, 0), i32(c, 1)));
}
void Dump(NativeCall& c) {
    syna::Dump(str(c, 0), str(c, 1));
}
void DumpEx(NativeCall& c) {
    syna::DumpEx(str(c, 0), str(c, 1));
}
void ParseParameters(NativeCall& c) {
    syna::ParseParameters(str(c, 0), strings(c, 1));
}
void ParseParametersEx(NativeCall& c) {
    syna::ParseParametersEx(str(c, 0), str(c, 1), strings(c, 2));
}
void IndexByBegin(NativeCall& c) {
    c.returnInt(syna::IndexByBegin(str(c, 0), strings(c, 1)));
}
void IntToBin(NativeCall& c) {
    // Digits is narrowed to a byte, so a script's 260 arrives as 4.
    returnAnsi(c, syna::IntToBin(i32(c, 0), static_cast<uint8_t>(c.intArg(1))));
}
void BinToInt(NativeCall& c) {
    c.returnInt(syna::BinToInt(str(c, 0)));
}
// ParseURL( URL : string; var Prot, User, Pass, Host, Port, Path, Para : string) : string
void ParseURL(NativeCall& c) {
    // parts[k] pairs with var argument k+1: Prot is argument 1 and Para is argument 7. All seven
    // are stored back even when the helper left them empty, so earlier contents of the script's
    // variables are replaced.
    std::string parts[7];
    const std::string result = syna::ParseURL(str(c, 0), parts[0], parts[1], parts[2], parts[3],
                                              parts[4], parts[5], parts[6]);
    for (int k = 0; k < 7; ++k)
        storeAnsi(c.varArg(k + 1), parts[k]);
    returnAnsi(c, result);
}
void RPos(NativeCall& c) {
    c.returnInt(syna::RPos(str(c, 0), str(c, 1)));
}
void RPosEx(NativeCall& c) {
    c.returnInt(syna::RPosEx(str(c, 0), str(c, 1), i32(c, 2)));
}
void PosCRLF(NativeCall& c) {
    std::string terminator;
    // The helper fills terminator with the line ending it found. It is written into the script's
    // var before the position is returned.
    const int at = syna::PosCRLF(str(c, 0), terminator);
    storeAnsi(c.varArg(1), terminator);
    c.returnInt(at);
}
void PosFrom(NativeCall& c) {
    c.returnInt(syna::PosFrom(str(c, 0), str(c, 1), i32(c, 2)));
}
void FetchEx(NativeCall& c) {
    std::string value = varStr(c, 0);
    // Same order as the fetch adapter: read the var, let the helper cut it with the delimiter and
    // quotation, store the remainder back, and return the head.
    const std::string head = syna::FetchEx(value, str(c, 1), str(c, 2));
    storeAnsi(c.varArg(0), value);
    returnAnsi(c, head);
}
void IsBinaryString(NativeCall& c) {
    c.returnBool(syna::IsBinaryString(str(c, 0)));
}
void GetBetween(NativeCall& c) {
    returnAnsi(c, syna::GetBetween(str(c, 0), str(c, 1), str(c, 2)));
}
void CountOfChar(NativeCall& c) {
    c.returnInt(syna::CountOfChar(str(c, 0), charArg(c, 1)));
}
void UnquoteStr(NativeCall& c) {
    returnAnsi(c, syna::UnquoteStr(str(c, 0), charArg(c, 1)));
}
void QuoteStr(NativeCall& c) {
    returnAnsi(c, syna::QuoteStr(str(c, 0), charArg(c, 1)));
}
void SwapBytes(NativeCall& c) {
    c.returnInt(syna::SwapBytes(i32(c, 0)));
}
// At most what the stream still holds: a script's huge len reserves nothing.
void ReadStrFromStream(NativeCall& c) {
    rtl::TStream* s = stream(c, 0);
    std::int64_t len = c.intArg(1);
    // The stream's remaining bytes cap len. For example, with Size 100 and Position 40, a len of
    // 1000 becomes 60. A Position past Size counts as 0 remaining. A smaller or negative len is
    // left as given, and with no stream len is passed on unclamped.
    if (s) len = std::min<std::int64_t>(len, std::max<std::int64_t>(0, s->Size() - s->Position()));
    returnAnsi(c, syna::ReadStrFromStream(s, static_cast<int>(len)));
}
void WriteStrToStream(NativeCall& c) {
    syna::WriteStrToStream(stream(c, 0), str(c, 1));
}
// Cut or padded to len bytes, written straight into the result.
void PadString(NativeCall& c) {
    const std::string_view value = str(c, 0);
    const std::int64_t len = c.intArg(1);
    const char pad = charArg(c, 2);
    // A zero or negative len gives an empty result.
    const size_t n = len > 0 ? static_cast<size_t>(len) : 0;
    // The lambda fills exactly n bytes. For example, "abc" with len 5 and pad '.' gives "abc..",
    // while len 2 gives "ab".
    netbinding::returnBuilt(c, n, [&](char* out) {
        const size_t keep = std::min(n, value.size());
        std::memcpy(out, value.data(), keep);
        std::memset(out + keep, pad, n - keep);
    });
}

// The compiler parses each declaration string, and the paired handler is bound under the declared
// name. The adapters' argument indices follow the parameter order written here.
const RoutineDecl kRoutines[] = {
    {"Function TimeZoneBias : integer", TimeZoneBias},
    {"Function TimeZone : string", TimeZone},
    {"Function Rfc822DateTime( t : TDateTime) : string", dateText<syna::Rfc822DateTime>},
    {"Function CDateTime( t : TDateTime) : string", dateText<syna::CDateTime>},
    {"Function SimpleDateTime( t : TDateTime) : string", dateText<syna::SimpleDateTime>},
    {"Function AnsiCDateTime( t : TDateTime) : string", dateText<syna::AnsiCDateTime>},
    {"Function GetMonthNumber( Value : AnsiString) : integer", GetMonthNumber},
    {"Function GetTimeFromStr( Value : string) : TDateTime", textDate<syna::GetTimeFromStr>},
    {"Function GetDateMDYFromStr( Value : string) : TDateTime", textDate<syna::GetDateMDYFromStr>},
    {"Function DecodeRfcDateTime( Value : string) : TDateTime", textDate<syna::DecodeRfcDateTime>},
    {"Function GetUTTime : TDateTime", GetUTTime},
    {"Function SetUTTime( Newdt : TDateTime) : Boolean", SetUTTime},
    {"Function GetTick : Longword", GetTick},
    {"Function TickDelta( TickOld, TickNew : LongWord) : LongWord", TickDelta},
    {"Function CodeInt( Value : Word) : AnsiString", CodeInt},
    {"Function DecodeInt( const Value : Ansistring; Index : Integer) : Word", DecodeInt},
    {"Function CodeLongInt( Value : LongInt) : AnsiString", CodeLongInt},
    {"Function DecodeLongInt( const Value : Ansistring; Index : Integer) : LongInt", DecodeLongInt},
    {"Procedure Dump( const Buffer : AnsiString; DumpFile : string)", Dump},
    {"Procedure DumpEx( const Buffer : AnsiString; DumpFile : string)", DumpEx},
    {"Function DumpStr( const Buffer : Ansistring) : string", text1<syna::DumpStr>},
    {"Function DumpExStr( const Buffer : Ansistring) : string", text1<syna::DumpExStr>},
    {"Function TrimSP( const S : string) : string", text1<syna::TrimSP>},
    {"Function TrimSPLeft( const S : string) : string", text1<syna::TrimSPLeft>},
    {"Function TrimSPRight( const S : string) : string", text1<syna::TrimSPRight>},
    {"Function SeparateLeft( const Value, Delimiter : string) : string", text2<syna::SeparateLeft>},
    {"Function SeparateRight( const Value, Delimiter : string) : string",
     text2<syna::SeparateRight>},
    {"Function GetParameter( const Value, Parameter : string) : string", text2<syna::GetParameter>},
    {"Procedure ParseParameters( Value : string; const Parameters : TStrings)", ParseParameters},
    {"Procedure ParseParametersEx( Value, Delimiter : string; const Parameters : TStrings)",
     ParseParametersEx},
    {"Function IndexByBegin( Value : string; const List : TStrings) : integer", IndexByBegin},
    {"Function GetEmailAddr( const Value : string) : string", text1<syna::GetEmailAddr>},
    {"Function GetEmailDesc( Value : string) : string", text1<syna::GetEmailDesc>},
    {"Function StrToHex( const Value : Ansistring) : string", text1<syna::StrToHex>},
    {"Function IntToBin( Value : Integer; Digits : Byte) : string", IntToBin},
    {"Function BinToInt( const Value : string) : Integer", BinToInt},
    {"Function ParseURL( URL : string; var Prot, User, Pass, Host, Port, Path, Para : string) : "
     "string",
     ParseURL},
    {"Function RPos( const Sub, Value : String) : Integer", RPos},
    {"Function RPosEx( const Sub, Value : string; From : integer) : Integer", RPosEx},
    {"Function PosCRLF( const Value : AnsiString; var Terminator : AnsiString) : Integer", PosCRLF},
    {"Function PosFrom( const SubStr, Value : String; From : integer) : Integer", PosFrom},
    {"Function Fetch( var Value : string; const Delimiter : string) : string", fetch<syna::Fetch>},
    {"Function FetchBin( var Value : string; const Delimiter : string) : string",
     fetch<syna::FetchBin>},
    {"Function FetchEx( var Value : string; const Delimiter, Quotation : string) : string",
     FetchEx},
    {"Function IsBinaryString( const Value : string) : Boolean", IsBinaryString},
    {"Procedure StringsTrim( const value : TStrings)", onList<syna::StringsTrim>},
    {"Function GetBetween( const PairBegin, PairEnd, Value : string) : string", GetBetween},
    {"Function CountOfChar( const Value : string; AChr : char) : integer", CountOfChar},
    {"Function UnquoteStr( const Value : string; Quote : Char) : string", UnquoteStr},
    {"Function QuoteStr( const Value : string; Quote : Char) : string", QuoteStr},
    {"Procedure HeadersToList( const Value : TStrings)", onList<syna::HeadersToList>},
    {"Procedure ListToHeaders( const Value : TStrings)", onList<syna::ListToHeaders>},
    {"Function SwapBytes( Value : integer) : integer", SwapBytes},
    {"Function ReadStrFromStream( const Stream : TStream; len : integer) : AnsiString",
     ReadStrFromStream},
    {"Procedure WriteStrToStream( const Stream : TStream; Value : AnsiString)", WriteStrToStream},
    {"Function GetTempFile( const Dir, prefix : AnsiString) : AnsiString",
     text2<syna::GetTempFile>},
    {"Function PadString( const Value : AnsiString; len : integer; Pad : AnsiChar) : AnsiString",
     PadString},
};
// 57 rows; a row added or dropped without updating this count stops the build.
static_assert(std::size(kRoutines) == 57);

} // namespace

// Runs at compile time, so scripts can name these routines.
void TPSImport_SynaUtil::DeclareScriptUnit(pascal::Compiler& c) {
    declareRoutines(c, kRoutines);
}

// Runs at execution time and attaches the same table's handlers.
void TPSImport_SynaUtil::BindScriptRoutines(pascal::Executor& exec) {
    scriptapi::BindScriptRoutines(exec, kRoutines);
}

} // namespace scriptapi
