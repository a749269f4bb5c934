// Scripts calling a small shared library built with the tests: arguments
// and results of each width, errno as the last error, immediate and
// delayed loading, unloading, and types the call layer cannot pass.

#include "platform/pascal/compiler.h"
#include "platform/pascal/dllcall.h"
#include "platform/pascal/executor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ScriptRun {
    std::vector<std::string> lines;
    bool compiled = false, loaded = false, ran = false;
    std::string error;
};

void writeln(pascal::NativeCall& c) {
    static_cast<ScriptRun*>(c.data)->lines.emplace_back(c.strArg(0));
}

// Compiles src with the external handler (KSLIB in it is replaced by the
// test library's path) and runs it.
ScriptRun runScript(std::string src) {
    for (size_t at; (at = src.find("KSLIB")) != std::string::npos;)
        src.replace(at, 5, KS_DLLTESTLIB);
    ScriptRun run;
    pascal::Compiler c;
    c.declareRoutine("procedure Writeln(const S: string)");
    c.declareRoutine("function DllGetLastError: Cardinal");
    c.declareRoutine("procedure UnloadDll(const Name: string)");
    c.setExternalHandler(pascal::dllExternalHandler);
    auto p = c.compile("t.pas", src);
    if (!p) {
        run.error = c.messages().empty() ? "?" : c.messages().front().format();
        return run;
    }
    run.compiled = true;
    pascal::Executor e;
    e.registerRoutine("Writeln", writeln, &run);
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
    ASSERT_TRUE(r.ran) << r.error;
    EXPECT_EQ(r.lines, (std::vector<std::string>{"3 0", "207", "2 1055", "\xcf\xf0\xe8\xe2\xe5\xf2",
                                                 "3 1080", "[]"}));
}

TEST(DllCall, MalformedExternalTextsStopTheCompile) {
    ScriptRun bad = runScript("procedure P; external 'P KSLIB';\nbegin end.");
    EXPECT_FALSE(bad.compiled);
    EXPECT_NE(bad.error.find("Invalid External"), std::string::npos) << bad.error;
    ScriptRun conv = runScript("procedure P; external 'P@KSLIB fastcall';\nbegin end.");
    EXPECT_FALSE(conv.compiled);
    EXPECT_NE(conv.error.find("Invalid Calling Convention"), std::string::npos) << conv.error;
}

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
    ScriptRun r = runScript(R"(
function ks_add(A, B: Integer): Integer; external 'ks_add@"KSLIB" cdecl delayload';
begin
  Writeln(IntToStr(ks_add(2, 3)));
  Writeln(IntToStr(ks_add(4, 5)));
end.)");
    ASSERT_TRUE(r.ran) << r.error;
    EXPECT_EQ(r.lines, (std::vector<std::string>{"5", "9"}));
}

TEST(DllCall, TypesItCannotPassFailTheCall) {
    ScriptRun r = runScript(R"(
function ks_add(var A: string; B: Integer): Integer; external 'ks_add@KSLIB';
var X: string;
begin
  Writeln('before');
  ks_add(X, 1);
  Writeln('after');
end.)");
    ASSERT_TRUE(r.loaded) << r.error;
    EXPECT_FALSE(r.ran);
    EXPECT_EQ(r.lines, std::vector<std::string>{"before"});
    EXPECT_NE(r.error.find("Cannot pass"), std::string::npos) << r.error;
}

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

} // namespace
