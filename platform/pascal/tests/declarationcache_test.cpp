// The process-wide cache of parsed declarations: texts are parsed once and
// shared, while every compiler keeps its own meaning of them.
#include "platform/pascal/compiler.h"
#include "platform/pascal/declarationcache.h"
#include "platform/pascal/executor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using pascal::DeclarationCache;

std::string compileError(pascal::Compiler& c, const std::string& src) {
    auto& o = c.options();
    o.allowNoBegin = o.allowUnit = o.allowNoEnd = o.booleanShortCircuit = true;
    if (c.compile("t.pas", src)) return "";
    return c.messages().front().format();
}

TEST(DeclarationCache, SharedTextsKeepEachCompilersMeaning) {
    const std::string fn = "function Pick(X: TThing): TThing";
    // The same text means Integer in one compiler and string in the other.
    pascal::Compiler a, b, kept;
    a.declareType("TThing", "Integer");
    b.declareType("TThing", "string");
    kept.declareType("TThing", "Integer");
    a.declareRoutine(fn);
    kept.declareRoutine(fn); // seen twice: kept from now on
    size_t after = DeclarationCache::shared().size();
    b.declareRoutine(fn);
    EXPECT_EQ(DeclarationCache::shared().size(), after); // not parsed again
    EXPECT_EQ(compileError(a, "var I: Integer; begin I := Pick(1); end."), "");
    EXPECT_EQ(compileError(b, "var S: string; begin S := Pick('x'); end."), "");
    EXPECT_EQ(compileError(a, "var S: string; begin S := Pick('x'); end."),
              "[Error] t.pas (1:32): Incompatible types: 'Integer' and 'Char'");

    // A member naming a type unknown at that moment is dropped in the
    // compiler where it is unknown only.
    const std::string method = "function Ratio(R: TRatioKind): Double";
    pascal::Compiler c, d;
    auto cc = c.declareClass(nullptr, "TObject");
    auto dc = d.declareClass(nullptr, "TObject");
    d.declareType("TRatioKind", "(rkA, rkB)");
    EXPECT_FALSE(cc.declareMethod(method));
    EXPECT_TRUE(dc.declareMethod(method));
    c.declareType("TRatioKind", "(rkA, rkB)");
    EXPECT_FALSE(cc.declareMethod("function Ratio(R: TRatioKindX): Double"));
    EXPECT_TRUE(cc.declareMethod(method));

    // A text that does not parse fails the same way for every compiler.
    for (int i = 0; i < 2; ++i) {
        pascal::Compiler e;
        try {
            e.declareRoutine("function Broken(: Integer");
            ADD_FAILURE() << "declared";
        } catch (const std::runtime_error& err) {
            EXPECT_STREQ(err.what(), "Unable to register function function Broken(: Integer");
        }
    }
}

// Default values and subranges are checked per compiler on a copy of the
// shared tree; both compilers see their own values.
TEST(DeclarationCache, TreesTheCheckerWritesAreCopied) {
    for (const char* digits : {"Integer", "Byte"}) {
        pascal::Compiler c;
        c.declareType("TDigit", "0..9");
        c.declareType("TNum", digits);
        c.declareRoutine("function Twice(X: TNum = 4): TNum");
        c.declareRoutine("procedure Writeln(const S: string)");
        auto& o = c.options();
        o.allowNoBegin = o.allowUnit = o.allowNoEnd = o.booleanShortCircuit = true;
        auto p =
            c.compile("t.pas", "var D: TDigit; begin D := 9; Writeln(IntToStr(Twice + D)); end.");
        ASSERT_TRUE(p) << c.messages().front().format();
        std::string out;
        pascal::Executor e;
        e.registerRoutine("Twice", [](pascal::NativeCall& n) { n.returnInt(n.intArg(0) * 2); });
        e.registerRoutine(
            "Writeln",
            [](pascal::NativeCall& n) { *static_cast<std::string*>(n.data) = n.strArg(0); }, &out);
        ASSERT_TRUE(e.load(p) && e.run()) << e.lastError().format();
        EXPECT_EQ(out, "17");
    }
}

TEST(DeclarationCache, HostsDeclareAndCompileOnSeveralThreads) {
    std::atomic<int> failures{0};
    auto host = [&](int seed) {
        for (int round = 0; round < 20; ++round) {
            pascal::Compiler c;
            auto cls = c.declareClass(nullptr, "TObject");
            c.declareType("TKind" + std::to_string(round % 3), "(k1, k2, k3)");
            for (int i = 0; i < 50; ++i) {
                c.declareRoutine("function Shared" + std::to_string(i) +
                                 "(A: Integer; const B: string = 'x'): Integer");
                cls.declareMethod("procedure M" + std::to_string((i + seed) % 60) + "(V: Integer)");
            }
            if (!compileError(c, "var O: TObject; begin O.M7(Shared3(1)); end.").empty())
                ++failures;
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(host, t);
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(failures.load(), 0);
}

} // namespace
