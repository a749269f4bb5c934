/*
 * Drives a script's life cycle. compile and setCompiled each build a fresh executor through
 * newExecutor and then load a program into it; execute runs that program, and stop asks it to
 * abort. Compile errors and load failures during compile go to messages_, while setCompiled and
 * execute report through execError_. program_ is set only after a successful load, so execute
 * refuses to run until one of the two paths has succeeded.
 */
#include "platform/pascal/scriptcomponent.h"

#include "platform/pascal/compiledcode.h"

#include <exception>

namespace pascal {

ScriptComponent::ScriptComponent() = default;

ScriptComponent::~ScriptComponent() {
    // The executor goes first: its clean-up may still ask the object model.
    exec_.reset();
    objectModel_.reset();
}

// Exceptions thrown while binding the plug-ins are not caught here; both callers catch them and
// drop the half-built executor and model.
void ScriptComponent::newExecutor() {
    // The old executor is released before its object model, in the same order as the destructor,
    // and any loaded program goes with them.
    exec_.reset();
    objectModel_.reset();
    program_.reset();
    exec_ = std::make_unique<Executor>();
    // The object model is made before anything is bound, so the plug-ins' and the host's bindings
    // can already use it.
    objectModel_ = CreateObjectModel(*exec_);
    plugins_.bind(*exec_, [this](Executor& e) { ExecImport(e); });
}

// These errors have no source position, so they are pinned to row 1, column 1 of the main file.
void ScriptComponent::addError(const std::string& text) {
    CompilerMessage m;
    m.kind = CompilerMessage::Error;
    m.module = mainFileName_;
    m.row = 1;
    m.col = 1;
    m.text = text;
    messages_.push_back(std::move(m));
}

bool ScriptComponent::compile() {
    // All earlier results are cleared first, so a failed compile never leaves a stale program or
    // compiler behind.
    messages_.clear();
    execError_ = RuntimeError{};
    compiler_.reset();
    program_.reset();
    // Checked before any executor is built, so this failure costs nothing.
    if (usePreProcessor_) {
        addError("The preprocessor is not available");
        return false;
    }
    try {
        newExecutor();
    } catch (const std::exception& e) {
        // A plug-in's binding failed: nothing can run.
        exec_.reset();
        objectModel_.reset();
        addError(e.what());
        return false;
    }
    compiler_ = plugins_.newCompiler();
    compiler_->options() = options_;
    compiler_->setUnitResolver(
        [this](const std::string& asking, const std::string& unitName, UnitSource& out) {
            // The unit name is the starting file name, and the handler may rewrite it to the
            // resolved name used in messages.
            const NeedFileEvent& ask = onUnknownUnit ? onUnknownUnit : onNeedFile;
            if (!ask) return false;
            std::string fileName = unitName, text;
            if (!ask(*this, asking, fileName, text)) return false;
            out.fileName = fileName;
            out.text = std::move(text);
            return true;
        });
    plugins_.declare(
        *compiler_, [this](Compiler& c) { CompileImport(c); },
        [this](Compiler& c) { CompileVariables(c); });
    std::string source;
    // Lines are joined with CRLF and no trailing break, e.g. {"a","b"} becomes "a\r\nb".
    for (size_t i = 0; i < script_.size(); ++i) {
        if (i) source += "\r\n";
        source += script_[i];
    }
    std::shared_ptr<Program> program = compiler_->compile(mainFileName_, source);
    // The compiler's list replaces ours; a load error below is appended after it.
    messages_ = compiler_->messages();
    if (!program) return false;
    if (!exec_->load(program)) {
        execError_ = exec_->lastError();
        addError(execError_.message);
        return false;
    }
    program_ = std::move(program);
    return true;
}

std::string ScriptComponent::compilerErrorToStr(size_t i) const {
    return i < messages_.size() ? messages_[i].format() : std::string();
}

bool ScriptComponent::getCompiled(std::string& data) const {
    if (!program_) return false;
    data = CompiledCode::write(*program_);
    return true;
}

// Unlike compile, every failure here is reported only through execError_, and messages_ stays
// empty.
bool ScriptComponent::setCompiled(const std::string& data) {
    execError_ = RuntimeError{};
    messages_.clear();
    compiler_.reset();
    try {
        newExecutor();
    } catch (const std::exception& e) {
        exec_.reset();
        objectModel_.reset();
        execError_.message = e.what();
        execError_.kind = erCannotImport;
        return false;
    }
    std::string error;
    std::shared_ptr<Program> program = CompiledCode::read(data, &error);
    if (!program) {
        execError_.message = error;
        execError_.kind = erInvalidHeader;
        return false;
    }
    // The file's imports against what the plug-ins and the host declare now.
    try {
        // A throwaway compiler is built only to collect what the plug-ins and the host declare
        // now; checkImports answers an empty string when every import of the file matches.
        std::unique_ptr<Compiler> declared = plugins_.newCompiler();
        plugins_.declare(
            *declared, [this](Compiler& c) { CompileImport(c); },
            [this](Compiler& c) { CompileVariables(c); });
        error = declared->checkImports(*program);
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!error.empty()) {
        execError_.message = error;
        execError_.kind = erCannotImport;
        return false;
    }
    if (!exec_->load(program)) {
        execError_ = exec_->lastError();
        return false;
    }
    program_ = std::move(program);
    return true;
}

bool ScriptComponent::execute() {
    // running_ blocks a nested execute started from a hook or a native during a run.
    if (!exec_ || !program_ || running_) return false;
    execError_ = RuntimeError{};
    running_ = true;
    bool ok;
    try {
        ExecVariables(*exec_);
        RunStart();
        ok = exec_->run();
        // lastError is read even after a successful run and then cleared at the end, so only a
        // failure leaves an error behind.
        execError_ = exec_->lastError();
    } catch (const std::exception& e) {
        // A host hook failed before the script started.
        execError_ = RuntimeError{};
        execError_.className = "Exception";
        execError_.message = e.what();
        execError_.kind = erException;
        ok = false;
    }
    // Reset on both the normal and the exception path, so a failed run does not block later ones.
    running_ = false;
    if (ok) execError_ = RuntimeError{};
    return ok;
}

void ScriptComponent::stop() {
    if (exec_) exec_->requestAbort();
}

} // namespace pascal
