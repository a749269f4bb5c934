// Crash harness for compiled code that passes the reader: mutates the
// compiled conformance scripts, keeps the mutants that the reader accepts
// and RUNS each one (with the test bindings and Writeln) in a child
// process, so a crash is counted and saved instead of ending the harness.
// A run that takes too long is aborted (Executor::requestAbort from a
// watchdog thread, then the child is ended): endless loops are the
// script's business, not a crash.
//
//   compiledcode_crash SCRIPTS_DIR COUNT [SEED] [OUT_DIR]
//       runs COUNT accepted mutants, prints "N inputs run, M crashed" and
//       saves each crashing input as OUT_DIR/crash-K.ksc (default ".")
//   compiledcode_crash FILE
//       runs one input in this process (to replay a saved crash)
//       (with crash-K.lst and crash-K.orig.lst: the listings of the mutant
//       and of the script it came from)
//   compiledcode_crash --list SCRIPT.pas
//       lists a script compiled with the test bindings
//   compiledcode_crash --write SCRIPT.pas OUT.ksc
//       writes a script compiled with the test bindings (to compare)
//   compiledcode_crash --list FILE.ksc
//       lists a compiled file (checksum not checked)
//
// Mutations are structural (an operand field, an opcode swapped for one of
// the same format, a memory offset, a constant, a frame or global layout
// entry) or a raw byte; the program is written again so the checksum holds.
#include "platform/pascal/compiledcode.h"
#include "platform/pascal/compiler.h"
#include "platform/pascal/executor.h"
#include "platform/pascal/lister.h"
#include "platform/pascal/tests/toyclasses.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A conformance script compiled with the test bindings (nullptr: it does not compile).
std::shared_ptr<const pascal::Program> compileScript(const fs::path& file) {
    {
        pascal::Compiler c;
        auto& o = c.options();
        o.allowNoBegin = o.allowUnit = o.allowNoEnd = o.booleanShortCircuit = true;
        fs::path dir = file.parent_path();
        c.setUnitResolver(
            [dir](const std::string&, const std::string& unit, pascal::UnitSource& us) {
                for (const fs::path& p : {dir / (unit + ".pas"), dir / "units" / (unit + ".pas")})
                    if (fs::is_regular_file(p)) {
                        us.fileName = p.filename().string();
                        us.text = readFile(p);
                        return true;
                    }
                return false;
            });
        c.declareRoutine("procedure Writeln(const S: string)");
        toy::declare(c);
        return c.compile(file.filename().string(), readFile(file));
    }
}

// The check a host makes after reading: the imports against what it declares.
std::string importError(const pascal::Program& p) {
    static pascal::Compiler* declared = [] {
        auto* c = new pascal::Compiler;
        c->declareRoutine("procedure Writeln(const S: string)");
        toy::declare(*c);
        return c;
    }();
    return declared->checkImports(p);
}

// Compiled conformance scripts (those that compile and pass the reader), as programs.
std::vector<std::shared_ptr<pascal::Program>> seeds(const fs::path& root,
                                                    std::vector<fs::path>* names = nullptr) {
    std::vector<std::shared_ptr<pascal::Program>> out;
    std::vector<fs::path> files;
    for (auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file() && e.path().extension() == ".pas") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        auto p = compileScript(file);
        if (!p) continue;
        std::string err;
        if (auto back = pascal::CompiledCode::read(pascal::CompiledCode::write(*p), &err)) {
            out.push_back(back);
            if (names) names->push_back(file);
        }
    }
    return out;
}

// Loads and runs a program; a watchdog aborts it after a while.
void runProgram(const std::shared_ptr<pascal::Program>& p) {
    toy::Objects objects;
    pascal::Executor exec;
    exec.registerRoutine("Writeln", [](pascal::NativeCall&) {});
    toy::bind(exec, objects);
    if (!exec.load(p)) return;
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    std::thread dog([&] {
        std::unique_lock<std::mutex> lock(m);
        if (!cv.wait_for(lock, std::chrono::milliseconds(300), [&] { return done; }))
            exec.requestAbort();
        // Runs that do not reach an abort check (a native call that loops)
        // end here without counting as a crash.
        if (!cv.wait_for(lock, std::chrono::seconds(3), [&] { return done; })) _exit(3);
    });
    exec.run();
    {
        std::lock_guard<std::mutex> lock(m);
        done = true;
    }
    cv.notify_all();
    dog.join();
}

// One mutation of the program in place.
void mutate(pascal::Program& p, std::mt19937_64& rng) {
    auto pick = [&](uint64_t n) { return n ? rng() % n : 0; };
    auto near = [&](int64_t v) -> int64_t {
        static const int64_t deltas[] = {-8, -4, -2, -1, 1, 2, 4, 8};
        switch (rng() % 4) {
        case 0:
            return int64_t(uint64_t(v) + uint64_t(deltas[rng() % 8])); // wraps
        case 1:
            return int64_t(rng() % 64);
        case 2:
            return int64_t(rng() % 65536);
        default:
            return v ^ int64_t(1u << (rng() % 16));
        }
    };
    if (p.funcs.empty()) return;
    pascal::Function& f = p.funcs[pick(p.funcs.size())];
    switch (rng() % 10) {
    case 0:
    case 1:
    case 2: { // one operand field of an instruction word
        if (f.code.empty()) return;
        pascal::Instr& in = f.code[pick(f.code.size())];
        uint16_t* fld = rng() % 3 == 0 ? &in.a : rng() % 2 ? &in.b : &in.c;
        // Often a value of the same field elsewhere in the routine: a real
        // register or offset, only the wrong one.
        if (rng() % 2) {
            const pascal::Instr& other = f.code[pick(f.code.size())];
            *fld = rng() % 3 == 0 ? other.a : rng() % 2 ? other.b : other.c;
        } else {
            *fld = uint16_t(near(*fld));
        }
        break;
    }
    case 3:
    case 4: { // an opcode swapped for another of the same format
        if (f.code.empty()) return;
        pascal::Instr& in = f.code[pick(f.code.size())];
        if (size_t(in.op) >= size_t(pascal::Op::Count_)) return;
        auto fmt = pascal::opInfo(in.op).format;
        std::vector<pascal::Op> same;
        for (size_t k = 0; k < size_t(pascal::Op::Count_); ++k)
            if (pascal::kOpInfo[k].format == fmt &&
                pascal::extWords(pascal::Instr{pascal::Op(k), in.a, in.b, in.c}) ==
                    pascal::extWords(in))
                same.push_back(pascal::Op(k));
        in.op = same[pick(same.size())];
        break;
    }
    case 5: { // a memory offset or a Bx operand
        if (f.code.empty()) return;
        pascal::Instr& in = f.code[pick(f.code.size())];
        auto fmt = pascal::opInfo(in.op).format;
        if (fmt == pascal::OpFormat::ABx || fmt == pascal::OpFormat::AsBx) {
            int32_t bx = int32_t(near(in.bx()));
            in.b = uint16_t(uint32_t(bx) & 0xFFFF);
            in.c = uint16_t(uint32_t(bx) >> 16);
        } else {
            in.c = uint16_t(int16_t(near(int16_t(in.c))));
        }
        break;
    }
    case 6: // a constant
        if (p.consts.empty()) return;
        {
            uint64_t& k = p.consts[pick(p.consts.size())];
            static const uint64_t vals[] = {
                0, 1, 8, 0xFFFFFFFF, 0x7FFFFFFFFFFFFFFF, 0x8000000000000000ull, 0x1000};
            k = rng() % 2 ? vals[rng() % 7] : uint64_t(near(int64_t(k)));
        }
        break;
    case 7: // the frame layout
        switch (rng() % 4) {
        case 0:
            if (!f.frameRegs.empty()) {
                auto& fr = f.frameRegs[pick(f.frameRegs.size())];
                (rng() % 2 ? fr.first : fr.second) = int(near(rng() % 2 ? fr.first : fr.second));
            }
            break;
        case 1:
            if (!f.frameManaged.empty())
                f.frameManaged[pick(f.frameManaged.size())].offset =
                    int(near(f.frameManaged[0].offset));
            break;
        case 2:
            f.frameSize = int(near(f.frameSize));
            break;
        default:
            f.numRegs = int(near(f.numRegs));
            break;
        }
        break;
    case 8: // the global layout
        if (rng() % 2 && !p.globalManaged.empty())
            p.globalManaged[pick(p.globalManaged.size())].offset =
                int(near(p.globalManaged[0].offset));
        else
            p.globalsSize = int(near(p.globalsSize));
        break;
    default: { // an extension word (jump offsets, argument registers, sizes)
        if (f.code.empty()) return;
        pascal::Instr& in = f.code[pick(f.code.size())];
        uint16_t* w = reinterpret_cast<uint16_t*>(&in) + pick(4);
        *w = uint16_t(near(*w));
        break;
    }
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--list" && fs::path(argv[2]).extension() == ".ksc") {
        std::string error;
        pascal::CompiledCode::ReadOptions o;
        o.checkChecksum = false;
        auto p = pascal::CompiledCode::read(readFile(argv[2]), &error, o);
        if (!p) {
            std::printf("refused: %s\n", error.c_str());
            return 1;
        }
        std::fputs(pascal::listProgram(*p).c_str(), stdout);
        return 0;
    }
    if (argc == 4 && std::string(argv[1]) == "--write") {
        auto p = compileScript(argv[2]);
        if (!p) return 1;
        std::ofstream(argv[3], std::ios::binary) << pascal::CompiledCode::write(*p);
        return 0;
    }
    if (argc == 3 && std::string(argv[1]) == "--list") {
        auto p = compileScript(argv[2]);
        if (!p) return 1;
        std::fputs(pascal::listProgram(*p).c_str(), stdout);
        return 0;
    }
    if (argc == 2) {
        std::string error;
        pascal::CompiledCode::ReadOptions o;
        o.checkChecksum = false;
        auto p = pascal::CompiledCode::read(readFile(argv[1]), &error, o);
        if (p) error = importError(*p);
        if (!error.empty()) {
            std::printf("refused: %s\n", error.c_str());
            return 0;
        }
        runProgram(p);
        std::printf("ran\n");
        return 0;
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: compiledcode_crash SCRIPTS_DIR COUNT [SEED] [OUT_DIR]\n");
        return 2;
    }
    const long want = std::atol(argv[2]);
    std::mt19937_64 rng(argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 4711);
    fs::path outDir = argc > 4 ? fs::path(argv[4]) : fs::path(".");
    std::vector<fs::path> names;
    auto base = seeds(argv[1], &names);
    if (base.empty()) return 2;
    std::vector<std::string> baseBytes;
    for (auto& p : base)
        baseBytes.push_back(pascal::CompiledCode::write(*p));
    long tried = 0, run = 0, crashed = 0, timedOut = 0;
    while (run < want && tried < want * 1000) {
        ++tried;
        size_t si = rng() % base.size();
        std::string bytes;
        if (rng() % 4 == 0) { // raw bytes, checksum not checked
            bytes = baseBytes[si];
            int edits = 1 + int(rng() % 2);
            for (int k = 0; k < edits; ++k) {
                size_t at = 16 + rng() % (bytes.size() - 16);
                bytes[at] = rng() % 2 ? char(rng()) : char(bytes[at] ^ char(1u << (rng() % 8)));
            }
        } else {
            std::string err;
            auto copy = pascal::CompiledCode::read(baseBytes[si], &err);
            mutate(*copy, rng);
            try {
                bytes = pascal::CompiledCode::write(*copy);
            } catch (...) {
                continue;
            }
        }
        if (bytes == baseBytes[si]) continue;
        std::string error;
        pascal::CompiledCode::ReadOptions o;
        o.checkChecksum = false;
        auto p = pascal::CompiledCode::read(bytes, &error, o);
        if (!p || !importError(*p).empty()) continue;
        ++run;
        std::fflush(stdout);
        pid_t pid = fork();
        if (pid == 0) {
            // Script output and error lines are not the harness's.
            std::freopen("/dev/null", "w", stderr);
            runProgram(p);
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 3) {
            ++timedOut;
        } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            fs::path file = outDir / ("crash-" + std::to_string(crashed) + ".ksc");
            std::ofstream(file, std::ios::binary) << bytes;
            // The listings of the mutant and of its script, to compare.
            std::ofstream(fs::path(file).replace_extension(".lst"))
                << "; from " << names[si].string() << "\n"
                << pascal::listProgram(*p);
            std::ofstream(fs::path(file).replace_extension(".orig.lst"))
                << pascal::listProgram(*base[si]);
            ++crashed;
        }
    }
    std::printf("compiledcode_crash: %ld inputs run (%ld mutants tried), %ld crashed, %ld hung\n",
                run, tried, crashed, timedOut);
    return crashed ? 1 : 0;
}
