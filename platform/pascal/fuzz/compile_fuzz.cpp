// Fuzz target for the lexer, parser, checker and code generator: any input
// must end in a program or a compiler message, never in a crash.
//
// Built with clang this is a libFuzzer target (-fsanitize=fuzzer); with any
// other compiler main() below is a random-mutation driver over the
// conformance scripts, run briefly by ctest:
//   pascal_fuzz SEED_DIR... SECONDS  (a crashing input is saved as pascal_fuzz_crash.pas)
// The seeds are the conformance scripts and the cases hostile scripts found
// (fuzz/corpus).
//   pascal_fuzz FILE                 (replays one input)
#include "platform/pascal/compiler.h"
#include "platform/pascal/executor.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pascal::Compiler c;
    auto& o = c.options();
    o.allowNoBegin = o.allowUnit = o.allowNoEnd = o.booleanShortCircuit = true;
    c.declareRoutine("procedure Writeln(const S: string)");
    // Units resolve to the input itself, so unit handling and cycles are reached too.
    std::string src(reinterpret_cast<const char*>(data), size);
    c.setUnitResolver([&src](const std::string&, const std::string& name, pascal::UnitSource& out) {
        if (name.size() > 8) return false;
        out.fileName = name + ".pas";
        out.text = src;
        return true;
    });
    auto p = c.compile("fuzz.pas", src);
    if (!p && c.messages().empty()) __builtin_trap(); // a failed compile always says why
#ifndef KS_LIBFUZZER
    // With KS_FUZZ_RUN set, programs that compile also run, stopped by the
    // host's abort after a few milliseconds: the VM must end every run with
    // a result or a script error.
    static const bool run = std::getenv("KS_FUZZ_RUN") != nullptr;
    if (p && run) {
        pascal::Executor e;
        e.registerRoutine("Writeln", [](pascal::NativeCall&) {});
        if (e.load(p)) {
            std::atomic<bool> done{false};
            std::thread watchdog([&] {
                for (int i = 0; i < 20 && !done; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                e.requestAbort();
            });
            e.run();
            done = true;
            watchdog.join();
        }
    }
#endif
    return 0;
}

#ifndef KS_LIBFUZZER
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

namespace {
// The input being tried, written out when the process dies on a signal so a
// crash can be replayed (pascal_fuzz_crash.pas in the current folder).
std::string* g_current = nullptr;
void onCrash(int sig) {
    if (g_current) {
        FILE* f = std::fopen("pascal_fuzz_crash.pas", "wb");
        if (f) {
            std::fwrite(g_current->data(), 1, g_current->size(), f);
            std::fclose(f);
        }
    }
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}
} // namespace

int main(int argc, char** argv) {
    if (argc == 2) { // replay one input
        std::ifstream in(argv[1], std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        std::string s = ss.str();
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(s.data()), s.size());
        return 0;
    }
    std::signal(SIGSEGV, onCrash);
    std::signal(SIGABRT, onCrash);
    std::signal(SIGILL, onCrash);
    std::signal(SIGBUS, onCrash);
    std::signal(SIGFPE, onCrash);
    if (argc < 3) {
        std::fprintf(stderr, "usage: pascal_fuzz SEED_DIR... SECONDS\n");
        return 2;
    }
    std::vector<std::string> seeds;
    for (int d = 1; d + 1 < argc; ++d)
        for (auto& e : std::filesystem::recursive_directory_iterator(argv[d])) {
            if (!e.is_regular_file()) continue;
            std::ifstream in(e.path(), std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            seeds.push_back(ss.str());
        }
    if (seeds.empty()) return 2;
    static const char* const dict[] = {"begin",    "end",     ";",
                                       "(",        ")",       "[",
                                       "]",        ":=",      "if",
                                       "then",     "else",    "while",
                                       "do",       "for",     "to",
                                       "case",     "of",      "try",
                                       "except",   "finally", "raise",
                                       "var",      "const",   "type",
                                       "record",   "array",   "procedure",
                                       "function", "unit",    "uses",
                                       "'",        "#",       "$",
                                       "{",        "}",       "(*",
                                       "*)",       "//",      ".",
                                       "..",       ",",       "+",
                                       "-",        "*",       "/",
                                       "div",      "mod",     "and",
                                       "or",       "not",     "nil",
                                       "@",        "^",       "=",
                                       "<>",       "<",       ">",
                                       "x",        "Integer", "string",
                                       "Result",   "Exit",    "Break",
                                       "with",     "set",     "in",
                                       "is",       "as",      "9999999999999999999"};
    std::mt19937_64 rng(12345);
    auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[argc - 1]));
    long runs = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        std::string s = seeds[rng() % seeds.size()];
        int edits = 1 + int(rng() % 8);
        for (int k = 0; k < edits; ++k) {
            size_t at = s.empty() ? 0 : rng() % (s.size() + 1);
            switch (rng() % 6) {
            case 0:
                if (!s.empty() && at < s.size()) s[at] = char(rng());
                break;
            case 1:
                s.insert(at, dict[rng() % (sizeof dict / sizeof *dict)]);
                break;
            case 2:
                if (at < s.size()) s.erase(at, 1 + rng() % 16);
                break;
            case 3:
                if (at < s.size()) s.insert(at, s.substr(at, 1 + rng() % 64));
                break;
            case 4: {
                const std::string& o = seeds[rng() % seeds.size()];
                if (!o.empty()) {
                    size_t f = rng() % o.size();
                    s.insert(at, o.substr(f, 1 + rng() % 128));
                }
                break;
            }
            case 5:
                s.insert(at, std::string(1 + rng() % 600, "(["[rng() % 2]));
                break;
            }
        }
        g_current = &s;
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(s.data()), s.size());
        g_current = nullptr;
        ++runs;
    }
    std::printf("pascal_fuzz: %ld inputs\n", runs);
    return 0;
}
#endif
