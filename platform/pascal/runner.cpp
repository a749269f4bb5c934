// The driver of `ksrun`: see runner.h.
#include "platform/pascal/runner.h"

#include "platform/pascal/compiler.h"
#include "platform/pascal/executor.h"
#include "platform/pascal/lister.h"
#include "platform/rtl/codepage.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

bool readFile(const std::filesystem::path& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// Script text is 8-bit cp1251; the terminal wants UTF-8.
std::string toUtf8(std::string_view ansi) {
    return rtl::fromAnsi(ansi).toStdString();
}

} // namespace

namespace pascal {

int runnerMain(int argc, char** argv, const RunnerHooks& hooks, const char* usage) {
    bool list = argc == 3 && std::string(argv[1]) == "-l";
    if (argc != 2 && !list) {
        std::fprintf(stderr, "usage: %s\n", usage);
        return 1;
    }
    std::filesystem::path file = argv[argc - 1];
    std::string source;
    if (!readFile(file, source)) {
        std::fprintf(stderr, "ksrun: cannot read %s\n", argv[argc - 1]);
        return 1;
    }
    pascal::Compiler compiler;
    auto& o = compiler.options();
    o.allowNoBegin = o.allowUnit = o.allowNoEnd = o.booleanShortCircuit = true;
    std::filesystem::path dir = file.parent_path();
    compiler.setUnitResolver(
        [dir](const std::string&, const std::string& unit, pascal::UnitSource& out) {
            for (const char* ext : {"", ".pas", ".ksu"}) {
                std::filesystem::path p = dir / (unit + ext);
                if (std::filesystem::is_regular_file(p) && readFile(p, out.text)) {
                    out.fileName = p.filename().string();
                    return true;
                }
            }
            return false;
        });
    try {
        if (hooks.declare) hooks.declare(compiler);
        compiler.declareRoutine("procedure Writeln(const S: string)");
        if (hooks.declareLate) hooks.declareLate(compiler);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ksrun: %s\n", e.what());
        return 1;
    }
    auto program = compiler.compile(file.filename().string(), source);
    // Warnings and hints go to stderr too; only an error fails the compile.
    for (const auto& m : compiler.messages())
        std::fprintf(stderr, "%s\n", toUtf8(m.format()).c_str());
    if (!program) return 1;
    if (list) {
        std::fputs(pascal::listProgram(*program).c_str(), stdout);
        return 0;
    }
    pascal::Executor exec;
    // Declared after the executor so that it dies first.
    std::shared_ptr<void> bindings = hooks.bind ? hooks.bind(exec) : nullptr;
    exec.registerRoutine("Writeln", [](pascal::NativeCall& c) {
        std::string s = toUtf8(c.strArg(0));
        s += '\n';
        std::fwrite(s.data(), 1, s.size(), stdout);
    });
    if (hooks.bindLate) hooks.bindLate(exec);
    if (!exec.load(program)) {
        std::fprintf(stderr, "%s\n", toUtf8(exec.lastError().format()).c_str());
        return 2;
    }
    if (!exec.run()) {
        std::fflush(stdout);
        std::fprintf(stderr, "%s\n", toUtf8(exec.lastError().format()).c_str());
        return 2;
    }
    return 0;
}

} // namespace pascal
