// The plug-in base and its calling orders: toy plug-ins that log their hooks,
// an observer that sees what each plug-in issued and what the compiler kept,
// and a declaration error that becomes the compile's one error.
#include "platform/pascal/importset.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using Lines = std::vector<std::string>;

// Logs every hook as "<name>.<hook>"; declares what its function says.
class ToyPlugin final : public pascal::TPSPlugin {
public:
    // log is held by reference and must outlive the plug-in. decl is optional and runs only inside
    // CompileImport.
    ToyPlugin(const char* n, Lines& log, std::function<void(pascal::Compiler&)> decl = {})
        : name_(n), log_(log), decl_(std::move(decl)) {}
    const char* name() const override { return name_; }
    void CompileUses(pascal::Compiler&) override { note("CompileUses"); }
    void ExecUses(pascal::Executor&) override { note("ExecUses"); }
    void CompileImport(pascal::Compiler& c) override {
        note("CompileImport");
        if (decl_) decl_(c);
    }
    void CompileImport2(pascal::Compiler&) override { note("CompileImport2"); }
    void ExecImport(pascal::Executor&) override { note("ExecImport"); }
    void ExecImport2(pascal::Executor&) override { note("ExecImport2"); }

private:
    void note(const char* hook) { log_.push_back(std::string(name_) + "." + hook); }
    const char* name_;
    Lines& log_;
    std::function<void(pascal::Compiler&)> decl_;
};

// A is added before B, and only A gets the declaring function. As the first test shows, plug-ins
// run each hook in the order they were added.
pascal::ImportSet twoToys(Lines& log, std::function<void(pascal::Compiler&)> firstDecl = {}) {
    pascal::ImportSet set;
    set.add(std::make_unique<ToyPlugin>("A", log, std::move(firstDecl)));
    set.add(std::make_unique<ToyPlugin>("B", log));
    return set;
}

TEST(Plugins, HooksRunInThePatternsOrders) {
    Lines log;
    pascal::ImportSet set = twoToys(log);
    pascal::Compiler c;
    // declare takes two host callbacks. The log shows that the declarations callback runs after
    // every CompileImport and the variables callback after every CompileImport2.
    ASSERT_TRUE(set.declare(
        c, [&](pascal::Compiler&) { log.push_back("host.declarations"); },
        [&](pascal::Compiler&) { log.push_back("host.variables"); }));
    pascal::Executor e;
    // The host's routines callback runs between the ExecImport and ExecImport2 rounds. ExecUses
    // comes last, after both rounds.
    set.bind(e, [&](pascal::Executor&) { log.push_back("host.routines"); });
    EXPECT_EQ(log, (Lines{"A.CompileUses", "B.CompileUses", "A.CompileImport", "B.CompileImport",
                          "host.declarations", "A.CompileImport2", "B.CompileImport2",
                          "host.variables", "A.ExecImport", "B.ExecImport", "host.routines",
                          "A.ExecImport2", "B.ExecImport2", "A.ExecUses", "B.ExecUses"}));
}

// Writes each declaration as "plugin kind name kept".
struct Recorder : pascal::DeclarationObserver {
    Lines lines;
    std::string plugin;
    // kept defaults to true for kinds that have no kept flag. A false value appends " [dropped]".
    void add(const std::string& what, bool kept = true) {
        lines.push_back(plugin + " " + what + (kept ? "" : " [dropped]"));
    }
    // Each later line is prefixed with the name of the plug-in that is declaring.
    void beginPlugin(const char* n) override { plugin = n; }
    void declaredClass(const std::string& n, const std::string& parent) override {
        add("class " + n + "(" + parent + ")");
    }
    void declaredMethod(const std::string& cls, const std::string& text, bool kept) override {
        add("method " + cls + "." + text, kept);
    }
    void declaredProperty(const std::string& cls, const std::string& n, const std::string& types,
                          int access, bool kept) override {
        add("property " + cls + "." + n + ": " + types + " " + std::to_string(access), kept);
    }
    void declaredDefaultProperty(const std::string& cls, const std::string& n) override {
        add("default " + cls + "." + n);
    }
    void declaredRoutine(const std::string& text, const pascal::Signature* sig) override {
        // A routine counts as kept when the compiler produced a signature for it.
        add("routine " + text, sig != nullptr);
    }
    void declaredType(const std::string& n, const std::string& text) override {
        add("type " + n + " = " + text);
    }
    void declaredConstant(const std::string& n, const std::string& type) override {
        add("const " + n + ": " + type);
    }
};

TEST(Plugins, ObserverSeesWhatEachPluginIssuedAndWhatWasKept) {
    Lines log;
    // The expected lines show that Take, with its Pointer parameter, and the Pointer property Raw
    // are reported as not kept. The other declarations are kept.
    pascal::ImportSet set = twoToys(log, [](pascal::Compiler& c) {
        c.declareType("TKind", "(kOne, kTwo)");
        c.declareConstant("KMax", "Integer", int64_t(3));
        pascal::ClassDecl k = c.declareClass(nullptr, "TBox");
        k.declareMethod("function Get(I: Integer): string");
        k.declareMethod("procedure Take(P: Pointer)");
        k.declareProperty("Items", "string Integer", 1);
        k.declareProperty("Raw", "Pointer", 0);
        k.setDefaultProperty("Items");
        c.declareRoutine("function Twice(N: Integer): Integer");
    });
    Recorder rec;
    pascal::Compiler c;
    // B declares nothing, so no line starts with "B".
    ASSERT_TRUE(set.declareAll(c, &rec));
    EXPECT_EQ(rec.lines, (Lines{"A type TKind = (kOne, kTwo)", "A const KMax: Integer",
                                "A class TBox()", "A method TBox.function Get(I: Integer): string",
                                "A method TBox.procedure Take(P: Pointer) [dropped]",
                                "A property TBox.Items: string Integer 1",
                                "A property TBox.Raw: Pointer 0 [dropped]", "A default TBox.Items",
                                "A routine function Twice(N: Integer): Integer"}));
    // declareAll installs the observer only while it runs.
    EXPECT_EQ(c.declarationObserver(), nullptr); // removed again after declareAll
}

TEST(Plugins, DeclarationErrorBecomesTheCompilesOneError) {
    Lines log;
    pascal::ImportSet set =
        twoToys(log, [](pascal::Compiler& c) { c.declareType("TBad", "array of TNoSuch"); });
    pascal::Compiler c;
    EXPECT_FALSE(set.declare(c));
    // B's CompileImport never ran: the first exception ends the declarations.
    EXPECT_EQ(log, (Lines{"A.CompileUses", "B.CompileUses", "A.CompileImport"}));
    // The failed declaration is held and reported by the next compile, at 1:1 of whatever file
    // that compile is given.
    EXPECT_EQ(c.compile("main.pas", "begin end."), nullptr);
    ASSERT_EQ(c.messages().size(), 1u);
    EXPECT_EQ(c.messages()[0].format(), "[Error] main.pas (1:1): Unable to register type TBad");
    // The error belongs to that compile only.
    EXPECT_NE(c.compile("main.pas", "begin end."), nullptr);
}

TEST(Plugins, DeclaredAndBoundRoutineRuns) {
    pascal::ImportSet set;
    // The plug-in declares both Twice and Put but binds only Twice. Put is bound by the host
    // callback passed to bind.
    struct Twice final : pascal::TPSPlugin {
        const char* name() const override { return "TPSImport_Twice"; }
        void CompileImport(pascal::Compiler& c) override {
            c.declareRoutine("function Twice(N: Integer): Integer");
            c.declareRoutine("procedure Put(N: Integer)");
        }
        void ExecImport(pascal::Executor& e) override {
            e.registerRoutine("Twice", [](pascal::NativeCall& n) { n.returnInt(n.intArg(0) * 2); });
        }
    };
    set.add(std::make_unique<Twice>());
    pascal::Compiler c;
    ASSERT_TRUE(set.declare(c));
    auto p = c.compile("main.pas", "begin Put(Twice(21)); end.");
    ASSERT_TRUE(p);
    pascal::Executor e;
    int64_t got = 0;
    // bind runs this callback during binding, so Put is registered before load checks the
    // program's imports.
    set.bind(e, [&](pascal::Executor& ex) {
        ex.registerRoutine(
            "Put", [](pascal::NativeCall& n) { *static_cast<int64_t*>(n.data) = n.intArg(0); },
            &got);
    });
    ASSERT_TRUE(e.load(p)) << e.lastError().format();
    ASSERT_TRUE(e.run()) << e.lastError().format();
    EXPECT_EQ(got, 42);
}

// A declared parameter's default may name a constant (True, an enumeration
// value): the call that leaves it out passes that value.
TEST(Plugins, DeclaredDefaultsNameConstants) {
    pascal::Compiler c;
    c.declareType("TMode", "(mFast, mSlow)");
    // The defaults name a Boolean constant and an enumeration value, and neither is a literal
    // number.
    c.declareRoutine("procedure Put(N: Integer; Twice: Boolean = True; M: TMode = mSlow)");
    auto p = c.compile("main.pas", "begin Put(1); Put(2, False); Put(3, False, mFast); end.");
    ASSERT_TRUE(p) << c.messages().front().format();
    pascal::Executor e;
    std::vector<int64_t> got;
    e.registerRoutine(
        "Put",
        [](pascal::NativeCall& n) {
            auto& out = *static_cast<std::vector<int64_t>*>(n.data);
            // Packs the three arguments into one number, with True and mSlow arriving as 1. Put(1)
            // gives 100+10+1=111. Put(2, False) gives 200+0+1=201. Put(3, False, mFast) gives
            // 300+0+0=300.
            out.push_back(n.intArg(0) * 100 + n.intArg(1) * 10 + n.intArg(2));
        },
        &got);
    ASSERT_TRUE(e.load(p)) << e.lastError().format();
    ASSERT_TRUE(e.run()) << e.lastError().format();
    EXPECT_EQ(got, (std::vector<int64_t>{111, 201, 300}));
}

} // namespace

namespace {

// What a script method handed to native code keeps of its executor: a
// weak reference that calls the routine while the executor lives and is
// empty once it is freed, so nothing runs afterwards.
TEST(Plugins, ExecutorLifeEndsWithTheExecutor) {
    pascal::Compiler c;
    c.declareRoutine("procedure Put(N: Integer)");
    auto p = c.compile("main.pas", "procedure OnEvent(N: Integer); begin Put(N * 3); end;\n"
                                   "begin end.");
    ASSERT_TRUE(p);
    int64_t got = 0;
    // The weak reference points at a shared cell holding the executor's address. It expires when
    // the executor is destroyed.
    std::weak_ptr<pascal::Executor* const> life;
    int handler = -1;
    // Locks the reference on every call and calls the handler only when the lock succeeds. After
    // the executor is gone it returns false without touching it.
    auto callHandler = [&](int64_t n) {
        std::shared_ptr<pascal::Executor* const> e = life.lock();
        // The empty braces zero the slot's other fields before i is set.
        pascal::Slot a{};
        a.i = n;
        return e && (*e)->call(handler, {a});
    };
    {
        pascal::Executor e;
        e.registerRoutine(
            "Put", [](pascal::NativeCall& n) { *static_cast<int64_t*>(n.data) = n.intArg(0); },
            &got);
        ASSERT_TRUE(e.load(p));
        life = e.life();
        // The handler is looked up by name after load. call later takes the number returned here.
        handler = e.findFunction("OnEvent");
        EXPECT_EQ(*life.lock(), &e);
        EXPECT_TRUE(callHandler(7));
        EXPECT_EQ(got, 21);
    }
    // Leaving the block destroyed the executor, which expired the reference.
    EXPECT_TRUE(life.expired());
    EXPECT_FALSE(callHandler(9));
    EXPECT_EQ(got, 21); // nothing ran
}

} // namespace
