// One whole-API test per plug-in, generated from what the compiler holds
// after the plug-ins declared themselves: a script that calls every routine
// and every method and reads and writes every property the plug-in declared
// must compile and load (every reference has a binding, no "Cannot Import").
// It is then run: routines with neutral arguments, members on nil objects
// (each must fail with a script exception, never crash), constructors with
// neutral arguments, each statement in its own try block.
#include "scriptrunner.h"

#include "platform/pascal/classinfo.h"
#include "platform/pascal/types.h"
#include "platform/rtl/textcase.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// What each plug-in declared, with the signatures the compiler made.
struct Collected : pascal::DeclarationObserver {
    struct Plugin {
        std::string name;
        std::vector<std::pair<std::string, const pascal::Signature*>> routines;
        std::vector<std::string> classes;
    };
    std::vector<Plugin> plugins;
    size_t current = 0;
    // The compile steps visit every plug-in more than once.
    void beginPlugin(const char* n) override {
        for (current = 0; current < plugins.size(); ++current)
            if (plugins[current].name == n) return;
        plugins.push_back({n, {}, {}});
    }
    void declaredRoutine(const std::string& text, const pascal::Signature* sig) override {
        plugins[current].routines.emplace_back(text, sig);
    }
    void declaredClass(const std::string& name, const std::string&) override {
        auto& c = plugins[current].classes;
        for (const std::string& k : c)
            if (rtl::sameName(std::string_view(k), std::string_view(name))) return;
        c.push_back(name);
    }
};

// Builds the script: variables as needed, one procedure per plug-in.
class Generator {
public:
    std::string valueOf(const pascal::Type* t) {
        using pascal::TK;
        switch (t->kind) {
        case TK::Integer:
            return "0";
        case TK::Boolean:
            return "False";
        case TK::Char:
        case TK::WChar:
            return "#65";
        case TK::Enum:
            return t->name + "(0)";
        case TK::Float:
            return "0.0";
        case TK::AStr:
        case TK::WStr:
        case TK::PChar:
            return "''";
        case TK::Variant:
            return "0";
        case TK::Set:
        case TK::ArrayOfConst:
        case TK::OpenArray:
            return "[]";
        case TK::DynArray:
        case TK::Proc:
        case TK::Method:
        case TK::Class:
        case TK::ClassRef:
        case TK::Interface:
            return "nil";
        default:
            return variable(t);
        }
    }
    // A variable of the type (for var and out parameters, records, results).
    std::string variable(const pascal::Type* t) {
        const std::string name = "v" + std::to_string(vars_.size() + 1);
        // An untyped var parameter (FreeAndNil's) takes a variable of any type.
        if (!t) {
            vars_.push_back(name + ": TObject");
            return name;
        }
        // A var open array takes a dynamic array of its element type.
        const std::string type = t->name.empty() && t->base ? "array of " + t->base->name : t->name;
        vars_.push_back(name + ": " + type);
        return name;
    }
    std::string objectOf(const std::string& cls) {
        auto it = objects_.find(cls);
        if (it != objects_.end()) return it->second;
        const std::string name = "o" + cls;
        vars_.push_back(name + ": " + cls);
        objects_[cls] = name;
        return name;
    }
    std::string args(const pascal::Signature* sig) {
        std::string a;
        for (const pascal::Param& p : sig->params) {
            if (!a.empty()) a += ", ";
            a += p.byRef() ? variable(p.type) : valueOf(p.type);
        }
        return a.empty() ? a : "(" + a + ")";
    }
    void statement(const std::string& s) { body_ += "  try " + s + "; except end;\n"; }
    void referenceOnly(const std::string& s) { body_ += "  if False then " + s + ";\n"; }
    void beginProcedure(const std::string& name) { body_ += "procedure " + name + ";\nbegin\n"; }
    void endProcedure() { body_ += "end;\n\n"; }
    std::string script(const std::string& main) const {
        std::string s = vars_.empty() ? "" : "var\n";
        for (const std::string& v : vars_)
            s += "  " + v + ";\n";
        return s + "\n" + body_ + "begin\n" + main + "  Writeln('done');\nend.\n";
    }

private:
    std::vector<std::string> vars_;
    std::map<std::string, std::string> objects_;
    std::string body_;
};

// Routines that change the process's state for the tests that follow.
const std::set<std::string> kNotRun = {"GETFORMATSETTINGS", "SETAPPPRIORITY"};

std::string upper(const std::string& s) {
    return rtl::asciiUpperCase(std::string_view(s));
}

void generatePlugin(Generator& g, const Collected::Plugin& p, pascal::Compiler& compiler) {
    g.beginProcedure("Run_" + p.name);
    for (const auto& [text, sig] : p.routines) {
        const std::string name = text.substr(text.find_first_of(" \t") + 1);
        const std::string ident = name.substr(0, name.find_first_of("( :;"));
        const std::string call = ident + g.args(sig);
        if (kNotRun.count(upper(ident)))
            g.referenceOnly(call);
        else
            g.statement(call);
    }
    for (const std::string& cname : p.classes) {
        const pascal::ClassInfo* ci = compiler.findClass(cname);
        ASSERT_NE(ci, nullptr) << cname;
        const std::string obj = g.objectOf(ci->name);
        for (const pascal::MethodInfo& m : ci->methods) {
            if (m.isConstructor) {
                const std::string made = g.variable(ci->type);
                g.statement(made + " := " + ci->name + "." + m.name + g.args(m.sig) + "; " + made +
                            ".Free");
            } else {
                g.statement(obj + "." + m.name + g.args(m.sig));
            }
        }
        for (const pascal::PropertyInfo& pr : ci->props) {
            std::string index;
            for (const pascal::Type* t : pr.indexTypes)
                index += (index.empty() ? "" : ", ") + g.valueOf(t);
            const std::string ref = obj + "." + pr.name + (index.empty() ? "" : "[" + index + "]");
            if (pr.access != pascal::PropAccess::WriteOnly)
                g.statement(g.variable(pr.type) + " := " + ref);
            if (pr.access != pascal::PropAccess::ReadOnly)
                g.statement(ref + " := " + g.valueOf(pr.type));
        }
    }
    g.endProcedure();
}

class WholeApi : public ::testing::TestWithParam<const char*> {};

TEST_P(WholeApi, EveryDeclarationCompilesLoadsAndRuns) {
    const std::string plugin = GetParam();
    pascal::ImportSet plugins(scripttest::testPlugins());
    pascal::Compiler compiler;
    Collected collected;
    plugins.declareAll(compiler, &collected);
    Generator g;
    const Collected::Plugin* found = nullptr;
    for (const Collected::Plugin& p : collected.plugins)
        if (p.name == plugin) found = &p;
    ASSERT_NE(found, nullptr);
    ASSERT_FALSE(found->routines.empty() && found->classes.empty());
    generatePlugin(g, *found, compiler);
    const std::string source = g.script("  Run_" + plugin + ";\n");
    if (getenv("KS_DUMP_SCRIPT")) std::fprintf(stderr, "%s", source.c_str());
    const scripttest::RunResult r = scripttest::runScript(source);
    EXPECT_TRUE(r.compiled) << r.error << "\n" << source;
    EXPECT_TRUE(r.loaded) << r.error;
    EXPECT_TRUE(r.ran) << r.error;
    EXPECT_EQ(r.output, QStringList{QStringLiteral("done")});
}

INSTANTIATE_TEST_SUITE_P(Plugins, WholeApi, ::testing::ValuesIn(scripttest::testPluginNames()),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
