/*
 * Implements the random-mutation driver: seed reading, the small edits that targets combine into
 * mutators, and the run loop. run either replays one saved input, or repeatedly copies a random
 * seed, lets the target mutate the copy and feeds it to LLVMFuzzerTestOneInput until the deadline
 * passes. While an input is fed, gCurrent points at it, so onCrash can write it to the crash file
 * before the process dies. seedCorpus serves libFuzzer's initialisation, and withWatchdog serves
 * targets whose code under test may loop.
 */
#include "fuzzdriver.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

namespace fuzz {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Each folder's files are sorted, so the same folders give the same seed order and, with a fixed
// rngSeed, the same run. A folder that cannot be opened sets ec and adds no seeds instead of
// throwing.
Seeds filesUnder(const std::vector<std::filesystem::path>& dirs) {
    Seeds out;
    for (const auto& dir : dirs) {
        std::vector<std::filesystem::path> files;
        std::error_code ec;
        for (auto& e : std::filesystem::recursive_directory_iterator(dir, ec))
            if (e.is_regular_file()) files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (const auto& f : files)
            out.push_back(readFile(f));
    }
    return out;
}

namespace edit {

void setByte(std::string& s, size_t at, Rng& rng) {
    if (at < s.size()) s[at] = char(rng());
}

void flipBit(std::string& s, size_t at, Rng& rng) {
    // rng() % 8 picks one of the eight bits: with bit 1 picked, 0x41 becomes 0x43.
    if (at < s.size()) s[at] = char(s[at] ^ char(1u << (rng() % 8)));
}

void erase(std::string& s, size_t at, size_t maxLength, Rng& rng) {
    // The length is 1 to maxLength, so maxLength must be at least 1. erase clamps at the end: at 5
    // in a 7-byte string with length 4 removes only two bytes.
    if (at < s.size()) s.erase(at, 1 + rng() % maxLength);
}

void repeat(std::string& s, size_t at, size_t maxLength, Rng& rng) {
    if (at < s.size()) s.insert(at, s.substr(at, 1 + rng() % maxLength));
}

void splice(std::string& s, size_t at, const Seeds& seeds, size_t maxLength, Rng& rng) {
    // Unlike the byte edits, at may equal s.size(), which appends.
    if (seeds.empty() || at > s.size()) return;
    const std::string& o = seeds[rng() % seeds.size()];
    if (!o.empty()) s.insert(at, o.substr(rng() % o.size(), 1 + rng() % maxLength));
}

void insertWord(std::string& s, size_t at, const std::vector<std::string_view>& words, Rng& rng) {
    if (words.empty() || at > s.size()) return;
    const std::string_view w = words[rng() % words.size()];
    // Inserting an empty view would add nothing, so the NUL byte is inserted explicitly.
    if (w.empty())
        s.insert(at, 1, '\0');
    else
        s.insert(at, w);
}

void put32(std::string& s, size_t at, const std::vector<uint32_t>& values, uint32_t smallBelow,
           Rng& rng) {
    // All four bytes must lie inside s. smallBelow must be nonzero. With no values, the small
    // number is always used. The value 0x01020304 is written as 04 03 02 01.
    if (at + 4 > s.size()) return;
    const uint32_t v =
        rng() % 2 && !values.empty() ? values[rng() % values.size()] : uint32_t(rng() % smallBelow);
    for (int i = 0; i < 4; ++i)
        s[at + size_t(i)] = char(uint8_t(v >> (8 * i)));
}

void insertRun(std::string& s, size_t at, std::string_view chars, size_t maxLength, Rng& rng) {
    if (chars.empty() || at > s.size()) return;
    s.insert(at, std::string(1 + rng() % maxLength, chars[rng() % chars.size()]));
}

} // namespace edit

namespace {

// The input being tried and where it goes when the process dies on a
// signal, so the crash can be replayed.
const std::string* gCurrent = nullptr;
const char* gCrashFile = nullptr;

// Restoring the default action and re-raising makes the process still die of the same signal,
// after the input has been saved.
void onCrash(int sig) {
    if (gCurrent && gCrashFile) {
        if (FILE* f = std::fopen(gCrashFile, "wb")) {
            std::fwrite(gCurrent->data(), 1, gCurrent->size(), f);
            std::fclose(f);
        }
    }
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// Only a whole non-negative decimal passes: "30" does, while "", "30s" and "-1" fail, so a folder
// or file name is never taken for seconds.
bool parseSeconds(const char* text, long& seconds) {
    char* end = nullptr;
    seconds = std::strtol(text, &end, 10);
    return *text && *end == '\0' && seconds >= 0;
}

void feed(const std::string& s) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

} // namespace

int run(int argc, char** argv, const Target& target) {
    long seconds = 0;
    // A single argument that is not a number is the file to replay; "12" counts as seconds, not as
    // a file.
    if (argc == 2 && !parseSeconds(argv[1], seconds)) { // replay one input
        if (!std::filesystem::is_regular_file(argv[1])) {
            std::fprintf(stderr, "%s: cannot read %s\n", target.name, argv[1]);
            return 2;
        }
        feed(readFile(argv[1]));
        return 0;
    }
    // Otherwise the last argument must be seconds, and every argument before it is a seed folder.
    if (argc < 2 || !parseSeconds(argv[argc - 1], seconds)) {
        std::fprintf(stderr, "usage: %s [SEED_DIR...] SECONDS | %s FILE\n", target.name,
                     target.name);
        return 2;
    }
    const Seeds seeds = target.seeds(std::vector<std::filesystem::path>(argv + 1, argv + argc - 1));
    if (seeds.empty()) {
        std::fprintf(stderr, "%s: no seeds\n", target.name);
        return 2;
    }
    gCrashFile = target.crashFile;
    for (int sig : {SIGSEGV, SIGABRT, SIGILL, SIGBUS, SIGFPE})
        std::signal(sig, onCrash);
    Rng rng(target.rngSeed);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    long runs = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        // Each round starts from a fresh copy, so edits never pile up across runs or alter the
        // seeds.
        std::string s = seeds[rng() % seeds.size()];
        target.mutate(s, seeds, rng);
        // gCurrent is set only around the call, so a crash outside feed writes nothing.
        gCurrent = &s;
        feed(s);
        gCurrent = nullptr;
        ++runs;
    }
    const std::string extra = target.summary ? ", " + target.summary() : std::string();
    std::printf("%s: %ld inputs%s\n", target.name, runs, extra.c_str());
    return 0;
}

int seedCorpus(int argc, char** argv, const Seeds& seeds, std::string_view extension) {
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path dir = argv[i];
        std::error_code ec;
        // Arguments starting with '-' are skipped as options. Only the first folder is used, and
        // it is filled only when empty, so an existing corpus stays as it is.
        if (argv[i][0] == '-' || !std::filesystem::is_directory(dir, ec)) continue;
        if (std::filesystem::is_empty(dir, ec)) {
            int n = 0;
            for (const std::string& s : seeds) {
                std::ofstream out(dir / ("seed" + std::to_string(n++) + std::string(extension)),
                                  std::ios::binary);
                out << s;
            }
        }
        break;
    }
    return 0;
}

void withWatchdog(std::chrono::milliseconds limit, const std::function<void()>& run,
                  const std::function<void()>& stop) {
    // The destructor runs however run() ends, even by an exception. It wakes the thread with done
    // set, and the join keeps w alive until the thread has left.
    struct Watchdog {
        std::mutex m;
        std::condition_variable cv;
        bool done = false;
        std::thread thread;
        // Ends the watch however run() ends.
        ~Watchdog() {
            {
                std::lock_guard lock(m);
                done = true;
            }
            cv.notify_one();
            if (thread.joinable()) thread.join();
        }
    } w;
    w.thread = std::thread([&w, limit, &stop] {
        std::unique_lock lock(w.m);
        // The wait is false only when limit passed with done still unset. stop() then runs on this
        // thread while run() goes on, and w.m stays locked, so the destructor waits until stop()
        // returns.
        if (!w.cv.wait_for(lock, limit, [&w] { return w.done; })) stop();
    });
    run();
}

} // namespace fuzz
