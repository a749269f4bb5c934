#pragma once
// ScriptComponent: the engine's script component, the one object a host
// compiles and runs a script through. It owns the plug-in list and drives
// the calling orders over it; a host derives from it and overrides the hooks
// for its own declarations, variables and routines.
//
// Each compile and each load of compiled code starts afresh: a new executor
// is made and bound (every ExecImport, the host's routines, every
// ExecImport2, every ExecUses), then a new compiler declares (every
// CompileUses, every CompileImport, the host's declarations, every
// CompileImport2, the host's variables) and compiles; the program is loaded
// into that executor, which resolves every import before any code runs.
// Execute then gives the host's variables their values and runs it.

#include "platform/pascal/compiler.h"
#include "platform/pascal/executor.h"
#include "platform/pascal/importset.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pascal {

class ScriptComponent {
public:
    ScriptComponent();
    virtual ~ScriptComponent();
    ScriptComponent(const ScriptComponent&) = delete;
    ScriptComponent& operator=(const ScriptComponent&) = delete;

    // Options of every compile.
    CompilerOptions& compilerOptions() { return options_; }
    // The preprocessor switch. The engine has no preprocessor: with it off
    // (the default) `{$...}` is a comment; a compile with it on fails with
    // one error instead of reading the directives as comments.
    bool usePreProcessor() const { return usePreProcessor_; }
    void setUsePreProcessor(bool on) { usePreProcessor_ = on; }

    // The need-file and unknown-unit events: the sender, the file that asks,
    // the requested name (in/out: the resolved file name, the module name in
    // messages and debug information) and the text of the file; false: not
    // found. A used unit is asked of onUnknownUnit, or of onNeedFile when no
    // unknown-unit handler is set (hosts commonly set both to one routine).
    using NeedFileEvent = std::function<bool(ScriptComponent& sender, const std::string& origin,
                                             std::string& fileName, std::string& output)>;
    NeedFileEvent onNeedFile;
    NeedFileEvent onUnknownUnit;

    // The main file's name (8-bit; the module name of the main file) and
    // its text as lines.
    const std::string& mainFileName() const { return mainFileName_; }
    void setMainFileName(const std::string& name) { mainFileName_ = name; }
    std::vector<std::string>& script() { return script_; }
    const std::vector<std::string>& script() const { return script_; }

    // The plug-ins in place order (a host appends them when it is made).
    ImportSet& plugins() { return plugins_; }

    // Binds, declares, compiles and loads. False on a compile error or a
    // failed load (the load's error is added to the messages as an error).
    bool compile();
    const std::vector<CompilerMessage>& compilerMessages() const { return messages_; }
    // "[Error] Module (row:col): text" of message i, or "" out of range.
    std::string compilerErrorToStr(size_t i) const;

    // Compiled code out: the last compiled program as compiled-code bytes;
    // false when there is none.
    bool getCompiled(std::string& data) const;
    // Compiled code in: binds afresh, reads and loads. False on damaged or
    // foreign bytes or a failed load; execError() says why.
    bool setCompiled(const std::string& data);

    // Runs the loaded program: the host's variables first (ExecVariables),
    // then the run-start hook, then the unit initializations, the main body
    // and the finalizations. False when nothing is loaded or the run failed.
    bool execute();
    bool running() const { return running_; }
    // Asks a running script to stop (at its next loop back-edge or call).
    void stop();

    // The last run-time (or load) error: kind (TIFException), class, text,
    // unit, row and column; kind erNoError after a successful run.
    const RuntimeError& execError() const { return execError_; }
    std::string execErrorToString() const { return execError_.format(); }

    // The compiler of the last compile (for listers), the executor and the
    // loaded program; nullptr before the first compile or load.
    Compiler* compiler() { return compiler_.get(); }
    Executor* executor() { return exec_.get(); }
    std::shared_ptr<const Program> program() const { return program_; }

protected:
    // The hooks a host overrides. Declarations follow every plug-in's
    // CompileImport; variables follow every CompileImport2; routines follow
    // every ExecImport; variables get their values when a run starts.
    virtual void CompileImport(Compiler& compiler) { (void)compiler; }
    virtual void CompileVariables(Compiler& compiler) { (void)compiler; }
    virtual void ExecImport(Executor& exec) { (void)exec; }
    virtual void ExecVariables(Executor& exec) { (void)exec; }
    virtual void RunStart() {}
    // What must live beside each new executor while it is used (the host's
    // object model, installed on the executor before anything is bound).
    virtual std::shared_ptr<void> CreateObjectModel(Executor& exec) {
        (void)exec;
        return {};
    }

private:
    void newExecutor();
    void addError(const std::string& text);

    CompilerOptions options_;
    bool usePreProcessor_ = false;
    std::string mainFileName_;
    std::vector<std::string> script_;
    ImportSet plugins_;
    std::vector<CompilerMessage> messages_;
    std::unique_ptr<Compiler> compiler_;
    // Declared before the executor, so the executor dies first while its
    // model still lives.
    std::shared_ptr<void> objectModel_;
    std::unique_ptr<Executor> exec_;
    std::shared_ptr<const Program> program_;
    RuntimeError execError_;
    bool running_ = false;
};

} // namespace pascal
