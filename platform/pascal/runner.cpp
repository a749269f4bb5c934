// The driver of `ksrun`: see runner.h.
#include "platform/pascal/runner.h"

#include "platform/pascal/compiledcode.h"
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

// Script text is 8-bit cp1251; a file that starts with the UTF-8 byte-order
// mark holds UTF-8 text, which becomes its cp1251 form.
void fromUtf8WithMark(std::string& text) {
    if (text.rfind("\xEF\xBB\xBF", 0) == 0)
        text = rtl::toAnsi(rtl::fromUtf8(std::string_view(text).substr(3)));
}

// Script text is 8-bit cp1251; the terminal wants UTF-8.
std::string toUtf8(std::string_view ansi) {
    return rtl::fromAnsi(ansi).toStdString();
}

} // namespace

namespace pascal {

namespace {

// Binds the plug-ins and Writeln, loads the program and runs it.
int runProgram(std::shared_ptr<const Program> program, const RunnerHooks& hooks) {
    Executor exec;
    // Declared after the executor so that it dies first.
    std::shared_ptr<void> bindings = hooks.bind ? hooks.bind(exec) : nullptr;
    exec.registerRoutine("Writeln", [](NativeCall& c) {
        std::string s = toUtf8(c.strArg(0));
        s += '\n';
        std::fwrite(s.data(), 1, s.size(), stdout);
    });
    if (hooks.bindLate) hooks.bindLate(exec);
    if (!exec.load(std::move(program))) {
        std::fprintf(stderr, "%s\n", toUtf8(exec.lastError().format()).c_str());
        return 2;
    }
    if (hooks.beforeRun) hooks.beforeRun(exec);
    if (!exec.run()) {
        std::fflush(stdout);
        std::fprintf(stderr, "%s\n", toUtf8(exec.lastError().format()).c_str());
        return 2;
    }
    return 0;
}

// Everything a script may call: the hooks' declarations and Writeln.
void declareAll(Compiler& compiler, const RunnerHooks& hooks) {
    if (hooks.declare) hooks.declare(compiler);
    compiler.declareRoutine("procedure Writeln(const S: string)");
    if (hooks.declareLate) hooks.declareLate(compiler);
}

// Compiled code read from a file: a damaged or foreign file ends with one
// line naming what is wrong.
int runCompiled(const char* name, const std::string& bytes, const RunnerHooks& hooks, bool list) {
    std::string error;
    std::shared_ptr<Program> program = CompiledCode::read(bytes, &error);
    if (!program) {
        std::fprintf(stderr, "ksrun: %s: %s\n", name, toUtf8(error).c_str());
        return 1;
    }
    if (list) {
        std::fputs(listProgram(*program).c_str(), stdout);
        return 0;
    }
    // Its imports against what this runner declares.
    try {
        Compiler declared;
        declareAll(declared, hooks);
        error = declared.checkImports(*program);
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!error.empty()) {
        std::fprintf(stderr, "ksrun: %s: %s\n", name, toUtf8(error).c_str());
        return 1;
    }
    return runProgram(program, hooks);
}

} // namespace

int runnerMain(int argc, char** argv, const RunnerHooks& hooks, const char* usage) {
    bool list = false;
    const char* input = nullptr;
    const char* output = nullptr; // -c FILE -o OUT: write compiled code
    bool compileOnly = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "-l") {
            list = true;
        } else if (a == "-c" && i + 1 < argc && !input) {
            compileOnly = true;
            input = argv[++i];
        } else if (a == "-o" && i + 1 < argc && !output) {
            output = argv[++i];
        } else if (a.empty() || a[0] == '-' || input) {
            input = nullptr;
            break;
        } else {
            input = argv[i];
        }
    }
    if (!input || compileOnly != (output != nullptr) || (compileOnly && list)) {
        std::fprintf(stderr, "usage: %s\n", usage);
        return 1;
    }
    std::filesystem::path file = input;
    std::string source;
    if (!readFile(file, source)) {
        std::fprintf(stderr, "ksrun: cannot read %s\n", input);
        return 1;
    }
    if (CompiledCode::isCompiledCode(source)) {
        if (compileOnly) {
            std::fprintf(stderr, "ksrun: %s is compiled code already\n", input);
            return 1;
        }
        return runCompiled(input, source, hooks, list);
    }
    fromUtf8WithMark(source);
    pascal::Compiler compiler;
    auto& o = compiler.options();
    o.allowNoBegin = o.allowUnit = o.allowNoEnd = o.booleanShortCircuit = true;
    std::filesystem::path dir = file.parent_path();
    compiler.setUnitResolver(
        [dir](const std::string&, const std::string& unit, pascal::UnitSource& out) {
            for (const char* ext : {"", ".pas", ".ksu"}) {
                std::filesystem::path p = dir / (unit + ext);
                if (std::filesystem::is_regular_file(p) && readFile(p, out.text)) {
                    fromUtf8WithMark(out.text);
                    out.fileName = p.filename().string();
                    return true;
                }
            }
            return false;
        });
    try {
        declareAll(compiler, hooks);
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
    if (compileOnly) {
        std::ofstream out(output, std::ios::binary | std::ios::trunc);
        std::string bytes = CompiledCode::write(*program);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        out.close();
        if (!out) {
            std::fprintf(stderr, "ksrun: cannot write %s\n", output);
            return 1;
        }
        return 0;
    }
    return runProgram(program, hooks);
}

} // namespace pascal
