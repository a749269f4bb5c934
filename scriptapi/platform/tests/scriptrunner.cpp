/*
 * Compiles and runs one script the way the host does and reports how far it got in a RunResult.
 * runWith declares the plug-ins on a fresh compiler, with Writeln and TestDir placed between the
 * two import phases. It then binds the plug-ins on a fresh executor in the same phase order,
 * registering the two routines at the matching point. Both routines reach a Host record through
 * their data pointer: Writeln appends to the result's output, and TestDir returns the given
 * folder. Compile, load and run failures each stop early with the last message converted to UTF-8.
 */
#include "scriptrunner.h"

#include "scriptapi/platform/scriptobjects.h"

#include "platform/rtl/codepage.h"

#include <cstdio>

namespace scripttest {

namespace {

// Per-run state reached by the two host routines through the data pointer given at registration.
// output points into the RunResult being built, so a Host is valid only inside runWith.
struct Host {
    QStringList* output;
    QString testDir;
};

// Each call appends its first argument as one entry. Line breaks inside it are not split here.
void writeln(pascal::NativeCall& c) {
    const std::u16string_view s = c.wstrArg(0);
    static_cast<Host*>(c.data)->output->append(
        QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size())));
}

// Returns the folder as a UTF-16 view. It is empty when the caller gave no folder.
void testDir(pascal::NativeCall& c) {
    const QString& d = static_cast<Host*>(c.data)->testDir;
    c.returnWStr(std::u16string_view(reinterpret_cast<const char16_t*>(d.utf16()),
                                     static_cast<size_t>(d.size())));
}

// Compiler and executor messages are 8-bit text in the script code page. They are converted so
// that RunResult::error is always UTF-8.
std::string utf8(std::string_view ansi) {
    return rtl::fromAnsi(ansi).toStdString();
}

} // namespace

namespace {

RunResult runWith(const std::string& source,
                  std::vector<std::unique_ptr<pascal::TPSPlugin>> extraPlugins,
                  const QString& dir) {
    RunResult r;
    pascal::ImportSet plugins(testPlugins());
    for (auto& p : extraPlugins)
        plugins.add(std::move(p));
    pascal::Compiler compiler;
    auto& o = compiler.options();
    // These options let scripts leave out begin or end, be units, and short-circuit Boolean
    // operators.
    o.allowNoBegin = o.allowUnit = o.allowNoEnd = o.booleanShortCircuit = true;
    // If a declaration step throws, its message becomes the error and compiled stays false.
    try {
        plugins.compileUses(compiler);
        plugins.compileImport(compiler);
        compiler.declareRoutine("procedure Writeln(const S: WideString)");
        compiler.declareRoutine("function TestDir: WideString");
        plugins.compileImport2(compiler);
        declareTestVariables(compiler);
    } catch (const std::exception& e) {
        r.error = e.what();
        return r;
    }
    // The UTF-8 source is converted to the 8-bit code page before compiling. With no compiler
    // messages, the error stays empty.
    auto program = compiler.compile("test.pas", rtl::toAnsi(QString::fromUtf8(source)));
    if (!program) {
        if (!compiler.messages().empty()) r.error = utf8(compiler.messages().back().format());
        return r;
    }
    r.compiled = true;
    Host host{&r.output, dir};
    pascal::Executor exec;
    // Declared after exec, so it is destroyed first when runWith returns.
    scriptapi::ScriptObjects objects(exec);
    plugins.execImport(exec);
    // The routines are registered between execImport and execImport2, matching where they were
    // declared between compileImport and compileImport2.
    exec.registerRoutine("Writeln", writeln, &host);
    exec.registerRoutine("TestDir", testDir, &host);
    plugins.execImport2(exec);
    plugins.execUses(exec);
    if (!exec.load(program)) {
        r.error = utf8(exec.lastError().format());
        return r;
    }
    r.loaded = true;
    // Test variables get their values only after a successful load, before the script runs.
    setTestVariables(exec);
    if (!exec.run()) {
        r.error = utf8(exec.lastError().format());
        return r;
    }
    r.ran = true;
    return r;
}

} // namespace

RunResult runScript(const std::string& source, const QString& dir) {
    return runWith(source, {}, dir);
}

RunResult runScript(const std::string& source,
                    std::vector<std::unique_ptr<pascal::TPSPlugin>> extraPlugins) {
    return runWith(source, std::move(extraPlugins), QString());
}

// Reads the command's stdout in 4096-byte chunks until the end. It returns an empty string when
// popen fails, and ignores stderr and the exit status.
std::string commandOutput(const std::string& command) {
    std::string out;
    if (FILE* f = popen(command.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0)
            out.append(buf, n);
        pclose(f);
    }
    return out;
}

} // namespace scripttest
