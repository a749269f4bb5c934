#pragma once
// The host variables every script sees: Application (type TApplication) and
// Screen (type TScreen), the visual layer's two objects. They are the
// program's: a script may use them but its Free raises EInvalidOperation
// "Cannot free an object the program owns".
//
// A host calls applicationAndScreen(compiler) once every plug-in has
// declared itself (its CompileVariables step) and applicationAndScreen(exec)
// once the program is loaded, before it runs (its ExecVariables step). The
// script host, ksrun and the test runner all do so.

namespace pascal {
class Compiler;
class Executor;
} // namespace pascal

namespace scriptapi {

// Declares the variables Application and Screen.
void applicationAndScreen(pascal::Compiler& compiler);
// Gives them the visual layer's objects (marked program-owned); a program
// that declares neither is left alone. Needs vcl::initialize.
void applicationAndScreen(pascal::Executor& exec);

} // namespace scriptapi
