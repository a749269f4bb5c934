// Fuzz target for the lexer, parser, checker and code generator: any input
// must end in a program or a compiler message, never in a crash.
//
// Built with clang this is a libFuzzer target (-fsanitize=fuzzer); with any
// other compiler main() below runs the shared random-mutation driver
// (tests/fuzz/fuzzdriver.h) over the conformance scripts, briefly by ctest:
//   pascal_fuzz SEED_DIR... SECONDS  (a crashing input is saved as pascal_fuzz_crash.pas)
// The seeds are the conformance scripts and the cases hostile scripts found
// (fuzz/corpus).
//   pascal_fuzz FILE                 (replays one input)
#include "platform/pascal/compiler.h"
#include "platform/pascal/executor.h"

#include "fuzzdriver.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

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
    // host's abort after 20 milliseconds: the VM must end every run with a
    // result or a script error.
    static const bool run = std::getenv("KS_FUZZ_RUN") != nullptr;
    if (p && run) {
        pascal::Executor e;
        e.registerRoutine("Writeln", [](pascal::NativeCall&) {});
        if (e.load(p))
            fuzz::withWatchdog(
                std::chrono::milliseconds(20), [&e] { e.run(); }, [&e] { e.requestAbort(); });
    }
#endif
    return 0;
}

#ifndef KS_LIBFUZZER
namespace {

const std::vector<std::string_view> kWords = {"begin",    "end",     ";",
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

void mutate(std::string& s, const fuzz::Seeds& seeds, fuzz::Rng& rng) {
    namespace edit = fuzz::edit;
    for (int k = 1 + int(rng() % 8); k > 0; --k) {
        const size_t at = s.empty() ? 0 : rng() % (s.size() + 1);
        switch (rng() % 6) {
        case 0:
            edit::setByte(s, at, rng);
            break;
        case 1:
            edit::insertWord(s, at, kWords, rng);
            break;
        case 2:
            edit::erase(s, at, 16, rng);
            break;
        case 3:
            edit::repeat(s, at, 64, rng);
            break;
        case 4:
            edit::splice(s, at, seeds, 128, rng);
            break;
        case 5:
            edit::insertRun(s, at, "([", 600, rng);
            break; // deep nesting
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    return fuzz::run(argc, argv,
                     {"pascal_fuzz", "pascal_fuzz_crash.pas", 12345, fuzz::filesUnder, mutate, {}});
}
#endif
