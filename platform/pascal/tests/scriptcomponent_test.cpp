// The script component as a host derives from it: the calling orders of
// plug-ins and host hooks around a compile and a load of compiled code,
// units through the need-file events, host variables given at run start,
// compiled code out and in, and the errors it reports.
#include "platform/pascal/scriptcomponent.h"

#include <gtest/gtest.h>

#include <string>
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
    EXPECT_EQ(h.log, (Lines{"ExecImport", "host ExecImport", "ExecImport2", "ExecUses", "CompileUses",
                            "CompileImport", "host CompileImport", "CompileImport2",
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
    EXPECT_EQ(b.log, (Lines{"ExecImport", "host ExecImport", "ExecImport2", "ExecUses", "CompileUses",
                            "CompileImport", "host CompileImport", "CompileImport2",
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
    h.onUnknownUnit = [](pascal::ScriptComponent&, const std::string&, std::string&,
                         std::string&) { return false; };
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

} // namespace
