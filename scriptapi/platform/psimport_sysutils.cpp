/*
 * Declares the SysUtils constants, record and enum types, and native routines for scripts, then
 * binds the routine handlers to an executor. Most conversions come in pairs. The plain form uses
 * the process-wide format settings from global(), while the Ex form decodes a TFormatSettings
 * record from a call argument through ScriptFormatSettings. Handlers unpack arguments with small
 * helpers, call the rtl routine, and either return the result or store it into var and out
 * arguments by index. GetFormatSettings replaces the shared defaults, which changes every later
 * plain-form call. Pos finds text with an SSE2 scan of eight units at a time where available.
 */
#include "scriptapi/platform/psimport_sysutils.h"

#include "scriptapi/platform/bindingtables.h"
#include "scriptapi/platform/nativeargs.h"
#include "scriptapi/platform/scriptformatsettings.h"

#include "platform/rtl/codepage.h"
#include "platform/rtl/datetext.h"
#include "platform/rtl/datetimetext.h"
#include "platform/rtl/localeinfo.h"
#include "platform/rtl/oserror.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/textcase.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace scriptapi {

namespace {

using pascal::NativeCall;

// faAnyFile (63) is the OR of the six bits 1 through 32, so faSymLink (64) lies outside it.
// MinsPerDay, SecsPerDay and MSecsPerDay are running products: 24*60 = 1440, times 60 = 86400,
// times 1000 = 86400000.
const ConstDecl kConstants1[] = {
    intConst("fmOpenRead", "LongWord", 0),        intConst("fmOpenWrite", "LongWord", 1),
    intConst("fmOpenReadWrite", "LongWord", 2),   intConst("fmShareCompat", "LongWord", 0),
    intConst("fmShareExclusive", "LongWord", 16), intConst("fmShareDenyWrite", "LongWord", 32),
    intConst("fmShareDenyRead", "LongWord", 48),  intConst("fmShareDenyNone", "LongWord", 64),
    intConst("faReadOnly", "LongWord", 1),        intConst("faHidden", "LongWord", 2),
    intConst("faSysFile", "LongWord", 4),         intConst("faVolumeID", "LongWord", 8),
    intConst("faDirectory", "LongWord", 16),      intConst("faArchive", "LongWord", 32),
    intConst("faSymLink", "LongWord", 64),        intConst("faAnyFile", "LongWord", 63),
    intConst("HoursPerDay", "LongInt", 24),       intConst("MinsPerHour", "LongInt", 60),
    intConst("SecsPerMin", "LongInt", 60),        intConst("MSecsPerSec", "LongInt", 1000),
    intConst("MinsPerDay", "LongInt", 1440),      intConst("SecsPerDay", "LongInt", 86400),
    intConst("MSecsPerDay", "LongInt", 86400000), intConst("DateDelta", "LongInt", 693594),
    intConst("UnixDateDelta", "LongInt", 25569),
};

// TYearStringArray and TWeekStringArray come before TFormatSettings, which names them. The enum
// orders here fix the ordinals that handlers cast to rtl types.
const TypeDecl kTypes[] = {
    {"TSysCharSet", "set of Char"},
    {"TWeekStringArray", "array [1..7] of string"},
    {"TYearStringArray", "array [1..12] of string"},
    {"TFileName", "string"},
    {"TFloatValue", "( fvExtended, fvCurrency )"},
    {"TFloatFormat", "( ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency )"},
    {"TTimeStamp", "record Time : Integer; Date : Integer; end"},
    {"TFormatSettings",
     "record CurrencyFormat : Byte; NegCurrFormat : Byte; ThousandSeparator : Char; "
     "DecimalSeparator : Char; "
     "CurrencyDecimals : Byte; DateSeparator : Char; TimeSeparator : Char; ListSeparator : Char; "
     "CurrencyString "
     ": string; ShortDateFormat : string; LongDateFormat : string; TimeAMString : string; "
     "TimePMString : string; "
     "ShortTimeFormat : string; LongTimeFormat : string; ShortMonthNames : TYearStringArray; "
     "LongMonthNames : "
     "TYearStringArray; ShortDayNames : TWeekStringArray; LongDayNames : TWeekStringArray; "
     "TwoDigitYearCenturyWindow : Word; end"},
    {"TLocaleOptions", "( loInvariantLocale, loUserLocale )"},
    {"TFilenameCaseMatch", "( mkNone, mkExactMatch, mkSingleMatch, mkAmbiguous )"},
    {"TTextLineBreakStyle", "( tlbsLF, tlbsCRLF, tlbsCR )"},
    {"TWideFileName", "WideString"},
    {"TSearchRec",
     "record Time : Integer; Size : Int64; Attr : Integer; Name : TWideFileName; ExcludeAttr : "
     "Integer; FindHandle : THandle; FindData : TWin32FindData; end"},
};

// DeclareScriptUnit declares these text and TDateTime constants after kTypes.
const ConstDecl kConstants2[] = {
    textConst("PathDelim", "String", "\\"),
    textConst("DriveDelim", "String", ":"),
    textConst("PathSep", "String", ";"),
    textConst("DefaultTrueBoolStr", "String", "True"),
    textConst("DefaultFalseBoolStr", "String", "False"),
    floatConst("MinDateTime", "TDateTime", -657434.0),
    floatConst("MaxDateTime", "TDateTime", 2958465.99999),
};

// --- argument helpers ----------------------------------------------------------------

QString text(const NativeCall& c, int k) {
    // Reads the 8-bit argument k as a QString for rtl routines that take UTF-16 text.
    return ansiArgWide(c, k);
}
int i32(const NativeCall& c, int k) {
    // Narrows the 64-bit argument to int for rtl calls that take Integer or Word values.
    return static_cast<int>(c.intArg(k));
}
// The settings record at argument k.
rtl::TFormatSettings settings(const NativeCall& c, int k) {
    // The record is decoded with the parameter type from the signature, so it is read with the
    // field layout the script compiled against.
    return ScriptFormatSettings::read(c.args[k].p, c.sig->params[static_cast<size_t>(k)].type);
}
// These process-wide defaults serve every plain-form routine, and GetFormatSettings replaces them.
const rtl::TFormatSettings& global() {
    return rtl::defaultFormatSettings();
}
void returnText(NativeCall& c, const QString& s) {
    // UTF-16 results go back to the script as 8-bit strings.
    returnWideAsAnsi(c, s);
}

// The routines without Ex make the text's decimal separator agree with the
// global one first: "," becomes "." or "." becomes "," (the first one only).
std::string fixSeparator(std::string s) {
    // With "." as the global separator, "3,5" becomes "3.5". Only the first hit changes, so
    // "1,234,5" becomes "1.234,5". Ex forms skip this and rely on their record.
    const bool point = global().DecimalSeparator == u'.';
    const size_t at = s.find(point ? ',' : '.');
    if (at != std::string::npos) s[at] = point ? '.' : ',';
    return s;
}

// --- integers and Booleans ------------------------------------------------------------

void IntToStr(NativeCall& c) {
    // The cast keeps an Integer at 32 bits before formatting, while Int64ToStr passes all 64.
    returnText(c, rtl::IntToStr(static_cast<std::int32_t>(c.intArg(0))));
}
void Int64ToStr(NativeCall& c) {
    returnText(c, rtl::IntToStr(c.intArg(0)));
}
void IntToHex(NativeCall& c) {
    returnText(c, rtl::IntToHex(i32(c, 0), i32(c, 1)));
}
void Int64ToHex(NativeCall& c) {
    returnText(c, rtl::IntToHex(static_cast<long long>(c.intArg(0)), i32(c, 1)));
}
void StrToInt(NativeCall& c) {
    // The raw 8-bit bytes go to rtl without conversion, as in the other integer parsers.
    c.returnInt(rtl::StrToInt(c.strArg(0)));
}
void StrToIntDef(NativeCall& c) {
    c.returnInt(rtl::StrToIntDef(c.strArg(0), i32(c, 1)));
}
void TryStrToInt(NativeCall& c) {
    int v = 0;
    const bool ok = rtl::TryStrToInt(c.strArg(0), v);
    // The out Integer is always written: the parsed value on success and 0 on failure.
    // TryStrToInt64 follows the same rule.
    storeVar<std::int32_t>(c, 1, ok ? v : 0);
    c.returnBool(ok);
}
void StrToInt64(NativeCall& c) {
    c.returnInt(rtl::StrToInt64(c.strArg(0)));
}
void StrToInt64Def(NativeCall& c) {
    c.returnInt(rtl::StrToInt64Def(c.strArg(0), c.intArg(1)));
}
void TryStrToInt64(NativeCall& c) {
    std::int64_t v = 0;
    const bool ok = rtl::TryStrToInt64(c.strArg(0), v);
    storeVar<std::int64_t>(c, 1, ok ? v : 0);
    c.returnBool(ok);
}
void StrToBool(NativeCall& c) {
    c.returnBool(rtl::StrToBool(text(c, 0)));
}
void StrToBoolDef(NativeCall& c) {
    c.returnBool(rtl::StrToBoolDef(text(c, 0), c.boolArg(1)));
}
void TryStrToBool(NativeCall& c) {
    bool v = false;
    const bool ok = rtl::TryStrToBool(text(c, 0), v);
    // The Boolean is stored as one byte, 1 or 0, taken from v, which starts false.
    storeVar<std::uint8_t>(c, 1, v ? 1 : 0);
    c.returnBool(ok);
}
void BoolToStr(NativeCall& c) {
    returnText(c, rtl::BoolToStr(c.boolArg(0), c.boolArg(1)));
}

// --- floating point and currency to text --------------------------------------------------

rtl::TFloatFormat floatFormat(const NativeCall& c, int k) {
    // The script's ordinal is cast straight to rtl::TFloatFormat, so ffGeneral..ffCurrency in
    // kTypes map by position.
    return static_cast<rtl::TFloatFormat>(c.intArg(k));
}

void FloatToStr(NativeCall& c) {
    returnText(c, rtl::FloatToStr(c.floatArg(0)));
}
void FloatToStrEx(NativeCall& c) {
    // settings(c, 1) decodes the record argument afresh on each call, before formatting.
    returnText(c, rtl::FloatToStr(c.floatArg(0), settings(c, 1)));
}
void CurrToStr(NativeCall& c) {
    returnText(c, rtl::CurrToStr(currencyArg(c, 0)));
}
void CurrToStrEx(NativeCall& c) {
    returnText(c, rtl::CurrToStr(currencyArg(c, 0), settings(c, 1)));
}
void FloatToCurr(NativeCall& c) {
    returnCurrency(c, rtl::FloatToCurr(c.floatArg(0)));
}
void TryFloatToCurr(NativeCall& c) {
    rtl::Currency v;
    const bool ok = rtl::TryFloatToCurr(c.floatArg(0), v);
    // AResult is written only when the conversion succeeds.
    if (ok) storeCurrencyVar(c, 1, v);
    c.returnBool(ok);
}
void FloatToStrF(NativeCall& c) {
    returnText(c, rtl::FloatToStrF(c.floatArg(0), floatFormat(c, 1), i32(c, 2), i32(c, 3)));
}
void FloatToStrFEx(NativeCall& c) {
    returnText(c, rtl::FloatToStrF(c.floatArg(0), floatFormat(c, 1), i32(c, 2), i32(c, 3),
                                   settings(c, 4)));
}
void CurrToStrF(NativeCall& c) {
    returnText(c, rtl::CurrToStrF(currencyArg(c, 0), floatFormat(c, 1), i32(c, 2)));
}
void CurrToStrFEx(NativeCall& c) {
    returnText(c, rtl::CurrToStrF(currencyArg(c, 0), floatFormat(c, 1), i32(c, 2), settings(c, 3)));
}
void FormatFloat(NativeCall& c) {
    // FormatFloat passes the format's raw 8-bit bytes and returns 8-bit text directly. FormatCurr
    // goes through UTF-16 instead.
    returnAnsi(c, rtl::FormatFloat(c.strArg(0), c.floatArg(1)));
}
void FormatFloatEx(NativeCall& c) {
    returnAnsi(c, rtl::FormatFloat(c.strArg(0), c.floatArg(1), settings(c, 2)));
}
void FormatCurr(NativeCall& c) {
    returnText(c, rtl::FormatCurr(text(c, 0), currencyArg(c, 1)));
}
void FormatCurrEx(NativeCall& c) {
    returnText(c, rtl::FormatCurr(text(c, 0), currencyArg(c, 1), settings(c, 2)));
}

// --- text to floating point and currency ------------------------------------------------

void StrToFloat(NativeCall& c) {
    // The plain parsers align the text's separator with the global one before parsing.
    // StrToFloatEx passes the text unchanged together with the caller's record.
    c.returnFloat(rtl::StrToFloat(fixSeparator(ansiArg(c, 0))));
}
void StrToFloatEx(NativeCall& c) {
    c.returnFloat(rtl::StrToFloat(c.strArg(0), settings(c, 1)));
}
void StrToFloatDef(NativeCall& c) {
    c.returnFloat(rtl::StrToFloatDef(fixSeparator(ansiArg(c, 0)), c.floatArg(1)));
}
void StrToFloatDefEx(NativeCall& c) {
    c.returnFloat(rtl::StrToFloatDef(c.strArg(0), c.floatArg(1), settings(c, 2)));
}

// Try forms store their result only on success, as the platform's do.
void tryFloat(NativeCall& c, std::string_view s, const rtl::TFormatSettings& fs, bool single) {
    double v = 0;
    bool ok = rtl::TryStrToFloat(s, v, fs);
    // For Single, a finite double beyond FLT_MAX counts as a failure. "1e39" parses as a double
    // but is rejected rather than stored as infinity.
    if (ok && single && std::fabs(v) > FLT_MAX) ok = false;
    if (ok) {
        // The width of the stored value follows the declared out type: four bytes for Single,
        // eight for Extended and Double.
        if (single)
            storeVar<float>(c, 1, static_cast<float>(v));
        else
            storeVar<double>(c, 1, v);
    }
    c.returnBool(ok);
}
void TryStrToFloat(NativeCall& c) {
    tryFloat(c, fixSeparator(ansiArg(c, 0)), global(), false);
}
void TryStrToFloatEx(NativeCall& c) {
    // Ex forms read their settings at index 2, because the out Value sits at index 1.
    tryFloat(c, c.strArg(0), settings(c, 2), false);
}
void TryStrToDouble(NativeCall& c) {
    // TryStrToDouble behaves like TryStrToFloat, and both store a double.
    tryFloat(c, fixSeparator(ansiArg(c, 0)), global(), false);
}
void TryStrToDoubleEx(NativeCall& c) {
    tryFloat(c, c.strArg(0), settings(c, 2), false);
}
void TryStrToSingle(NativeCall& c) {
    tryFloat(c, fixSeparator(ansiArg(c, 0)), global(), true);
}
void TryStrToSingleEx(NativeCall& c) {
    tryFloat(c, c.strArg(0), settings(c, 2), true);
}

void StrToCurr(NativeCall& c) {
    // Currency text reaches rtl as UTF-16 through text(), with no separator adjustment, unlike
    // StrToFloat.
    returnCurrency(c, rtl::StrToCurr(text(c, 0)));
}
void StrToCurrEx(NativeCall& c) {
    returnCurrency(c, rtl::StrToCurr(text(c, 0), settings(c, 1)));
}
void StrToCurrDef(NativeCall& c) {
    returnCurrency(c, rtl::StrToCurrDef(text(c, 0), currencyArg(c, 1)));
}
void StrToCurrDefEx(NativeCall& c) {
    returnCurrency(c, rtl::StrToCurrDef(text(c, 0), currencyArg(c, 1), settings(c, 2)));
}
void tryCurr(NativeCall& c, const rtl::TFormatSettings& fs) {
    rtl::Currency v;
    const bool ok = rtl::TryStrToCurr(text(c, 0), v, fs);
    // Value is written only on success, through storeCurrencyVar.
    if (ok) storeCurrencyVar(c, 1, v);
    c.returnBool(ok);
}
void TryStrToCurr(NativeCall& c) {
    tryCurr(c, global());
}
void TryStrToCurrEx(NativeCall& c) {
    tryCurr(c, settings(c, 2));
}

// --- dates and times ------------------------------------------------------------------

void storeWord(const NativeCall& c, int k, int v) {
    // Keeps the low 16 bits of v for the Word var argument.
    storeVar<std::uint16_t>(c, k, static_cast<std::uint16_t>(v));
}

void DateTimeToTimeStamp(NativeCall& c) {
    // The TTimeStamp is returned as a whole record result.
    returnRecord(c, rtl::DateTimeToTimeStamp(c.floatArg(0)));
}
void TimeStampToDateTime(NativeCall& c) {
    c.returnFloat(rtl::TimeStampToDateTime(recordArg<rtl::TTimeStamp>(c, 0)));
}
void EncodeDate(NativeCall& c) {
    c.returnFloat(rtl::EncodeDate(i32(c, 0), i32(c, 1), i32(c, 2)));
}
void EncodeTime(NativeCall& c) {
    c.returnFloat(rtl::EncodeTime(i32(c, 0), i32(c, 1), i32(c, 2), i32(c, 3)));
}
void TryEncodeDate(NativeCall& c) {
    double v;
    // The out Date at index 3 is written only when the parts form a valid date. TryEncodeTime
    // writes index 4 under the same rule.
    const bool ok = rtl::TryEncodeDate(i32(c, 0), i32(c, 1), i32(c, 2), v);
    if (ok) storeVar<double>(c, 3, v);
    c.returnBool(ok);
}
void TryEncodeTime(NativeCall& c) {
    double v;
    const bool ok = rtl::TryEncodeTime(i32(c, 0), i32(c, 1), i32(c, 2), i32(c, 3), v);
    if (ok) storeVar<double>(c, 4, v);
    c.returnBool(ok);
}
void DecodeDate(NativeCall& c) {
    int y, m, d;
    rtl::DecodeDate(c.floatArg(0), y, m, d);
    // Year, month and day go to the var Word arguments 1 to 3.
    storeWord(c, 1, y);
    storeWord(c, 2, m);
    storeWord(c, 3, d);
}
void DecodeDateFully(NativeCall& c) {
    int y, m, d, dow;
    const bool leap = rtl::DecodeDateFully(c.floatArg(0), y, m, d, dow);
    storeWord(c, 1, y);
    storeWord(c, 2, m);
    storeWord(c, 3, d);
    storeWord(c, 4, dow);
    // The Boolean result is the leap-year flag from DecodeDateFully, and DOW goes to argument 4.
    c.returnBool(leap);
}
void DecodeTime(NativeCall& c) {
    int h, m, s, ms;
    rtl::DecodeTime(c.floatArg(0), h, m, s, ms);
    storeWord(c, 1, h);
    storeWord(c, 2, m);
    storeWord(c, 3, s);
    storeWord(c, 4, ms);
}
void DateTimeToSystemTime(NativeCall& c) {
    // The decoded TSystemTime record is written straight into the var argument at index 1.
    storeVar(c, 1, rtl::DateTimeToSystemTime(c.floatArg(0)));
}
void SystemTimeToDateTime(NativeCall& c) {
    c.returnFloat(rtl::SystemTimeToDateTime(recordArg<rtl::TSystemTime>(c, 0)));
}
void DayOfWeek(NativeCall& c) {
    c.returnInt(rtl::DayOfWeek(c.floatArg(0)));
}
void Date(NativeCall& c) {
    c.returnFloat(rtl::Date());
}
void Time(NativeCall& c) {
    c.returnFloat(rtl::Time());
}
void Now(NativeCall& c) {
    c.returnFloat(rtl::Now());
}
void CurrentYear(NativeCall& c) {
    c.returnInt(rtl::CurrentYear());
}
void IncMonth(NativeCall& c) {
    c.returnFloat(rtl::IncMonth(c.floatArg(0), i32(c, 1)));
}
void IncAMonth(NativeCall& c) {
    // The var Word arguments are read into ints, adjusted by rtl::IncAMonth, then written back in
    // place.
    int y = loadVar<std::uint16_t>(c, 0), m = loadVar<std::uint16_t>(c, 1),
        d = loadVar<std::uint16_t>(c, 2);
    rtl::IncAMonth(y, m, d, i32(c, 3));
    storeWord(c, 0, y);
    storeWord(c, 1, m);
    storeWord(c, 2, d);
}
void ReplaceTime(NativeCall& c) {
    // The var TDateTime is read, changed by rtl and stored back, so the script sees the new value.
    // ReplaceDate does the same.
    double v = loadVar<double>(c, 0);
    rtl::ReplaceTime(v, c.floatArg(1));
    storeVar<double>(c, 0, v);
}
void ReplaceDate(NativeCall& c) {
    double v = loadVar<double>(c, 0);
    rtl::ReplaceDate(v, c.floatArg(1));
    storeVar<double>(c, 0, v);
}
void IsLeapYear(NativeCall& c) {
    c.returnBool(rtl::IsLeapYear(i32(c, 0)));
}

// --- date and time text ------------------------------------------------------------------

void DateToStr(NativeCall& c) {
    returnText(c, rtl::DateToStr(c.floatArg(0)));
}
void DateToStrEx(NativeCall& c) {
    returnText(c, rtl::DateToStr(c.floatArg(0), settings(c, 1)));
}
void TimeToStr(NativeCall& c) {
    returnText(c, rtl::TimeToStr(c.floatArg(0)));
}
void TimeToStrEx(NativeCall& c) {
    returnText(c, rtl::TimeToStr(c.floatArg(0), settings(c, 1)));
}
void DateTimeToStr(NativeCall& c) {
    returnText(c, rtl::DateTimeToStr(c.floatArg(0)));
}
void DateTimeToStrEx(NativeCall& c) {
    returnText(c, rtl::DateTimeToStr(c.floatArg(0), settings(c, 1)));
}

using StrTo = rtl::TDateTime (*)(QStringView, const rtl::TFormatSettings&);
using StrToDef = rtl::TDateTime (*)(QStringView, rtl::TDateTime, const rtl::TFormatSettings&);
using TryStrTo = bool (*)(QStringView, rtl::TDateTime&, const rtl::TFormatSettings&);

// Each instantiation is a separate handler bound to one rtl parser, which lets kRoutines list a
// distinct function for the date, time and date-time forms. The plain forms pass global().
template <StrTo F> void strTo(NativeCall& c) {
    c.returnFloat(F(text(c, 0), global()));
}
template <StrTo F> void strToEx(NativeCall& c) {
    c.returnFloat(F(text(c, 0), settings(c, 1)));
}
template <StrToDef F> void strToDef(NativeCall& c) {
    c.returnFloat(F(text(c, 0), c.floatArg(1), global()));
}
template <StrToDef F> void strToDefEx(NativeCall& c) {
    c.returnFloat(F(text(c, 0), c.floatArg(1), settings(c, 2)));
}
// The out Value at index 1 is written only on success. tryStrToG supplies the global settings, and
// tryStrToEx supplies the record at index 2.
template <TryStrTo F> void tryStrTo(NativeCall& c, const rtl::TFormatSettings& fs) {
    double v;
    const bool ok = F(text(c, 0), v, fs);
    if (ok) storeVar<double>(c, 1, v);
    c.returnBool(ok);
}
template <TryStrTo F> void tryStrToG(NativeCall& c) {
    tryStrTo<F>(c, global());
}
template <TryStrTo F> void tryStrToEx(NativeCall& c) {
    tryStrTo<F>(c, settings(c, 2));
}

void FormatDateTime(NativeCall& c) {
    returnText(c, rtl::FormatDateTime(text(c, 0), c.floatArg(1)));
}
void FormatDateTimeEx(NativeCall& c) {
    returnText(c, rtl::FormatDateTime(text(c, 0), c.floatArg(1), settings(c, 2)));
}
void DateTimeToString(NativeCall& c) {
    // Result is a var argument, so the formatted UTF-16 text is converted with toAnsi and stored
    // there rather than returned.
    storeAnsi(c.varArg(0), rtl::toAnsi(rtl::FormatDateTime(text(c, 1), c.floatArg(2))));
}
void DateTimeToStringEx(NativeCall& c) {
    storeAnsi(c.varArg(0),
              rtl::toAnsi(rtl::FormatDateTime(text(c, 1), c.floatArg(2), settings(c, 3))));
}
void FloatToDateTime(NativeCall& c) {
    c.returnFloat(rtl::FloatToDateTime(c.floatArg(0)));
}
void TryFloatToDateTime(NativeCall& c) {
    double v;
    const bool ok = rtl::TryFloatToDateTime(c.floatArg(0), v);
    if (ok) storeVar<double>(c, 1, v);
    c.returnBool(ok);
}

// --- UTF-16 text --------------------------------------------------------------------------

void Format(NativeCall& c) {
    // The array of const at index 1 is turned into rtl format arguments, and the result stays
    // UTF-16.
    returnWide(c, rtl::Format(wideArg(c, 0), formatArgs(c, 1)));
}
void FormatEx(NativeCall& c) {
    returnWide(c, rtl::Format(wideArg(c, 0), formatArgs(c, 1), settings(c, 2)));
}
void FmtStr(NativeCall& c) {
    // FmtStr stores the same text Format would return into the var Result at index 0, so its
    // format and arguments sit one index later.
    storeWide(c.varArg(0), rtl::Format(wideArg(c, 1), formatArgs(c, 2)));
}
void FmtStrEx(NativeCall& c) {
    storeWide(c.varArg(0), rtl::Format(wideArg(c, 1), formatArgs(c, 2), settings(c, 3)));
}
// The first place of sub in s (sub not empty), or npos: candidates for its
// first unit are found eight units at a time (scripts search long replies).
size_t findUnits(std::u16string_view s, std::u16string_view sub) {
    // A sub longer than s cannot match, and this test also keeps the subtraction for last from
    // wrapping.
    if (sub.size() > s.size()) return std::u16string_view::npos;
    // last is the final start where sub still fits, and tail is the byte count of sub after its
    // first unit. Searching "ab" in "abcab" gives last 3 and tail 2.
    const size_t last = s.size() - sub.size(), tail = (sub.size() - 1) * 2;
    const char16_t first = sub[0];
    size_t i = 0;
#if defined(__SSE2__)
    // Every 16-bit lane of f holds the first unit, so one compare tests eight positions.
    const __m128i f = _mm_set1_epi16(static_cast<short>(first));
    for (; i + 8 <= s.size(); i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + i));
        // The byte mask has two set bits per matching unit, so the count of trailing zeros halved
        // gives the lane.
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(v, f)));
        while (mask) {
            const size_t at = i + static_cast<size_t>(__builtin_ctz(mask)) / 2;
            // Candidates arrive in increasing order, so the first one past last ends the search.
            if (at > last) return std::u16string_view::npos;
            if (std::memcmp(s.data() + at + 1, sub.data() + 1, tail) == 0) return at;
            mask &= mask - 1; // the two bits of one unit
            mask &= mask - 1;
        }
    }
#endif
    // Finishes the positions that no full block of eight covered. It runs zero times when i is
    // already past last.
    for (; i <= last; ++i)
        if (s[i] == first && std::memcmp(s.data() + i + 1, sub.data() + 1, tail) == 0) return i;
    return std::u16string_view::npos;
}

void Pos(NativeCall& c) {
    const std::u16string_view sub = c.wstrArg(0), s = c.wstrArg(1);
    // An empty SubStr returns 0. A match's 0-based place is returned 1-based, so Pos("lo",
    // "hello") finds 3 and returns 4; no match gives 0.
    if (sub.empty()) return c.returnInt(0);
    const size_t at = findUnits(s, sub);
    c.returnInt(at == std::u16string_view::npos ? 0 : static_cast<std::int64_t>(at) + 1);
}
void UpperCase(NativeCall& c) {
    returnWide(c, rtl::upperCase(wideView(c, 0)));
}
void LowerCase(NativeCall& c) {
    returnWide(c, rtl::lowerCase(wideView(c, 0)));
}
void CompareStr(NativeCall& c) {
    c.returnInt(rtl::compareStr(wideView(c, 0), wideView(c, 1)));
}
void CompareText(NativeCall& c) {
    c.returnInt(rtl::compareText(wideView(c, 0), wideView(c, 1)));
}
void SameStr(NativeCall& c) {
    // SameStr reuses compareStr, so it is true exactly when CompareStr would return 0.
    c.returnBool(rtl::compareStr(wideView(c, 0), wideView(c, 1)) == 0);
}
void SameText(NativeCall& c) {
    c.returnBool(rtl::sameText(wideView(c, 0), wideView(c, 1)));
}
// Trimming removes the characters up to and including the blank.
void trim(NativeCall& c, bool left, bool right) {
    const std::u16string_view s = c.wstrArg(0);
    size_t b = 0, e = s.size();
    // Units at or below U+0020 (control characters and the space) are dropped from the chosen
    // ends. The e > b guard keeps an all-blank string from being rescanned and makes it come out
    // empty.
    if (left)
        while (b < e && s[b] <= u' ')
            ++b;
    if (right)
        while (e > b && s[e - 1] <= u' ')
            --e;
    c.returnWStr(s.substr(b, e - b));
}
void Trim(NativeCall& c) {
    trim(c, true, true);
}
void TrimLeft(NativeCall& c) {
    trim(c, true, false);
}
void TrimRight(NativeCall& c) {
    trim(c, false, true);
}

// --- system ------------------------------------------------------------------------------

void DiskFree(NativeCall& c) {
    // The Byte drive number is widened to int and passed on, and the Int64 result is returned as
    // rtl gives it.
    c.returnInt(rtl::DiskFree(i32(c, 0)));
}
void DiskSize(NativeCall& c) {
    c.returnInt(rtl::DiskSize(i32(c, 0)));
}
void FileDateToDateTime(NativeCall& c) {
    c.returnFloat(rtl::FileDateToDateTime(i32(c, 0)));
}
void DateTimeToFileDate(NativeCall& c) {
    c.returnInt(rtl::DateTimeToFileDate(c.floatArg(0)));
}
void CheckWin32Version(NativeCall& c) {
    c.returnBool(rtl::CheckWin32Version(i32(c, 0), i32(c, 1)));
}
void SysErrorMessage(NativeCall& c) {
    returnText(c, rtl::SysErrorMessage(static_cast<std::uint32_t>(c.intArg(0))));
}
void GetFormatSettings(NativeCall&) {
    // Replaces the process-wide defaults from the process locale. Later plain-form routines and
    // fixSeparator then follow the new settings.
    rtl::setDefaultFormatSettings(rtl::TFormatSettings::fromProcessLocale());
}
void GetLocaleFormatSettings(NativeCall& c) {
    // The settings for the given LCID are written into the var record at index 1, using its
    // declared type for the layout.
    ScriptFormatSettings::write(c.varArg(1), c.sig->params[1].type,
                                rtl::formatSettingsOfLcid(static_cast<std::uint32_t>(c.intArg(0))));
}
void Abort(NativeCall&) {
    // Raises EAbort, so the script sees an exception rather than a return.
    throw rtl::EAbort(QStringLiteral("Operation aborted"));
}
void OutOfMemoryError(NativeCall&) {
    throw rtl::EOutOfMemory(QStringLiteral("Out of memory"));
}
void Beep(NativeCall&) {
    rtl::Beep();
}
void RaiseLastOSError(NativeCall&) {
    // The plain form raises from the last OS error, while the Ex form takes the code from the
    // script.
    rtl::raiseLastOSError();
}
void RaiseLastOSErrorEx(NativeCall& c) {
    rtl::raiseLastOSError(static_cast<std::uint32_t>(c.intArg(0)));
}

// Each entry pairs the signature the compiler parses with its handler. GetTime shares the Time
// handler.
const RoutineDecl kRoutines[] = {
    {"Function IntToStr( Value : Integer) : string", IntToStr},
    {"Function Int64ToStr( Value : Int64) : string;", Int64ToStr},
    {"Function IntToHex( Value : Integer; Digits : Integer) : string;", IntToHex},
    {"Function Int64ToHex( Value : Int64; Digits : Integer) : string;", Int64ToHex},
    {"Function StrToInt( const S : string) : Integer", StrToInt},
    {"Function StrToIntDef( const S : string; Default : Integer) : Integer", StrToIntDef},
    {"Function TryStrToInt( const S : string; out Value : Integer) : Boolean", TryStrToInt},
    {"Function StrToInt64( const S : string) : Int64", StrToInt64},
    {"Function StrToInt64Def( const S : string; const Default : Int64) : Int64", StrToInt64Def},
    {"Function TryStrToInt64( const S : string; out Value : Int64) : Boolean", TryStrToInt64},
    {"Function StrToBool( const S : string) : Boolean", StrToBool},
    {"Function StrToBoolDef( const S : string; const Default : Boolean) : Boolean", StrToBoolDef},
    {"Function TryStrToBool( const S : string; out Value : Boolean) : Boolean", TryStrToBool},
    {"Function BoolToStr( B : Boolean; UseBoolStrs : Boolean) : string", BoolToStr},
    {"Function FloatToStr( Value : Extended) : string;", FloatToStr},
    {"Function FloatToStrEx( Value : Extended; const FormatSettings : TFormatSettings) : string;",
     FloatToStrEx},
    {"Function CurrToStr( Value : Currency) : string;", CurrToStr},
    {"Function CurrToStrEx( Value : Currency; const FormatSettings : TFormatSettings) : string;",
     CurrToStrEx},
    {"Function FloatToCurr( const Value : Extended) : Currency", FloatToCurr},
    {"Function TryFloatToCurr( const Value : Extended; out AResult : Currency) : Boolean",
     TryFloatToCurr},
    {"Function FloatToStrF( Value : Extended; Format : TFloatFormat; Precision, Digits : Integer) "
     ": string;",
     FloatToStrF},
    {"Function FloatToStrFEx( Value : Extended; Format : TFloatFormat; Precision, Digits : "
     "Integer; const "
     "FormatSettings : TFormatSettings) : string;",
     FloatToStrFEx},
    {"Function CurrToStrF( Value : Currency; Format : TFloatFormat; Digits : Integer) : string;",
     CurrToStrF},
    {"Function CurrToStrFEx( Value : Currency; Format : TFloatFormat; Digits : Integer; const "
     "FormatSettings : "
     "TFormatSettings) : string;",
     CurrToStrFEx},
    {"Function FormatFloat( const Format : string; Value : Extended) : string;", FormatFloat},
    {"Function FormatFloatEx( const Format : string; Value : Extended; const FormatSettings : "
     "TFormatSettings) : "
     "string;",
     FormatFloatEx},
    {"Function FormatCurr( const Format : string; Value : Currency) : string;", FormatCurr},
    {"Function FormatCurrEx( const Format : string; Value : Currency; const FormatSettings : "
     "TFormatSettings) : "
     "string;",
     FormatCurrEx},
    {"Function StrToFloat( const S : string) : Extended;", StrToFloat},
    {"Function StrToFloatEx( const S : string; const FormatSettings : TFormatSettings) : Extended;",
     StrToFloatEx},
    {"Function StrToFloatDef( const S : string; const Default : Extended) : Extended;",
     StrToFloatDef},
    {"Function StrToFloatDefEx( const S : string; const Default : Extended; const FormatSettings : "
     "TFormatSettings) : Extended;",
     StrToFloatDefEx},
    {"Function TryStrToFloat( const S : string; out Value : Extended) : Boolean;", TryStrToFloat},
    {"Function TryStrToFloatEx( const S : string; out Value : Extended; const FormatSettings : "
     "TFormatSettings) "
     ": Boolean;",
     TryStrToFloatEx},
    {"Function TryStrToDouble( const S : string; out Value : Double) : Boolean;", TryStrToDouble},
    {"Function TryStrToDoubleEx( const S : string; out Value : Double; const FormatSettings : "
     "TFormatSettings) "
     ": Boolean;",
     TryStrToDoubleEx},
    {"Function TryStrToSingle( const S : string; out Value : Single) : Boolean;", TryStrToSingle},
    {"Function TryStrToSingleEx( const S : string; out Value : Single; const FormatSettings : "
     "TFormatSettings) "
     ": Boolean;",
     TryStrToSingleEx},
    {"Function StrToCurr( const S : string) : Currency;", StrToCurr},
    {"Function StrToCurrEx( const S : string; const FormatSettings : TFormatSettings) : Currency;",
     StrToCurrEx},
    {"Function StrToCurrDef( const S : string; const Default : Currency) : Currency;",
     StrToCurrDef},
    {"Function StrToCurrDefEx( const S : string; const Default : Currency; const FormatSettings : "
     "TFormatSettings) : Currency;",
     StrToCurrDefEx},
    {"Function TryStrToCurr( const S : string; out Value : Currency) : Boolean;", TryStrToCurr},
    {"Function TryStrToCurrEx( const S : string; out Value : Currency; const FormatSettings : "
     "TFormatSettings) "
     ": Boolean;",
     TryStrToCurrEx},
    {"Function DateTimeToTimeStamp( DateTime : TDateTime) : TTimeStamp", DateTimeToTimeStamp},
    {"Function TimeStampToDateTime( const TimeStamp : TTimeStamp) : TDateTime",
     TimeStampToDateTime},
    {"Function EncodeDate( Year, Month, Day : Word) : TDateTime", EncodeDate},
    {"Function EncodeTime( Hour, Min, Sec, MSec : Word) : TDateTime", EncodeTime},
    {"Function TryEncodeDate( Year, Month, Day : Word; out Date : TDateTime) : Boolean",
     TryEncodeDate},
    {"Function TryEncodeTime( Hour, Min, Sec, MSec : Word; out Time : TDateTime) : Boolean",
     TryEncodeTime},
    {"Procedure DecodeDate( const DateTime : TDateTime; var Year, Month, Day : Word)", DecodeDate},
    {"Function DecodeDateFully( const DateTime : TDateTime; var Year, Month, Day, DOW : Word) : "
     "Boolean",
     DecodeDateFully},
    {"Procedure DecodeTime( const DateTime : TDateTime; var Hour, Min, Sec, MSec : Word)",
     DecodeTime},
    {"Procedure DateTimeToSystemTime( const DateTime : TDateTime; var SystemTime : TSystemTime)",
     DateTimeToSystemTime},
    {"Function SystemTimeToDateTime( const SystemTime : TSystemTime) : TDateTime",
     SystemTimeToDateTime},
    {"Function DayOfWeek( const DateTime : TDateTime) : Word", DayOfWeek},
    {"Function Date : TDateTime", Date},
    {"Function Time : TDateTime", Time},
    {"Function GetTime : TDateTime", Time},
    {"Function Now : TDateTime", Now},
    {"Function CurrentYear : Word", CurrentYear},
    {"Function IncMonth( const DateTime : TDateTime; NumberOfMonths : Integer) : TDateTime",
     IncMonth},
    {"Procedure IncAMonth( var Year, Month, Day : Word; NumberOfMonths : Integer)", IncAMonth},
    {"Procedure ReplaceTime( var DateTime : TDateTime; const NewTime : TDateTime)", ReplaceTime},
    {"Procedure ReplaceDate( var DateTime : TDateTime; const NewDate : TDateTime)", ReplaceDate},
    {"Function IsLeapYear( Year : Word) : Boolean", IsLeapYear},
    {"Function DateToStr( const DateTime : TDateTime) : string;", DateToStr},
    {"Function DateToStrEx( const DateTime : TDateTime; const FormatSettings : TFormatSettings) : "
     "string;",
     DateToStrEx},
    {"Function TimeToStr( const DateTime : TDateTime) : string;", TimeToStr},
    {"Function TimeToStrEx( const DateTime : TDateTime; const FormatSettings : TFormatSettings) : "
     "string;",
     TimeToStrEx},
    {"Function DateTimeToStr( const DateTime : TDateTime) : string;", DateTimeToStr},
    {"Function DateTimeToStrEx( const DateTime : TDateTime; const FormatSettings : "
     "TFormatSettings) : string;",
     DateTimeToStrEx},
    {"Function StrToDate( const S : string) : TDateTime;", strTo<rtl::StrToDate>},
    {"Function StrToDateEx( const S : string; const FormatSettings : TFormatSettings) : TDateTime;",
     strToEx<rtl::StrToDate>},
    {"Function StrToDateDef( const S : string; const Default : TDateTime) : TDateTime;",
     strToDef<rtl::StrToDateDef>},
    {"Function StrToDateDefEx( const S : string; const Default : TDateTime; const FormatSettings : "
     "TFormatSettings) : TDateTime;",
     strToDefEx<rtl::StrToDateDef>},
    {"Function TryStrToDate( const S : string; out Value : TDateTime) : Boolean;",
     tryStrToG<rtl::TryStrToDate>},
    {"Function TryStrToDateEx( const S : string; out Value : TDateTime; const FormatSettings : "
     "TFormatSettings) "
     ": Boolean;",
     tryStrToEx<rtl::TryStrToDate>},
    {"Function StrToTime( const S : string) : TDateTime;", strTo<rtl::StrToTime>},
    {"Function StrToTimeEx( const S : string; const FormatSettings : TFormatSettings) : TDateTime;",
     strToEx<rtl::StrToTime>},
    {"Function StrToTimeDef( const S : string; const Default : TDateTime) : TDateTime;",
     strToDef<rtl::StrToTimeDef>},
    {"Function StrToTimeDefEx( const S : string; const Default : TDateTime; const FormatSettings : "
     "TFormatSettings) : TDateTime;",
     strToDefEx<rtl::StrToTimeDef>},
    {"Function TryStrToTime( const S : string; out Value : TDateTime) : Boolean;",
     tryStrToG<rtl::TryStrToTime>},
    {"Function TryStrToTimeEx( const S : string; out Value : TDateTime; const FormatSettings : "
     "TFormatSettings) "
     ": Boolean;",
     tryStrToEx<rtl::TryStrToTime>},
    {"Function StrToDateTime( const S : string) : TDateTime;", strTo<rtl::StrToDateTime>},
    {"Function StrToDateTimeEx( const S : string; const FormatSettings : TFormatSettings) : "
     "TDateTime;",
     strToEx<rtl::StrToDateTime>},
    {"Function StrToDateTimeDef( const S : string; const Default : TDateTime) : TDateTime;",
     strToDef<rtl::StrToDateTimeDef>},
    {"Function StrToDateTimeDefEx( const S : string; const Default : TDateTime; const "
     "FormatSettings : "
     "TFormatSettings) : TDateTime;",
     strToDefEx<rtl::StrToDateTimeDef>},
    {"Function TryStrToDateTime( const S : string; out Value : TDateTime) : Boolean;",
     tryStrToG<rtl::TryStrToDateTime>},
    {"Function TryStrToDateTimeEx( const S : string; out Value : TDateTime; const FormatSettings : "
     "TFormatSettings) : Boolean;",
     tryStrToEx<rtl::TryStrToDateTime>},
    {"Function FormatDateTime( const Format : string; DateTime : TDateTime) : string;",
     FormatDateTime},
    {"Function FormatDateTimeEx( const Format : string; DateTime : TDateTime; const FormatSettings "
     ": "
     "TFormatSettings) : string;",
     FormatDateTimeEx},
    {"Procedure DateTimeToString( var Result : string; const Format : string; DateTime : "
     "TDateTime);",
     DateTimeToString},
    {"Procedure DateTimeToStringEx( var Result : string; const Format : string; DateTime : "
     "TDateTime; const "
     "FormatSettings : TFormatSettings);",
     DateTimeToStringEx},
    {"Function FloatToDateTime( const Value : Extended) : TDateTime", FloatToDateTime},
    {"Function TryFloatToDateTime( const Value : Extended; out AResult : TDateTime) : Boolean",
     TryFloatToDateTime},
    {"Function Format( const Format : WideString; const Args : array of const) : WideString;",
     Format},
    {"Function FormatEx( const Format : WideString; const Args : array of const; const "
     "FormatSettings : "
     "TFormatSettings) : WideString;",
     FormatEx},
    {"Procedure FmtStr( var Result : WideString; const Format : WideString; const Args : array of "
     "const);",
     FmtStr},
    {"Procedure FmtStrEx( var Result : WideString; const Format : WideString; const Args : array "
     "of const; const "
     "FormatSettings : TFormatSettings);",
     FmtStrEx},
    {"function Pos(const SubStr, Str: WideString): Integer", Pos},
    {"Function UpperCase( const S : WideString) : WideString", UpperCase},
    {"Function LowerCase( const S : WideString) : WideString", LowerCase},
    {"Function CompareStr( const S1, S2 : WideString) : Integer", CompareStr},
    {"Function CompareText( const S1, S2 : WideString) : Integer", CompareText},
    {"Function SameStr( const S1, S2 : WideString) : Boolean", SameStr},
    {"Function SameText( const S1, S2 : WideString) : Boolean", SameText},
    {"Function Trim( const S : WideString) : WideString;", Trim},
    {"Function TrimLeft( const S : WideString) : WideString;", TrimLeft},
    {"Function TrimRight( const S : WideString) : WideString;", TrimRight},
    {"Function DiskFree( Drive : Byte) : Int64", DiskFree},
    {"Function DiskSize( Drive : Byte) : Int64", DiskSize},
    {"Function FileDateToDateTime( FileDate : Integer) : TDateTime", FileDateToDateTime},
    {"Function DateTimeToFileDate( DateTime : TDateTime) : Integer", DateTimeToFileDate},
    {"Function CheckWin32Version( AMajor : Integer; AMinor : Integer) : Boolean",
     CheckWin32Version},
    {"Function SysErrorMessage( ErrorCode : Integer) : string", SysErrorMessage},
    {"Procedure GetFormatSettings", GetFormatSettings},
    {"Procedure GetLocaleFormatSettings( LCID : Integer; var FormatSettings : TFormatSettings)",
     GetLocaleFormatSettings},
    {"Procedure Abort", Abort},
    {"Procedure OutOfMemoryError", OutOfMemoryError},
    {"Procedure Beep", Beep},
    {"Procedure RaiseLastOSError;", RaiseLastOSError},
    {"Procedure RaiseLastOSErrorEx( LastError : Integer);", RaiseLastOSErrorEx},
};

} // namespace

// The order is constants, types, more constants, then routines, so TFormatSettings and the other
// types exist before the signatures that name them.
void TPSImport_SysUtils::DeclareScriptUnit(pascal::Compiler& c) {
    declareConstants(c, kConstants1);
    declareTypes(c, kTypes);
    declareConstants(c, kConstants2);
    declareRoutines(c, kRoutines);
}

// Only routines are bound, because this unit declares no class.
void TPSImport_SysUtils::BindScriptRoutines(pascal::Executor& exec) {
    scriptapi::BindScriptRoutines(exec, kRoutines);
}

} // namespace scriptapi
