// dllbench FILE: compiles and runs one script the way the script host does
// with the platform's plug-ins (places 1 to 18, TPSDllEx among them),
// declared and bound through one ImportSet with shared declarations, and a
// Writeln of its own; prints the script's lines. run.sh times the whole
// process on each side.
#include "scriptapi/platform/platformplugins.h"
#include "scriptapi/platform/scriptobjects.h"

#include "platform/pascal/compiler.h"
#include "platform/pascal/executor.h"
#include "platform/pascal/importset.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

void writeln(pascal::NativeCall& c) {
    const std::string_view s = c.strArg(0);
    std::fwrite(s.data(), 1, s.size(), stdout);
    std::fputc('\n', stdout);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: dllbench FILE\n");
        return 1;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "dllbench: cannot open %s\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    pascal::ImportSet plugins(scriptapi::platformPlugins());
    plugins.setShareDeclarations(true);
    pascal::Compiler compiler;
    plugins.declare(compiler, [](pascal::Compiler& c) {
        c.declareRoutine("procedure Writeln(const S: string)");
    });
    auto program = compiler.compile(argv[1], text.str());
    if (!program) {
        std::fprintf(stderr, "%s\n", compiler.messages().back().format().c_str());
        return 2;
    }
    pascal::Executor exec;
    scriptapi::ScriptObjects objects(exec);
    plugins.bind(exec, [](pascal::Executor& e) { e.registerRoutine("Writeln", writeln, nullptr); });
    if (!exec.load(program) || !exec.run()) {
        std::fprintf(stderr, "%s\n", exec.lastError().format().c_str());
        return 2;
    }
    return 0;
}
