// Shared declarations: plug-ins whose declarations are made once per process
// and read by every compiler. A compile on them gives the same program and
// the same messages as one that declares everything itself; a later step
// that changes a shared class makes the plug-ins declare afresh; a plug-in
// that does more than declare ends the shared part.
#include "platform/pascal/importset.h"
#include "platform/pascal/lister.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Declares a few kinds of declaration and counts its CompileImport calls.
// Each test uses classes of its own (the tag), so that their sequences of
// plug-in classes, and so their shared declarations, are their own too.
template <int Tag, int Part> class Toy final : public pascal::TPSPlugin {
public:
    static inline std::atomic<int> calls{0};
    const char* name() const override { return Part == 0 ? "TPSImport_ToyA" : "TPSImport_ToyB"; }
    void CompileImport(pascal::Compiler& c) override {
        ++calls;
        if (Part == 0) {
            c.declareType("TColour", "(cRed, cGreen, cBlue)");
            c.declareConstant("Answer", "Integer", int64_t(42));
            pascal::ClassDecl thing = c.declareClass(nullptr, "TThing");
            thing.declareMethod("function Twice(N: Integer): Integer");
            thing.declareProperty("Size", "Integer", 0);
            thing.declareMethod("procedure Lost(P: TUnknownType)"); // dropped
        } else {
            c.declareRoutine("function Half(N: Integer; Round: Boolean = True): Integer");
            c.declareType("TColours", "set of TColour");
            c.declareType("TColour", "(cCyan, cMagenta)"); // the latest wins
        }
    }
};

// A plug-in that installs an external handler: more than declarations.
template <int Tag> class HandlerToy final : public pascal::TPSPlugin {
public:
    static inline std::atomic<int> calls{0};
    const char* name() const override { return "TPSImport_Handler"; }
    void CompileImport(pascal::Compiler& c) override {
        ++calls;
        c.setExternalHandler([](const std::string&, const pascal::Signature&,
                                const std::string& text, std::string& import, std::string&) {
            import = "dll:" + text;
            return true;
        });
        c.declareRoutine("function Third(N: Integer): Integer");
    }
};

template <int Tag> pascal::ImportSet toys(bool share) {
    pascal::ImportSet set;
    set.add(std::make_unique<Toy<Tag, 0>>());
    set.add(std::make_unique<Toy<Tag, 1>>());
    set.setShareDeclarations(share);
    return set;
}

const char* const kScript = "var C: TColour; S: TColours; T: TThing; N: Integer;\n"
                            "begin\n"
                            "  C := cMagenta; S := [cCyan, C];\n"
                            "  N := Half(Answer) + Half(7, False);\n"
                            "  if T <> nil then N := T.Twice(N) + T.Size;\n"
                            "end.\n";

// "listing" of a compile, or "error: message".
std::string compileText(const pascal::ImportSet& set, const std::string& source,
                        const pascal::ImportSet::CompileStep& host = {}) {
    pascal::Compiler c;
    if (!set.declare(c, host)) return "declarations failed";
    std::shared_ptr<pascal::Program> p = c.compile("Main", source);
    if (!p) return "error: " + c.messages().front().format();
    return pascal::listProgram(*p);
}

TEST(SharedDeclarations, CompileAsDeclaringEverything) {
    struct Case {
        const char* name;
        std::string source;
    };
    const Case cases[] = {
        {"declarations of every kind", kScript},
        {"the earlier enumeration is hidden", "var C: TColour; begin C := cRed; end."},
        {"a dropped member", "var T: TThing; begin T.Lost(1); end."},
        {"an unknown name", "begin Nothing; end."},
        {"a parameter default", "var N: Integer; begin N := Half(3); end."},
    };
    const pascal::ImportSet own = toys<1>(false), shared = toys<1>(true);
    for (const Case& c : cases) {
        const std::string expected = compileText(own, c.source);
        // The first compile makes the shared declarations, the second reads them.
        EXPECT_EQ(compileText(shared, c.source), expected) << c.name;
        EXPECT_EQ(compileText(shared, c.source), expected) << c.name;
    }
    EXPECT_EQ(compileText(shared, kScript).rfind("error", 0), std::string::npos);
}

TEST(SharedDeclarations, PluginsDeclareOncePerProcess) {
    const pascal::ImportSet shared = toys<2>(true);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(compileText(shared, kScript).rfind("error", 0), std::string::npos);
    EXPECT_EQ((Toy<2, 0>::calls.load()), 1);
    EXPECT_EQ((Toy<2, 1>::calls.load()), 1);
    // An observer sees every declaration: its compiles declare everything.
    struct Count : pascal::DeclarationObserver {
        int n = 0;
        void declaredType(const std::string&, const std::string&) override { ++n; }
    } seen;
    pascal::Compiler c;
    shared.declareAll(c, &seen);
    EXPECT_EQ(seen.n, 3);
    EXPECT_EQ((Toy<2, 0>::calls.load()), 2);
}

TEST(SharedDeclarations, AHostStepThatChangesASharedClass) {
    // The host gives TThing a method: the shared class cannot change, so
    // the plug-ins declare afresh (from now on) and the method is there.
    auto grow = [](pascal::Compiler& c) {
        c.declareClass(nullptr, "TThing").declareMethod("procedure Grow");
    };
    const pascal::ImportSet own = toys<3>(false), shared = toys<3>(true);
    const std::string source = "var T: TThing; N: Integer; begin T.Grow; N := T.Twice(2); end.";
    const std::string expected = compileText(own, source, grow);
    ASSERT_EQ(expected.rfind("error", 0), std::string::npos) << expected;
    EXPECT_EQ(compileText(shared, source, grow), expected);
    EXPECT_EQ(compileText(shared, source, grow), expected);
    // Other host steps on this sequence of plug-ins compile as before.
    EXPECT_EQ(compileText(shared, kScript), compileText(own, kScript));
}

TEST(SharedDeclarations, APluginThatSetsAHandlerEndsTheSharedPart) {
    pascal::ImportSet set;
    set.add(std::make_unique<Toy<4, 0>>());
    set.add(std::make_unique<HandlerToy<4>>());
    set.add(std::make_unique<Toy<4, 1>>());
    set.setShareDeclarations(true);
    const std::string source = "function Ext(N: Integer): Integer; external 'lib.so';\n"
                               "begin Ext(Third(Half(Answer))); end.";
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(compileText(set, source).rfind("error", 0), std::string::npos)
            << compileText(set, source);
    // The first plug-in declared twice while the shared part was found
    // (with the handler's plug-in, then without it); the others declare for
    // every compile.
    EXPECT_EQ((Toy<4, 0>::calls.load()), 2);
    EXPECT_EQ(HandlerToy<4>::calls.load(), 1 + 3);
    EXPECT_EQ((Toy<4, 1>::calls.load()), 3);
}

TEST(SharedDeclarations, CompiledCodeChecksItsImportsAgainstThem) {
    const pascal::ImportSet own = toys<5>(false), shared = toys<5>(true);
    pascal::Compiler first;
    ASSERT_TRUE(own.declare(first));
    std::shared_ptr<pascal::Program> p = first.compile("Main", kScript);
    ASSERT_TRUE(p);
    for (int i = 0; i < 2; ++i) {
        pascal::Compiler declared;
        ASSERT_TRUE(shared.declare(declared));
        EXPECT_EQ(declared.checkImports(*p), "");
    }
    // The bare engine lacks Half.
    pascal::Compiler bare;
    EXPECT_EQ(bare.checkImports(*p).rfind("Cannot Import", 0), 0u);
}

TEST(SharedDeclarations, CompilersOnSeveralThreads) {
    const pascal::ImportSet own = toys<6>(false), shared = toys<6>(true);
    const std::string expected = compileText(own, kScript);
    std::atomic<int> same{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 10; ++i)
                same += compileText(shared, kScript) == expected;
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(same.load(), 40);
    EXPECT_EQ((Toy<6, 0>::calls.load()), 2); // own's and the shared one
}

} // namespace
