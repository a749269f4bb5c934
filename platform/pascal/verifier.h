#pragma once
// Register-kind verifier for compiled code: proves, by abstract
// interpretation over each routine, that registers are used by what they
// hold (counted references only by the reference instructions, addresses
// only by memory instructions) and that memory instructions on frame,
// global and constant data stay within it and respect its managed slots.
// Runs after the structure checks of compiledcode_checks.cpp (registers, jumps,
// indexes and extension words are already known to be in range).

#include "platform/pascal/program.h"

#include <string>

namespace pascal {

// Values of types a and b are laid out alike: the same size, counted
// references of the same kinds at the same offsets (arrays of elements laid
// out alike), other managed parts alike. Memory of one may be used as the other.
bool sameLayout(const Type* a, const Type* b);

// The global data of p holds a value of type t at offset: within the data,
// and its managed parts exactly where t has them (what a pointer to it may
// be followed as).
bool globalsHold(const Program& p, int64_t offset, const Type* t);

class Verifier {
public:
    // Empty when routine fi of p passes; else what is wrong, one line.
    static std::string checkRoutine(const Program& p, int fi);
};

} // namespace pascal
