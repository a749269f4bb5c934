/*
 * Runs the import plug-ins' compile and bind hooks in the engine's fixed order, and can reuse the
 * CompileImport declarations of a leading run of plug-ins across compiles. declare turns a
 * std::exception into the compiler's single pending error. declareFrom runs every CompileUses,
 * then either starts the compiler from a cached SharedDeclarations entry or declares from the
 * first plug-in, and then runs the host steps and CompileImport2. Cache entries are keyed by the
 * sequence of plug-in classes and names, built once under a mutex and kept for the process. If a
 * later step raises SharedDeclarationsChanged, the entry is marked unusable and the whole
 * declaration runs again without sharing.
 */
#include "platform/pascal/importset.h"

#include <atomic>
#include <exception>
#include <map>
#include <mutex>
#include <string>
#include <typeinfo>

namespace pascal {

namespace {

template <class Hook>
void eachCompile(const std::vector<std::unique_ptr<TPSPlugin>>& plugins, Compiler& compiler,
                 Hook hook) {
    // The observer is fetched again for each plug-in and told its name before the hook runs, so
    // every declaration is credited to the plug-in that made it.
    for (const auto& p : plugins) {
        if (DeclarationObserver* o = compiler.declarationObserver()) o->beginPlugin(p->name());
        hook(*p, compiler);
    }
}

// Shared declarations of one sequence of plug-in classes: those of its
// first `count` plug-ins.
struct SharedEntry {
    std::shared_ptr<const SharedDeclarations> declarations;
    size_t count = 0;
    // Relaxed is enough because this is only a one-way hint: once it is false it never becomes
    // true again, and a stale true is handled by the SharedDeclarationsChanged fallback in
    // declareFrom.
    std::atomic<bool> usable{true}; // false once a later step changed them
};

// The plug-in classes in order (and their names, for classes that take
// one when they are made).
std::string sequenceKey(const std::vector<std::unique_ptr<TPSPlugin>>& plugins) {
    std::string key;
    for (const auto& p : plugins) {
        // A NUL after each part keeps neighbouring parts apart, so a type name followed by a
        // plug-in name cannot run together with the next entry's parts into the same key.
        key += typeid(*p).name();
        key += '\0';
        key += p->name();
        key += '\0';
    }
    return key;
}

// The declarations of the longest run of leading plug-ins that only
// declare, made on a compiler of their own.
void makeShared(const std::vector<std::unique_ptr<TPSPlugin>>& plugins, SharedEntry& entry) {
    // Each pass uses a fresh compiler, because the plug-in that stopped a pass has already left
    // declarations or settings on the old one. Example: with 5 plug-ins where the third changes a
    // setting, the first pass stops at i=2 and the second pass declares plug-ins 0 and 1 on a new
    // compiler, which are then shared with count 2. If the first plug-in throws, count reaches 0
    // and nothing is shared.
    size_t count = plugins.size();
    while (count > 0) {
        Compiler c;
        size_t i = 0;
        for (; i < count; ++i) {
            const uint64_t before = c.settingChanges();
            const CompilerOptions options = c.options();
            try {
                plugins[i]->CompileImport(c);
            } catch (...) {
                break;
            }
            const CompilerOptions& now = c.options();
            if (c.settingChanges() != before || now.allowNoBegin != options.allowNoBegin ||
                now.allowUnit != options.allowUnit || now.allowNoEnd != options.allowNoEnd ||
                now.booleanShortCircuit != options.booleanShortCircuit)
                break;
        }
        if (i == count) {
            entry.declarations = c.shareDeclarations();
            break;
        }
        count = i; // again, without the plug-in that did more
    }
    // With no declarations the count is forced to 0, and declareFrom tests that count before it
    // uses an entry.
    entry.count = entry.declarations ? count : 0;
}

// The mutex is held while a missing entry is built, so concurrent first callers with the same
// sequence wait and the entry is built only once. Entries live in unique_ptrs and are never
// erased, so the returned pointer stays valid for the life of the process.
SharedEntry* sharedEntry(const std::vector<std::unique_ptr<TPSPlugin>>& plugins) {
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<SharedEntry>> entries;
    const std::string key = sequenceKey(plugins);
    std::lock_guard lock(mutex);
    std::unique_ptr<SharedEntry>& e = entries[key];
    if (!e) {
        e = std::make_unique<SharedEntry>();
        makeShared(plugins, *e);
    }
    return e.get();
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
        // Only std::exception is caught here; any other exception type propagates to the caller.
        return declareFrom(compiler, share_, hostDeclarations, hostVariables);
    } catch (const std::exception& e) {
        compiler.failDeclarations(e.what());
        return false;
    }
}

bool ImportSet::declareFrom(Compiler& compiler, bool share, const CompileStep& hostDeclarations,
                            const CompileStep& hostVariables) const {
    compileUses(compiler);
    size_t from = 0;
    SharedEntry* entry = nullptr;
    // Sharing is skipped when an observer is installed, because a shared start would skip the
    // beginPlugin calls that the observer relies on for each plug-in.
    if (share && !compiler.declarationObserver()) {
        entry = sharedEntry(plugins_);
        // Whenever the shared start is not taken, entry is cleared, so a later
        // SharedDeclarationsChanged is rethrown rather than treated as a sharing failure.
        if (entry->count > 0 && entry->usable.load(std::memory_order_relaxed) &&
            compiler.startFrom(entry->declarations))
            from = entry->count;
        else
            entry = nullptr;
    }
    try {
        for (size_t i = from; i < plugins_.size(); ++i) {
            if (DeclarationObserver* o = compiler.declarationObserver())
                o->beginPlugin(plugins_[i]->name());
            plugins_[i]->CompileImport(compiler);
        }
        if (hostDeclarations) hostDeclarations(compiler);
        compileImport2(compiler);
        if (hostVariables) hostVariables(compiler);
    } catch (const SharedDeclarationsChanged&) {
        if (!entry) throw;
        // A later step changes a shared class: these plug-ins declare for
        // every compile from now on.
        entry->usable.store(false, std::memory_order_relaxed);
        compiler.resetDeclarations();
        // Passing false for share stops the retry from looking up the entry again, so recursion
        // goes only one level deep; CompileUses runs again on the reset compiler.
        return declareFrom(compiler, false, hostDeclarations, hostVariables);
    }
    return true;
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

// The host's routines go between ExecImport and ExecImport2, matching the compile side where the
// host's declarations sit between CompileImport and CompileImport2.
void ImportSet::bind(Executor& exec, const BindStep& hostRoutines) const {
    execImport(exec);
    if (hostRoutines) hostRoutines(exec);
    execImport2(exec);
    execUses(exec);
}

} // namespace pascal
