/*
 * Declares the synacode and synahash routines for scripts. This covers the TSpecials set type, the
 * coding tables as constants, and thirty routines for text coding, CRCs and hashes. Most natives
 * are instances of three templates that take the library function as a template argument and adapt
 * it by signature: one string, two strings, or a string and a length. EncodeBase64 instead sizes
 * its result up front and has it written in place through netbinding::returnBuilt. Compile and run
 * phases both read kRoutines.
 */
#include "scriptapi/program/psimport_synacode.h"

#include "platform/net/synacode.h"
#include "platform/net/synahash.h"
#include "scriptapi/platform/bindingtables.h"
#include "scriptapi/platform/nativeargs.h"
#include "scriptapi/program/netbinding_p.h"

#include "platform/net/netcoding.h"

#include <cstring>

namespace scriptapi {

namespace {

namespace syna = net::syna;
using pascal::NativeCall;

std::string_view str(const NativeCall& c, int k) {
    return c.strArg(k);
}

// A script set of AnsiChar: 32 bytes, bit n for the byte n.
syna::TSpecials specialsArg(const NativeCall& c, int k) {
    // 32 bytes give 256 bits, one for each byte value; '%' (37) is bit 37 & 7 = 5 of byte 37 >> 3
    // = 4.
    unsigned char bits[32];
    std::memcpy(bits, c.args[k].p, sizeof bits);
    syna::TSpecials s;
    for (int n = 0; n < 256; ++n)
        if (bits[n >> 3] & (1u << (n & 7))) s.set(static_cast<size_t>(n));
    return s;
}

// Each table entry gets its own native from one instance of these templates; text1 passes argument
// 0 and text2 arguments 0 and 1.
template <std::string (*F)(std::string_view)> void text1(NativeCall& c) {
    returnAnsi(c, F(str(c, 0)));
}
template <std::string (*F)(std::string_view, std::string_view)> void text2(NativeCall& c) {
    returnAnsi(c, F(str(c, 0), str(c, 1)));
}
template <std::string (*F)(std::string_view, int)> void longHash(NativeCall& c) {
    // The Len argument is narrowed to int before the hash function sees it.
    returnAnsi(c, F(str(c, 0), static_cast<int>(c.intArg(1))));
}

void EncodeBase64(NativeCall& c) {
    const std::string_view v = str(c, 0);
    // The output length comes from the input length alone, before encoding. The lambda then
    // encodes directly into the out buffer rather than building a separate string.
    netbinding::returnBuilt(c, net::EncodedBase64Size(v.size()),
                            [&](char* out) { net::EncodeBase64Into(v, out); });
}
void DecodeTriplet(NativeCall& c) {
    returnAnsi(c, syna::DecodeTriplet(str(c, 0), charArg(c, 1)));
}
void EncodeTriplet(NativeCall& c) {
    returnAnsi(c, syna::EncodeTriplet(str(c, 0), charArg(c, 1), specialsArg(c, 2)));
}
void UpdateCrc32(NativeCall& c) {
    // The byte is narrowed to eight bits, so 300 arrives as 44. The running CRC is narrowed to a
    // signed 32-bit value.
    c.returnInt(
        syna::UpdateCrc32(static_cast<uint8_t>(c.intArg(0)), static_cast<int32_t>(c.intArg(1))));
}
void Crc32(NativeCall& c) {
    c.returnInt(syna::Crc32(str(c, 0)));
}
void UpdateCrc16(NativeCall& c) {
    // The running CRC is narrowed to 16 bits, matching the declared Word type.
    c.returnInt(
        syna::UpdateCrc16(static_cast<uint8_t>(c.intArg(0)), static_cast<uint16_t>(c.intArg(1))));
}
void Crc16(NativeCall& c) {
    c.returnInt(syna::Crc16(str(c, 0)));
}

const TypeDecl kTypes[] = {{"TSpecials", "set of AnsiChar"}};

// A Char constant keeps the first character of its text: the reverse tables
// reach scripts as their first byte.
std::string firstChar(const std::string& s) {
    // An empty table gives an empty string, since substr(0, 1) on an empty string returns nothing.
    return s.substr(0, 1);
}

const RoutineDecl kRoutines[] = {
    {"Function DecodeTriplet( const Value : AnsiString; Delimiter : AnsiChar) : AnsiString",
     DecodeTriplet},
    {"Function DecodeQuotedPrintable( const Value : AnsiString) : AnsiString",
     text1<syna::DecodeQuotedPrintable>},
    {"Function DecodeURL( const Value : AnsiString) : AnsiString", text1<syna::DecodeURL>},
    {"Function EncodeTriplet( const Value : AnsiString; Delimiter : AnsiChar; Specials : "
     "TSpecials) : AnsiString",
     EncodeTriplet},
    {"Function EncodeQuotedPrintable( const Value : AnsiString) : AnsiString",
     text1<syna::EncodeQuotedPrintable>},
    {"Function EncodeSafeQuotedPrintable( const Value : AnsiString) : AnsiString",
     text1<syna::EncodeSafeQuotedPrintable>},
    {"Function EncodeURLElement( const Value : AnsiString) : AnsiString",
     text1<syna::EncodeURLElement>},
    {"Function EncodeURL( const Value : AnsiString) : AnsiString", text1<syna::EncodeURL>},
    {"Function Decode4to3( const Value, Table : AnsiString) : AnsiString", text2<syna::Decode4to3>},
    {"Function Decode4to3Ex( const Value, Table : AnsiString) : AnsiString",
     text2<syna::Decode4to3Ex>},
    {"Function Encode3to4( const Value, Table : AnsiString) : AnsiString", text2<syna::Encode3to4>},
    {"Function DecodeBase64( const Value : AnsiString) : AnsiString", text1<syna::DecodeBase64>},
    {"Function EncodeBase64( const Value : AnsiString) : AnsiString", EncodeBase64},
    {"Function DecodeBase64mod( const Value : AnsiString) : AnsiString",
     text1<syna::DecodeBase64mod>},
    {"Function EncodeBase64mod( const Value : AnsiString) : AnsiString",
     text1<syna::EncodeBase64mod>},
    {"Function DecodeUU( const Value : AnsiString) : AnsiString", text1<syna::DecodeUU>},
    {"Function EncodeUU( const Value : AnsiString) : AnsiString", text1<syna::EncodeUU>},
    {"Function DecodeXX( const Value : AnsiString) : AnsiString", text1<syna::DecodeXX>},
    {"Function DecodeYEnc( const Value : AnsiString) : AnsiString", text1<syna::DecodeYEnc>},
    {"Function UpdateCrc32( Value : Byte; Crc32 : Integer) : Integer", UpdateCrc32},
    {"Function Crc32( const Value : AnsiString) : Integer", Crc32},
    {"Function UpdateCrc16( Value : Byte; Crc16 : Word) : Word", UpdateCrc16},
    {"Function Crc16( const Value : AnsiString) : Word", Crc16},
    {"Function MD5( const Value : AnsiString) : AnsiString", text1<syna::MD5>},
    {"Function HMAC_MD5( Text, Key : AnsiString) : AnsiString", text2<syna::HMAC_MD5>},
    {"Function MD5LongHash( const Value : AnsiString; Len : integer) : AnsiString",
     longHash<syna::MD5LongHash>},
    {"Function SHA1( const Value : AnsiString) : AnsiString", text1<syna::SHA1>},
    {"Function HMAC_SHA1( Text, Key : AnsiString) : AnsiString", text2<syna::HMAC_SHA1>},
    {"Function SHA1LongHash( const Value : AnsiString; Len : integer) : AnsiString",
     longHash<syna::SHA1LongHash>},
    {"Function MD4( const Value : AnsiString) : AnsiString", text1<syna::MD4>},
};
// Pins the routine count at 30; a changed table fails to build until this count follows it.
static_assert(std::size(kRoutines) == 30);

} // namespace

void TPSImport_SynaCode::DeclareScriptUnit(pascal::Compiler& c) {
    declareTypes(c, kTypes);
    // The four forward tables are declared as full strings, copied from the library's tables.
    c.declareConstant("TableBase64", "String", std::string(syna::TableBase64));
    c.declareConstant("TableBase64mod", "String", std::string(syna::TableBase64mod));
    c.declareConstant("TableUU", "String", std::string(syna::TableUU));
    c.declareConstant("TableXX", "String", std::string(syna::TableXX));
    c.declareConstant("ReTablebase64", "Char", firstChar(syna::ReTablebase64));
    c.declareConstant("ReTableUU", "Char", firstChar(syna::ReTableUU));
    c.declareConstant("ReTableXX", "Char", firstChar(syna::ReTableXX));
    // Routines come after kTypes because EncodeTriplet's declaration names TSpecials.
    declareRoutines(c, kRoutines);
}

void TPSImport_SynaCode::BindScriptRoutines(pascal::Executor& exec) {
    // Qualified so the call reaches the namespace-level binder rather than this same-named member.
    scriptapi::BindScriptRoutines(exec, kRoutines);
}

} // namespace scriptapi
