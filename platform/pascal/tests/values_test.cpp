// Procedural values that hold native code: a script reads a native handler
// from a slot, compares it, calls it (var parameters and results included),
// hands it on to another slot, and native code calls what a script stored.
#include "platform/pascal/compiler.h"
#include "platform/pascal/executor.h"
#include "platform/pascal/procvalue.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Slots a script reads and writes through GetSlot/SetSlot, by name.
struct Host {
    std::map<std::string, int64_t> slots;
    std::vector<std::string> out;
};

std::shared_ptr<const pascal::Program> compile(const std::string& src) {
    pascal::Compiler c;
    c.declareType("TCounter", "procedure(var N: Integer)");
    c.declareType("TNamer", "function(const S: string; N: Integer): string");
    c.declareRoutine("function GetCounter(const Name: string): TCounter");
    c.declareRoutine("procedure SetCounter(const Name: string; P: TCounter)");
    c.declareRoutine("function GetNamer: TNamer");
    c.declareRoutine("procedure Writeln(const S: string)");
    auto p = c.compile("values.pas", src);
    EXPECT_TRUE(p) << (c.messages().empty() ? "" : c.messages().front().format());
    return p;
}

Host* host(pascal::NativeCall& c) {
    return static_cast<Host*>(c.data);
}

void bind(pascal::Executor& e, Host& h) {
    e.registerRoutine(
        "GetCounter",
        [](pascal::NativeCall& c) { c.returnInt(host(c)->slots[std::string(c.strArg(0))]); }, &h);
    e.registerRoutine(
        "SetCounter",
        [](pascal::NativeCall& c) { host(c)->slots[std::string(c.strArg(0))] = c.intArg(1); }, &h);
    e.registerRoutine(
        "Writeln", [](pascal::NativeCall& c) { host(c)->out.emplace_back(c.strArg(0)); }, &h);
    e.registerRoutine("GetNamer", [](pascal::NativeCall& c) {
        // A function of a string and a count, returning a counted string.
        auto p = pascal::makeNativeProc(
            [](pascal::NativeCall& n) {
                std::string r(n.strArg(0));
                r += "#" + std::to_string(n.intArg(1));
                n.returnStr(r);
            },
            "si:s");
        static const char id = 0;
        p->code = &id;
        c.returnInt(c.exec->procValue(p));
    });
}

// A native counter that adds step to its var argument; identified by step.
std::shared_ptr<pascal::NativeProc> adder(const int64_t& step) {
    auto p = pascal::makeNativeProc(
        [&step](pascal::NativeCall& n) { *static_cast<int32_t*>(n.varArg(0)) += int32_t(step); },
        "4");
    p->code = &step;
    return p;
}

TEST(ProcValues, NativeHandlersSurviveARoundTripThroughAScript) {
    auto prog = compile(R"(
procedure Twice(var N: Integer); begin N := N * 2; end;
var C, D: TCounter; N: Integer;
begin
  C := GetCounter('native');
  if Assigned(C) then Writeln('assigned');
  if C = GetCounter('native') then Writeln('same handler');
  if @C <> @Twice then Writeln('not the script routine');
  N := 5;
  C(N);
  Writeln(IntToStr(N));
  SetCounter('copy', C);
  D := GetCounter('copy');
  if D = C then Writeln('copy equal');
  SetCounter('script', @Twice);
  if GetCounter('script') = @Twice then Writeln('script routine back');
  D := GetCounter('none');
  if D = nil then Writeln('none is nil');
  Writeln(GetNamer()('ab', 3));
end.)");
    ASSERT_TRUE(prog);
    Host h;
    int64_t step = 10;
    pascal::Executor e;
    bind(e, h);
    h.slots["native"] = e.procValue(adder(step));
    ASSERT_TRUE(e.load(prog));
    ASSERT_TRUE(e.run()) << e.lastError().format();
    EXPECT_EQ(h.out, (std::vector<std::string>{"assigned", "same handler", "not the script routine",
                                               "15", "copy equal", "script routine back",
                                               "none is nil", "ab#3"}));
    // Native code calls what the script stored: the native handler and the
    // script routine, var arguments written back.
    int32_t n = 1;
    pascal::Slot a{};
    a.p = &n;
    ASSERT_TRUE(e.callProc(h.slots["copy"], {a}));
    EXPECT_EQ(n, 11);
    ASSERT_TRUE(e.callProc(h.slots["script"], {a}));
    EXPECT_EQ(n, 22);
    EXPECT_FALSE(e.callProc(0, {a}));
    EXPECT_EQ(e.lastError().className, "EAccessViolation");
    EXPECT_FALSE(e.callProc(-1000, {a}));          // never issued
    EXPECT_FALSE(e.callProc(h.slots["copy"], {})); // wrong argument count
}

TEST(ProcValues, OneValuePerIdentityAndNoneForUnidentifiedHandlers) {
    pascal::Executor e;
    int64_t one = 1, two = 2;
    const int64_t a = e.procValue(adder(one));
    EXPECT_LT(a, 0);
    EXPECT_EQ(e.procValue(adder(one)), a);
    EXPECT_NE(e.procValue(adder(two)), a);
    auto anon = pascal::makeNativeProc([](pascal::NativeCall&) {}, "");
    EXPECT_NE(e.procValue(anon), e.procValue(anon)); // no identity: a new value each time
    EXPECT_EQ(e.procValue(nullptr), 0);
    EXPECT_EQ(e.nativeProc(a)->code, &one);
    EXPECT_EQ(e.nativeProc(5), nullptr);
}

TEST(ProcValues, NativeErrorsInsideAHeldHandlerReachTheScript) {
    auto prog = compile(R"(
var C: TCounter; N: Integer;
begin
  C := GetCounter('bad');
  try C(N); except Writeln(ExceptionClassName + ': ' + ExceptionMessage); end;
  C := GetCounter('none');
  C(N);
end.)");
    ASSERT_TRUE(prog);
    Host h;
    pascal::Executor e;
    bind(e, h);
    auto bad = pascal::makeNativeProc(
        [](pascal::NativeCall& n) { n.raise("EConvertError", "no number"); }, "4");
    h.slots["bad"] = e.procValue(bad);
    ASSERT_TRUE(e.load(prog));
    EXPECT_FALSE(e.run());
    EXPECT_EQ(h.out, (std::vector<std::string>{"EConvertError: no number"}));
    EXPECT_EQ(e.lastError().format(), "[Runtime error] values.pas (7:3): EAccessViolation: Access "
                                      "violation: nil procedure called");
}

} // namespace
