/*
 * Feeds a plug-in's static tables to the script compiler and executor. The declare functions pass
 * each row's text to the compiler in table order. DeclareScriptClass and BindScriptClass both walk
 * a class's rows through eachMember, which swaps each Published row for the row found on the
 * run-time class chain and caches that resolved list under one mutex. Only the first two words of
 * a declaration text, the keyword and the name, are parsed, and binding registers entry points
 * under that name.
 */
#include "scriptapi/platform/bindingtables.h"

#include "scriptapi/platform/nativeargs.h"
#include "scriptapi/platform/publishedproperties.h"

#include "platform/rtl/textcase.h"

#include <cctype>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace scriptapi {

namespace {

// Stops at the terminating NUL too, since it is neither a space nor a tab.
const char* skipBlanks(const char* p) {
    while (*p == ' ' || *p == '\t')
        ++p;
    return p;
}

// The first word of the text and the position after it.
std::string word(const char*& p) {
    // Collects letters, digits and underscores and stops at anything else, so for "Function Add(
    // const S : string)" two calls give "Function", then "Add", with p left at "(". The unsigned
    // char cast keeps bytes above 127 valid for isalnum.
    p = skipBlanks(p);
    std::string w;
    while (std::isalnum(static_cast<unsigned char>(*p)) || *p == '_')
        w.push_back(*p++);
    return w;
}

// A factory of the tables as the engine calls it: data is its FactoryDecl.
void runFactory(pascal::NativeCall& c) {
    // The FactoryDecl pointer was stored without const by BindScriptClass and is only read here;
    // make's object goes back to the script through returnNewObject.
    returnNewObject(c, static_cast<const FactoryDecl*>(c.data)->make(c));
}

} // namespace

namespace {

// The lookups are made once per process: every compile declares and every
// run binds the whole API anew, so a host pays only for a map lookup per
// class. Each table list is indexed by the classes its tables belong to;
// each class table's rows are resolved for its run-time class.
struct ResolvedKey {
    const MemberDecl* members;
    const rtl::ClassInfo* runtimeClass;
    bool operator==(const ResolvedKey&) const = default;
};
struct ResolvedKeyHash {
    std::size_t operator()(const ResolvedKey& k) const noexcept {
        // Shifting one hash before the XOR keeps equal hashes in the two fields from cancelling to
        // zero.
        return std::hash<const void*>()(k.members) ^
               (std::hash<const void*>()(k.runtimeClass) << 1);
    }
};
using TablesByClass =
    std::unordered_map<const rtl::ClassInfo*, std::vector<std::span<const MemberDecl>>>;

// Guards both maps below; they only grow.
std::mutex resolvedMutex;
std::unordered_map<MemberBindingList, TablesByClass> tablesByList;
std::unordered_map<ResolvedKey, std::vector<const MemberDecl*>, ResolvedKeyHash> resolvedRows;

// try_emplace makes list() run once per list; tables of the same C++ class are appended in list
// order.
const TablesByClass& tablesOf(MemberBindingList list) { // resolvedMutex held
    auto [it, added] = tablesByList.try_emplace(list);
    if (added)
        for (const MemberBindings& t : list())
            it->second[&t.cppClass()].push_back(t.members);
    return it->second;
}

// Searches from the run-time class upward, so the nearest ancestor that binds the name wins; names
// compare exactly with strcmp.
const MemberDecl* findBound(const ClassTable& cls, const MemberDecl& row) { // resolvedMutex held
    const TablesByClass& tables = tablesOf(row.bindings);
    for (const rtl::ClassInfo* k = &cls.runtimeClass(); k; k = k->parent) {
        const auto found = tables.find(k);
        if (found == tables.end()) continue;
        for (std::span<const MemberDecl> members : found->second)
            for (const MemberDecl& m : members)
                if (std::strcmp(m.text, row.text) == 0) return &m;
    }
    return nullptr;
}

bool publishesAny(const ClassTable& cls) {
    for (const MemberDecl& m : cls.members)
        if (m.kind == MemberDecl::Published) return true;
    return false;
}

// Calls each(row) for the class's rows, published ones resolved.
template <class Each> void eachMember(const ClassTable& cls, Each each) {
    // Tables without published rows skip the lock and the cache and are walked as they stand.
    if (!publishesAny(cls)) {
        for (const MemberDecl& m : cls.members)
            each(m);
        return;
    }
    const std::vector<const MemberDecl*>* rows = nullptr;
    {
        std::lock_guard lock(resolvedMutex);
        // The run-time class is part of the key, so one members array shared by several classes is
        // resolved once for each of them.
        const ResolvedKey key{cls.members.data(), &cls.runtimeClass()};
        auto it = resolvedRows.find(key);
        if (it == resolvedRows.end()) {
            std::vector<const MemberDecl*> resolved;
            resolved.reserve(cls.members.size());
            for (const MemberDecl& row : cls.members) {
                const MemberDecl* m =
                    row.kind == MemberDecl::Published ? findBound(cls, row) : &row;
                // The throw unwinds the lock_guard and caches nothing, so a later call for the
                // same key tries again.
                if (!m)
                    throw std::logic_error(std::string(cls.name) + "." + row.text +
                                           ": no class of its run-time class chain binds it");
                resolved.push_back(m);
            }
            it = resolvedRows.emplace(key, std::move(resolved)).first;
        }
        // References to unordered_map elements survive later inserts and rehashes, so the vector
        // can be read after the lock is released.
        rows = &it->second; // entries are never removed, nor their vectors changed
    }
    // each runs outside the lock, so the compiler or executor calls it makes never hold
    // resolvedMutex.
    for (const MemberDecl* m : *rows)
        each(*m);
}

} // namespace

// For "Constructor Create" this gives "Create"; the first word is skipped without being checked.
std::string declaredName(const char* text) {
    const char* p = text;
    word(p); // procedure, function or constructor
    return word(p);
}

// Only the first word is compared, through rtl::sameName.
bool isConstructorText(const char* text) {
    const char* p = text;
    return rtl::sameName(std::string_view(word(p)), std::string_view("constructor"));
}

void declareTypes(pascal::Compiler& c, std::span<const TypeDecl> types) {
    for (const TypeDecl& t : types)
        c.declareType(t.name, t.text);
}

void declareConstants(pascal::Compiler& c, std::span<const ConstDecl> constants) {
    for (const ConstDecl& k : constants) {
        switch (k.kind) {
        case ConstDecl::Int:
            c.declareConstant(k.name, k.type, k.i);
            break;
        case ConstDecl::Float:
            c.declareConstant(k.name, k.type, k.d);
            break;
        case ConstDecl::Text:
            c.declareConstant(k.name, k.type, std::string(k.s));
            break;
        }
    }
}

void declareRoutines(pascal::Compiler& c, std::span<const RoutineDecl> routines) {
    for (const RoutineDecl& r : routines)
        c.declareRoutine(r.text);
}

void declareClassAhead(pascal::Compiler& c, const char* name) {
    c.declareClass(c.findClass("TObject"), name);
}

void DeclareScriptClass(pascal::Compiler& c, const ClassTable& cls) {
    const std::string parent(cls.parent ? cls.parent : "");
    // A null or empty parent declares the class with no parent; otherwise the parent must already
    // be declared under that name.
    pascal::ClassDecl k = c.declareClass(parent.empty() ? nullptr : c.findClass(parent), cls.name);
    // Resolved Published rows are the bound Property rows, so they are declared as properties with
    // their type list and access.
    eachMember(cls, [&](const MemberDecl& m) {
        if (m.kind == MemberDecl::Method)
            k.declareMethod(m.text);
        else
            k.declareProperty(m.text, m.typeList, m.access);
    });
    // Set after the members, so the named property is already declared.
    if (cls.defaultProperty) k.setDefaultProperty(cls.defaultProperty);
}

void BindScriptClass(pascal::Executor& exec, const ClassTable& cls) {
    const rtl::ClassInfo& info = cls.runtimeClass();
    pascal::ClassBinding& b = exec.bindClass(RuntimeClasses::nativeOf(info), cls.name);
    // This is set on the executor on every bind, not per class.
    exec.setPropertyFallback(PublishedProperties::resolve);
    eachMember(cls, [&](const MemberDecl& m) {
        if (m.kind == MemberDecl::Method) {
            // A null entry point leaves the member declared but unbound.
            if (!m.fn) return;
            if (isConstructorText(m.text))
                b.registerConstructor(declaredName(m.text), m.fn);
            else
                b.registerMethod(declaredName(m.text), m.fn);
        } else if (m.read || m.write) {
            // Properties are registered under m.text, which for them is the bare name; a row with
            // neither helper registers nothing.
            b.registerProperty(m.text, m.read, m.write);
        }
    });
    // Each factory is registered under its constructor name, with runFactory as the native entry
    // and the row itself as its data.
    for (const FactoryDecl& f : cls.factories)
        b.registerFactory(f.constructor, runFactory, const_cast<FactoryDecl*>(&f));
}

void BindScriptRoutines(pascal::Executor& exec, std::span<const RoutineDecl> routines) {
    // Routines whose entry point is null are skipped here but still declared by declareRoutines.
    for (const RoutineDecl& r : routines)
        if (r.fn) exec.registerRoutine(declaredName(r.text), r.fn);
}

} // namespace scriptapi
