// Fuzz target for the compiled-code reader: any bytes must end in a
// verified program or a one-line error, never in a crash. The checksum is
// not checked, so damage reaches the structure checks behind it. A program
// that passes is loaded into an executor (imports resolved), listed and
// written again; it is not run.
//
// Built with clang this is a libFuzzer target (-fsanitize=fuzzer) whose
// first corpus folder is seeded with the compiled code of the conformance
// scripts; with any other compiler main() below runs the shared
// random-mutation driver (tests/fuzz/fuzzdriver.h) over the same seeds,
// briefly by ctest:
//   compiledcode_fuzz SCRIPTS_DIR... SECONDS  (a crashing input is saved as
//                                             compiledcode_fuzz_crash.ksc)
//   compiledcode_fuzz FILE                    (replays one input)
// The seeds also hold damage that once passed the verifier (faultMutants).
#include "platform/pascal/compiledcode.h"
#include "platform/pascal/compiler.h"
#include "platform/pascal/executor.h"
#include "platform/pascal/lister.h"

#include "fuzzdriver.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using fuzz::readFile;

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
    return fuzz::seedCorpus(*argc, *argv, compiledSeeds({KS_PASCAL_SCRIPTS, KS_PASCAL_FUZZ_CORPUS}),
                            ".ksc");
}
#else
namespace {

void mutate(std::string& s, const fuzz::Seeds&, fuzz::Rng& rng) {
    namespace edit = fuzz::edit;
    static const std::vector<uint32_t> kValues = {0,      1,          2,           0x7F,       0xFF,
                                                  0xFFFF, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu};
    for (int k = 1 + int(rng() % 4); k > 0; --k) {
        const size_t at = 16 + (s.size() > 16 ? rng() % (s.size() - 16) : 0); // past the header
        switch (rng() % 5) {
        case 0:
            edit::setByte(s, at, rng);
            break;
        case 1:
            edit::put32(s, at, kValues, 64, rng);
            break; // counts, indexes, offsets
        case 2:
            edit::erase(s, at, 16, rng);
            break;
        case 3:
            edit::repeat(s, at, 32, rng);
            break;
        case 4:
            edit::flipBit(s, at, rng);
            break;
        }
    }
    // Keep the header's size right so the damage reaches the payload.
    if (s.size() >= 16) {
        const uint32_t size = uint32_t(s.size() - 16);
        for (int i = 0; i < 4; ++i)
            s[8 + size_t(i)] = char(uint8_t(size >> (8 * i)));
    }
}

} // namespace

int main(int argc, char** argv) {
    return fuzz::run(argc, argv,
                     {"compiledcode_fuzz", "compiledcode_fuzz_crash.ksc", 4711, compiledSeeds,
                      mutate, [] { return std::to_string(g_verified) + " passed the verifier"; }});
}
#endif
