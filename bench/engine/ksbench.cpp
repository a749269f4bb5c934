// ksbench: times the engine in-process (no process start-up or library
// loading in the numbers).
//   ksbench FILE...        compile and run each script, best of 3 runs;
//                          prints "name compile_ms run_ms output"
//   ksbench --compile N    generates an N-line script, compiles it 5 times
//                          and prints the best rate in lines per second
#include "platform/pascal/compiler.h"
#include "platform/pascal/executor.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "gen_script.h"

namespace {

// Milliseconds from the steady clock; only the difference between two calls is meaningful.
double nowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// Collects what the script writes; the Writeln callback reaches it through the data pointer given
// at registration.
struct Out {
    std::string text;
};

} // namespace

int main(int argc, char** argv) {
    // Times compilation alone, with the compiler's default options.
    if (argc >= 3 && std::string(argv[1]) == "--compile") {
        int lines = std::atoi(argv[2]);
        std::string src = ksbench::generateScript(lines);
        // Counts newlines rather than using the requested size, since the generator stops near the
        // target, not on it.
        int actual = 0;
        for (char c : src)
            actual += c == '\n';
        double best = 1e18;
        // Best of five, each run on a new Compiler.
        for (int i = 0; i < 5; ++i) {
            pascal::Compiler c;
            // The generated main block calls Writeln, so it is declared before compiling.
            c.declareRoutine("procedure Writeln(const S: string)");
            double t0 = nowMs();
            auto p = c.compile("gen.pas", src);
            double t = nowMs() - t0;
            if (!p) {
                std::fprintf(stderr, "%s\n", c.messages().back().format().c_str());
                return 1;
            }
            best = std::min(best, t);
        }
        // Example: 88 lines with a best of 2.0 ms gives 88 / 0.002 = 44000 lines/s.
        std::printf("compile %d lines: %.1f ms, %.0f lines/s\n", actual, best,
                    actual / (best / 1000.0));
        return 0;
    }
    // Each file is read whole and timed on its own; the printed name is the file name without
    // folder or extension.
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        std::string name = std::filesystem::path(argv[i]).stem().string();
        double bestC = 1e18, bestR = 1e18;
        std::string output;
        for (int rep = 0; rep < 3; ++rep) {
            pascal::Compiler c;
            auto& o = c.options();
            // Sets four options on each new compiler, which --compile mode leaves at their
            // defaults.
            o.allowNoBegin = o.allowUnit = o.allowNoEnd = o.booleanShortCircuit = true;
            c.declareRoutine("procedure Writeln(const S: string)");
            double t0 = nowMs();
            auto p = c.compile(name + ".pas", ss.str());
            double t1 = nowMs();
            if (!p) {
                std::fprintf(stderr, "%s\n", c.messages().back().format().c_str());
                return 1;
            }
            Out out;
            pascal::Executor e;
            // Appends the first string argument with no newline, so several calls print as one
            // line.
            e.registerRoutine(
                "Writeln",
                [](pascal::NativeCall& nc) {
                    static_cast<Out*>(nc.data)->text += std::string(nc.strArg(0));
                },
                &out);
            // Exit code 2 marks load and run failures, 1 compile failures.
            if (!e.load(p)) return 2;
            // Run timing starts after load, so loading is not counted.
            double t2 = nowMs();
            bool ok = e.run();
            double t3 = nowMs();
            if (!ok) {
                std::fprintf(stderr, "%s\n", e.lastError().format().c_str());
                return 2;
            }
            // The two bests are taken separately and may come from different repetitions; the
            // output kept is the last repetition's.
            bestC = std::min(bestC, t1 - t0);
            bestR = std::min(bestR, t3 - t2);
            output = out.text;
        }
        std::printf("%s %.3f %.3f %s\n", name.c_str(), bestC, bestR, output.c_str());
    }
    return 0;
}
