// ksrun [--bare] [-l] FILE: compiles and runs a script (or loads and runs
// compiled code) from the command line
// with every import plug-in built so far declared and bound in the host's
// place order, so a script gives the same results here as under the host.
// --bare leaves the plug-ins out and runs the language alone; -c FILE -o OUT
// writes the compiled code instead of running it.
#include "platform/pascal/compiler.h"
#include "platform/pascal/executor.h"
#include "platform/pascal/importset.h"
#include "platform/pascal/runner.h"
#include "platform/win/oserrorsource.h"
#include "scriptapi/platform/platformplugins.h"
#include "scriptapi/platform/scriptobjects.h"

#include <cstring>
#include <memory>
#include <vector>

int main(int argc, char** argv) {
    win::installOSErrorSource(); // scripts see the system's error codes and texts
    std::vector<char*> args(argv, argv + argc);
    bool bare = args.size() > 1 && std::strcmp(args[1], "--bare") == 0;
    if (bare) args.erase(args.begin() + 1);
    const char* usage = "ksrun [--bare] [-l] FILE | ksrun [--bare] -c FILE -o OUT.ksc";
    if (bare) return pascal::runnerMain(int(args.size()), args.data(), {}, usage);

    pascal::ImportSet plugins(scriptapi::platformPlugins());
    pascal::RunnerHooks hooks;
    hooks.declare = [&](pascal::Compiler& c) {
        plugins.compileUses(c);
        plugins.compileImport(c);
    };
    hooks.declareLate = [&](pascal::Compiler& c) { plugins.compileImport2(c); };
    hooks.bind = [&](pascal::Executor& e) -> std::shared_ptr<void> {
        auto objects = std::make_shared<scriptapi::ScriptObjects>(e);
        plugins.execImport(e);
        return objects;
    };
    hooks.bindLate = [&](pascal::Executor& e) {
        plugins.execImport2(e);
        plugins.execUses(e);
    };
    return pascal::runnerMain(int(args.size()), args.data(), hooks, usage);
}
