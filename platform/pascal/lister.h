#pragma once
// The compiled-code lister: a Program as readable text (the editor's
// "decompile"): the modules, the import table with each import's kind,
// name, signature and import text, the constants, the strings, the class
// names, the host variables and the run order, then every routine with one
// instruction per line, its operands, what they name (routine, import,
// string, constant, type, class) and its source position, driven by the
// opcode table.

#include "platform/pascal/program.h"

#include <string>

namespace pascal {

std::string listProgram(const Program& p);
std::string listFunction(const Program& p, int index);

} // namespace pascal
