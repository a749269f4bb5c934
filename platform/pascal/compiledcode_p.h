#pragma once
// Shared by the compiled-code reader (compiledcode.cpp) and the structure
// checks it runs on what it has read (compiledcode_checks.cpp).

#include "platform/pascal/program.h"

#include <string>
#include <vector>

namespace pascal::compiledcode {

// Thrown to refuse a file: what is wrong, one line.
struct Failure {
    std::string what;
};

// Each throws Failure at the first fault.
void verifyType(const Type& t);
void verifyTypeGraph(const std::vector<Type*>& types);
void verifyClasses(const std::vector<ClassInfo*>& classes);
void verifyProgram(const Program& p);

} // namespace pascal::compiledcode
