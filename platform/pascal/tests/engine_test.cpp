// Engine behaviour seen from C++: re-entrant calls from native code,
// several executors at once, the host's abort, and the exit codes of ksrun.
#include "platform/pascal/compiler.h"
#include "platform/pascal/executor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

std::shared_ptr<pascal::Program> compile(pascal::Compiler& c, const std::string& src) {
    auto& o = c.options();
    o.allowNoBegin = o.allowUnit = o.allowNoEnd = o.booleanShortCircuit = true;
    auto p = c.compile("test.pas", src);
    if (!p && !c.messages().empty()) ADD_FAILURE() << c.messages().front().format();
    return p;
}

struct Log {
    std::vector<std::string> lines;
};

void writeln(pascal::NativeCall& c) { static_cast<Log*>(c.data)->lines.emplace_back(c.strArg(0)); }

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
        int f = ex->findFunction("Twice");
        pascal::Slot r{};
        pascal::Slot a;
        a.i = n.intArg(0);
        if (!ex->call(f, {a}, &r)) n.raise("Exception", "callback failed");
        else n.returnInt(r.i);
    });
    ASSERT_TRUE(e.load(p));
    ASSERT_TRUE(e.run()) << e.lastError().format();
    EXPECT_EQ(log.lines, std::vector<std::string>{"32"});
}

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

TEST(Engine, ExecutorsRunNestedInsideEachOther) {
    pascal::Compiler inner;
    inner.declareRoutine("procedure Writeln(const S: string)");
    auto pi = compile(inner, "var I, S: Integer; begin for I := 1 to 100 do S := S + I; Writeln(IntToStr(S)); end.");
    pascal::Compiler outer;
    outer.declareRoutine("procedure Writeln(const S: string)");
    outer.declareRoutine("procedure RunInner");
    auto po = compile(outer, "begin Writeln('before'); RunInner; Writeln('after'); end.");
    ASSERT_TRUE(pi && po);
    Log log;
    struct Ctx {
        std::shared_ptr<pascal::Program> prog;
        Log* log;
    } ctx{pi, &log};
    pascal::Executor e;
    e.registerRoutine("Writeln", writeln, &log);
    e.registerRoutine("RunInner", [](pascal::NativeCall& n) {
        auto* cx = static_cast<Ctx*>(n.data);
        pascal::Executor second;
        second.registerRoutine("Writeln", writeln, cx->log);
        if (!second.load(cx->prog) || !second.run()) n.raise("Exception", second.lastError().format());
    }, &ctx);
    ASSERT_TRUE(e.load(po));
    ASSERT_TRUE(e.run()) << e.lastError().format();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"before", "5050", "after"}));
}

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

TEST(Engine, MissingBindingFailsTheLoad) {
    pascal::Compiler c;
    c.declareRoutine("procedure NotBound(X: Integer)");
    auto p = compile(c, "begin NotBound(1); end.");
    ASSERT_TRUE(p);
    pascal::Executor e;
    EXPECT_FALSE(e.load(p));
    EXPECT_EQ(e.lastError().message, "Cannot Import NotBound");
}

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

int runKsrun(const std::string& src, std::string& err) {
    auto dir = std::filesystem::temp_directory_path() / ("ksrun-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto file = dir / "t.pas";
    std::ofstream(file) << src;
    std::string cmd = std::string(KS_KSRUN) + " " + file.string() + " >/dev/null 2>" + (dir / "err").string();
    int rc = std::system(cmd.c_str());
    std::ifstream in(dir / "err");
    std::getline(in, err);
    std::filesystem::remove_all(dir);
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

TEST(Ksrun, ExitCodes) {
    std::string err;
    EXPECT_EQ(runKsrun("begin Writeln('hi'); end.", err), 0);
    EXPECT_EQ(runKsrun("begin Writeln(1); end.", err), 1);
    EXPECT_EQ(err, "[Error] t.pas (1:15): Incompatible types: 'string' and 'Integer'");
    EXPECT_EQ(runKsrun("var A: array of Integer;\nbegin\n  A[3] := 1;\nend.", err), 2);
    EXPECT_EQ(err, "[Runtime error] t.pas (3:4): ERangeError: Range check error");
}

} // namespace
