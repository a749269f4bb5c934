/*
 * Declares the synachar unit for scripts: the TMimeChar enumeration, its set type, the
 * IdealCharsets constant and twelve routines. kRoutines pairs each Pascal declaration with its
 * native, and the compile and run phases both read it. The natives convert script arguments into
 * library types, call the matching net::syna function and return the result. Arguments can be
 * enumeration ordinals, byte-packed sets or open Word arrays; results are AnsiString, WideString,
 * integer or boolean.
 */
#include "scriptapi/program/psimport_synachar.h"

#include "platform/net/synachar.h"
#include "scriptapi/platform/bindingtables.h"
#include "scriptapi/platform/nativeargs.h"

#include "platform/pascal/value.h"

#include <cstring>

namespace scriptapi {

namespace {

namespace syna = net::syna;
using pascal::NativeCall;
using syna::TMimeChar;

// An enumeration value outside the 108 sets (a cast in the script) reads as
// ISO_8859_1 rather than as no set at all.
TMimeChar cpArg(const NativeCall& c, int k) {
    // Any ordinal from 0 to kMimeCharCount - 1 maps straight to its TMimeChar. Anything else, such
    // as -1 or kMimeCharCount itself, falls back to ISO_8859_1.
    const std::int64_t v = c.intArg(k);
    return v >= 0 && v < syna::kMimeCharCount ? static_cast<TMimeChar>(v) : TMimeChar::ISO_8859_1;
}
// A script set of TMimeChar: bit n of its bytes is the value n.
syna::TMimeSetChar setOfCpArg(const NativeCall& c, int k) {
    // The set is packed one bit per value, rounded up to whole bytes; with 108 values that is (108
    // + 7) / 8 = 14 bytes copied from the argument.
    unsigned char bits[(syna::kMimeCharCount + 7) / 8];
    std::memcpy(bits, c.args[k].p, sizeof bits);
    syna::TMimeSetChar s;
    for (int n = 0; n < syna::kMimeCharCount; ++n)
        if (bits[n >> 3] & (1u << (n & 7))) s.set(static_cast<size_t>(n));
    return s;
}
// An open array of Word: its elements, two bytes each.
std::vector<std::uint16_t> wordsArg(const NativeCall& c, int k) {
    const void* arr = c.args[k].p;
    // A null array pointer is taken as an empty array. Otherwise rcLength gives the element count.
    const std::int32_t n = arr ? pascal::rcLength(arr) : 0;
    std::vector<std::uint16_t> words(static_cast<size_t>(n));
    // Copies n elements of two bytes each; for an empty array the vector stays empty and nothing
    // is copied.
    if (n > 0) std::memcpy(words.data(), arr, words.size() * sizeof(std::uint16_t));
    return words;
}

void CharsetConversion(NativeCall& c) {
    // Argument 0 is the text, 1 the source set and 2 the target set, each passed through cpArg's
    // range check.
    returnAnsi(c, syna::CharsetConversion(c.strArg(0), cpArg(c, 1), cpArg(c, 2)));
}
void CharsetConversionEx(NativeCall& c) {
    returnAnsi(c, syna::CharsetConversionEx(c.strArg(0), cpArg(c, 1), cpArg(c, 2), wordsArg(c, 3)));
}
void CharsetConversionTrans(NativeCall& c) {
    returnAnsi(c, syna::CharsetConversionTrans(c.strArg(0), cpArg(c, 1), cpArg(c, 2),
                                               wordsArg(c, 3), c.boolArg(4)));
}
void GetCurCP(NativeCall& c) {
    // The TMimeChar result is returned as its ordinal, which is how the script reads the declared
    // TMimeChar return type.
    c.returnInt(static_cast<int>(syna::GetCurCP()));
}
void GetCurOEMCP(NativeCall& c) {
    c.returnInt(static_cast<int>(syna::GetCurOEMCP()));
}
void GetCPFromID(NativeCall& c) {
    c.returnInt(static_cast<int>(syna::GetCPFromID(c.strArg(0))));
}
void GetIDFromCP(NativeCall& c) {
    returnAnsi(c, syna::GetIDFromCP(cpArg(c, 0)));
}
void NeedCharsetConversion(NativeCall& c) {
    c.returnBool(syna::NeedCharsetConversion(c.strArg(0)));
}
void IdealCharsetCoding(NativeCall& c) {
    // The candidate sets come from the packed set in slot 2; the chosen set is returned as its
    // ordinal.
    c.returnInt(
        static_cast<int>(syna::IdealCharsetCoding(c.strArg(0), cpArg(c, 1), setOfCpArg(c, 2))));
}
void GetBOM(NativeCall& c) {
    returnAnsi(c, syna::GetBOM(cpArg(c, 0)));
}
void StringToWide(NativeCall& c) {
    c.returnWStr(syna::StringToWide(c.strArg(0)));
}
void WideToString(NativeCall& c) {
    // Takes the script WideString in slot 0 and returns the converted AnsiString.
    returnAnsi(c, syna::WideToString(c.wstrArg(0)));
}

const TypeDecl kTypes[] = {
    {"TMimeChar",
     "( ISO_8859_1, ISO_8859_2, ISO_8859_3, ISO_8859_4, ISO_8859_5, ISO_8859_6, ISO_8859_7, "
     "ISO_8859_8, ISO_8859_9, ISO_8859_10, ISO_8859_13, ISO_8859_14, ISO_8859_15, CP1250, "
     "CP1251, CP1252, CP1253, CP1254, CP1255, CP1256, CP1257, CP1258, KOI8_R, CP895, CP852, "
     "UCS_2, UCS_4, UTF_8, UTF_7, UTF_7mod, UCS_2LE, UCS_4LE, UTF_16, UTF_16LE, UTF_32, "
     "UTF_32LE, C99, JAVA, ISO_8859_16, KOI8_U, KOI8_RU, CP862, CP866, MAC, MACCE, MACICE, "
     "MACCRO, MACRO, MACCYR, MACUK, MACGR, MACTU, MACHEB, MACAR, MACTH, ROMAN8, NEXTSTEP, "
     "ARMASCII, GEORGIAN_AC, GEORGIAN_PS, KOI8_T, MULELAO, CP1133, TIS620, CP874, VISCII, TCVN, "
     "ISO_IR_14, JIS_X0201, JIS_X0208, JIS_X0212, GB1988_80, GB2312_80, ISO_IR_165, ISO_IR_149, "
     "EUC_JP, SHIFT_JIS, CP932, ISO_2022_JP, ISO_2022_JP1, ISO_2022_JP2, GB2312, CP936, "
     "GB18030, ISO_2022_CN, ISO_2022_CNE, HZ, EUC_TW, BIG5, CP950, BIG5_HKSCS, EUC_KR, CP949, "
     "CP1361, ISO_2022_KR, CP737, CP775, CP853, CP855, CP857, CP858, CP860, CP861, CP863, "
     "CP864, CP865, CP869, CP1125 )"},
    {"TMimeSetChar", "set of TMimeChar"},
};

const RoutineDecl kRoutines[] = {
    {"Function CharsetConversion( const Value : AnsiString; CharFrom : TMimeChar; CharTo : "
     "TMimeChar) : AnsiString",
     CharsetConversion},
    {"Function CharsetConversionEx( const Value : AnsiString; CharFrom : TMimeChar; CharTo : "
     "TMimeChar; const TransformTable : array of Word) : AnsiString",
     CharsetConversionEx},
    {"Function CharsetConversionTrans( Value : AnsiString; CharFrom : TMimeChar; CharTo : "
     "TMimeChar; const TransformTable : array of Word; Translit : Boolean) : AnsiString",
     CharsetConversionTrans},
    {"Function GetCurCP : TMimeChar", GetCurCP},
    {"Function GetCurOEMCP : TMimeChar", GetCurOEMCP},
    {"Function GetCPFromID( Value : AnsiString) : TMimeChar", GetCPFromID},
    {"Function GetIDFromCP( Value : TMimeChar) : AnsiString", GetIDFromCP},
    {"Function NeedCharsetConversion( const Value : AnsiString) : Boolean", NeedCharsetConversion},
    {"Function IdealCharsetCoding( const Value : AnsiString; CharFrom : TMimeChar; CharTo : "
     "TMimeSetChar) : TMimeChar",
     IdealCharsetCoding},
    {"Function GetBOM( Value : TMimeChar) : AnsiString", GetBOM},
    {"Function StringToWide( const Value : AnsiString) : WideString", StringToWide},
    {"Function WideToString( const Value : WideString) : AnsiString", WideToString},
};
// Pins the routine count at 12, so adding or removing an entry fails to build until this count is
// changed too.
static_assert(std::size(kRoutines) == 12);

} // namespace

void TPSImport_SynaChar::DeclareScriptUnit(pascal::Compiler& c) {
    declareTypes(c, kTypes);
    // The value is Pascal set-literal text for the compiler to parse. It comes after declareTypes
    // because its type, TMimeSetChar, and the names in it are the ones declareTypes introduces.
    c.declareConstant("IdealCharsets", "TMimeSetChar",
                      std::string("[ISO_8859_1, ISO_8859_2, ISO_8859_3, ISO_8859_4, ISO_8859_5, "
                                  "ISO_8859_6, ISO_8859_7, ISO_8859_8, ISO_8859_9, ISO_8859_10, "
                                  "KOI8_R, KOI8_U, GB2312, EUC_KR, ISO_2022_JP, EUC_TW]"));
    declareRoutines(c, kRoutines);
}

void TPSImport_SynaChar::BindScriptRoutines(pascal::Executor& exec) {
    // Qualified so the call reaches the namespace-level function taking the table, not this static
    // member of the same name.
    scriptapi::BindScriptRoutines(exec, kRoutines);
}

} // namespace scriptapi
