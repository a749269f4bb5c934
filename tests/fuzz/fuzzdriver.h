#pragma once
// The fuzz targets' shared driver. Each target defines
// LLVMFuzzerTestOneInput; built with clang it is a libFuzzer target and
// libFuzzer brings main (seedCorpus fills its first corpus folder). With any
// other compiler the target's main() hands its Target to fuzz::run, a
// random-mutation driver that ctest runs briefly:
//   NAME [SEED_DIR...] SECONDS   mutate the seeds for SECONDS; an input that
//                                kills the process is saved as CRASH_FILE in
//                                the current folder
//   NAME FILE                    replay one input (the way a saved crash is
//                                looked at)
// Only the standard library is used, so every layer's target can link it.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzz {

using Seeds = std::vector<std::string>;
using Rng = std::mt19937_64;

// The whole file (empty when it cannot be read).
std::string readFile(const std::filesystem::path& path);

// Every regular file under the folders, in a fixed order.
Seeds filesUnder(const std::vector<std::filesystem::path>& dirs);

// The edits the targets' mutators are made of; each leaves s alone where
// at is past its end. at is any position up to s.size().
namespace edit {
void setByte(std::string& s, size_t at, Rng& rng);
void flipBit(std::string& s, size_t at, Rng& rng);
void erase(std::string& s, size_t at, size_t maxLength, Rng& rng);
// A copy of up to maxLength bytes from at inserted at at.
void repeat(std::string& s, size_t at, size_t maxLength, Rng& rng);
// Up to maxLength bytes from a random place of a random seed.
void splice(std::string& s, size_t at, const Seeds& seeds, size_t maxLength, Rng& rng);
// One word of the list; an empty word stands for a NUL byte.
void insertWord(std::string& s, size_t at, const std::vector<std::string_view>& words, Rng& rng);
// A 32-bit little-endian value over the four bytes at at: one of values or,
// every other time, a small number below smallBelow.
void put32(std::string& s, size_t at, const std::vector<uint32_t>& values, uint32_t smallBelow,
           Rng& rng);
// A run of up to maxLength copies of one of the characters.
void insertRun(std::string& s, size_t at, std::string_view chars, size_t maxLength, Rng& rng);
} // namespace edit

struct Target {
    const char* name;      // for messages: "cue_fuzz"
    const char* crashFile; // "cue_fuzz_crash.cue"
    uint64_t rngSeed;
    // The seeds, from the folders given (none for a target whose seeds are
    // made in code). No seeds at all is a usage error.
    std::function<Seeds(const std::vector<std::filesystem::path>& dirs)> seeds;
    // One mutated input made from a copy of a seed.
    std::function<void(std::string& input, const Seeds& seeds, Rng& rng)> mutate;
    // Extra text for the closing line ("12 passed the verifier"); optional.
    std::function<std::string()> summary;
};

// The random-mutation driver's main.
int run(int argc, char** argv, const Target& target);

// For LLVMFuzzerInitialize: writes the seeds into the first corpus folder
// on the command line (the first argument that is a folder) when it is
// empty, as seedN.EXT. Always 0.
int seedCorpus(int argc, char** argv, const Seeds& seeds, std::string_view extension);

// Runs run() and calls stop() from a second thread once limit has passed
// and run() has not returned: a program under test that loops is ended by
// its own stop request.
void withWatchdog(std::chrono::milliseconds limit, const std::function<void()>& run,
                  const std::function<void()>& stop);

} // namespace fuzz
