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
    std::vector<std::unique_ptr<TPSPlugin>> plugins_;
};

} // namespace pascal
