#include "platform/pascal/importset.h"

#include <exception>

namespace pascal {

namespace {

template <class Hook>
void eachCompile(const std::vector<std::unique_ptr<TPSPlugin>>& plugins, Compiler& compiler,
                 Hook hook) {
    for (const auto& p : plugins) {
        if (DeclarationObserver* o = compiler.declarationObserver()) o->beginPlugin(p->name());
        hook(*p, compiler);
    }
}

} // namespace

void ImportSet::compileUses(Compiler& compiler) const {
    eachCompile(plugins_, compiler, [](TPSPlugin& p, Compiler& c) { p.CompileUses(c); });
}

void ImportSet::compileImport(Compiler& compiler) const {
    eachCompile(plugins_, compiler, [](TPSPlugin& p, Compiler& c) { p.CompileImport(c); });
}

void ImportSet::compileImport2(Compiler& compiler) const {
    eachCompile(plugins_, compiler, [](TPSPlugin& p, Compiler& c) { p.CompileImport2(c); });
}

bool ImportSet::declare(Compiler& compiler, const CompileStep& hostDeclarations,
                        const CompileStep& hostVariables) const {
    try {
        compileUses(compiler);
        compileImport(compiler);
        if (hostDeclarations) hostDeclarations(compiler);
        compileImport2(compiler);
        if (hostVariables) hostVariables(compiler);
        return true;
    } catch (const std::exception& e) {
        compiler.failDeclarations(e.what());
        return false;
    }
}

bool ImportSet::declareAll(Compiler& compiler, DeclarationObserver* observer) const {
    DeclarationObserver* before = compiler.declarationObserver();
    compiler.setDeclarationObserver(observer);
    const bool ok = declare(compiler);
    compiler.setDeclarationObserver(before);
    return ok;
}

void ImportSet::execImport(Executor& exec) const {
    for (const auto& p : plugins_)
        p->ExecImport(exec);
}

void ImportSet::execImport2(Executor& exec) const {
    for (const auto& p : plugins_)
        p->ExecImport2(exec);
}

void ImportSet::execUses(Executor& exec) const {
    for (const auto& p : plugins_)
        p->ExecUses(exec);
}

void ImportSet::bind(Executor& exec, const BindStep& hostRoutines) const {
    execImport(exec);
    if (hostRoutines) hostRoutines(exec);
    execImport2(exec);
    execUses(exec);
}

} // namespace pascal
