// Engine behaviour seen from C++: re-entrant calls from native code,
// several executors at once, the host's abort, and the exit codes of ksrun.
#include "platform/pascal/compiler.h"
#include "platform/pascal/executor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Compiles with the no-begin, unit, no-end and short-circuit options on, so tests can pass short
// fragments. A failed compile is reported through its first message, and the returned pointer is
// empty.
std::shared_ptr<pascal::Program> compile(pascal::Compiler& c, const std::string& src) {
    auto& o = c.options();
    o.allowNoBegin = o.allowUnit = o.allowNoEnd = o.booleanShortCircuit = true;
    auto p = c.compile("test.pas", src);
    if (!p && !c.messages().empty()) ADD_FAILURE() << c.messages().front().format();
    return p;
}

// Collects each line the script's Writeln prints; the executor hands it back through
// NativeCall::data.
struct Log {
    std::vector<std::string> lines;
};

// Native Writeln: data is the pointer given as the third argument of registerRoutine, and argument
// 0 is the string.
void writeln(pascal::NativeCall& c) {
    static_cast<Log*>(c.data)->lines.emplace_back(c.strArg(0));
}

// Trace: CallBack(5) runs Twice(5), which needs CallBack(4)*2, down to Twice(0) = 1. Each level
// doubles the value, so the script prints 2^5 = 32, with six native frames nested inside one run.
TEST(Engine, NativeCodeCallsBackIntoTheSameExecutor) {
    pascal::Compiler c;
    c.declareRoutine("procedure Writeln(const S: string)");
    c.declareRoutine("function CallBack(N: Integer): Integer");
    auto p = compile(c, R"(
function Twice(N: Integer): Integer;
begin
  if N > 0 then Result := CallBack(N - 1) * 2 else Result := 1;
end;
begin
  Writeln(IntToStr(CallBack(5)));
end.)");
    ASSERT_TRUE(p);
    Log log;
    pascal::Executor e;
    e.registerRoutine("Writeln", writeln, &log);
    e.registerRoutine("CallBack", [](pascal::NativeCall& n) {
        // Re-enters the script: Twice calls CallBack again, nesting deeper.
        pascal::Executor* ex = n.exec;
        // findFunction turns a script routine's name into the index that call takes; the result
        // comes back in the Slot passed by address.
        int f = ex->findFunction("Twice");
        pascal::Slot r{};
        pascal::Slot a;
        a.i = n.intArg(0);
        // When the nested call fails, the failure is raised into the calling script instead of
        // being returned as a value.
        if (!ex->call(f, {a}, &r))
            n.raise("Exception", "callback failed");
        else
            n.returnInt(r.i);
    });
    ASSERT_TRUE(e.load(p));
    ASSERT_TRUE(e.run()) << e.lastError().format();
    EXPECT_EQ(log.lines, std::vector<std::string>{"32"});
}

// Boom's division by zero makes call return false with the class in lastError. Probe turns that
// into a Boolean, so the outer run still succeeds.
TEST(Engine, ExceptionInCallbackReachesTheNativeCaller) {
    pascal::Compiler c;
    c.declareRoutine("procedure Writeln(const S: string)");
    c.declareRoutine("function Probe: Boolean");
    auto p = compile(c, R"(
procedure Boom;
var Z: Integer;
begin
  Z := 0;
  Z := 10 div Z;
end;
begin
  if Probe then Writeln('caught in native') else Writeln('no');
end.)");
    ASSERT_TRUE(p);
    Log log;
    pascal::Executor e;
    e.registerRoutine("Writeln", writeln, &log);
    e.registerRoutine("Probe", [](pascal::NativeCall& n) {
        bool ok = n.exec->call(n.exec->findFunction("Boom"), {});
        n.returnBool(!ok && n.exec->lastError().className == "EDivByZero");
    });
    ASSERT_TRUE(e.load(p));
    ASSERT_TRUE(e.run()) << e.lastError().format();
    EXPECT_EQ(log.lines, std::vector<std::string>{"caught in native"});
}

// A second executor is created, loaded and run entirely inside a native routine of the first; the
// inner program prints 5050, the sum of 1 to 100, between the outer two lines.
TEST(Engine, ExecutorsRunNestedInsideEachOther) {
    pascal::Compiler inner;
    inner.declareRoutine("procedure Writeln(const S: string)");
    auto pi = compile(
        inner,
        "var I, S: Integer; begin for I := 1 to 100 do S := S + I; Writeln(IntToStr(S)); end.");
    pascal::Compiler outer;
    outer.declareRoutine("procedure Writeln(const S: string)");
    outer.declareRoutine("procedure RunInner");
    auto po = compile(outer, "begin Writeln('before'); RunInner; Writeln('after'); end.");
    ASSERT_TRUE(pi && po);
    Log log;
    // Passed as the routine's data: the inner program and the log the inner Writeln writes to.
    struct Ctx {
        std::shared_ptr<pascal::Program> prog;
        Log* log;
    } ctx{pi, &log};
    pascal::Executor e;
    e.registerRoutine("Writeln", writeln, &log);
    e.registerRoutine(
        "RunInner",
        [](pascal::NativeCall& n) {
            auto* cx = static_cast<Ctx*>(n.data);
            // The inner executor lives only for this native call and is given its own Writeln
            // binding.
            pascal::Executor second;
            second.registerRoutine("Writeln", writeln, cx->log);
            if (!second.load(cx->prog) || !second.run())
                n.raise("Exception", second.lastError().format());
        },
        &ctx);
    ASSERT_TRUE(e.load(po));
    ASSERT_TRUE(e.run()) << e.lastError().format();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"before", "5050", "after"}));
}

// requestAbort is called from another thread 50 ms after run starts. The thread is joined before
// the checks so it has finished.
TEST(Engine, HostAbortStopsAnEndlessLoop) {
    pascal::Compiler c;
    auto p = compile(c, "var I: Integer; begin try while True do Inc(I); except end; end.");
    ASSERT_TRUE(p);
    pascal::Executor e;
    ASSERT_TRUE(e.load(p));
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        e.requestAbort();
    });
    bool ok = e.run();
    stopper.join();
    EXPECT_FALSE(ok);
    EXPECT_EQ(e.lastError().className, "EAbort"); // not caught by the script's except
}

// A routine declared to the compiler but never registered with the executor makes load fail.
// format adds only the "[Runtime error]" prefix, with no position.
TEST(Engine, MissingBindingFailsTheLoad) {
    pascal::Compiler c;
    c.declareRoutine("procedure NotBound(X: Integer)");
    auto p = compile(c, "begin NotBound(1); end.");
    ASSERT_TRUE(p);
    pascal::Executor e;
    EXPECT_FALSE(e.load(p));
    EXPECT_EQ(e.lastError().message, "Cannot Import NotBound");
    EXPECT_EQ(e.lastError().format(), "[Runtime error] Cannot Import NotBound");
}

// declareType and declareRoutine throw runtime_error on an unknown type, and declareMethod returns
// false for a Pointer parameter. A method text with odd spacing and keyword case is accepted.
// setDefaultProperty throws three different texts for a non-array property, a method and an
// unknown name.
TEST(Engine, DeclarationErrorsHaveTheirTexts) {
    pascal::Compiler c;
    EXPECT_THROW(c.declareType("TBad", "array of TNoSuchType"), std::runtime_error);
    try {
        c.declareRoutine("function F(X: TNoSuchType): Integer");
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Unable to register function function F(X: TNoSuchType): Integer");
    }
    pascal::ClassDecl k = c.declareClass(nullptr, "TThing");
    EXPECT_FALSE(k.declareMethod("procedure Take(P: Pointer)"));
    EXPECT_TRUE(k.declareMethod("Procedure Put( const S : string; X, Y : Integer);"));
    k.declareProperty("Plain", "Integer", 0);
    try {
        k.setDefaultProperty("Plain");
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Not an array property");
    }
    try {
        k.setDefaultProperty("Put");
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Not a property");
    }
    try {
        k.setDefaultProperty("Nothing");
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Unknown Property");
    }
}

// Without an external handler the compiler refuses the declaration at 1:10, the routine's name.
// With one, the handler gets the name, the signature and the text inside the quotes. The
// importText it returns is stored as an External import.
TEST(Engine, ExternalDeclarationsGoToTheHostHandler) {
    const char* src = "function Beep(F: Integer): Boolean; external 'Beep@kernel32.dll stdcall';\n"
                      "begin if Beep(5) then Writeln('beeped'); end.";
    {
        pascal::Compiler c;
        c.declareRoutine("procedure Writeln(const S: string)");
        EXPECT_FALSE(c.compile("t.pas", src));
        ASSERT_FALSE(c.messages().empty());
        EXPECT_EQ(c.messages().front().format(),
                  "[Error] t.pas (1:10): External declarations are not supported");
    }
    pascal::Compiler c;
    c.declareRoutine("procedure Writeln(const S: string)");
    std::string seen;
    c.setExternalHandler([&](const std::string& name, const pascal::Signature& sig,
                             const std::string& text, std::string& importText, std::string& error) {
        if (text.find('@') == std::string::npos) {
            error = "Invalid External";
            return false;
        }
        seen = name + "|" + text + "|" + std::to_string(sig.params.size());
        // This "dll:" text is built by the handler itself and only checked for being carried
        // through unchanged.
        importText = "dll:" + text;
        return true;
    });
    auto p = compile(c, src);
    ASSERT_TRUE(p);
    EXPECT_EQ(seen, "Beep|Beep@kernel32.dll stdcall|1");
    bool found = false;
    for (const auto& imp : p->imports)
        if (imp.kind == pascal::ImportKind::External) {
            found = true;
            EXPECT_EQ(imp.text, "dll:Beep@kernel32.dll stdcall");
        }
    EXPECT_TRUE(found);
    // Bound at run time by name (the external-library plug-in's job).
    Log log;
    pascal::Executor e;
    e.registerRoutine("Writeln", writeln, &log);
    // At run time the import is satisfied by a routine registered under the same name.
    e.registerRoutine("Beep", [](pascal::NativeCall& n) { n.returnBool(n.intArg(0) == 5); });
    ASSERT_TRUE(e.load(p));
    ASSERT_TRUE(e.run());
    EXPECT_EQ(log.lines, std::vector<std::string>{"beeped"});
    // A handler that refuses gets its error reported at 1:23, the position of the quoted text.
    pascal::Compiler bad;
    bad.setExternalHandler([](const std::string&, const pascal::Signature&, const std::string&,
                              std::string&, std::string& error) {
        error = "Invalid External";
        return false;
    });
    EXPECT_FALSE(bad.compile("t.pas", "procedure P; external 'nothing';\nbegin end."));
    EXPECT_EQ(bad.messages().front().format(), "[Error] t.pas (1:23): Invalid External");
}

// Host variables are declared to the compiler, and their storage comes from the executor after
// load. Names are looked up without case, so "hostcount" finds HostCount. An undeclared name gives
// nullptr.
TEST(Engine, HostVariablesGetTheirValuesFromTheHost) {
    pascal::Compiler c;
    c.declareRoutine("procedure Writeln(const S: string)");
    c.declareVariable("HostCount", "Integer");
    c.declareVariable("HostName", "string");
    auto p = compile(
        c, "begin Writeln(HostName + IntToStr(HostCount)); HostCount := HostCount + 1; end.");
    ASSERT_TRUE(p);
    Log log;
    pascal::Executor e;
    e.registerRoutine("Writeln", writeln, &log);
    ASSERT_TRUE(e.load(p));
    *static_cast<int32_t*>(e.hostVariable("hostcount")) = 41;
    // A string host variable is written through storeStr, not by a raw store.
    pascal::NativeCall::storeStr(e.hostVariable("HostName"), "n=");
    ASSERT_TRUE(e.run());
    EXPECT_EQ(log.lines, std::vector<std::string>{"n=41"});
    // The script's increment is seen by the host after run: 41 becomes 42.
    EXPECT_EQ(*static_cast<int32_t*>(e.hostVariable("HostCount")), 42);
    EXPECT_EQ(e.hostVariable("Missing"), nullptr);
}

// A native object behind a script interface: slots after IUnknown's three.
struct Calc {
    // Counts calls of the interface's destroy callback.
    int destroyed = 0;
    std::string name = "calc";
};

// The method slots are IUnknown's three, then Add at 3, the refused Raw at 4 and Name at 5. The
// native table below needs six entries to line up with that, with empty entries for the IUnknown
// slots and Raw.
TEST(Engine, InterfacesCallThroughTheirSlotTable) {
    pascal::Compiler c;
    c.declareRoutine("procedure Writeln(const S: string)");
    pascal::InterfaceDecl i =
        c.declareInterface("IUNKNOWN", "{2CBB400B-ED85-41D8-A1FD-EDF87D66B396}", "ICalc");
    EXPECT_TRUE(i.declareMethod("Function Add( A, B : Integer) : Integer"));
    EXPECT_FALSE(i.declareMethod("Function Raw : BOOL")); // keeps slot 4 without a name
    EXPECT_TRUE(i.declareMethod("Function Name : WideString"));
    c.declareRoutine("function MakeCalc: ICalc");
    auto p = compile(c, R"(
var C, D: ICalc;
begin
  C := MakeCalc;
  D := C;
  Writeln(IntToStr(C.Add(2, 3)) + ' ' + D.Name);
  C := nil;
  if D <> nil then Writeln('still held');
  D := nil;
  Writeln('released');
end.)");
    ASSERT_TRUE(p);
    Calc calc;
    static const pascal::NativeRoutine table[] = {
        {},
        {},
        {}, // IUnknown
        {[](pascal::NativeCall& n) { n.returnInt(n.intArg(1) + n.intArg(2)); }, nullptr},
        {},
        {[](pascal::NativeCall& n) { n.returnWStr(u"calc"); }, nullptr},
    };
    Log log;
    pascal::Executor e;
    e.registerRoutine("Writeln", writeln, &log);
    e.registerRoutine(
        "MakeCalc",
        [](pascal::NativeCall& n) {
            // C and D share one counted object: "still held" prints after C := nil, and destroy
            // runs once, after D := nil, which the test checks by destroyed == 1.
            pascal::NativeInterface ni;
            ni.table = table;
            ni.tableSize = 6;
            ni.self = n.data;
            ni.destroy = [](void* self) { ++static_cast<Calc*>(self)->destroyed; };
            // The new interface value is returned through the pointer field of the result slot.
            n.result->p = pascal::newInterfaceValue(ni);
        },
        &calc);
    ASSERT_TRUE(e.load(p));
    ASSERT_TRUE(e.run()) << e.lastError().format();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"5 calc", "still held", "released"}));
    EXPECT_EQ(calc.destroyed, 1);
    // A method whose declaration was refused keeps its slot but has no name, so calling it is an
    // unknown identifier at 1:9.
    pascal::Compiler c2;
    c2.declareInterface("IUNKNOWN", "{00000000-0000-0000-0000-000000000001}", "IRaw")
        .declareMethod("Function Raw : BOOL");
    c2.declareVariable("R", "IRaw");
    EXPECT_FALSE(c2.compile("t.pas", "begin R.Raw; end."));
    EXPECT_EQ(c2.messages().front().format(), "[Error] t.pas (1:9): Unknown identifier 'Raw'");
}

TEST(Engine, CompilerOptionsWhenOff) {
    struct Case {
        const char* src;
        bool noBegin, noEnd, unit, shortCircuit;
        const char* error; // nullptr: compiles
    };
    // Columns traced: without allowNoBegin, "end" at 1:17 is where BEGIN was expected. With
    // allowNoBegin but not allowNoEnd, the 15-character text fails at 1:16, just past its end.
    const Case cases[] = {
        {"var X: Integer; end.", false, false, false, false,
         "[Error] t.pas (1:17): 'BEGIN' expected"},
        {"var X: Integer; end.", true, false, false, false, nullptr},
        {"var X: Integer;", true, false, false, false, "[Error] t.pas (1:16): 'BEGIN' expected"},
        {"var X: Integer;", true, true, false, false, nullptr},
        {"unit U; end.", true, true, false, false,
         "[Error] t.pas (1:1): Units are not allowed here"},
        {"unit U; end.", true, true, true, false, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.src);
        pascal::Compiler c;
        auto& o = c.options();
        o.allowNoBegin = k.noBegin;
        o.allowNoEnd = k.noEnd;
        o.allowUnit = k.unit;
        auto p = c.compile("t.pas", k.src);
        if (k.error) {
            EXPECT_FALSE(p);
            ASSERT_FALSE(c.messages().empty());
            EXPECT_EQ(c.messages().front().format(), k.error);
        } else {
            EXPECT_TRUE(p) << (c.messages().empty() ? "" : c.messages().front().format());
        }
    }
    // Without BooleanShortCircuit both operands of and/or are evaluated.
    for (bool sc : {false, true}) {
        pascal::Compiler c;
        c.options().booleanShortCircuit = sc;
        c.declareRoutine("procedure Writeln(const S: string)");
        auto p = c.compile(
            "t.pas", "var N: Integer;\nfunction T: Boolean; begin Inc(N); Result := True; end;\n"
                     "begin if False and T then ; if True or T then ; Writeln(IntToStr(N)); end.");
        ASSERT_TRUE(p);
        Log log;
        pascal::Executor e;
        e.registerRoutine("Writeln", writeln, &log);
        ASSERT_TRUE(e.load(p) && e.run());
        EXPECT_EQ(log.lines, std::vector<std::string>{sc ? "0" : "2"});
    }
}

// A chain of units each using the next: as deep as the bound allows it
// compiles and initializes in order; deeper is a compile error at the uses
// clause that goes too far, never a crash on the native stack.
TEST(Engine, UnitChainsAreBounded) {
    // Compiles main using U1, where the resolver makes unit Uk use U(k+1) while k < n and set Vk
    // to k. It returns whether the compile succeeded and stores the first message in error.
    auto chain = [](int n, std::string& error) {
        pascal::Compiler c;
        c.setUnitResolver(
            [n](const std::string&, const std::string& name, pascal::UnitSource& out) {
                // The unit's number comes from its name: "U12" gives 12.
                int k = std::stoi(name.substr(1));
                out.fileName = name + ".pas";
                out.text = "unit " + name + ";\n" +
                           (k < n ? "uses U" + std::to_string(k + 1) + ";\n" : std::string()) +
                           "var V" + std::to_string(k) + ": Integer;\nbegin V" + std::to_string(k) +
                           " := " + std::to_string(k) + "; end.";
                return true;
            });
        auto p = c.compile("main.pas", "uses U1;\nbegin end.");
        if (!p && !c.messages().empty()) error = c.messages().front().format();
        return p != nullptr;
    };
    const int limit = pascal::Compiler::kMaxUnitDepth;
    std::string error;
    EXPECT_TRUE(chain(limit, error)) << error;
    // The error is reported in U<limit>.pas at 2:6, the unit name in its uses clause, and the same
    // text holds for a chain of 8000.
    const std::string tooDeep = "[Error] U" + std::to_string(limit) +
                                ".pas (2:6): Units nested too deeply (more than " +
                                std::to_string(limit) + " in a chain)";
    for (int n : {limit + 1, 8000}) {
        error.clear();
        EXPECT_FALSE(chain(n, error));
        EXPECT_EQ(error, tooDeep);
    }
}

// Writes the source into a folder named after the process id and runs the ksrun binary at KS_KSRUN
// with --bare through the shell. Standard output is dropped and standard error goes to a file, of
// which only the first line is kept in err. Returns the exit status, or -1 if the process did not
// exit normally.
int runKsrun(const std::string& src, std::string& err) {
    auto dir = std::filesystem::temp_directory_path() / ("ksrun-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto file = dir / "t.pas";
    std::ofstream(file) << src;
    std::string cmd = std::string(KS_KSRUN) + " --bare " + file.string() + " >/dev/null 2>" +
                      (dir / "err").string();
    int rc = std::system(cmd.c_str());
    std::ifstream in(dir / "err");
    std::getline(in, err);
    std::filesystem::remove_all(dir);
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// Exit codes: 0 for success, 1 for a compile error, 2 for a run-time error. Indexing an empty
// dynamic array raises ERangeError at 3:4.
TEST(Ksrun, ExitCodes) {
    std::string err;
    EXPECT_EQ(runKsrun("begin Writeln('hi'); end.", err), 0);
    EXPECT_EQ(runKsrun("begin Writeln(1); end.", err), 1);
    EXPECT_EQ(err, "[Error] t.pas (1:15): Incompatible types: 'string' and 'Integer'");
    EXPECT_EQ(runKsrun("var A: array of Integer;\nbegin\n  A[3] := 1;\nend.", err), 2);
    EXPECT_EQ(err, "[Runtime error] t.pas (3:4): ERangeError: Range check error");
    // A hint goes to stderr and leaves the exit code alone.
    EXPECT_EQ(runKsrun("var Unused: Integer;\nbegin Writeln('hi'); end.", err), 0);
    EXPECT_EQ(err, "[Hint] t.pas (1:5): Variable 'Unused' never used");
}

// An event handler that fires its event again re-enters the script from
// native code at every level, each nesting a dispatch loop on the C++
// stack. The nesting ends in a "Stack overflow" the script catches, long
// before the C++ stack runs out (even with native code that needs stack of
// its own at every level).
TEST(Engine, NativeReentryEndsInACatchableStackOverflow) {
    // OnChange calls the native Fire, which calls OnChange again, with no end. Each level adds a
    // native frame and a nested dispatch until the executor raises EStackOverflow, which the
    // script's except prints. Depth shows at least 100 levels ran first.
    pascal::Compiler c;
    c.declareRoutine("procedure Writeln(const S: string)");
    c.declareRoutine("procedure Fire");
    auto p = compile(c, R"(
var Depth: Integer;
procedure OnChange;
begin
  Depth := Depth + 1;
  Fire;
end;
begin
  try
    OnChange;
  except
    Writeln(ExceptionClassName + ': ' + ExceptionMessage);
  end;
  if Depth >= 100 then Writeln('deep enough');
end.)");
    ASSERT_TRUE(p);
    Log log;
    pascal::Executor e;
    e.registerRoutine("Writeln", writeln, &log);
    e.registerRoutine("Fire", [](pascal::NativeCall& n) {
        volatile char scratch[16384]; // what a widget toolkit needs between levels
        scratch[0] = 1;
        scratch[sizeof scratch - 1] = scratch[0];
        // A failed inner call is raised again with the same class and message, so the error climbs
        // every native level until the script's try catches it.
        if (!n.exec->call(n.exec->findFunction("OnChange"), {}))
            n.raise(n.exec->lastError().className, n.exec->lastError().message);
    });
    ASSERT_TRUE(e.load(p));
    ASSERT_TRUE(e.run()) << e.lastError().format();
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"EStackOverflow: Stack overflow", "deep enough"}));
}

} // namespace
