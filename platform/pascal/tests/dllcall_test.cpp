// Scripts calling a small shared library built with the tests: arguments
// and results of each width, strings and records both ways, objects of the
// library behind an interface type, errno as the last error, immediate and
// delayed loading, loads counted across unloading, and types the call
// layer cannot pass.

#include "platform/pascal/compiler.h"
#include "platform/pascal/dllcall.h"
#include "platform/pascal/executor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The flags record how far a script got. error holds the first compiler message or the executor's
// error from the step that failed.
struct ScriptRun {
    std::vector<std::string> lines;
    bool compiled = false, loaded = false, ran = false;
    std::string error;
};

// The ScriptRun receives the output because runScript registers this routine with &run as its
// data.
void writeln(pascal::NativeCall& c) {
    static_cast<ScriptRun*>(c.data)->lines.emplace_back(c.strArg(0));
}

// How often the test library was loaded in this process (it counts its own
// loads in the environment).
void loadCount(pascal::NativeCall& c) {
    // The variable is unset until the library has loaded at least once, and the count is 0 in that
    // case.
    const char* v = std::getenv("KS_DLLTEST_LOADS");
    c.returnInt(v ? std::atoi(v) : 0);
}

// The interface the test library's counter objects have: its slots after
// IUnknown's in the order of the library's table. Slot 8 names a type no
// one declared, so scripts cannot call it, and Total keeps slot 9.
void declareCounter(pascal::Compiler& c) {
    // TKsPoint is declared before the interface because Where returns it.
    c.declareType("TKsPoint", "record X, Y: Integer; end");
    pascal::InterfaceDecl d =
        c.declareInterface("IUNKNOWN", "{6E1F36B0-94C2-4C1E-9A3B-2D5B7E0C4F11}", "ICounter");
    // The order of this list is the slot order. The result of declareMethod is not checked, so the
    // BOOL method can be refused without stopping the setup.
    for (const char* m : {"function Add(By: Integer): Integer", "function Name: WideString",
                          "procedure SetName(const N: WideString)", "function Where: TKsPoint",
                          "function Twin: ICounter", "function Unnamed: BOOL",
                          "function Total(const Label: string; Extra: Int64): Int64"})
        d.declareMethod(m);
}

// Compiles src with the external handler (KSLIB in it is replaced by the
// test library's path) and runs it.
ScriptRun runScript(std::string src) {
    // This replaces every occurrence, so 'KSLIB.other' becomes the library path with ".other"
    // added, which is a different name.
    for (size_t at; (at = src.find("KSLIB")) != std::string::npos;)
        src.replace(at, 5, KS_DLLTESTLIB);
    ScriptRun run;
    pascal::Compiler c;
    c.declareRoutine("procedure Writeln(const S: string)");
    c.declareRoutine("function DllGetLastError: Cardinal");
    c.declareRoutine("procedure UnloadDll(const Name: string)");
    c.declareRoutine("function LoadCount: Integer");
    declareCounter(c);
    c.declareClass(nullptr, "TThing");
    c.setExternalHandler(pascal::dllExternalHandler);
    auto p = c.compile("t.pas", src);
    if (!p) {
        // "?" stands in when the compile failed without producing any message.
        run.error = c.messages().empty() ? "?" : c.messages().front().format();
        return run;
    }
    run.compiled = true;
    pascal::Executor e;
    e.registerRoutine("Writeln", writeln, &run);
    // This routine reads the environment and needs no data.
    e.registerRoutine("LoadCount", loadCount, nullptr);
    // This pairs with the setExternalHandler call: the load of the compiled externals needs it,
    // and a missing library or routine already fails at this point unless the import is delayed.
    pascal::registerDllImportKind(e);
    run.loaded = e.load(p);
    if (!run.loaded) {
        run.error = e.lastError().message;
        return run;
    }
    run.ran = e.run();
    if (!run.ran) run.error = e.lastError().message;
    return run;
}

// The test covers all four named calling conventions as well as the case with no convention.
// 5000000000 and 4000000000 do not fit an Integer, and the only way to get 69 from $12345 is its
// low byte, $45.
TEST(DllCall, ArgumentsAndResultsOfEachWidth) {
    ScriptRun r = runScript(R"(
function ks_add(A, B: Integer): Integer; external 'ks_add@KSLIB cdecl';
function ks_wide(A: Int64): Int64; external 'ks_wide@KSLIB';
function ks_low_byte(A: Cardinal): Byte; external 'ks_low_byte@KSLIB stdcall';
function ks_negate16(A: SmallInt): SmallInt; external 'ks_negate16@KSLIB pascal';
function ks_big: Cardinal; external 'ks_big@KSLIB register';
function ks_mix(A: Double; B: Single; C: Integer): Double; external 'ks_mix@KSLIB';
function ks_half(A: Single): Single; external 'ks_half@KSLIB';
function ks_is_nil(P: Pointer): Integer; external 'ks_is_nil@KSLIB';
function ks_same(P: Pointer): Pointer; external 'ks_same@KSLIB';
begin
  Writeln(IntToStr(ks_add(-7, 3)));
  Writeln(IntToStr(ks_wide(5000000000)));
  Writeln(IntToStr(ks_low_byte($12345)));
  Writeln(IntToStr(ks_negate16(300)));
  Writeln(IntToStr(ks_big));
  Writeln(FloatToStr(ks_mix(1.5, 2.0, 4)));
  Writeln(FloatToStr(ks_half(3)));
  Writeln(IntToStr(ks_is_nil(nil)));
  if ks_same(nil) = nil then Writeln('nil back');
end.)");
    ASSERT_TRUE(r.ran) << r.error;
    EXPECT_EQ(r.lines, (std::vector<std::string>{"-4", "15000000000", "69", "-300", "4000000000",
                                                 "7", "1.5", "1", "nil back"}));
}

// The writes are traced as -5 + 12 = 7, then 7 + 1 = 8, and 5 halved is 2.5. Both values are read
// back from the script's own variables.
TEST(DllCall, VarParametersAreWrittenInPlace) {
    ScriptRun r = runScript(R"(
procedure ks_inc(var A: Integer; By: Integer); external 'ks_inc@KSLIB';
procedure ks_halve(var D: Double); external 'ks_halve@KSLIB';
var X: Integer; D: Double;
begin
  X := -5;
  ks_inc(X, 12);
  ks_inc(X, 1);
  D := 5;
  ks_halve(D);
  Writeln(IntToStr(X) + ' ' + FloatToStr(D));
end.)");
    ASSERT_TRUE(r.ran) << r.error;
    EXPECT_EQ(r.lines, std::vector<std::string>{"8 2.5"});
}

// 207 is $CF and 1055 is $041F, which shows that characters come back unsigned. '' passes as a
// string of length 0. A PChar result that is nil turns into an empty string, so the last line
// prints [].
TEST(DllCall, StringsCrossAsCStrings) {
    // 8-bit strings stay cp1251 bytes both ways; UTF-16 ones stay UTF-16.
    ScriptRun r = runScript(R"(
function ks_strlen(S: string): Integer; external 'ks_strlen@KSLIB';
function ks_first(S: PChar): Integer; external 'ks_first@KSLIB';
function ks_wlen(S: WideString): Integer; external 'ks_wlen@KSLIB';
function ks_wfirst(S: WideString): Integer; external 'ks_wfirst@KSLIB';
function ks_hello: string; external 'ks_hello@KSLIB';
function ks_whello: WideString; external 'ks_whello@KSLIB';
function ks_null_text: PChar; external 'ks_null_text@KSLIB';
var W: WideString;
begin
  Writeln(IntToStr(ks_strlen(#$CF#$F0'x')) + ' ' + IntToStr(ks_strlen('')));
  Writeln(IntToStr(ks_first(#$CF'y')));
  W := #$041F#$0440;
  Writeln(IntToStr(ks_wlen(W)) + ' ' + IntToStr(ks_wfirst(W)));
  Writeln(ks_hello);
  W := ks_whello;
  Writeln(IntToStr(Length(W)) + ' ' + IntToStr(Ord(W[3])));
  Writeln('[' + ks_null_text + ']');
end.)");
    // The fourth expected line is the exact byte sequence of the 8-bit result.
    ASSERT_TRUE(r.ran) << r.error;
    EXPECT_EQ(r.lines, (std::vector<std::string>{"3 0", "207", "2 1055", "\xcf\xf0\xe8\xe2\xe5\xf2",
                                                 "3 1080", "[]"}));
}

// A text without '@' is rejected as an invalid external. An unknown convention word is rejected on
// its own message.
TEST(DllCall, MalformedExternalTextsStopTheCompile) {
    ScriptRun bad = runScript("procedure P; external 'P KSLIB';\nbegin end.");
    EXPECT_FALSE(bad.compiled);
    EXPECT_NE(bad.error.find("Invalid External"), std::string::npos) << bad.error;
    ScriptRun conv = runScript("procedure P; external 'P@KSLIB fastcall';\nbegin end.");
    EXPECT_FALSE(conv.compiled);
    EXPECT_NE(conv.error.find("Invalid Calling Convention"), std::string::npos) << conv.error;
}

// No case runs to the end. Only the delayed case loads, prints "ran" and then fails at the call
// with the same "Cannot Import" message that the load failures give.
TEST(DllCall, MissingLibraryOrRoutine) {
    const struct {
        const char* name;
        const char* source;
        bool loads;
    } cases[] = {
        {"a missing routine fails the load",
         "procedure Nope; external 'ks_nope@KSLIB';\nbegin Writeln('ran'); end.", false},
        {"a missing library fails the load",
         "procedure Nope; external 'f@libks-no-such-library.so';\nbegin Writeln('ran'); end.",
         false},
        {"with DELAYLOAD the load succeeds and the first call fails",
         "procedure Nope; external 'ks_nope@KSLIB cdecl delayload';\nbegin Writeln('ran'); Nope; "
         "Writeln('after'); end.",
         true},
    };
    for (const auto& c : cases) {
        ScriptRun r = runScript(c.source);
        ASSERT_TRUE(r.compiled) << c.name << ": " << r.error;
        EXPECT_EQ(r.loaded, c.loads) << c.name;
        EXPECT_FALSE(r.ran) << c.name;
        EXPECT_NE(r.error.find("Cannot Import"), std::string::npos) << c.name << ": " << r.error;
        if (c.loads) {
            EXPECT_EQ(r.lines, std::vector<std::string>{"ran"}) << c.name;
        }
    }
}

TEST(DllCall, DelayedRoutineIsFoundAtTheFirstCall) {
    // The library name may be quoted. The second call gives 9, which shows that the routine found
    // at the first call keeps working.
    ScriptRun r = runScript(R"(
function ks_add(A, B: Integer): Integer; external 'ks_add@"KSLIB" cdecl delayload';
begin
  Writeln(IntToStr(ks_add(2, 3)));
  Writeln(IntToStr(ks_add(4, 5)));
end.)");
    ASSERT_TRUE(r.ran) << r.error;
    EXPECT_EQ(r.lines, (std::vector<std::string>{"5", "9"}));
}

// Each case puts one declaration and one call into the same script around a try/except. The
// message names the parameter or the result, together with the type as declared, including var.
TEST(DllCall, TypesItCannotPassFailTheCall) {
    // The routine loads (its symbol exists), and each call fails naming
    // what cannot cross; the script goes on in its except block.
    const struct {
        const char* name;
        const char* declaration;
        const char* call;
        const char* problem;
    } cases[] = {
        {"an object", "function ks_add(L: TThing; B: Integer): Integer", "ks_add(nil, 1)",
         "parameter L (TThing)"},
        {"a dynamic array", "function ks_add(A: array of Integer; B: Integer): Integer",
         "ks_add([1], 1)", "parameter A (array of Integer)"},
        {"a set", "function ks_add(S: TSmall; B: Integer): Integer", "ks_add([1], 1)",
         "parameter S (TSmall)"},
        {"a variant", "function ks_add(V: Variant; B: Integer): Integer", "ks_add(1, 1)",
         "parameter V (Variant)"},
        {"a currency", "function ks_add(C: Currency; B: Integer): Integer", "ks_add(1, 1)",
         "parameter C (Currency)"},
        {"a procedural value", "function ks_add(P: TProc; B: Integer): Integer", "ks_add(nil, 1)",
         "parameter P (TProc)"},
        {"a record with a string", "function ks_add(R: TNamed; B: Integer): Integer",
         "ks_add(N, 1)", "parameter R (TNamed)"},
        {"a var interface", "function ks_add(var I: ICounter; B: Integer): Integer", "ks_add(I, 1)",
         "parameter I (var ICounter)"},
        {"an object result", "function ks_add(A, B: Integer): TThing", "ks_add(1, 1)",
         "the result (TThing)"},
    };
    for (const auto& c : cases) {
        ScriptRun r = runScript(std::string(R"(
type TSmall = set of 0..7;
type TProc = procedure;
type TNamed = record Name: string; end;
)") + c.declaration + R"(; external 'ks_add@KSLIB';
var N: TNamed; I: ICounter;
begin
  Writeln('before');
  try
    )" + c.call + R"(;
    Writeln('passed');
  except
    Writeln(ExceptionToString(ExceptionType, ExceptionParam));
  end;
end.)");
        ASSERT_TRUE(r.ran) << c.name << ": " << r.error;
        // There are exactly two lines: 'passed' never prints, and the second line is the exception
        // text.
        ASSERT_EQ(r.lines.size(), 2u) << c.name;
        EXPECT_EQ(r.lines[0], "before");
        EXPECT_NE(r.lines[1].find(std::string("Cannot pass ") + c.problem + " of ks_add"),
                  std::string::npos)
            << c.name << ": " << r.lines[1];
    }
}

// The last error starts at 0 and reads 34 after the routine sets errno. It is back to 0 after a
// call that does not set errno.
TEST(DllCall, ErrnoIsTheLastError) {
    ScriptRun r = runScript(R"(
function ks_set_errno(E: Integer): Integer; external 'ks_set_errno@KSLIB';
function ks_add(A, B: Integer): Integer; external 'ks_add@KSLIB';
begin
  Writeln(IntToStr(DllGetLastError));
  ks_set_errno(34);
  Writeln(IntToStr(DllGetLastError));
  ks_add(1, 2);
  Writeln(IntToStr(DllGetLastError));
end.)");
    ASSERT_TRUE(r.ran) << r.error;
    EXPECT_EQ(r.lines, (std::vector<std::string>{"0", "34", "0"}));
}

TEST(DllCall, UnloadDllLoadsTheLibraryAgainAtTheNextCall) {
    ScriptRun r = runScript(R"(
function ks_calls: Integer; external 'ks_calls@KSLIB';
begin
  ks_calls;
  Writeln(IntToStr(ks_calls));
  UnloadDll('KSLIB.other');
  Writeln(IntToStr(ks_calls));
  UnloadDll('KSLIB');
  Writeln(IntToStr(ks_calls));
end.)");
    ASSERT_TRUE(r.ran) << r.error;
    // Another name leaves the library loaded; its own name reloads it.
    EXPECT_EQ(r.lines, (std::vector<std::string>{"2", "3", "1"}));
}

// The empty E passes a buffer of length 0 and stays empty. In "AB 2" the length shows that the
// text stops at the NUL.
TEST(DllCall, VarStringsAreBuffersWrittenBack) {
    // The buffer has the variable's length; the variable takes the text up to
    // the first NUL the routine leaves.
    ScriptRun r = runScript(R"(
procedure ks_upper(var S: string); external 'ks_upper@KSLIB';
procedure ks_cut(var S: string; At: Integer); external 'ks_cut@KSLIB';
procedure ks_wupper(var W: WideString); external 'ks_wupper@KSLIB';
var S, T, E: string; W: WideString;
begin
  S := 'abc' + #$E0 + 'z';
  T := S;
  ks_upper(S);
  Writeln(S + ' ' + T);
  ks_cut(S, 2);
  Writeln(S + ' ' + IntToStr(Length(S)));
  ks_upper(E);
  Writeln('[' + E + ']');
  W := #$0430#$0431'x';
  ks_wupper(W);
  Writeln(IntToStr(Ord(W[1])) + ' ' + IntToStr(Ord(W[2])) + ' ' + W[3]);
end.)");
    ASSERT_TRUE(r.ran) << r.error;
    // T shared S's text before the call: it keeps its own.
    EXPECT_EQ(r.lines,
              (std::vector<std::string>{"ABC\xe0Z abc\xe0z", "AB 2", "[]", "1040 1041 x"}));
}

// C is 1+30, 2+40 = 31,42, and A.X is still 1, so a record passed by value is not written back.
// Scaling by -2 gives -62,-84 in place. The TMixed cases check the padding around Byte, Double,
// the SmallInt array and the nested record.
TEST(DllCall, RecordsCrossAsCStructs) {
    ScriptRun r = runScript(R"(
type
  TMixed = record
    Flag: Byte;
    Value: Double;
    Small: array[0..2] of SmallInt;
    At: TKsPoint;
  end;
function ks_point_add(A, B: TKsPoint): TKsPoint; external 'ks_point_add@KSLIB';
procedure ks_point_scale(var P: TKsPoint; By: Integer); external 'ks_point_scale@KSLIB';
function ks_mixed_sum(M: TMixed): Double; external 'ks_mixed_sum@KSLIB';
procedure ks_mixed_fill(var M: TMixed); external 'ks_mixed_fill@KSLIB';
function ks_mixed_make(Seed: Integer): TMixed; external 'ks_mixed_make@KSLIB';
var A, B, C: TKsPoint; M: TMixed;
begin
  A.X := 1; A.Y := 2; B.X := 30; B.Y := 40;
  C := ks_point_add(A, B);
  Writeln(IntToStr(C.X) + ',' + IntToStr(C.Y) + ' ' + IntToStr(A.X));
  ks_point_scale(C, -2);
  Writeln(IntToStr(C.X) + ',' + IntToStr(C.Y));
  ks_mixed_fill(M);
  Writeln(IntToStr(M.Flag) + ' ' + FloatToStr(M.Value) + ' ' + IntToStr(M.Small[2]) + ' ' +
    IntToStr(M.At.Y));
  Writeln(FloatToStr(ks_mixed_sum(M)));
  M := ks_mixed_make(6);
  Writeln(IntToStr(M.Flag) + ' ' + FloatToStr(M.Value) + ' ' + IntToStr(M.Small[0]) + ' ' +
    IntToStr(M.Small[2]) + ' ' + IntToStr(M.At.X) + ',' + IntToStr(M.At.Y));
end.)");
    ASSERT_TRUE(r.ran) << r.error;
    EXPECT_EQ(r.lines, (std::vector<std::string>{"31,42 1", "-62,-84", "1 0.25 -3 20", "25.25",
                                                 "6 3 6 -6 6,12"}));
}

// Add from 5 gives 7, then 10, with one live counter. The name has 4 UTF-16 units, the first being
// $0421 = 1057. Twin makes the live count 2. A nil interface argument reaches the library as nil,
// and ks_counter_value gives -1 for it. Once every variable is nil, no counters are live.
TEST(DllCall, LibraryObjectsBehindAnInterface) {
    ScriptRun r = runScript(R"(
function ks_new_counter(Start: Integer): ICounter; external 'ks_new_counter@KSLIB';
function ks_counter_value(C: ICounter): Integer; external 'ks_counter_value@KSLIB';
function ks_live_counters: Integer; external 'ks_live_counters@KSLIB';
function ks_releases: Integer; external 'ks_releases@KSLIB';
var C, D, E: ICounter; P: TKsPoint; U: IUnknown;
begin
  C := ks_new_counter(5);
  Writeln(IntToStr(C.Add(2)) + ' ' + IntToStr(C.Add(3)) + ' ' + IntToStr(ks_live_counters));
  C.SetName(#$0421#$0447#$0451#$0442);
  Writeln(IntToStr(Length(C.Name)) + ' ' + IntToStr(Ord(C.Name[1])));
  P := C.Where;
  Writeln(IntToStr(P.X) + ',' + IntToStr(P.Y));
  Writeln(IntToStr(C.Total('abc', 7)));
  D := C.Twin;
  Writeln(IntToStr(D.Add(0)) + ' ' + IntToStr(ks_live_counters));
  // The same object through another variable, and through Supports: a
  // reference of its own that QueryInterface gave.
  E := C;
  if Supports(C, ICounter, E) then
    Writeln(IntToStr(ks_counter_value(E)) + ' ' + IntToStr(ks_counter_value(nil)));
  if Supports(C, ICounter) then Writeln('supported ' + IntToStr(ks_live_counters));
  if ks_new_counter(-1) = nil then Writeln('nil');
  E := nil;
  C := nil;
  D := nil;
  Writeln(IntToStr(ks_live_counters) + ' ' + IntToStr(ks_releases));
end.)");
    ASSERT_TRUE(r.ran) << r.error;
    EXPECT_EQ(r.lines, (std::vector<std::string>{"7 10 1", "4 1057", "10,-10", "3000000000017",
                                                 "20 2", "10 -1", "supported 2", "nil", "0 4"}));
}

// Each run loads the library at least once before it starts. A total of loadsBefore + 2 over two
// runs therefore means exactly one load each: UnloadDll while Kept lives does not cause another
// load.
TEST(DllCall, ObjectsOutliveTheRunAndReleaseOnce) {
    // A counter left in a global goes when the executor goes: released once,
    // its library still there to run Release.
    const int loadsBefore = [] {
        const char* v = std::getenv("KS_DLLTEST_LOADS");
        return v ? std::atoi(v) : 0;
    }();
    ScriptRun r = runScript(R"(
function ks_new_counter(Start: Integer): ICounter; external 'ks_new_counter@KSLIB';
function ks_live_counters: Integer; external 'ks_live_counters@KSLIB';
var Kept: ICounter;
begin
  Kept := ks_new_counter(1);
  UnloadDll('KSLIB');
  Writeln(IntToStr(Kept.Add(1)));
end.)");
    ASSERT_TRUE(r.ran) << r.error;
    EXPECT_EQ(r.lines, std::vector<std::string>{"2"});
    ScriptRun after = runScript(R"(
function ks_live_counters: Integer; external 'ks_live_counters@KSLIB';
begin
  Writeln(IntToStr(ks_live_counters));
end.)");
    ASSERT_TRUE(after.ran) << after.error;
    // The library was closed after the object went, so it starts afresh.
    EXPECT_EQ(after.lines, std::vector<std::string>{"0"});
    const char* v = std::getenv("KS_DLLTEST_LOADS");
    EXPECT_EQ(v ? std::atoi(v) : 0, loadsBefore + 2);
}

// ks_calls counts only its own calls since the last load, so "0 2" means no new load after the
// start and two calls to it. UnloadDll alone loads nothing. The ks_add after it loads again, which
// resets ks_calls to 1.
TEST(DllCall, LoadsAreCountedAcrossUnloadAndDelayedLoads) {
    // Two routines of one library load it once; UNLOADDLL and the next call
    // load it again; with DELAYLOAD nothing loads before the first call.
    ScriptRun r = runScript(R"(
function ks_add(A, B: Integer): Integer; external 'ks_add@KSLIB';
function ks_calls: Integer; external 'ks_calls@KSLIB';
var First: Integer;
begin
  First := LoadCount;
  ks_add(1, 2);
  ks_calls;
  Writeln(IntToStr(LoadCount - First) + ' ' + IntToStr(ks_calls));
  UnloadDll('KSLIB');
  Writeln(IntToStr(LoadCount - First));
  ks_add(1, 2);
  Writeln(IntToStr(LoadCount - First) + ' ' + IntToStr(ks_calls));
end.)");
    ASSERT_TRUE(r.ran) << r.error;
    EXPECT_EQ(r.lines, (std::vector<std::string>{"0 2", "0", "1 1"}));

    // With delayload, the first call is what loads the library, which gives 1. The second call
    // does not load it again.
    ScriptRun delayed = runScript(R"(
function ks_add(A, B: Integer): Integer; external 'ks_add@KSLIB cdecl delayload';
var First: Integer;
begin
  First := LoadCount;
  Writeln('loaded');
  Writeln(IntToStr(ks_add(1, 2)) + ' ' + IntToStr(LoadCount - First));
  ks_add(1, 2);
  Writeln(IntToStr(LoadCount - First));
end.)");
    ASSERT_TRUE(delayed.ran) << delayed.error;
    EXPECT_EQ(delayed.lines, (std::vector<std::string>{"loaded", "3 1", "1"}));
}

} // namespace
