#pragma once
// The command-line runner behind `ksrun`: compiles one script with Writeln
// registered and runs it. The engine knows no plug-ins; a tool above it
// passes hooks that declare and bind them, so the same driver serves the
// bare language and the full script API.

#include <functional>
#include <memory>

namespace pascal {

class Compiler;
class Executor;

struct RunnerHooks {
    // Declarations before and after the runner's own Writeln.
    std::function<void(Compiler&)> declare;
    std::function<void(Compiler&)> declareLate;
    // Bindings before and after Writeln. `bind` may return an object that
    // must live while the executor runs and die before it (an object model).
    std::function<std::shared_ptr<void>(Executor&)> bind;
    std::function<void(Executor&)> bindLate;
    // After the program is loaded, before it runs (the host's variables).
    std::function<void(Executor&)> beforeRun;
};

// ksrun [-l] FILE, or ksrun -c FILE -o OUT.ksc. Program output goes to
// stdout, compiler messages and run-time errors to stderr (as UTF-8).
// Returns the exit code: 0 on success, 1 on a compile error (or bad usage,
// or a damaged or foreign compiled-code file), 2 on a run-time error. A FILE
// that starts with the compiled-code magic is loaded as compiled code
// instead of compiled. With -l the compiled code is listed instead of run;
// -c FILE -o OUT writes it to OUT. `usage` names the tool's options. A
// source file that starts with the UTF-8 byte-order mark is UTF-8 text (the
// script text is converted to its 8-bit code page); any other is 8-bit.
int runnerMain(int argc, char** argv, const RunnerHooks& hooks, const char* usage);

} // namespace pascal
