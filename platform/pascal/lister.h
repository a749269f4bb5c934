#pragma once
// The compiled-code lister: a Program as readable text, one instruction per
// line with its operands and position, driven by the opcode table.

#include "platform/pascal/program.h"

#include <string>

namespace pascal {

std::string listProgram(const Program& p);
std::string listFunction(const Program& p, int index);

} // namespace pascal
