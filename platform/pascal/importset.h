#pragma once
// ImportSet: import plug-ins in place order and the engine's calling orders
// over them. Compile order: every CompileUses, every CompileImport, the
// host's declarations, every CompileImport2, the host's variables. Bind order
// (before every compile and every load of compiled code): every ExecImport,
// the host's routines, every ExecImport2, every ExecUses. The host's steps
// are callbacks, so a script component puts its own declarations between.

#include "platform/pascal/psplugin.h"

#include <functional>
#include <memory>
#include <vector>

namespace pascal {

class ImportSet {
public:
    using CompileStep = std::function<void(Compiler&)>;
    using BindStep = std::function<void(Executor&)>;

    ImportSet() = default;
    explicit ImportSet(std::vector<std::unique_ptr<TPSPlugin>> plugins)
        : plugins_(std::move(plugins)) {}

    void add(std::unique_ptr<TPSPlugin> plugin) { plugins_.push_back(std::move(plugin)); }

    // Shares the plug-ins' declarations between compiles (off by default):
    // the CompileImport declarations of the plug-ins, made once per process
    // for each sequence of plug-in classes, are what every compiler without
    // an observer starts from, instead of being declared again. Only for
    // plug-ins that hold no state, as the plug-in pattern asks: each
    // class's declarations then depend only on what comes before it. A
    // plug-in that does more than declare (sets a handler, fails) ends the
    // shared part; the plug-ins from it on declare for every compile.
    void setShareDeclarations(bool on) { share_ = on; }
    bool shareDeclarations() const { return share_; }
    const std::vector<std::unique_ptr<TPSPlugin>>& plugins() const { return plugins_; }

    // The whole compile order. An exception raised by a declaration (an
    // unparsable text, an unknown default property, a host step's failure)
    // stops it and becomes the one error of the next compile
    // (Compiler::failDeclarations); returns false then.
    bool declare(Compiler& compiler, const CompileStep& hostDeclarations = {},
                 const CompileStep& hostVariables = {}) const;
    // declare() with an observer installed for its duration.
    bool declareAll(Compiler& compiler, DeclarationObserver* observer = nullptr) const;
    // The whole bind order.
    void bind(Executor& exec, const BindStep& hostRoutines = {}) const;
    void bindAll(Executor& exec) const { bind(exec); }

    // The single steps (exceptions propagate); each tells the compiler's
    // observer which plug-in is declaring.
    void compileUses(Compiler& compiler) const;
    void compileImport(Compiler& compiler) const;
    void compileImport2(Compiler& compiler) const;
    void execImport(Executor& exec) const;
    void execImport2(Executor& exec) const;
    void execUses(Executor& exec) const;

private:
    bool declareFrom(Compiler& compiler, bool share, const CompileStep& hostDeclarations,
                     const CompileStep& hostVariables) const;

    std::vector<std::unique_ptr<TPSPlugin>> plugins_;
    bool share_ = false;
};

} // namespace pascal
