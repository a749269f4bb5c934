/*
 * Runs the plug-ins' hooks over the list in place order. A compile step shares one ScriptCompiler
 * and announces each plug-in to the observer before its hook. Exec steps call each hook directly.
 * An exception from any hook stops the step partway.
 */
#include "scriptapi/platform/importset.h"

namespace scriptapi {

namespace {

template <class Hook>
void eachCompile(const std::vector<std::unique_ptr<TPSPlugin>>& plugins, pascal::Compiler& compiler,
                 DeclarationObserver* observer, Hook hook) {
    // One ScriptCompiler wraps the compiler and observer for the whole pass. beginPlugin before
    // each hook files what follows under that plug-in in a recorder.
    ScriptCompiler sc(compiler, observer);
    for (const auto& p : plugins) {
        if (observer) observer->beginPlugin(p->name());
        hook(*p, sc);
    }
}

} // namespace

void ImportSet::compileUses(pascal::Compiler& compiler, DeclarationObserver* observer) const {
    eachCompile(plugins_, compiler, observer,
                [](TPSPlugin& p, ScriptCompiler& c) { p.CompileUses(c); });
}

void ImportSet::compileImport(pascal::Compiler& compiler, DeclarationObserver* observer) const {
    eachCompile(plugins_, compiler, observer,
                [](TPSPlugin& p, ScriptCompiler& c) { p.CompileImport(c); });
}

void ImportSet::compileImport2(pascal::Compiler& compiler, DeclarationObserver* observer) const {
    eachCompile(plugins_, compiler, observer,
                [](TPSPlugin& p, ScriptCompiler& c) { p.CompileImport2(c); });
}

void ImportSet::declareAll(pascal::Compiler& compiler, DeclarationObserver* observer) const {
    // Every plug-in finishes its Uses step before any runs Import, and all finish Import before
    // Import2.
    compileUses(compiler, observer);
    compileImport(compiler, observer);
    compileImport2(compiler, observer);
}

void ImportSet::execImport(pascal::Executor& exec) const {
    for (const auto& p : plugins_)
        p->ExecImport(exec);
}

void ImportSet::execImport2(pascal::Executor& exec) const {
    for (const auto& p : plugins_)
        p->ExecImport2(exec);
}

void ImportSet::execUses(pascal::Executor& exec) const {
    for (const auto& p : plugins_)
        p->ExecUses(exec);
}

void ImportSet::bindAll(pascal::Executor& exec) const {
    // The bind order differs from the compile order: the Uses hooks run last, after both Import
    // steps.
    execImport(exec);
    execImport2(exec);
    execUses(exec);
}

} // namespace scriptapi
