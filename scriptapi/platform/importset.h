#pragma once
// ImportSet: a list of import plug-ins in place order and the engine's
// calling orders over it. A host compiles with
//   compileUses, compileImport, <its own declarations>, compileImport2,
//   <its variables>
// and binds, before every compile and every load of compiled code, with
//   execImport, <its own routines>, execImport2, execUses
// on an executor whose object model is a ScriptObjects.

#include "scriptapi/platform/psplugin.h"

#include <memory>
#include <vector>

namespace scriptapi {

class ImportSet {
public:
    explicit ImportSet(std::vector<std::unique_ptr<TPSPlugin>> plugins)
        : plugins_(std::move(plugins)) {}

    const std::vector<std::unique_ptr<TPSPlugin>>& plugins() const { return plugins_; }

    // A declaration error (an unparsable text) propagates as std::runtime_error
    // with the engine's message; the host reports it as one compiler error.
    void compileUses(pascal::Compiler& compiler, DeclarationObserver* observer = nullptr) const;
    void compileImport(pascal::Compiler& compiler, DeclarationObserver* observer = nullptr) const;
    void compileImport2(pascal::Compiler& compiler, DeclarationObserver* observer = nullptr) const;
    // All three compile steps at once, for hosts without declarations of their own.
    void declareAll(pascal::Compiler& compiler, DeclarationObserver* observer = nullptr) const;

    void execImport(pascal::Executor& exec) const;
    void execImport2(pascal::Executor& exec) const;
    void execUses(pascal::Executor& exec) const;
    void bindAll(pascal::Executor& exec) const;

private:
    std::vector<std::unique_ptr<TPSPlugin>> plugins_;
};

} // namespace scriptapi
