// Globals a loop holds in registers, seen from native code: an event handler
// the loop fires through a native routine reads and changes them, and the
// loop's code on globals is the code it has on locals.
#include "platform/pascal/compiler.h"
#include "platform/pascal/executor.h"
#include "platform/pascal/lister.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Turns on the options that let a bare program and units compile, then compiles. When compiling
// fails, it reports only the first message as a test failure. It still returns the null program,
// so the caller's ASSERT_TRUE stops the test.
std::shared_ptr<pascal::Program> compile(pascal::Compiler& c, const std::string& src) {
    auto& o = c.options();
    o.allowNoBegin = o.allowUnit = o.allowNoEnd = o.booleanShortCircuit = true;
    auto p = c.compile("test.pas", src);
    if (!p && !c.messages().empty()) ADD_FAILURE() << c.messages().front().format();
    return p;
}

// lines collects each Writeln text in the order it was called. handler holds the procedure value
// that SetHandler received, and stays 0 until the script sets it.
struct Host {
    std::vector<std::string> lines;
    int64_t handler = 0;
};

// Registers the three native routines that declareHost declares, each with &h as its data, so h
// must outlive every run of the executor.
void bindHost(pascal::Executor& e, Host& h) {
    e.registerRoutine(
        "Writeln",
        [](pascal::NativeCall& c) { static_cast<Host*>(c.data)->lines.emplace_back(c.strArg(0)); },
        &h);
    e.registerRoutine(
        "SetHandler",
        [](pascal::NativeCall& c) { static_cast<Host*>(c.data)->handler = c.intArg(0); }, &h);
    // Fires the stored handler, as a control fires its event from a method.
    e.registerRoutine(
        "Tick",
        [](pascal::NativeCall& c) {
            auto* host = static_cast<Host*>(c.data);
            pascal::Slot arg;
            arg.i = c.intArg(0);
            // callProc runs the script handler with one Integer slot. When the handler raises,
            // callProc returns false and Tick raises an Exception of its own. The script's except
            // block catches that one, so the first line written is "handler failed" and not the
            // handler's "stop at" text.
            if (!c.exec->callProc(host->handler, {arg})) c.raise("Exception", "handler failed");
        },
        &h);
}

// Declares the names the script uses, and they must match the names bindHost registers; the
// compiler needs them before compile is called.
void declareHost(pascal::Compiler& c) {
    c.declareType("TTick", "procedure(N: Integer)");
    c.declareRoutine("procedure Writeln(const S: string)");
    c.declareRoutine("procedure SetHandler(H: TTick)");
    c.declareRoutine("procedure Tick(N: Integer)");
}

TEST(HeldGlobals, EventHandlersFiredFromTheLoopSeeAndChangeThem) {
    pascal::Compiler c;
    declareHost(c);
    auto p = compile(c, R"(
var Total, Fired, I: Integer; Trace: string;
procedure OnTick(N: Integer);
begin
  Inc(Fired);
  Trace := Trace + IntToStr(Total) + ',';
  if N = 3 then Total := -1000;
  if N = 5 then RaiseException(erCustomError, 'stop at ' + IntToStr(Total));
end;
begin
  SetHandler(@OnTick);
  Total := 0; Fired := 0;
  try
    for I := 1 to 8 do begin
      Total := Total + I;
      Total := Total * 2;
      Total := Total - I;
      Total := Total + 1;
      Total := Total - 1;
      Total := Total xor 0;
      if I mod 2 = 1 then Tick(I);
    end;
  except
    Writeln(ExceptionParam);
  end;
  Writeln(Trace + ' ' + IntToStr(Total) + ' ' + IntToStr(Fired) + ' ' + IntToStr(I));
end.)");
    ASSERT_TRUE(p);
    // The text "handler finally" appears in the listing only when the loop keeps globals in
    // registers around native calls. Without it, the handler would read memory anyway and prove
    // nothing.
    ASSERT_NE(pascal::listProgram(*p).find("handler finally"), std::string::npos)
        << "the loop holds no globals: the test would show nothing";
    Host host;
    pascal::Executor e;
    bindHost(e, host);
    ASSERT_TRUE(e.load(p));
    ASSERT_TRUE(e.run()) << e.lastError().format();
    // I=1: 1; I=2: 4; I=3: 11, the handler sets -1000; I=4: -1996; I=5: -3987, it raises
    // (the native caller raises its own error in turn).
    EXPECT_EQ(host.lines, (std::vector<std::string>{"handler failed", "1,11,-3987, -3987 3 5"}));
}

// The instructions of the loop between its test and its back jump.
std::vector<std::string> loopOps(const std::string& listing, const std::string& routine) {
    std::istringstream in(listing);
    std::string line;
    bool inRoutine = false, inLoop = false;
    std::vector<std::string> ops;
    while (std::getline(in, line)) {
        // A line starting with "function " opens a routine's section of the listing. inRoutine
        // stays true only for the section whose header contains " <routine> (".
        if (line.rfind("function ", 0) == 0) {
            inRoutine = line.find(" " + routine + " (") != std::string::npos;
            continue;
        }
        if (!inRoutine) continue;
        std::istringstream w(line);
        std::string at, op;
        // The first word is the address column, and the second is the opcode.
        w >> at >> op;
        // The routine's first JLT_I is taken as the loop's test. Opcodes after it are collected up
        // to FORUP, the for loop's back jump, and neither of the two is kept. A routine with no
        // JLT_I yields an empty list.
        if (op == "JLT_I" && !inLoop) {
            inLoop = true;
            continue;
        }
        if (op == "FORUP") break;
        if (inLoop) ops.push_back(op);
    }
    return ops;
}

TEST(HeldGlobals, ALoopOnGlobalsCompilesAsOnLocals) {
    const std::string body = R"(
  Acc := 1;
  for I := 1 to 100 do begin
    Op := I and 7;
    case Op of
      0: Acc := Acc + 3;
      1: Acc := Acc xor I;
      2: Acc := Acc shl 1;
    else
      Acc := Acc - 2;
    end;
    F := F * 0.5 + Acc;
    Acc := Acc and $FFFFF;
  end;)";
    pascal::Compiler c;
    declareHost(c);
    // Local declares the same names and types as the globals, so the one body text compiles once
    // on locals and once on globals.
    auto p = compile(c, "var I, Acc, Op: Integer; F: Double;\n"
                        "procedure Local;\nvar I, Acc, Op: Integer; F: Double;\nbegin" +
                            body + "\nend;\nbegin" + body + "\nend.");
    ASSERT_TRUE(p);
    const std::string listing = pascal::listProgram(*p);
    std::vector<std::string> onGlobals = loopOps(listing, "main"),
                             onLocals = loopOps(listing, "Local");
    // Without this check, two empty opcode lists would compare equal and the test would pass on
    // nothing.
    ASSERT_FALSE(onLocals.empty()) << listing;
    EXPECT_EQ(onGlobals, onLocals) << listing;
}

} // namespace
