#pragma once
// Compiles and runs a script the way the host does: the platform plug-ins
// declared on a fresh compiler and bound on a fresh executor, with two
// routines of the test's own: Writeln (UTF-16 lines collected) and TestDir
// (a temporary folder the script may write to).

#include "platform/pascal/compiler.h"
#include "platform/pascal/executor.h"
#include "platform/pascal/importset.h"
#include "platform/pascal/psplugin.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

namespace scripttest {

// The plug-ins a test program runs scripts with, in place order, and the
// names of those its whole-API test covers (each test program defines them:
// the core list, or the list with the visual plug-ins).
std::vector<std::unique_ptr<pascal::TPSPlugin>> testPlugins();
std::vector<const char*> testPluginNames();
// The folder of the conformance scripts that program runs.
const char* conformanceScripts();
// The host variables of the test program (the visual one: Application and
// Screen), declared after the plug-ins and given their values once loaded.
void declareTestVariables(pascal::Compiler& compiler);
void setTestVariables(pascal::Executor& exec);

struct RunResult {
    bool compiled = false;
    bool loaded = false;
    bool ran = false;
    QStringList output;
    std::string error; // the compiler message or the run-time error, UTF-8
};

// source is UTF-8 (converted to the script's 8-bit code page).
RunResult runScript(const std::string& source, const QString& testDir = QString());
// The same with plug-ins of the test's own after the platform's.
RunResult runScript(const std::string& source,
                    std::vector<std::unique_ptr<pascal::TPSPlugin>> extraPlugins);

// What a command (a tool the build made, with its arguments) prints on
// stdout; empty when it cannot be started.
std::string commandOutput(const std::string& command);

} // namespace scripttest
