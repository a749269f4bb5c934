// declbench: what declaring and binding the script API costs one script
// host. Every compile and every run declares and binds the whole API anew
// (and the editor's completion compiles on every Ctrl+Space), so this path
// must stay cheap.
//
//   declbench [ROUNDS]
//   declbench --host [ROUNDS]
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
//
// --host (builds with the program's plug-ins): the script host's own set,
// the 53 places as it registers them (the platform's, the visual layer's
// and the program's groups merged), in a process that has declared nothing
// before, so the first host is cold for every plug-in. Per plug-in and per
// group: declare and bind of the first host and the best of ROUNDS later
// ones without shared declarations (the texts then come packed from the
// declaration cache); then the host's own path, declarations and bindings
// shared between hosts: the first host (which makes the shared set) and
// the best later one; then whole TPSScriptEx compiles of a small script
// (what a run and the editor's completion pay).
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
#ifdef KS_PROGRAM_PLUGINS
#include "host/data.h"
#include "host/pluginplaces.h"
#include "host/psscriptex.h"
#include "scriptapi/program/programcoreplugins.h"
#include "scriptapi/program/programplugins.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <map>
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

#ifdef KS_PROGRAM_PLUGINS
// The host's set as TPSScriptEx registers it.
host::PluginList hostPlugins() {
    std::vector<host::PluginList> groups;
    groups.push_back(scriptapi::platformPlugins());
    groups.push_back(scriptapi::visualPlugins());
    groups.push_back(scriptapi::programPlugins());
    return host::MergePluginGroups(std::move(groups));
}

// The groups the plug-ins come from, by class name.
const char* const kGroups[] = {"platform, no widgets", "platform, visual", "program, no widgets",
                               "program, visual"};
std::map<std::string, int> groupOfPlugins() {
    std::map<std::string, int> group;
    auto add = [&group](const host::PluginList& list, int g) {
        for (const auto& p : list)
            group[p->name()] = g;
    };
    add(scriptapi::platformPlugins(), 0);
    add(scriptapi::visualPlugins(), 1);
    add(scriptapi::programPlugins(), 3);
    add(scriptapi::programCorePlugins(), 2); // after the whole program list: these win
    return group;
}

// Declarations per plug-in (classes, members, routines, types, constants).
struct PluginCounter : Counter {
    std::map<std::string, int> per;
    std::string current;
    int last = 0;
    void beginPlugin(const char* name) override {
        flush();
        current = name;
    }
    void flush() {
        if (!current.empty()) per[current] += n - last;
        last = n;
    }
};

// One host declared and bound plug-in by plug-in, nothing shared: the
// time of each plug-in's CompileImport and ExecImport.
struct PerPlugin {
    std::vector<double> declare, bind;
    bool ok = true;
};
PerPlugin perPlugin(const pascal::ImportSet& set, const char* script) {
    const auto& plugins = set.plugins();
    PerPlugin t;
    t.declare.resize(plugins.size());
    t.bind.resize(plugins.size());
    pascal::Compiler c;
    auto& o = c.options();
    o.allowNoBegin = o.allowUnit = o.allowNoEnd = o.booleanShortCircuit = true;
    try {
        set.compileUses(c);
        for (size_t i = 0; i < plugins.size(); ++i) {
            const double t0 = nowMs();
            plugins[i]->CompileImport(c);
            t.declare[i] = nowMs() - t0;
        }
        set.compileImport2(c);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "declaration failed: %s\n", e.what());
        t.ok = false;
        return t;
    }
    c.declareRoutine("procedure Writeln(const S: string)");
    auto p = c.compile("bench.pas", script);
    if (!p) {
        std::fprintf(stderr, "%s\n", c.messages().front().format().c_str());
        t.ok = false;
    }
    pascal::Executor e;
    scriptapi::ScriptObjects model(e);
    for (size_t i = 0; i < plugins.size(); ++i) {
        const double t0 = nowMs();
        plugins[i]->ExecImport(e);
        t.bind[i] = nowMs() - t0;
    }
    e.registerRoutine("Writeln", nothing);
    set.execImport2(e);
    set.execUses(e);
    if (p && !e.load(p)) {
        std::fprintf(stderr, "%s\n", e.lastError().format().c_str());
        t.ok = false;
    }
    return t;
}

// The host's path: shared declarations and bindings (a new compiler that
// starts from them, declare, a small compile, bind).
Times sharedHost(const pascal::ImportSet& set, const char* script) {
    Times t;
    double t0 = nowMs();
    std::unique_ptr<pascal::Compiler> c = set.newCompiler();
    auto& o = c->options();
    o.allowNoBegin = o.allowUnit = o.allowNoEnd = o.booleanShortCircuit = true;
    if (!set.declare(*c, [](pascal::Compiler& k) {
            k.declareRoutine("procedure Writeln(const S: string)");
        }))
        std::fprintf(stderr, "declaration failed\n");
    double t1 = nowMs();
    auto p = c->compile("bench.pas", script);
    double t2 = nowMs();
    if (!p) std::fprintf(stderr, "%s\n", c->messages().front().format().c_str());
    pascal::Executor e;
    scriptapi::ScriptObjects model(e);
    set.bind(e, [](pascal::Executor& x) { x.registerRoutine("Writeln", nothing); });
    double t3 = nowMs();
    if (p && !e.load(p)) std::fprintf(stderr, "%s\n", e.lastError().format().c_str());
    t.declare = t1 - t0;
    t.compile = t2 - t1;
    t.bind = t3 - t2;
    return t;
}

// A whole TPSScriptEx compile of script (host made, plug-ins registered,
// declared, the script compiled): the time of one.
double hostCompile(host::TData& data, const QString& file) {
    const double t0 = nowMs();
    host::TPSScriptEx h(data);
    const bool ok = data.CompileScript(h, file, nullptr);
    const double t = nowMs() - t0;
    if (!ok) std::fprintf(stderr, "the host did not compile the script\n");
    return t;
}

int hostMain(int rounds, int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    vcl::initialize();
    const char* script = "var L: TStringList; T: TAudioTrackList; begin L := TStringList.Create; "
                         "T := TAudioTrackList.Create; L.Add('x'); T.Free; L.Free; end.";
    pascal::ImportSet set(hostPlugins());
    const auto& plugins = set.plugins();
    const std::map<std::string, int> groupOf = groupOfPlugins();

    // Cold: the first host of the process.
    const PerPlugin cold = perPlugin(set, script);
    PerPlugin warm = perPlugin(set, script);
    for (int r = 1; r < rounds; ++r) {
        const PerPlugin t = perPlugin(set, script);
        for (size_t i = 0; i < plugins.size(); ++i) {
            warm.declare[i] = std::min(warm.declare[i], t.declare[i]);
            warm.bind[i] = std::min(warm.bind[i], t.bind[i]);
        }
    }
    PluginCounter counted;
    {
        pascal::Compiler k;
        set.declareAll(k, &counted);
        counted.flush();
    }

    std::printf("The script host's plug-ins, declared and bound one by one (ms; cold: the "
                "first host of the process; warm: best of %d later hosts, nothing shared)\n",
                rounds);
    std::printf("%5s %-28s %-21s %6s %9s %9s %9s %9s\n", "place", "plug-in", "group", "decls",
                "decl cold", "bind cold", "decl warm", "bind warm");
    struct Sum {
        int decls = 0, plugins = 0;
        double dc = 0, bc = 0, dw = 0, bw = 0;
    } sums[4], total;
    for (size_t i = 0; i < plugins.size(); ++i) {
        const char* name = plugins[i]->name();
        const auto g = groupOf.find(name);
        const int group = g == groupOf.end() ? 3 : g->second;
        const auto d = counted.per.find(name);
        const int decls = d == counted.per.end() ? 0 : d->second;
        std::printf("%5d %-28s %-21s %6d %9.3f %9.3f %9.3f %9.3f\n", host::PluginPlace(name), name,
                    kGroups[group], decls, cold.declare[i], cold.bind[i], warm.declare[i],
                    warm.bind[i]);
        for (Sum* s : {&sums[group], &total}) {
            s->decls += decls;
            ++s->plugins;
            s->dc += cold.declare[i];
            s->bc += cold.bind[i];
            s->dw += warm.declare[i];
            s->bw += warm.bind[i];
        }
    }
    std::printf("\n%-34s %8s %6s %9s %9s %9s %9s %12s\n", "group", "plug-ins", "decls", "decl cold",
                "bind cold", "decl warm", "bind warm", "warm us/decl");
    auto line = [](const char* what, const Sum& s) {
        std::printf("%-34s %8d %6d %9.2f %9.2f %9.2f %9.2f %12.3f\n", what, s.plugins, s.decls,
                    s.dc, s.bc, s.dw, s.bw, s.decls ? 1000.0 * (s.dw + s.bw) / s.decls : 0.0);
    };
    for (int g = 0; g < 4; ++g)
        line(kGroups[g], sums[g]);
    Sum platform, program;
    for (int g = 0; g < 4; ++g) {
        Sum& to = g < 2 ? platform : program;
        to.decls += sums[g].decls;
        to.plugins += sums[g].plugins;
        to.dc += sums[g].dc;
        to.bc += sums[g].bc;
        to.dw += sums[g].dw;
        to.bw += sums[g].bw;
    }
    line("the platform's set (places 1-18)", platform);
    line("the program's set (places 19-53)", program);
    line("all", total);
    if (platform.decls && program.decls) {
        const double pl = (platform.dw + platform.bw) / platform.decls;
        const double pr = (program.dw + program.bw) / program.decls;
        std::printf("program / platform per declaration (warm): %.2f\n", pr / pl);
    }

    // The host's path: what every compile and run of the program pays.
    set.setShareDeclarations(true);
    const Times first = sharedHost(set, script);
    Times best{1e18, 1e18, 1e18, 1e18};
    for (int r = 0; r < rounds; ++r) {
        const Times t = sharedHost(set, script);
        best.declare = std::min(best.declare, t.declare);
        best.bind = std::min(best.bind, t.bind);
        best.compile = std::min(best.compile, t.compile);
    }
    std::printf("\nshared declarations and bindings (the host's path), whole set:\n"
                "  first host (makes the shared set): declare %.2f ms, bind %.2f ms\n"
                "  later hosts, best of %d: new compiler and declare %.3f ms, small compile "
                "%.3f ms, new executor and bind %.3f ms; together %.3f ms\n",
                first.declare, first.bind, rounds, best.declare, best.compile, best.bind,
                best.declare + best.compile + best.bind);

    // Whole compiles through the program's own host (a data module over a
    // scratch program folder).
    host::TPSScriptEx::SetProgramPluginGroup(scriptapi::programPlugins);
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/bench.kss");
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly)) return 1;
        f.write("var L: TStringList; T: TAudioTrackList; begin L := TStringList.Create; "
                "T := TAudioTrackList.Create; L.Add(IntToStr(CmdFiles.Count)); T.Free; L.Free; "
                "end.");
    }
    double hostFirst = 0, hostBest = 1e18;
    {
        host::TData data(QStringList{}, dir.path() + u'/');
        hostFirst = hostCompile(data, file);
        for (int r = 0; r < rounds; ++r)
            hostBest = std::min(hostBest, hostCompile(data, file));
    }
    host::TPSScriptEx::SetProgramPluginGroup(nullptr);
    std::printf("TPSScriptEx: new host and compile of a small script: first %.2f ms, best of "
                "%d later %.3f ms\n",
                hostFirst, rounds, hostBest);
    vcl::finalize();
    return cold.ok && warm.ok ? 0 : 1;
}
#endif

} // namespace

int main(int argc, char** argv) {
#ifdef KS_PROGRAM_PLUGINS
    if (argc > 1 && std::strcmp(argv[1], "--host") == 0)
        return hostMain(argc > 2 ? std::atoi(argv[2]) : 20, 1, argv);
#endif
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
