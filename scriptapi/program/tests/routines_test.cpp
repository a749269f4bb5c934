// The coding, IP and character-set plug-ins: their counts, and one table of
// script calls whose results must be what the C++ routines answer (RFC
// vectors pinned beside them), every text crossing as bytes (NUL and bytes
// from 0x80 included).

#include "scriptrunner.h"

#include "scriptapi/platform/declarationrecorder.h"

#include "platform/net/synachar.h"
#include "platform/net/synacode.h"
#include "platform/net/synahash.h"
#include "platform/net/synaip.h"
#include "platform/net/synautil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

namespace {

namespace syna = net::syna;
using namespace std::string_literals;

// Rebuilds each plug-in's six figures from the recorder in the order classes, methods, properties,
// routines, types, constants, joined by "/", the same figures the lister prints for these
// plug-ins. A plug-in that was never recorded reads as "" through operator[] and fails its
// expectation instead of throwing.
TEST(RoutinePlugins, CountsAsIssued) {
    pascal::ImportSet plugins(scripttest::testPlugins());
    pascal::Compiler compiler;
    scriptapi::DeclarationRecorder recorder;
    plugins.declareAll(compiler, &recorder);
    std::map<std::string, std::string> counts;
    for (const scriptapi::PluginDeclarations& p : recorder.plugins())
        counts[p.plugin] = std::to_string(p.classes()) + "/" + std::to_string(p.methods()) + "/" +
                           std::to_string(p.properties()) + "/" + std::to_string(p.routines()) +
                           "/" + std::to_string(p.types()) + "/" + std::to_string(p.constants());
    // None of the four declares classes, methods or properties: everything they offer is routines,
    // types and constants.
    EXPECT_EQ(counts["TPSImport_SynaUtil"], "0/0/0/57/0/0");
    EXPECT_EQ(counts["TPSImport_SynaCode"], "0/0/0/30/1/7");
    EXPECT_EQ(counts["TPSImport_SynaIP"], "0/0/0/7/0/0");
    EXPECT_EQ(counts["TPSImport_SynaChar"], "0/0/0/12/2/1");
}

// Set constants are declared by the names of their enumeration, like
// IdealCharsets; a name the enumeration lacks is the declaration error.
TEST(RoutinePlugins, ASetConstantNamesOnlyValuesOfItsEnumeration) {
    // A fresh compiler with only these two types checks set-constant parsing on its own, away from
    // any plug-in.
    pascal::Compiler c;
    c.declareType("TE", "( eA, eB, eC )");
    c.declareType("TES", "set of TE");
    // "EC" in a different case is accepted, so element names match regardless of case.
    EXPECT_NO_THROW(c.declareConstant("Two", "TES", std::string("[eA, EC]")));
    // The empty set literal is a valid value of the set type.
    EXPECT_NO_THROW(c.declareConstant("None", "TES", std::string("[]")));
    // eD is not a value of TE, so the declaration throws std::runtime_error.
    EXPECT_THROW(c.declareConstant("Bad", "TES", std::string("[eA, eD]")), std::runtime_error);
    // A bare element without brackets is not a set literal and is refused the same way.
    EXPECT_THROW(c.declareConstant("Bare", "TES", std::string("eA")), std::runtime_error);
}

// One row of the table: name only labels a failure, script is evaluated inside one shared script,
// and expected holds the bytes it must give.
struct Call {
    const char* name;
    std::string script;   // a script expression of type string
    std::string expected; // what the C++ routine answers for the same input
};

// The script's 8-bit literal for bytes: #NN for each.
std::string lit(const std::string& bytes) {
    // With no bytes the loop would build an empty string, which is no expression, so '' is
    // returned instead. For example, "a\0" becomes "#97#0", and the NUL survives inside the
    // script.
    if (bytes.empty()) return "''";
    std::string s;
    // Iterating as unsigned char makes bytes from 0x80 print as 128 to 255, not as negative
    // numbers.
    for (unsigned char ch : bytes)
        s += "#" + std::to_string(ch);
    return s;
}

// The s suffix builds a std::string of all seven bytes. Built from a plain char pointer, it would
// stop at the embedded NUL.
const std::string kBinary = "a\0b\xff\x80\r\n"s;
const std::string kCyrillic = "\xcf\xf0\xe8\xe2\xe5\xf2"; // "Привет" in cp1251

std::vector<Call> calls() {
    // ParseURL fills seven out-strings and returns the path. The script row joins the path and s1
    // to s7 with '|' in the same order, so both sides line up field by field.
    std::string url[7];
    const std::string path = syna::ParseURL("https://u:p@example.org:8443/a/b?x=1", url[0], url[1],
                                            url[2], url[3], url[4], url[5], url[6]);
    // Fetch cuts the head off its argument in place, so after the call fetchRest holds the
    // remainder. The script starts s8 from the same text, so the row compares head and remainder
    // on both sides.
    std::string fetchRest = "  key : value ";
    const std::string fetchHead = syna::Fetch(fetchRest, ":");
    // These are the same values as the script's [$0410, $0042] in the transform-table row.
    const std::vector<uint16_t> table = {0x0410, 0x0042};
    // These are the same characters as the script's [' ', '&'] in the triplet row.
    const syna::TSpecials specials = syna::Specials(" &");
    return {
        // Digests: raw bytes, hexed by the script, pinned to their RFC vectors.
        {"md5 rfc1321", "StrToHex(MD5('abc'))", "900150983cd24fb0d6963f7d28e17f72"},
        {"md5 of nul bytes", "MD5(" + lit(kBinary) + ")", syna::MD5(kBinary)},
        {"sha1 rfc3174", "StrToHex(SHA1('abc'))", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"sha1 of nul bytes", "SHA1(" + lit(kBinary) + ")", syna::SHA1(kBinary)},
        {"md4 rfc1320", "StrToHex(MD4('abc'))", "a448017aaf21d8525fc10ae87aa6729d"},
        {"hmac-md5 rfc2104", "StrToHex(HMAC_MD5('Hi There', " + lit(std::string(16, '\x0b')) + "))",
         "9294727a3638bb1c13f48ef8158bfc9d"},
        {"hmac-sha1", "HMAC_SHA1(" + lit(kBinary) + ", 'key')", syna::HMAC_SHA1(kBinary, "key")},
        {"md5 long hash", "MD5LongHash('maplesyrup', 1048576)",
         syna::MD5LongHash("maplesyrup", 1048576)},
        {"sha1 long hash", "SHA1LongHash('abc', 7)", syna::SHA1LongHash("abc", 7)},
        {"crc32 check value", "IntToStr(Crc32('123456789'))", std::to_string(int32_t(0xCBF43926))},
        {"crc16 check value", "IntToStr(Crc16('123456789'))", "28561"},
        {"crc32 step", "IntToStr(UpdateCrc32(255, 0))", std::to_string(syna::UpdateCrc32(255, 0))},
        // Codings.
        {"base64 rfc4648", "EncodeBase64('foobar')", "Zm9vYmFy"},
        {"base64 binary", "EncodeBase64(" + lit(kBinary) + ")", syna::EncodeBase64(kBinary)},
        {"base64 round trip", "DecodeBase64(EncodeBase64(" + lit(kBinary) + "))", kBinary},
        {"base64mod", "EncodeBase64mod(" + lit("\xff\xfe\xfd") + ")",
         syna::EncodeBase64mod("\xff\xfe\xfd")},
        {"uu", "EncodeUU(" + lit(kBinary) + ")", syna::EncodeUU(kBinary)},
        {"uu round trip", "DecodeUU(EncodeUU('Cat'))", "Cat"},
        {"xx", "DecodeXX('+' + Encode3to4('Cat', TableXX))",
         syna::DecodeXX("+" + syna::Encode3to4("Cat", syna::TableXX))},
        {"yenc", "DecodeYEnc(" + lit("\x8b\x8c=}") + ")", syna::DecodeYEnc("\x8b\x8c=}")},
        {"quoted-printable", "EncodeQuotedPrintable(" + lit(kCyrillic + " =") + ")",
         syna::EncodeQuotedPrintable(kCyrillic + " =")},
        {"safe quoted-printable", "EncodeSafeQuotedPrintable('a@b[c]')",
         syna::EncodeSafeQuotedPrintable("a@b[c]")},
        {"qp decode", "DecodeQuotedPrintable('=CF=F0=' + #13#10 + 'x')", "\xcf\xf0x"},
        {"url element", "EncodeURLElement(" + lit(kCyrillic + " &=") + ")",
         syna::EncodeURLElement(kCyrillic + " &=")},
        {"url", "EncodeURL('http://h/a b?c=%')", syna::EncodeURL("http://h/a b?c=%")},
        {"url decode", "DecodeURL('%41%2b+%zz')", "A++%zz"},
        {"triplet with specials", "EncodeTriplet('a b&c', '%', [' ', '&'])",
         syna::EncodeTriplet("a b&c", '%', specials)},
        {"triplet decode", "DecodeTriplet('#41#4a', '#')", "AJ"},
        {"4to3 ex", "Decode4to3Ex('Zm9v', " + lit(syna::ReTablebase64) + ")", "foo"},
        // Helpers.
        {"strtohex", "StrToHex(" + lit(kBinary) + ")", syna::StrToHex(kBinary)},
        {"parse url",
         "ParseURL('https://u:p@example.org:8443/a/b?x=1', s1, s2, s3, s4, s5, s6, "
         "s7) + '|' + s1 + '|' + s2 + '|' + s3 + '|' + s4 + '|' + s5 + '|' + s6 + "
         "'|' + s7",
         path + "|" + url[0] + "|" + url[1] + "|" + url[2] + "|" + url[3] + "|" + url[4] + "|" +
             url[5] + "|" + url[6]},
        {"fetch", "Fetch(s8, ':') + '|' + s8", fetchHead + "|" + fetchRest},
        {"fetch quoted", "FetchEx(s9, ';', '\"') + '|' + s9", "\"a;b\"|c"},
        {"separate", "SeparateLeft('a=b=c', '=') + SeparateRight('a=b=c', '=')", "ab=c"},
        {"get parameter", "GetParameter('text/html; charset=\"windows-1251\"', 'CHARSET')",
         "windows-1251"},
        {"code longint", "CodeLongInt(-2)", syna::CodeLongInt(-2)},
        {"decode int", "IntToStr(DecodeInt(#1#2#3, 2))", "515"},
        {"int to bin", "IntToBin(-1, 4) + ' ' + IntToStr(BinToInt('1012'))",
         syna::IntToBin(-1, 4) + " 5"},
        {"dump", "DumpExStr('A' + #1)", syna::DumpExStr("A\x01")},
        {"pad", "PadString('ab', 4, '.') + PadString('abcdef', 2, '.')", "ab..ab"},
        {"quote", "QuoteStr('a\"b', '\"') + UnquoteStr('\"x\"\"y\"', '\"')", "\"a\"\"b\"x\"y"},
        {"between", "GetBetween('(', ')', 'f(a(b)c)d')", "a(b)c"},
        {"rpos", "IntToStr(RPos('a', 'banana')) + IntToStr(PosFrom('a', 'banana', 3))", "64"},
        {"email", "GetEmailAddr('\"Ivan\" <iv@ex.ru>') + GetEmailDesc('\"Ivan\" <iv@ex.ru>')",
         "iv@ex.ruIvan"},
        {"rfc date", "IntToStr(Round(DecodeRfcDateTime('Sun, 06 Nov 1994 08:49:37 GMT') * 1440))",
         std::to_string(
             std::llround(syna::DecodeRfcDateTime("Sun, 06 Nov 1994 08:49:37 GMT") * 1440))},
        // The day unpadded; the zone (the environment's) left out.
        {"mail date",
         "Copy(Rfc822DateTime(EncodeDate(2026, 12, 6) + EncodeTime(9, 5, 3, 0)), 1, 24)",
         "Sun, 6 Dec 2026 09:05:03"},
        {"C date", "AnsiCDateTime(EncodeDate(2026, 12, 6) + EncodeTime(9, 5, 3, 0))",
         "Sun Dec 6 09:05:03 2026"},
        {"swap bytes", "IntToStr(SwapBytes($01020304))",
         std::to_string(syna::SwapBytes(0x01020304))},
        // Addresses.
        {"ip tests",
         "BoolToStr(IsIP('10.0.0.1'), True) + BoolToStr(IsIP('1.2.3'), True) + "
         "BoolToStr(IsIP6('::1'), True)",
         "TrueFalseTrue"},
        {"ip numbers", "IpToStr(StrToIp('192.168.1.2')) + ' ' + IntToStr(StrToIp('1.0.0.0'))",
         "192.168.1.2 16777216"},
        {"ip to id", "IPToID('1.2.3.4')", "\x01\x02\x03\x04"},
        {"reverse ip", "ReverseIP('1.2.3.4')", "4.3.2.1"},
        {"reverse ip6", "ReverseIP6('::1')", syna::ReverseIP6("::1")},
        // Character sets.
        {"cp1251 to utf-8", "CharsetConversion(" + lit(kCyrillic) + ", CP1251, UTF_8)",
         syna::CharsetConversion(kCyrillic, syna::TMimeChar::CP1251, syna::TMimeChar::UTF_8)},
        {"utf-8 to koi8-r", "CharsetConversion(" + lit("\xd0\x9f\xd1\x80") + ", UTF_8, KOI8_R)",
         syna::CharsetConversion("\xd0\x9f\xd1\x80", syna::TMimeChar::UTF_8,
                                 syna::TMimeChar::KOI8_R)},
        {"transform table",
         "CharsetConversionEx(" + lit("\xc0\xc1") + ", CP1251, UTF_8, [$0410, $0042])",
         syna::CharsetConversionEx("\xc0\xc1", syna::TMimeChar::CP1251, syna::TMimeChar::UTF_8,
                                   table)},
        {"translit",
         "CharsetConversionTrans(" + lit("\xe2\x82\xac") + ", UTF_8, ISO_8859_1, [], True)",
         syna::CharsetConversionTrans("\xe2\x82\xac", syna::TMimeChar::UTF_8,
                                      syna::TMimeChar::ISO_8859_1, {}, true)},
        {"ideal charset",
         "IntToStr(Ord(IdealCharsetCoding(" + lit(kCyrillic) + ", CP1251, IdealCharsets)))",
         std::to_string(int(
             syna::IdealCharsetCoding(kCyrillic, syna::TMimeChar::CP1251, syna::IdealCharsets)))},
        {"ideal charset of a small set",
         "IntToStr(Ord(IdealCharsetCoding(" + lit(kCyrillic) +
             ", CP1251, [ISO_8859_1, CP866, EUC_TW])))",
         std::to_string(int(syna::IdealCharsetCoding(
             kCyrillic, syna::TMimeChar::CP1251,
             syna::MimeSet({syna::TMimeChar::ISO_8859_1, syna::TMimeChar::CP866,
                            syna::TMimeChar::EUC_TW}))))},
        {"charset names", "GetIDFromCP(GetCPFromID('windows-1251')) + ' ' + GetIDFromCP(CP1125)",
         syna::GetIDFromCP(syna::TMimeChar::CP1251) + " " +
             syna::GetIDFromCP(syna::TMimeChar::CP1125)},
        {"bom", "GetBOM(UTF_16LE) + GetBOM(UTF_8)", "\xff\xfe\xef\xbb\xbf"},
        {"code pages", "IntToStr(Ord(GetCurCP)) + ' ' + IntToStr(Ord(GetCurOEMCP))", "14 42"},
        {"need conversion",
         "BoolToStr(NeedCharsetConversion('abc'), True) + "
         "BoolToStr(NeedCharsetConversion(#200), True)",
         "FalseTrue"},
        {"wide round trip", "WideToString(StringToWide(" + lit(kCyrillic) + "))", kCyrillic},
        // Constants.
        {"tables", "TableBase64 + TableBase64mod + TableUU + TableXX",
         std::string(syna::TableBase64) + std::string(syna::TableBase64mod) +
             std::string(syna::TableUU) + std::string(syna::TableXX)},
        {"reverse tables keep their first character", "ReTablebase64 + ReTableUU + ReTableXX",
         "@\x01@"},
        {"enumeration values",
         "IntToStr(Ord(ISO_8859_1)) + IntToStr(Ord(CP1251)) + ' ' + "
         "IntToStr(Ord(UTF_8)) + ' ' + IntToStr(Ord(CP1125))",
         "014 27 107"},
        {"ideal charsets",
         "BoolToStr(KOI8_U in IdealCharsets, True) + BoolToStr(EUC_TW in "
         "IdealCharsets, True) + BoolToStr(CP1251 in IdealCharsets, True)",
         "TrueTrueFalse"},
    };
}

// Every row runs in one script, each printed as StrToHex of its result on its own line, so NUL,
// CR/LF and bytes from 0x80 survive Writeln and the splitting of the output into lines. The C++
// side hexes expected the same way, so rows that already hex in the script are hexed twice on both
// sides.
TEST(RoutinePlugins, ScriptCallsAnswerWhatTheRoutinesAnswer) {
    // Among the fixed expectations, Crc32 returns a signed Integer, so the check value 0xCBF43926
    // is expected as int32_t, that is -873187034. DecodeURL('%41%2b+%zz') gives "A++%zz": %41 and
    // %2b decode, the bare '+' stays, and the malformed %zz is kept as is.
    const std::vector<Call> table = calls();
    // s8 and s9 are set before any row runs. The fetch rows change them, and each is read by one
    // row only. For s9 the quoted "a;b" comes back whole as the head, with "c" left.
    std::string source = "var s1, s2, s3, s4, s5, s6, s7, s8, s9: string;\nbegin\n"
                         "  s8 := '  key : value ';\n  s9 := '\"a;b\";c';\n";
    for (const Call& c : table)
        source += "  Writeln(StrToHex(" + c.script + "));\n";
    source += "end.\n";
    const scripttest::RunResult r = scripttest::runScript(source);
    // The generated source is printed on failure, so the row that broke compilation can be found
    // in it.
    ASSERT_TRUE(r.ran) << r.error << "\n" << source;
    // One output line per row is required. A short or long output would pair every later line with
    // the wrong row, so the test stops here.
    ASSERT_EQ(r.output.size(), qsizetype(table.size()));
    // Lines and rows are paired by index, and each failure names its row and the script
    // expression.
    for (size_t i = 0; i < table.size(); ++i)
        EXPECT_EQ(r.output[qsizetype(i)].toStdString(), syna::StrToHex(table[i].expected))
            << table[i].name << ": " << table[i].script;
}

} // namespace
