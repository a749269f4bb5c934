/*
 * Registers the root class TObject, basic type aliases, constants and native routines with the
 * script compiler and executor. Each routine is a NativeCall handler that reads its arguments from
 * the call and writes the result back. DeclareScriptUnit feeds the tables to a compiler.
 * BindScriptUnit and BindScriptRoutines attach the class and the handlers to an executor from
 * those same tables, so the names agree at both stages. Random and RandomFloat share generator
 * state kept on the executor, which Randomize seeds. Copy, Insert, Delete and StringOfChar work
 * directly on reference-counted UTF-16 blocks.
 */
#include "scriptapi/platform/psimport_system.h"

#include "scriptapi/platform/bindingtables.h"
#include "scriptapi/platform/freeandnil.h"
#include "scriptapi/platform/nativeargs.h"

#include "platform/pascal/types.h"
#include "platform/pascal/value.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/localeinfo.h"
#include "platform/rtl/unicodeconv.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace scriptapi {

namespace {

using pascal::NativeCall;

// --- TObject -------------------------------------------------------------------------

void TObject_Create(NativeCall& c) {
    // Passes construction to RuntimeClasses::noFactory under the name that kTObjectFactories
    // registers with newTObject.
    RuntimeClasses::noFactory(c, "TObject.Create");
}

// Free of nil does nothing; of an object the program owns it is refused; of a
// freed object or a forged reference it is an error, never a second delete.
void TObject_Free(NativeCall& c) {
    freeScriptObject(c.objArg(0));
}

// Factory for "TObject.Create": allocates an rtl::TObject with new and reads nothing from the
// call.
rtl::TObject* newTObject(NativeCall&) {
    return new rtl::TObject;
}

const MemberDecl kTObjectMembers[] = {
    method("Constructor Create", TObject_Create),
    method("Procedure Free", TObject_Free),
};
const FactoryDecl kTObjectFactories[] = {{"TObject.Create", newTObject}};
// The root class record has an empty parent name, the class info of rtl::TObject, the two members
// and the factory list. DeclareScriptUnit and BindScriptUnit both read this one record.
const ClassTable kTObject = {"TObject",       "",      &rtl::TObject::staticClassInfo,
                             kTObjectMembers, nullptr, kTObjectFactories};

// Aliases are declared in table order, so UCS4Char comes before UCS4String, which names it.
// Routine signatures below use UCS4String, UTF8String, UINT and LCID, so these aliases must be
// declared before kRoutines.
const TypeDecl kTypes[] = {
    {"HRESULT", "Longint"},   {"UCS2Char", "WideChar"},
    {"UCS4Char", "LongWord"}, {"UCS4String", "array of UCS4Char"},
    {"UTF8String", "string"}, {"TBoundArray", "array of Integer"},
    {"TDateTime", "Double"},  {"THandle", "Longword"},
    {"UINT", "LongWord"},     {"LCID", "LongWord"},
    {"DWORD", "LongWord"},    {"AnsiString", "string"},
};

// Each entry carries a name, a script type and a value. The hexadecimal codes are typed LongWord,
// since values such as 0x80004002 exceed the LongInt range.
const ConstDecl kConstants[] = {
    floatConst("RTLVersion", "Extended", 18),
    intConst("S_OK", "LongInt", 0),
    intConst("S_FALSE", "LongWord", 1),
    intConst("E_NOINTERFACE", "LongWord", 0x80004002),
    intConst("E_UNEXPECTED", "LongWord", 0x8000FFFF),
    intConst("E_NOTIMPL", "LongWord", 0x80004001),
    intConst("UNICODE_BOM", "LongWord", 0xFEFF),
    intConst("UNICODE_BOM_SWAPPED", "LongWord", 0xFFFE),
    textConst("UTF8_BOM", "String", "\xEF\xBB\xBF"),
};

// --- routines -------------------------------------------------------------------------

// xorshift32 on the executor's generator state, which Randomize seeds.
std::uint32_t nextRandom(NativeCall& c) {
    // The state is a reference into the executor, so each step updates it there, and Random and
    // RandomFloat continue one sequence per executor.
    std::uint32_t& s = c.exec->randomState();
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
}

void Randomize(NativeCall& c) {
    // The steady clock's tick count seeds the state, with its high 32 bits folded into the low
    // ones by the XOR.
    const auto t = std::chrono::steady_clock::now().time_since_epoch().count();
    // OR-ing in 1 keeps the seed nonzero, because xorshift maps a zero state to zero forever.
    c.exec->randomState() = static_cast<std::uint32_t>(t ^ (t >> 32)) | 1u;
}

// 1-based UTF-16 positions, clipped as the platform's Copy, Insert and Delete
// clip them. They work on the blocks themselves: an 8-bit argument arrives as
// its kept UTF-16 form (pascal::astrToWide), so a call costs what it reads
// and writes, not the length of the string.
void Copy(NativeCall& c) {
    // Copy("hello", 0, 3) clips the index to 1 and returns "hel".
    const std::u16string_view s = c.wstrArg(0);
    std::int64_t index = c.intArg(1);
    const std::int64_t count = c.intArg(2);
    if (index < 1) index = 1;
    // A start past the end, or a count below 1, gives the empty string. substr clips a count that
    // runs past the end, so Copy("hello", 4, 10) returns "lo".
    if (index > static_cast<std::int64_t>(s.size()) || count < 1) return c.returnWStr({});
    c.returnWStr(s.substr(static_cast<size_t>(index - 1), static_cast<size_t>(count)));
}

// Insert, Delete and StringOfChar all report allocation failure through this, as the script
// exception EOutOfMemory.
[[noreturn]] void outOfMemory() {
    throw rtl::EOutOfMemory(QStringLiteral("Out of memory"));
}

void Insert(NativeCall& c) {
    const std::u16string_view sub = c.wstrArg(0);
    void** slot = static_cast<void**>(c.varArg(1));
    const std::u16string_view d = pascal::wstrView(*slot);
    // An empty SubStr leaves Dest untouched, keeping its block and its reference count.
    if (sub.empty()) return;
    std::int64_t index = c.intArg(2);
    // The index is clipped to 1..Length(Dest)+1. Insert("XY", "abc", 10) gives index 4, at 3, and
    // the result "abcXY".
    if (index < 1) index = 1;
    if (index > static_cast<std::int64_t>(d.size()) + 1)
        index = static_cast<std::int64_t>(d.size()) + 1;
    const size_t at = static_cast<size_t>(index - 1);
    // A new block of the combined length is built, and the old one stays alive until all three
    // copies are done.
    void* p = pascal::wstrNew(nullptr, d.size() + sub.size());
    if (p == pascal::kOutOfMemory) outOfMemory();
    auto* out = static_cast<char16_t*>(p);
    // The three copies lay out Dest before at, then SubStr, then the rest of Dest. Sizes are
    // doubled because each UTF-16 unit takes two bytes.
    std::memcpy(out, d.data(), at * 2);
    std::memcpy(out + at, sub.data(),
                sub.size() * 2); // sub may be Dest itself: read before release
    std::memcpy(out + at + sub.size(), d.data() + at, (d.size() - at) * 2);
    // The slot receives the new block before the old reference is released.
    void* old = *slot;
    *slot = p;
    pascal::rcRelease(old);
}

void Delete(NativeCall& c) {
    void** slot = static_cast<void**>(c.varArg(0));
    const std::int64_t len = pascal::rcLength(*slot), index = c.intArg(1);
    std::int64_t count = c.intArg(2);
    // A start outside 1..len, or a count below 1, leaves Str unchanged.
    if (index < 1 || index > len || count < 1) return;
    // On "hello", Index 2 with Count 10 clips Count to 4, leaving "h".
    if (count > len - index + 1) count = len - index + 1;
    // Removing every unit, which is possible only with Index 1, drops the reference and stores nil
    // instead of an empty block.
    if (count == len) {
        void* old = *slot;
        *slot = nullptr;
        pascal::rcRelease(old);
        return;
    }
    // wstrUnique gives the slot its own block, so other holders of a shared block are not changed
    // in place. A failure is raised as out of memory.
    if (!pascal::wstrUnique(slot)) outOfMemory();
    auto* d = static_cast<char16_t*>(*slot);
    const size_t from = static_cast<size_t>(index - 1), n = static_cast<size_t>(count);
    // Moving len - from - n + 1 units shifts the tail down by n. For "hello" with from 1 and n 2,
    // it moves three units ("l", "o" and the terminator), giving "hlo".
    std::memmove(d + from, d + from + n,
                 (static_cast<size_t>(len) - from - n + 1) * 2); // with the NUL
    // The length in the header is lowered in place to match the shortened text.
    pascal::hdr(*slot)->len = static_cast<std::int32_t>(len - count);
}

void Random(NativeCall& c) {
    const std::int64_t range = c.intArg(0);
    // An ARange of 0 or less returns 0. Otherwise the 32-bit value modulo ARange falls in
    // 0..ARange-1, so Random(6) gives 0 to 5.
    c.returnInt(range <= 0
                    ? 0
                    : static_cast<std::int64_t>(nextRandom(c) % static_cast<std::uint64_t>(range)));
}

void RandomFloat(NativeCall& c) {
    // Dividing by 2^32 maps the 32-bit value into [0, 1).
    c.returnFloat(nextRandom(c) / 4294967296.0);
}

void WideStringToUCS4String(NativeCall& c) {
    const std::vector<std::uint32_t> u = rtl::WideStringToUCS4String(wideArg(c, 0));
    // The array is allocated with the element type of the declared UCS4String result, and the code
    // points are then copied in as one block.
    void* arr = pascal::dynNew(c.sig->result->base, u.size());
    if (arr == pascal::kOutOfMemory) throw rtl::EOutOfMemory(QStringLiteral("Out of memory"));
    std::memcpy(arr, u.data(), u.size() * sizeof(std::uint32_t));
    c.result->p = arr;
}

void UCS4StringToWideString(NativeCall& c) {
    // The argument is the raw dynamic-array pointer, and its element count comes from its
    // reference-count header.
    const void* arr = c.args[0].p;
    std::vector<std::uint32_t> u(static_cast<size_t>(pascal::rcLength(arr)));
    // The copy is skipped for an empty array.
    if (!u.empty()) std::memcpy(u.data(), arr, u.size() * sizeof(std::uint32_t));
    returnWide(c, rtl::UCS4StringToWideString(u));
}

void AnsiToUtf8(NativeCall& c) {
    // Decodes through the ANSI code page into Unicode text, then re-encodes it as UTF-8.
    // Utf8ToAnsi runs the reverse chain.
    returnAnsi(c, rtl::toUtf8(rtl::fromAnsi(c.strArg(0))));
}
void Utf8ToAnsi(NativeCall& c) {
    returnAnsi(c, rtl::toAnsi(rtl::fromUtf8(c.strArg(0))));
}

void Int(NativeCall& c) {
    // Truncates toward zero, so Int(-2.75) is -2.
    c.returnFloat(std::trunc(c.floatArg(0)));
}
void Frac(NativeCall& c) {
    // The result keeps the sign of X, so Frac(-2.75) is -0.75.
    c.returnFloat(c.floatArg(0) - std::trunc(c.floatArg(0)));
}

void checkResult(double r) {
    // Only an infinite result raises EOverflow; a NaN result passes through.
    if (std::isinf(r)) throw rtl::EOverflow(QStringLiteral("Floating point overflow"));
}
void Exp(NativeCall& c) {
    const double r = std::exp(c.floatArg(0));
    checkResult(r);
    c.returnFloat(r);
}
void Cos(NativeCall& c) {
    c.returnFloat(std::cos(c.floatArg(0)));
}
void Sin(NativeCall& c) {
    c.returnFloat(std::sin(c.floatArg(0)));
}
void Ln(NativeCall& c) {
    const double x = c.floatArg(0);
    // Zero raises EZeroDivide. The negated test then sends negatives and NaN to EInvalidOp,
    // because NaN > 0 is false.
    if (x == 0) throw rtl::EZeroDivide(QStringLiteral("Floating point division by zero"));
    if (!(x > 0)) throw rtl::EInvalidOp(QStringLiteral("Invalid floating point operation"));
    c.returnFloat(std::log(x));
}
void ArcTan(NativeCall& c) {
    c.returnFloat(std::atan(c.floatArg(0)));
}
void Sqrt(NativeCall& c) {
    const double x = c.floatArg(0);
    // NaN is tested on its own, because NaN < 0 is false.
    if (x < 0 || std::isnan(x))
        throw rtl::EInvalidOp(QStringLiteral("Invalid floating point operation"));
    c.returnFloat(std::sqrt(x));
}

void StringOfChar(NativeCall& c) {
    const std::int64_t n = c.intArg(1);
    // Counts above 0x3FFFFFF0 raise EOutOfMemory before any allocation, and a count of 0 or less
    // gives the empty string.
    if (n > 0x3FFFFFF0) outOfMemory();
    if (n <= 0) return c.returnWStr({});
    void* p = pascal::wstrNew(nullptr, static_cast<size_t>(n));
    if (p == pascal::kOutOfMemory) outOfMemory();
    // Every unit is filled with the WideChar argument. The result slot's previous block is then
    // released and replaced.
    std::fill_n(static_cast<char16_t*>(p), n, wideCharArg(c, 0));
    pascal::rcRelease(c.result->p);
    c.result->p = p;
}

void WideStringToUTF8(NativeCall& c) {
    returnAnsi(c, rtl::toUtf8(wideArg(c, 0)));
}
void UTF8ToWideString(NativeCall& c) {
    returnWide(c, rtl::fromUtf8(c.strArg(0)));
}
void WideStringToUTF7(NativeCall& c) {
    returnAnsi(c, rtl::WideStringToUTF7(wideArg(c, 0)));
}
void UTF7ToWideString(NativeCall& c) {
    returnWide(c, rtl::UTF7ToWideString(c.strArg(0)));
}

// A code page the system cannot convert gives the empty text, as the
// system's conversion functions fail.
void StringToWideStringEx(NativeCall& c) {
    // The Cardinal code page is narrowed to int for rtl::decode.
    std::optional<QString> s = rtl::decode(c.strArg(0), static_cast<int>(c.intArg(1)));
    returnWide(c, s ? *s : QString());
}
void WideStringToStringEx(NativeCall& c) {
    std::optional<std::string> s = rtl::encode(wideArg(c, 0), static_cast<int>(c.intArg(1)));
    returnAnsi(c, s ? *s : std::string());
}

void UCS2ToWideString(NativeCall& c) {
    returnWide(c, rtl::UCS2ToWideString(c.strArg(0)));
}
void WideStringToUCS2(NativeCall& c) {
    returnAnsi(c, rtl::WideStringToUCS2(wideArg(c, 0)));
}
void CharSetToCodePage(NativeCall& c) {
    c.returnInt(rtl::CharSetToCodePage(static_cast<unsigned>(c.intArg(0))));
}
void LCIDToCodePage(NativeCall& c) {
    c.returnInt(rtl::LCIDToCodePage(static_cast<std::uint32_t>(c.intArg(0))));
}
void KeyboardCodePage(NativeCall& c) {
    c.returnInt(rtl::KeyboardCodePage());
}
void KeyUnicode(NativeCall& c) {
    c.returnInt(rtl::KeyUnicode(static_cast<std::uint16_t>(c.intArg(0))));
}

const RoutineDecl kRoutines[] = {
    {"Procedure Randomize", Randomize},
    {"function Copy(Str: WideString; Index: Integer; Count: Integer): WideString", Copy},
    {"procedure Insert(SubStr: WideString; var Dest: WideString; Index: Integer)", Insert},
    {"procedure Delete(var Str: WideString; Index: Integer; Count: Integer)", Delete},
    {"Function Random( const ARange : Integer) : Integer;", Random},
    {"Function RandomFloat : Extended;", RandomFloat},
    {"Function WideStringToUCS4String( const S : WideString) : UCS4String", WideStringToUCS4String},
    {"Function UCS4StringToWideString( const S : UCS4String) : WideString", UCS4StringToWideString},
    {"Function AnsiToUtf8( const S : string) : UTF8String", AnsiToUtf8},
    {"Function Utf8ToAnsi( const S : UTF8String) : string", Utf8ToAnsi},
    {"Function Int( const X : Extended) : Extended", Int},
    {"Function Frac( const X : Extended) : Extended", Frac},
    {"Function Exp( const X : Extended) : Extended", Exp},
    {"Function Cos( const X : Extended) : Extended", Cos},
    {"Function Sin( const X : Extended) : Extended", Sin},
    {"Function Ln( const X : Extended) : Extended", Ln},
    {"Function ArcTan( const X : Extended) : Extended", ArcTan},
    {"Function Sqrt( const X : Extended) : Extended", Sqrt},
    {"Function StringOfChar( ch : WideChar; Count : Integer) : WideString;", StringOfChar},
    {"Function WideStringToUTF8( const S : WideString) : AnsiString", WideStringToUTF8},
    {"Function UTF8ToWideString( const S : AnsiString) : WideString", UTF8ToWideString},
    {"Function WideStringToUTF7( const W : WideString) : AnsiString", WideStringToUTF7},
    {"Function UTF7ToWideString( const S : AnsiString) : WideString", UTF7ToWideString},
    {"Function StringToWideStringEx( const S : AnsiString; CodePage : Cardinal) : WideString",
     StringToWideStringEx},
    {"Function WideStringToStringEx( const WS : WideString; CodePage : Cardinal) : AnsiString",
     WideStringToStringEx},
    {"Function UCS2ToWideString( const Value : AnsiString) : WideString", UCS2ToWideString},
    {"Function WideStringToUCS2( const Value : WideString) : AnsiString", WideStringToUCS2},
    {"Function CharSetToCodePage( ciCharset : UINT) : Cardinal", CharSetToCodePage},
    {"Function LCIDToCodePage( ALcid : LCID) : Cardinal", LCIDToCodePage},
    {"Function KeyboardCodePage : Cardinal", KeyboardCodePage},
    {"Function KeyUnicode( CharCode : Word) : WideChar", KeyUnicode},
};

} // namespace

// Declaration order is the class, then the aliases the signatures name, then the constants, then
// the routines.
void TPSImport_System::DeclareScriptUnit(pascal::Compiler& c) {
    DeclareScriptClass(c, kTObject);
    declareTypes(c, kTypes);
    declareConstants(c, kConstants);
    declareRoutines(c, kRoutines);
}

// Only the class is bound here. ExecImport binds the routines separately, from the same kRoutines
// table.
void TPSImport_System::BindScriptUnit(pascal::Executor& exec) {
    BindScriptClass(exec, kTObject);
}

void TPSImport_System::BindScriptRoutines(pascal::Executor& exec) {
    scriptapi::BindScriptRoutines(exec, kRoutines);
}

} // namespace scriptapi
