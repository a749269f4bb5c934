#pragma once
// Compiled-code files (".ksc"): a Program written as bytes and read back.
//
// The format is the engine's own, little-endian and versioned:
//
//   | "KSC" 0x1A | version:16 | 0:16 | payload size:32 | CRC-32 of payload:32 | payload |
//
// The payload holds the type table (types, signatures, classes), the
// constants, the strings, the import table (kind, run-time name, class,
// member, the opaque import text, signature), the modules, the routines
// with their code, debug positions and handler tables, and the global
// layout. A compiled file is outside input: reading validates every count,
// length, index, type reference, opcode and operand before the program is
// handed to an executor, and a damaged file is refused with one line
// naming what is wrong.

#include "platform/pascal/program.h"

#include <memory>
#include <string>
#include <string_view>

namespace pascal {

class CompiledCode {
public:
    static constexpr uint16_t kVersion = 4;

    // True when the bytes start with the compiled-code magic (the file may
    // still be damaged; read() says).
    static bool isCompiledCode(std::string_view bytes);

    // The program as compiled-code bytes.
    static std::string write(const Program& program);

    struct ReadOptions {
        // The fuzz target turns this off to reach the structure checks
        // behind the checksum.
        bool checkChecksum = true;
    };
    // Reads and validates compiled code. On failure returns nullptr and sets
    // *error to one line ("Invalid compiled code: ...").
    static std::shared_ptr<Program> read(std::string_view bytes, std::string* error,
                                         ReadOptions options);
    static std::shared_ptr<Program> read(std::string_view bytes, std::string* error) {
        return read(bytes, error, ReadOptions{});
    }
};

} // namespace pascal
