// The conformance suite: every script under scripts/ states what it must
// print, or the exact compile or run-time error it must end with, in
// comments:
//   // expect: <a line of output>
//   // expect compile error: <message as formatted>
//   // expect runtime error: <message as formatted>
//   // expect message: <a warning or hint as formatted>
// (a script without "expect message" lines does not check its warnings).
// Scripts run in-process with Writeln and the toy class family bound. Every
// script that compiles runs a second time from its compiled code, written to
// a file and loaded from it as a host loads a script shipped compiled
// (ScriptComponent::setCompiled: reader, verifier, the import check against
// what the host declares, a fresh executor), and must give the same output
// and outcome.
#include "toyclasses.h"

#include "platform/pascal/compiledcode.h"
#include "platform/pascal/compiler.h"
#include "platform/pascal/executor.h"
#include "platform/pascal/scriptcomponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct Expect {
    std::vector<std::string> lines;
    std::string compileError;
    std::string runtimeError;
    std::vector<std::string> messages; // warnings, hints and notes
};

Expect parseExpect(const std::string& src) {
    Expect e;
    std::istringstream in(src);
    std::string line;
    auto grab = [&](const std::string& tag, std::string& out) {
        size_t at = line.find(tag);
        if (at == std::string::npos) return false;
        out = line.substr(at + tag.size());
        while (!out.empty() && (out.back() == '\r' || out.back() == ' '))
            out.pop_back();
        return true;
    };
    while (std::getline(in, line)) {
        std::string v;
        if (grab("// expect compile error: ", v))
            e.compileError = v;
        else if (grab("// expect runtime error: ", v))
            e.runtimeError = v;
        else if (grab("// expect message: ", v))
            e.messages.push_back(v);
        else if (grab("// expect: ", v))
            e.lines.push_back(v);
        else if (line.find("// expect:") != std::string::npos &&
                 line.substr(line.find("// expect:") + 10).find_first_not_of(" \r") ==
                     std::string::npos)
            e.lines.push_back("");
    }
    return e;
}

struct Outcome {
    int exitCode = 0;
    std::vector<std::string> out;
    std::string err;
    std::vector<std::string> messages;
};

void execute(const std::shared_ptr<const pascal::Program>& program, Outcome& o) {
    toy::Objects objects;
    pascal::Executor exec;
    exec.hostData = &o;
    exec.registerRoutine("Writeln", [](pascal::NativeCall& c) {
        static_cast<Outcome*>(c.exec->hostData)->out.emplace_back(c.strArg(0));
    });
    toy::bind(exec, objects);
    if (!exec.load(program) || !exec.run()) {
        o.exitCode = 2;
        o.err = exec.lastError().format();
    }
}

// The host of a compiled-only script, with what the suite declares and binds.
class CompiledHost final : public pascal::ScriptComponent {
public:
    explicit CompiledHost(Outcome& o) : out_(o) {}

protected:
    void CompileImport(pascal::Compiler& c) override {
        c.declareRoutine("procedure Writeln(const S: string)");
        toy::declare(c);
    }
    void ExecImport(pascal::Executor& e) override {
        e.hostData = &out_;
        e.registerRoutine("Writeln", [](pascal::NativeCall& c) {
            static_cast<Outcome*>(c.exec->hostData)->out.emplace_back(c.strArg(0));
        });
        toy::bind(e, *objects_);
    }
    std::shared_ptr<void> CreateObjectModel(pascal::Executor&) override {
        auto objects = std::make_shared<toy::Objects>();
        objects_ = objects.get();
        return objects;
    }

private:
    Outcome& out_;
    toy::Objects* objects_ = nullptr;
};

// Writes the compiled code to a file, loads it from there as a compiled-only
// script and runs it (exit code 3: the file was refused).
void runFromFile(const std::string& bytes, Outcome& o) {
    fs::path file =
        fs::temp_directory_path() / ("conformance-" + std::to_string(::getpid()) + ".ksc");
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    std::string loaded = readFile(file);
    fs::remove(file);
    CompiledHost host(o);
    if (!host.setCompiled(loaded)) {
        o.exitCode = 3;
        o.err = host.execError().message;
        return;
    }
    if (!host.execute()) {
        o.exitCode = 2;
        o.err = host.execErrorToString();
    }
}

// The outcome of the compiled program and, in *reloaded, of the same
// program loaded from a compiled file (empty when it does not compile).
Outcome runScript(const fs::path& file, Outcome* reloaded) {
    Outcome o;
    pascal::Compiler compiler;
    auto& opt = compiler.options();
    opt.allowNoBegin = opt.allowUnit = opt.allowNoEnd = opt.booleanShortCircuit = true;
    fs::path dir = file.parent_path();
    compiler.setUnitResolver(
        [dir](const std::string&, const std::string& unit, pascal::UnitSource& out) {
            for (const char* ext : {"", ".pas", "units/.pas"}) {
                std::string e = ext;
                fs::path p = e.rfind("units/", 0) == 0 ? dir / "units" / (unit + e.substr(6))
                                                       : dir / (unit + e);
                if (fs::is_regular_file(p)) {
                    out.fileName = p.filename().string();
                    out.text = readFile(p);
                    return true;
                }
            }
            return false;
        });
    compiler.declareRoutine("procedure Writeln(const S: string)");
    toy::declare(compiler);
    auto program = compiler.compile(file.filename().string(), readFile(file));
    for (const auto& m : compiler.messages()) {
        if (m.kind == pascal::CompilerMessage::Error && o.err.empty())
            o.err = m.format();
        else if (m.kind != pascal::CompilerMessage::Error)
            o.messages.push_back(m.format());
    }
    if (!program) {
        o.exitCode = 1;
        return o;
    }
    // Verified before it runs: code the verifier refuses fails the case
    // with the verifier's reason instead of crashing the run.
    std::string bytes = pascal::CompiledCode::write(*program);
    std::string error;
    auto again = pascal::CompiledCode::read(bytes, &error);
    if (!again) {
        reloaded->exitCode = 3;
        reloaded->err = error;
        return o;
    }
    // Reading loses nothing: the program read back writes the same bytes.
    if (pascal::CompiledCode::write(*again) != bytes) {
        reloaded->exitCode = 3;
        reloaded->err = "compiled code read back writes different bytes";
        return o;
    }
    execute(program, o);
    runFromFile(bytes, *reloaded);
    return o;
}

std::vector<std::string> allScripts() {
    std::vector<std::string> v;
    fs::path root = KS_PASCAL_SCRIPTS;
    for (auto& e : fs::recursive_directory_iterator(root)) {
        if (!e.is_regular_file() || e.path().extension() != ".pas") continue;
        std::string rel = fs::relative(e.path(), root).string();
        // Units used by other scripts carry no expectations of their own.
        if (rel.find("/units/") != std::string::npos || rel.rfind("units/", 0) == 0) continue;
        v.push_back(rel);
    }
    std::sort(v.begin(), v.end());
    return v;
}

// One test walks every script (one process: the suite stays fast under the
// sanitizers); a failure names its script.
TEST(Conformance, Scripts) {
    std::vector<std::string> scripts = allScripts();
    ASSERT_FALSE(scripts.empty());
    for (const std::string& rel : scripts) {
        SCOPED_TRACE(rel);
        if (std::getenv("KS_VERBOSE")) std::fprintf(stderr, "%s\n", rel.c_str());
        fs::path file = fs::path(KS_PASCAL_SCRIPTS) / rel;
        Expect ex = parseExpect(readFile(file));
        Outcome reloaded;
        Outcome o = runScript(file, &reloaded);
        int want = !ex.compileError.empty() ? 1 : !ex.runtimeError.empty() ? 2 : 0;
        EXPECT_EQ(o.exitCode, want) << o.err;
        if (want == 1) {
            EXPECT_EQ(o.err, ex.compileError);
        } else if (want == 2) {
            EXPECT_EQ(o.err, ex.runtimeError);
        }
        EXPECT_EQ(o.out, ex.lines);
        if (!ex.messages.empty()) {
            EXPECT_EQ(o.messages, ex.messages);
        }
        if (o.exitCode != 1) {
            SCOPED_TRACE("from compiled code");
            EXPECT_EQ(reloaded.exitCode, o.exitCode) << reloaded.err;
            EXPECT_EQ(reloaded.err, o.err);
            EXPECT_EQ(reloaded.out, o.out);
        }
    }
}

} // namespace
