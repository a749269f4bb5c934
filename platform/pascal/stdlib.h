#pragma once
// The engine's own standard routines: declared by text on every compiler and
// bound on every executor, before any plug-in. Plug-ins that declare and bind
// the same names later win (the latest declaration and registration serve a
// name), so these stay minimal and lean on the runtime library.

namespace pascal {

class Compiler;
class Executor;

void declareStandard(Compiler& c);
void registerStandard(Executor& e);

} // namespace pascal
