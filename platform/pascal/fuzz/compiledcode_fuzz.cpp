// Fuzz target for the compiled-code reader: any bytes must end in a
// verified program or a one-line error, never in a crash. The checksum is
// not checked, so damage reaches the structure checks behind it. A program
// that passes is loaded into an executor (imports resolved), listed and
// written again; it is not run.
//
// Built with clang this is a libFuzzer target (-fsanitize=fuzzer) whose
// first corpus folder is seeded with the compiled code of the conformance
// scripts; with any other compiler main() below is a random-mutation driver
// over the same seeds, run briefly by ctest:
//   compiledcode_fuzz SCRIPTS_DIR... SECONDS  (a crashing input is saved as
//                                             compiledcode_fuzz_crash.ksc)
//   compiledcode_fuzz FILE                    (replays one input)
// The seeds also hold damage that once passed the verifier (faultMutants).
#include "platform/pascal/compiledcode.h"
#include "platform/pascal/compiler.h"
#include "platform/pascal/executor.h"
#include "platform/pascal/lister.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Damage that compiled files once carried past the verifier, made afresh on
// a program (so the seeds follow the format): the RET before a routine's
// entry block turned into another opcode, and a for step over the register
// a finally block resumes from.
void faultMutants(const pascal::Program& good, std::vector<std::string>& out) {
    using pascal::Op;
    for (size_t fi = 0; fi < good.funcs.size(); ++fi) {
        const pascal::Function& f = good.funcs[fi];
        if (f.code.size() > 1 && f.code[0].op == Op::JMP && f.code[0].bx() > 1 &&
            f.code[size_t(f.code[0].bx()) - 1].op == Op::RET) {
            pascal::Program p = good;
            p.funcs[fi].code[size_t(f.code[0].bx()) - 1] = pascal::makeABC(Op::NOP, 0, 0, 0);
            out.push_back(pascal::CompiledCode::write(p));
        }
        for (const pascal::Handler& h : f.handlers) {
            if (!h.isFinally) continue;
            for (size_t pc = 0; pc < f.code.size(); pc += 1 + size_t(pascal::extWords(f.code[pc])))
                if (f.code[pc].op == Op::FORUP) {
                    pascal::Program p = good;
                    p.funcs[fi].code[pc].a = uint16_t(h.reg);
                    out.push_back(pascal::CompiledCode::write(p));
                    break;
                }
            break;
        }
    }
}

// Compiled code of every script under the folders that compiles on its own,
// and the fault mutants of each.
std::vector<std::string> compiledSeeds(const std::vector<std::filesystem::path>& dirs) {
    std::vector<std::string> seeds;
    std::error_code ec;
    for (const auto& dir : dirs)
        for (auto& e : std::filesystem::recursive_directory_iterator(dir, ec)) {
            if (!e.is_regular_file() || e.path().extension() != ".pas") continue;
            pascal::Compiler c;
            auto& o = c.options();
            o.allowNoBegin = o.allowUnit = o.allowNoEnd = o.booleanShortCircuit = true;
            c.declareRoutine("procedure Writeln(const S: string)");
            if (auto p = c.compile(e.path().filename().string(), readFile(e.path()))) {
                seeds.push_back(pascal::CompiledCode::write(*p));
                faultMutants(*p, seeds);
            }
        }
    return seeds;
}

long g_verified = 0; // inputs that passed the verifier

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    pascal::CompiledCode::ReadOptions o;
    o.checkChecksum = false;
    auto p = pascal::CompiledCode::read(bytes, &error, o);
    if (!p) {
        if (error.empty() || error.find('\n') != std::string::npos) __builtin_trap();
        return 0;
    }
    ++g_verified;
    pascal::Executor e;
    e.registerRoutine("Writeln", [](pascal::NativeCall&) {});
    e.load(p);
    pascal::listProgram(*p);
    pascal::CompiledCode::write(*p);
    return 0;
}

#ifdef KS_LIBFUZZER
// Seeds the first corpus folder with compiled code when it is empty.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    for (int i = 1; i < *argc; ++i) {
        std::filesystem::path dir = (*argv)[i];
        if ((*argv)[i][0] == '-' || !std::filesystem::is_directory(dir)) continue;
        if (std::filesystem::is_empty(dir)) {
            int n = 0;
            for (const std::string& s : compiledSeeds({KS_PASCAL_SCRIPTS, KS_PASCAL_FUZZ_CORPUS})) {
                std::ofstream out(dir / ("seed" + std::to_string(n++) + ".ksc"), std::ios::binary);
                out << s;
            }
        }
        break;
    }
    return 0;
}
#else
#include <chrono>
#include <csignal>
#include <random>

namespace {
std::string* g_current = nullptr;
void onCrash(int sig) {
    if (g_current) {
        FILE* f = std::fopen("compiledcode_fuzz_crash.ksc", "wb");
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
    if (argc == 2) {
        std::string s = readFile(argv[1]);
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(s.data()), s.size());
        return 0;
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: compiledcode_fuzz SCRIPTS_DIR... SECONDS\n");
        return 2;
    }
    for (int sig : {SIGSEGV, SIGABRT, SIGILL, SIGBUS, SIGFPE})
        std::signal(sig, onCrash);
    std::vector<std::string> seeds =
        compiledSeeds(std::vector<std::filesystem::path>(argv + 1, argv + argc - 1));
    if (seeds.empty()) return 2;
    std::mt19937_64 rng(4711);
    auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[argc - 1]));
    long runs = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        std::string s = seeds[rng() % seeds.size()];
        int edits = 1 + int(rng() % 4);
        for (int k = 0; k < edits; ++k) {
            size_t at = 16 + (s.size() > 16 ? rng() % (s.size() - 16) : 0);
            switch (rng() % 5) {
            case 0: // a changed byte
                if (at < s.size()) s[at] = char(rng());
                break;
            case 1: // a small or extreme 32-bit value (counts, indexes, offsets)
                if (at + 4 <= s.size()) {
                    static const uint32_t vals[] = {
                        0, 1, 2, 0x7F, 0xFF, 0xFFFF, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu};
                    uint32_t v = rng() % 2 ? vals[rng() % 9] : uint32_t(rng() % 64);
                    for (int i = 0; i < 4; ++i)
                        s[at + size_t(i)] = char(uint8_t(v >> (8 * i)));
                }
                break;
            case 2:
                if (at < s.size()) s.erase(at, 1 + rng() % 16);
                break;
            case 3:
                if (at < s.size()) s.insert(at, s.substr(at, 1 + rng() % 32));
                break;
            case 4: // a bit flipped in an instruction-sized window
                if (at < s.size()) s[at] = char(s[at] ^ char(1u << (rng() % 8)));
                break;
            }
        }
        // Keep the header's size right so the damage reaches the payload.
        if (s.size() >= 16) {
            uint32_t size = uint32_t(s.size() - 16);
            for (int i = 0; i < 4; ++i)
                s[8 + size_t(i)] = char(uint8_t(size >> (8 * i)));
        }
        g_current = &s;
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(s.data()), s.size());
        g_current = nullptr;
        ++runs;
    }
    std::printf("compiledcode_fuzz: %ld inputs, %ld passed the verifier\n", runs, g_verified);
    return 0;
}
#endif
