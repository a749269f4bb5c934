// The script component as a host derives from it: the calling orders of
// plug-ins and host hooks around a compile and a load of compiled code,
// units through the need-file events, host variables given at run start,
// compiled code out and in, and the errors it reports.
#include "platform/pascal/scriptcomponent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

class Recorder final : public pascal::TPSPlugin {
public:
    explicit Recorder(Lines& log) : log_(log) {}
    const char* name() const override { return "TPSImport_Recorder"; }
    void CompileUses(pascal::Compiler&) override { log_.push_back("CompileUses"); }
    void CompileImport(pascal::Compiler& c) override {
        log_.push_back("CompileImport");
        c.declareRoutine("procedure Put(const S: string)");
    }
    void CompileImport2(pascal::Compiler&) override { log_.push_back("CompileImport2"); }
    void ExecImport(pascal::Executor& e) override {
        log_.push_back("ExecImport");
        e.registerRoutine(
            "Put",
            [](pascal::NativeCall& c) {
                static_cast<Lines*>(c.data)->push_back(std::string(c.strArg(0)));
            },
            out);
    }
    void ExecImport2(pascal::Executor&) override { log_.push_back("ExecImport2"); }
    void ExecUses(pascal::Executor&) override { log_.push_back("ExecUses"); }
    Lines* out = nullptr;

private:
    Lines& log_;
};

// A host as the program makes one: its own declarations, a variable that
// gets its value when the run starts, and a routine of its own.
class Host final : public pascal::ScriptComponent {
public:
    Host() {
        auto r = std::make_unique<Recorder>(log);
        r->out = &out;
        plugins().add(std::move(r));
        auto& o = compilerOptions();
        o.allowNoBegin = o.allowUnit = o.allowNoEnd = o.booleanShortCircuit = true;
        setMainFileName("main.kss");
    }
    Lines log, out;
    int runs = 0;
    bool bindHostRoutine = true;

protected:
    void CompileImport(pascal::Compiler& c) override {
        log.push_back("host CompileImport");
        c.declareRoutine("function AppName: string");
    }
    void CompileVariables(pascal::Compiler& c) override {
        log.push_back("host CompileVariables");
        c.declareVariable("RunCount", "Integer");
    }
    void ExecImport(pascal::Executor& e) override {
        log.push_back("host ExecImport");
        if (bindHostRoutine)
            e.registerRoutine("AppName", [](pascal::NativeCall& c) { c.returnStr("Kestrune"); });
    }
    void ExecVariables(pascal::Executor& e) override {
        log.push_back("host ExecVariables");
        *static_cast<int32_t*>(e.hostVariable("RunCount")) = ++runs;
    }
    void RunStart() override { log.push_back("host RunStart"); }
};

TEST(ScriptComponent, CompilesAndRunsInTheCallingOrders) {
    Host h;
    h.script() = {"begin", "  Put(AppName + ' ' + IntToStr(RunCount));", "end."};
    ASSERT_TRUE(h.compile()) << h.compilerErrorToStr(0);
    EXPECT_EQ(h.log, (Lines{"ExecImport", "host ExecImport", "ExecImport2", "ExecUses",
                            "CompileUses", "CompileImport", "host CompileImport", "CompileImport2",
                            "host CompileVariables"}));
    h.log.clear();
    ASSERT_TRUE(h.execute()) << h.execErrorToString();
    ASSERT_TRUE(h.execute()) << h.execErrorToString();
    EXPECT_EQ(h.log, (Lines{"host ExecVariables", "host RunStart", "host ExecVariables",
                            "host RunStart"}));
    EXPECT_EQ(h.out, (Lines{"Kestrune 1", "Kestrune 2"}));
    EXPECT_EQ(h.execError().kind, pascal::erNoError);
}

// Compiled code out of one host and into another gives the same run; the
// second host binds afresh and declares only to check the file's imports.
TEST(ScriptComponent, CompiledCodeOutAndIn) {
    Host a;
    a.script() = {"var I: Integer;", "begin for I := 1 to 3 do Put(AppName + IntToStr(I)); end."};
    std::string code;
    EXPECT_FALSE(a.getCompiled(code));
    ASSERT_TRUE(a.compile());
    ASSERT_TRUE(a.getCompiled(code));
    Host b;
    ASSERT_TRUE(b.setCompiled(code)) << b.execErrorToString();
    EXPECT_EQ(b.log, (Lines{"ExecImport", "host ExecImport", "ExecImport2", "ExecUses",
                            "CompileUses", "CompileImport", "host CompileImport", "CompileImport2",
                            "host CompileVariables"}));
    ASSERT_TRUE(b.execute());
    EXPECT_EQ(b.out, (Lines{"Kestrune1", "Kestrune2", "Kestrune3"}));

    // Damaged and foreign bytes are refused with one line; nothing is loaded.
    std::string damaged = code;
    damaged[damaged.size() / 2] ^= 0x5A;
    for (const std::string& bad : {damaged, std::string("begin end."), std::string()}) {
        Host c;
        EXPECT_FALSE(c.setCompiled(bad));
        EXPECT_EQ(c.execError().message.rfind("Invalid compiled code: ", 0), 0u)
            << c.execError().message;
        EXPECT_FALSE(c.execute());
    }
    // A host that no longer binds a routine the code uses cannot load it.
    Host d;
    d.bindHostRoutine = false;
    EXPECT_FALSE(d.setCompiled(code));
    EXPECT_EQ(d.execError().message, "Cannot Import AppName");
}

TEST(ScriptComponent, UnitsComeThroughTheNeedFileEvents) {
    Host h;
    Lines asked;
    h.onNeedFile = [&asked](pascal::ScriptComponent&, const std::string& origin,
                            std::string& fileName, std::string& output) {
        asked.push_back(origin + " -> " + fileName);
        if (fileName != "Tools") return false;
        fileName = "/scripts/Tools.ksu";
        output = "unit Tools; procedure Hello; begin Put('hello'); end; end.";
        return true;
    };
    h.script() = {"uses Tools;", "begin Hello; end."};
    ASSERT_TRUE(h.compile()) << h.compilerErrorToStr(0);
    ASSERT_TRUE(h.execute());
    EXPECT_EQ(h.out, (Lines{"hello"}));
    EXPECT_EQ(asked, (Lines{"main.kss -> Tools"}));

    // An unknown-unit handler, when set, is asked instead; its refusal is
    // the compiler's error naming the unit.
    h.onUnknownUnit = [](pascal::ScriptComponent&, const std::string&, std::string&, std::string&) {
        return false;
    };
    ASSERT_FALSE(h.compile());
    ASSERT_FALSE(h.compilerMessages().empty());
    EXPECT_NE(h.compilerMessages().back().text.find("Tools"), std::string::npos)
        << h.compilerMessages().back().text;
    EXPECT_FALSE(h.execute()) << "a failed compile leaves nothing to run";
}

TEST(ScriptComponent, ErrorsOfCompileLoadAndRun) {
    Host h;
    h.script() = {"begin", "  Put(Nothing);", "end."};
    EXPECT_FALSE(h.compile());
    EXPECT_EQ(h.compilerErrorToStr(0), "[Error] main.kss (2:7): Unknown identifier 'Nothing'");
    EXPECT_EQ(h.compilerErrorToStr(5), "");

    // A declared routine the host did not bind fails the load, reported as
    // a compile error.
    h.bindHostRoutine = false;
    h.script() = {"begin Put(AppName); end."};
    EXPECT_FALSE(h.compile());
    EXPECT_EQ(h.compilerMessages().back().text, "Cannot Import AppName");
    EXPECT_EQ(h.execError().kind, pascal::erCannotImport);

    h.bindHostRoutine = true;
    h.script() = {"var Z: Integer;", "begin", "  Z := 0;", "  Put(IntToStr(10 div Z));", "end."};
    ASSERT_TRUE(h.compile());
    EXPECT_FALSE(h.execute());
    const pascal::RuntimeError& e = h.execError();
    EXPECT_EQ(e.className, "EDivByZero");
    EXPECT_EQ(e.module, "main.kss");
    EXPECT_EQ(e.row, 4u);
    EXPECT_EQ(e.kind, pascal::erDivideByZero);

    // The engine has no preprocessor: with the switch on nothing compiles.
    h.setUsePreProcessor(true);
    h.script() = {"begin end."};
    EXPECT_FALSE(h.compile());
    EXPECT_EQ(h.compilerMessages().back().text, "The preprocessor is not available");
}

// A host whose script says when it reaches its loop (Started) and reads
// the host variable Escape, which the test sets only when a stop request
// went unheard, so a failing case ends instead of hanging the suite.
class Spinner final : public pascal::ScriptComponent {
public:
    Spinner() {
        auto& o = compilerOptions();
        o.allowNoBegin = o.allowUnit = o.allowNoEnd = o.booleanShortCircuit = true;
        setMainFileName("spin.kss");
    }
    std::atomic<bool> started{false};

protected:
    void CompileImport(pascal::Compiler& c) override { c.declareRoutine("procedure Started"); }
    void CompileVariables(pascal::Compiler& c) override { c.declareVariable("Escape", "Integer"); }
    void ExecImport(pascal::Executor& e) override {
        e.registerRoutine(
            "Started",
            [](pascal::NativeCall& c) { static_cast<std::atomic<bool>*>(c.data)->store(true); },
            &started);
    }
};

// Every loop form ends soon after ScriptComponent::stop: each compiles to
// its own kind of backward jump (fused integer and float comparisons, a
// Boolean test, a for step, a jump out of a finally block), on globals and
// on locals, nested, and inside exception handlers and finally blocks.
TEST(ScriptComponent, StopEndsEveryLoopForm) {
    const std::string vars = "var I, J: Integer; L: Int64; C: Cardinal; D: Double; S: string;\n"
                             "  Done: Boolean;\n";
    const std::string esc = "if Escape <> 0 then Break;";
    struct Case {
        const char* name;
        std::string body; // runs after Started
    };
    const Case cases[] = {
        {"while <> on an Integer", "while I <> 3 do begin I := I + 2; " + esc + " end;"},
        {"while = on an Integer", "while I = 0 do begin " + esc + " end;"},
        {"while <", "J := 1; while I < J do begin Dec(I); " + esc + " end;"},
        {"while <=", "while I <= J do begin Dec(I); " + esc + " end;"},
        {"while >", "I := 1; while I > J do begin Inc(I); " + esc + " end;"},
        {"while >=", "while I >= J do begin Inc(I); " + esc + " end;"},
        {"while < on a Double", "while D < 1.5 do begin D := D - 1; " + esc + " end;"},
        {"while <= on a Double", "while D <= 1.5 do begin D := D - 1; " + esc + " end;"},
        {"while > on a Double", "while D > -1 do begin D := D + 1; " + esc + " end;"},
        {"while >= on a Double", "while D >= 0 do begin D := D + 1; " + esc + " end;"},
        {"while <> on a Double", "D := 0.25; while D <> 1.5 do begin D := D + 1; " + esc + " end;"},
        {"while <> on an Int64", "while L <> 3 do begin L := L + 2; " + esc + " end;"},
        {"while < on a Cardinal", "while C < 5 do begin " + esc + " end;"},
        {"while <> on a string", "while S <> 'x' do begin " + esc + " end;"},
        {"while True", "while True do begin " + esc + " end;"},
        {"while not a flag", "while not Done do begin " + esc + " end;"},
        {"repeat until =", "repeat I := I - 2; " + esc + " until I = -5;"},
        {"repeat until a flag", "repeat " + esc + " until Done;"},
        {"repeat until a flag, empty", "repeat until Done or (Escape <> 0);"},
        {"for to", "for I := 0 to 2147483646 do begin " + esc + " end;"},
        {"for downto", "for I := 2147483646 downto 0 do begin " + esc + " end;"},
        {"nested for",
         "for I := 0 to 2147483646 do for J := 0 to 2147483646 do begin " + esc + " end;"},
        {"nested while and repeat",
         "while I <> 3 do begin repeat J := J + 2; " + esc + " until J = 1; " + esc + " end;"},
        {"in an except block",
         "try I := I div J; except while I <> 3 do begin I := I + 2; " + esc + " end; end;"},
        {"in a finally block",
         "try finally while I <> 3 do begin I := I + 2; " + esc + " end; end;"},
        {"continue through a finally block",
         "while I <> 3 do try I := I + 2; " + esc + " Continue; finally end;"},
        {"on locals in a routine", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::string text = vars;
        if (k.body.empty())
            text += "procedure Spin; var K: Integer; F: Double;\nbegin Started;\n"
                    "  while K <> 3 do begin K := K + 2; F := F + 1; " +
                    esc + " end;\nend;\nbegin Spin; end.";
        else
            text += "begin Started;\n  " + k.body + "\nend.";
        // The bound is the engine's; a loaded machine may not schedule the
        // script's thread in time, so the best of three tries counts.
        auto best = std::chrono::steady_clock::duration::max();
        for (int attempt = 0; attempt < 3 && best >= std::chrono::milliseconds(100); ++attempt) {
            Spinner h;
            h.script() = {text};
            ASSERT_TRUE(h.compile()) << h.compilerErrorToStr(0) << "\n" << text;
            auto run = std::async(std::launch::async, [&h] { return h.execute(); });
            auto wait = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!h.started && std::chrono::steady_clock::now() < wait)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ASSERT_TRUE(h.started);
            std::this_thread::sleep_for(std::chrono::milliseconds(5)); // inside the loop by now
            auto asked = std::chrono::steady_clock::now();
            h.stop();
            if (run.wait_for(std::chrono::seconds(2)) != std::future_status::ready) {
                ADD_FAILURE() << "the loop did not stop";
                __atomic_store_n(static_cast<int32_t*>(h.executor()->hostVariable("Escape")), 1,
                                 __ATOMIC_RELAXED);
                run.wait();
                break;
            }
            best = std::min(best, std::chrono::steady_clock::now() - asked);
            EXPECT_FALSE(run.get());
            EXPECT_EQ(h.execError().className, "EAbort") << h.execErrorToString();
        }
        EXPECT_LT(best, std::chrono::milliseconds(100));
    }
}

} // namespace
