// declbench: what declaring and binding the script API costs one script
// host. Every compile and every run declares and binds the whole API anew
// (and the editor's completion compiles on every Ctrl+Space), so this path
// must stay cheap.
//
//   declbench [ROUNDS]
//
// The sets: the platform plug-ins built so far, and a synthetic plug-in of
// about 5,000 declarations shaped like the real ones (enumerations, sets,
// records, event types, classes with methods and properties, routines,
// constants); in builds with the visual layer also the platform plug-ins
// with the visual ones (places 6 to 12). For each: the first host of the
// process (cold: nothing cached) and the best of ROUNDS later hosts (warm),
// declare and bind timed separately, plus a compile of a small script on
// top. The last line sets what places 6 to 12 add (the difference of the two
// platform sets) per declaration against the core plug-ins' cost per
// declaration, in the same run: the visual ones must stay within 1.5 times.
#include "platform/pascal/compiler.h"
#include "platform/pascal/executor.h"
#include "platform/pascal/importset.h"
#include "scriptapi/platform/platformplugins.h"
#include "scriptapi/platform/scriptobjects.h"
#ifdef KS_VISUAL_PLUGINS
#include "platform/vcl/vclsetup.h"
#include "scriptapi/platform/visualplugins.h"

#include <QApplication>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

double nowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

void nothing(pascal::NativeCall&) {}

// A plug-in generated once, as literal tables would be.
class SyntheticPlugin : public pascal::TPSPlugin {
public:
    struct Class {
        std::string name, parent;
        std::vector<std::string> methods, methodNames;
        std::vector<std::string> props, propTypes;
        pascal::NativeClass native{nullptr, nullptr};
    };
    std::vector<std::pair<std::string, std::string>> types;
    std::deque<Class> classes;
    std::vector<std::string> routines, routineNames;
    std::vector<std::pair<std::string, int64_t>> consts;
    pascal::NativeClass tobject{"TObject", nullptr};

    SyntheticPlugin() {
        const char* scalars[] = {"Integer", "WideString", "Boolean",
                                 "string",  "Double",     "Cardinal"};
        for (int i = 0; i < 25; ++i) {
            std::string e = "(";
            for (int k = 0; k < 8; ++k)
                e += (k ? ", " : "") + std::string("se") + std::to_string(i) + "_" +
                     std::to_string(k);
            types.push_back({"TSynEnum" + std::to_string(i), e + ")"});
            types.push_back({"TSynSet" + std::to_string(i), "set of TSynEnum" + std::to_string(i)});
            types.push_back({"TSynRec" + std::to_string(i),
                             "record X, Y: Integer; Name: WideString; Kind: TSynEnum" +
                                 std::to_string(i) + "; end"});
            types.push_back({"TSynEvent" + std::to_string(i),
                             "procedure(Sender: TObject; var Value: Integer; const Text: "
                             "WideString) of object"});
        }
        for (int c = 0; c < 100; ++c) {
            Class k;
            k.name = "TSynClass" + std::to_string(c);
            k.parent = c % 10 == 0 ? "TObject" : "TSynClass" + std::to_string(c - 1);
            for (int m = 0; m < 25; ++m) {
                std::string n = "Method" + std::to_string(c) + "_" + std::to_string(m);
                const char* t = scalars[(c + m) % 6];
                std::string text;
                switch (m % 5) {
                case 0:
                    text = "constructor Create" + std::to_string(m) + "( AOwner : TObject)";
                    n = "Create" + std::to_string(m);
                    break;
                case 1:
                    text = "function " + n + "( const S : WideString; Index : Integer) : " + t;
                    break;
                case 2:
                    text = "procedure " + n + "( Value : " + std::string(t) +
                           "; var Kind : TSynEnum" + std::to_string(c % 25) + ")";
                    break;
                case 3:
                    text = "Function " + n + " : TSynRec" + std::to_string(c % 25) + ";";
                    break;
                default:
                    text = "PROCEDURE " + n + "( A, B : Integer; const Items : array of string)";
                }
                k.methods.push_back(text);
                k.methodNames.push_back(n);
            }
            for (int p = 0; p < 12; ++p) {
                k.props.push_back("Prop" + std::to_string(p));
                k.propTypes.push_back(p % 4 == 3   ? std::string("WideString Integer")
                                      : p % 4 == 2 ? "TSynEvent" + std::to_string(c % 25)
                                                   : std::string(scalars[p % 6]));
            }
            classes.push_back(std::move(k));
        }
        for (Class& k : classes)
            k.native = pascal::NativeClass{k.name.c_str(), &tobject};
        for (int r = 0; r < 1000; ++r) {
            std::string n = "SynRoutine" + std::to_string(r);
            routineNames.push_back(n);
            routines.push_back(r % 2 ? "function " + n +
                                           "(const A: WideString; B: Integer): " + scalars[r % 6]
                                     : "procedure " + n + "(var X: TSynSet" +
                                           std::to_string(r % 25) + "; Y: Double)");
        }
        for (int i = 0; i < 200; ++i)
            consts.push_back({"SynConst" + std::to_string(i), i * 7});
    }
    const char* name() const override { return "TPSImport_Synthetic"; }
    void CompileImport(pascal::Compiler& c) override {
        pascal::ClassDecl obj = c.declareClass(nullptr, "TObject");
        obj.declareMethod("constructor Create");
        obj.declareMethod("procedure Free");
        for (auto& t : types)
            c.declareType(t.first, t.second);
        for (Class& k : classes) {
            pascal::ClassDecl d = c.declareClass(c.findClass(k.parent), k.name);
            for (const std::string& m : k.methods)
                d.declareMethod(m);
            for (size_t p = 0; p < k.props.size(); ++p)
                d.declareProperty(k.props[p], k.propTypes[p], int(p % 3));
        }
        for (const std::string& r : routines)
            c.declareRoutine(r);
        for (auto& k : consts)
            c.declareConstant(k.first, "Integer", k.second);
    }
    void ExecImport(pascal::Executor& e) override {
        e.bindClass(&tobject)
            .registerConstructor("Create", nothing)
            .registerMethod("Free", nothing);
        for (Class& k : classes) {
            pascal::ClassBinding& b = e.bindClass(&k.native);
            for (const std::string& m : k.methodNames)
                if (m.rfind("Create", 0) == 0)
                    b.registerConstructor(m, nothing);
                else
                    b.registerMethod(m, nothing);
            for (const std::string& p : k.props)
                b.registerProperty(p, nothing, nothing);
        }
        for (const std::string& r : routineNames)
            e.registerRoutine(r, nothing);
    }
};

// Counts what a set declares (classes, members, routines, types, constants).
struct Counter : pascal::DeclarationObserver {
    int n = 0;
    void declaredClass(const std::string&, const std::string&) override { ++n; }
    void declaredMethod(const std::string&, const std::string&, bool) override { ++n; }
    void declaredProperty(const std::string&, const std::string&, const std::string&, int,
                          bool) override {
        ++n;
    }
    void declaredRoutine(const std::string&, const pascal::Signature*) override { ++n; }
    void declaredType(const std::string&, const std::string&) override { ++n; }
    void declaredConstant(const std::string&, const std::string&) override { ++n; }
};

struct Times {
    double setup = 0, declare = 0, bind = 0, compile = 0;
};

Times oneHost(const pascal::ImportSet& set, const char* script, bool objects) {
    Times t;
    double s0 = nowMs();
    pascal::Compiler c;
    pascal::Executor e;
    t.setup = nowMs() - s0;
    auto& o = c.options();
    o.allowNoBegin = o.allowUnit = o.allowNoEnd = o.booleanShortCircuit = true;
    double t0 = nowMs();
    if (!set.declare(c)) std::fprintf(stderr, "declaration failed\n");
    c.declareRoutine("procedure Writeln(const S: string)");
    double t1 = nowMs();
    auto p = c.compile("bench.pas", script);
    double t2 = nowMs();
    if (!p) std::fprintf(stderr, "%s\n", c.messages().front().format().c_str());
    std::unique_ptr<scriptapi::ScriptObjects> model;
    double t3 = nowMs();
    if (objects) model = std::make_unique<scriptapi::ScriptObjects>(e);
    set.bind(e);
    e.registerRoutine("Writeln", nothing);
    double t4 = nowMs();
    if (p && !e.load(p)) std::fprintf(stderr, "%s\n", e.lastError().format().c_str());
    t.declare = t1 - t0;
    t.compile = t2 - t1;
    t.bind = t4 - t3;
    return t;
}

struct Measured {
    Times warm;
    int decls = 0;
};

Measured report(const char* what, const pascal::ImportSet& set, const char* script, bool objects,
                int rounds) {
    Times cold = oneHost(set, script, objects);
    Times best{1e18, 1e18, 1e18, 1e18};
    for (int i = 0; i < rounds; ++i) {
        Times t = oneHost(set, script, objects);
        best.declare = std::min(best.declare, t.declare);
        best.bind = std::min(best.bind, t.bind);
        best.compile = std::min(best.compile, t.compile);
        best.setup = std::min(best.setup, t.setup);
    }
    pascal::Compiler counted;
    Counter n;
    set.declareAll(counted, &n);
    int decls = n.n;
    std::printf("%-28s %6d decls  declare cold %7.2f ms warm %6.2f ms | bind cold %6.2f ms "
                "warm %6.2f ms | small compile %5.2f ms | new compiler and executor %5.2f ms\n",
                what, decls, cold.declare, best.declare, cold.bind, best.bind, best.compile,
                best.setup);
    return {best, decls};
}

} // namespace

int main(int argc, char** argv) {
    int rounds = argc > 1 ? std::atoi(argv[1]) : 20;
    {
        std::vector<std::unique_ptr<pascal::TPSPlugin>> v;
        v.push_back(std::make_unique<SyntheticPlugin>());
        pascal::ImportSet set(std::move(v));
        report("synthetic plug-in", set,
               "var C: TSynClass42; begin C := TSynClass42.Create0(nil); C.Prop0 := 1; end.", false,
               rounds);
    }
    const char* script =
        "var L: TStringList; begin L := TStringList.Create; L.Add('x'); L.Free; end.";
    pascal::ImportSet core(scriptapi::platformPlugins());
    const Measured c = report("platform plug-ins", core, script, true, rounds);
#ifdef KS_VISUAL_PLUGINS
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    vcl::initialize();
    {
        pascal::ImportSet all(scriptapi::platformPluginsWithVisual());
        const Measured v = report("with visual (6-12)", all, script, true, rounds);
        const double coreUs = 1000.0 * (c.warm.declare + c.warm.bind) / c.decls;
        const double addedUs = 1000.0 *
                               (v.warm.declare + v.warm.bind - c.warm.declare - c.warm.bind) /
                               (v.decls - c.decls);
        std::printf("places 6-12: %d decls, %.3f us each (declare+bind, warm); core %.3f us "
                    "each; ratio %.2f (at most 1.5)\n",
                    v.decls - c.decls, addedUs, coreUs, addedUs / coreUs);
    }
    vcl::finalize();
#endif
    return 0;
}
